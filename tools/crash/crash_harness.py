#!/usr/bin/env python3
"""Kills the game while it saves, thousands of times over one data folder, and checks the store.

Each round plays one scripted session (docs/scenario-format.md) in the data folder: a mission won
(score, cash, head shots, gems, progress and, at 5/10/15/20 missions, a badge), the training range
won (its badge once), each with settings changed on the pause panel. The session is killed with
SIGKILL either at a random one of its fsyncs (through the FsyncKill shim, LD_PRELOAD) or after a
random wall-clock delay; some rounds run to the end. After every round the store must:

  * open read-write and pass SQLite's integrity check, with nothing set aside;
  * hold every value whole, with its own type (settings in range);
  * have no counter lower than before ("TotalScores", "TotalCash", "TotalJems", "HeadShot",
    "Kills", "LevelCompleted", "Training");
  * show no event half-applied: the counters agree with a whole number of won missions and
    training runs, each with its badges.

  crash_harness.py --sniper BIN --shim LIB [--kills N] [--workers W] [--seed S] [--keep DIR]
  crash_harness.py --sniper BIN --shim LIB --sweep    # kill a mission win at each of its fsyncs

Exit 0 when every check held; the figures go to stdout (and --report FILE as JSON).
"""
import argparse
import json
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

BADGE_CASH = [300, 500, 800, 1000, 1500]
BADGE_GEMS = [1, 2, 3, 3, 4]
MISSION_KILLS, MISSION_HEADS = 3, 2
MISSION_SCORE = 500 * MISSION_KILLS
MISSION_CASH = 500 * MISSION_KILLS + 100 * MISSION_HEADS
TRAINING_SCORE = TRAINING_CASH = 500 * 5
COUNTERS = ["TotalScores", "TotalCash", "TotalJems", "HeadShot", "Kills", "LevelCompleted", "Training"]


def settings_steps(rng):
    sound = round(rng.uniform(0.0, 1.0), 3)
    return [
        {"at": 1.0, "call": "CanvasControls.PauseFuntion"},
        {"at": 1.0, "slide": "CanvasControls.m_SoundSlider", "value": sound},
        {"at": 1.0, "call": rng.choice(["CanvasControls.OnGyroButn", "CanvasControls.OnAccelerometerButn",
                                        "CanvasControls.OnGuestureButn"])},
        {"at": 1.0, "call": "CanvasControls.PauseFuntion"},
    ]


def mission_session(data_dir, mission, rng):
    m = str(mission)
    steps = [
        {"at": 0, "set": "LevelManager.m_levels[" + m + "].NumberofTargets", "value": MISSION_KILLS},
        {"at": 0, "set": "LevelManager.m_levels[" + m + "].IsTargetBased", "value": True},
        {"at": 0, "set": "LevelManager.m_levels[" + m + "].IsTimmer", "value": False},
    ] + settings_steps(rng) + [{"at": 1.9, "set": "LevelManager.HeadSshots", "value": MISSION_HEADS}]
    steps += [{"at": 2 + 0.5 * i, "call": "LevelManager.TargetEliminated"} for i in range(MISSION_KILLS)]
    return {"scene": "Kestrova 1", "prefs": {"CurrentLevel": mission}, "fps": 10, "duration": 6.3,
            "steps": steps, "data_dir": data_dir}


def training_session(data_dir, rng):
    steps = settings_steps(rng) + [{"at": 2 + 0.3 * i, "call": "LevelManager.TargetEliminated"} for i in range(5)]
    return {"scene": "Training", "fps": 10, "duration": 4.6, "steps": steps, "data_dir": data_dir}


def read_store(path):
    """The game's keys as {key: (type, value)}; raises on a store that is not sound."""
    if not os.path.exists(path):
        return {}
    db = sqlite3.connect(path, timeout=5)
    try:
        check = db.execute("PRAGMA integrity_check").fetchall()
        if check != [("ok",)]:
            raise RuntimeError("integrity check: %r" % (check[:3],))
        db.execute("BEGIN IMMEDIATE")  # the store takes writes
        db.execute("ROLLBACK")
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_master WHERE type='table'")]
        if "PlayerPrefs" not in tables:
            return {}
        return {k: (t, v) for k, t, v in db.execute("SELECT key, type, value FROM PlayerPrefs")}
    finally:
        db.close()


def check_store(folder, before):
    """Checks a data folder after a round; returns (values, problems)."""
    problems = []
    aside = [f for f in os.listdir(folder) if ".damaged-" in f]
    if aside:
        problems.append("the store was set aside: %s" % aside)
    try:
        rows = read_store(os.path.join(folder, "saved-state.db"))
    except Exception as e:  # noqa: BLE001 - any failure to read is a finding
        return before, problems + ["store unreadable: %s" % e]
    values = {}
    for key, (t, v) in rows.items():
        want = 1 if key in ("Sound", "Senstivity") else 0
        if t != want or (t == 0 and not isinstance(v, int)) or (t == 1 and not isinstance(v, float)):
            problems.append("%s has type %r value %r" % (key, t, v))
        values[key] = v
    for key in ("Sound", "Senstivity"):
        if key in values and not (0.0 <= values[key] <= 1.0):
            problems.append("%s out of range: %r" % (key, values[key]))
    for key in ("gyro", "Accelerometer", "Gesture"):
        if values.get(key, 0) not in (0, 1):
            problems.append("%s out of range: %r" % (key, values[key]))
    for key in COUNTERS:
        if values.get(key, 0) < before.get(key, 0):
            problems.append("%s went back from %d to %d" % (key, before.get(key, 0), values.get(key, 0)))
    # The ledger: every counter agrees with whole events.
    g = lambda k: values.get(k, 0)  # noqa: E731
    heads, scores, lc, trained = g("HeadShot"), g("TotalScores"), g("LevelCompleted"), g("Training")
    missions = heads // MISSION_HEADS
    trainings = (scores - MISSION_SCORE * missions) // TRAINING_SCORE
    badges = [i for i, at in ((1, 5), (2, 10), (3, 15), (4, 20)) if lc >= at] + ([0] if trained else [])
    expect = {
        "HeadShot": MISSION_HEADS * missions,
        "TotalScores": MISSION_SCORE * missions + TRAINING_SCORE * trainings,
        "TotalCash": MISSION_CASH * missions + TRAINING_CASH * trainings + sum(BADGE_CASH[b] for b in badges),
        "TotalJems": 2 * lc + sum(BADGE_GEMS[b] for b in badges),
        "LevelCompleted": min(missions, 20),
    }
    # The range's completion ("Training" with its badge) is saved at the fifth kill, its panel 3 s
    # later: two events, so a kill between them leaves "Training" 1 with no training panel yet.
    if trainings > 0 and trained != 1:
        problems.append("Training is %d after %d training panels" % (trained, trainings))
    if trained not in (0, 1):
        problems.append("Training out of range: %r" % trained)
    for key, want in expect.items():
        if g(key) != want:
            problems.append("%s is %d, whole events give %d (missions %d, trainings %d)" %
                            (key, g(key), want, missions, trainings))
    if g("Kills") < MISSION_KILLS * missions:
        problems.append("Kills %d below %d missions' kills" % (g("Kills"), missions))
    return values, problems


class Runner:
    def __init__(self, sniper, shim, scenes=None):
        self.sniper, self.shim, self.scenes = sniper, shim, scenes

    def run(self, session, folder, kill_at_sync=0, kill_after=None, count=False):
        """Plays one session; returns (killed, syncs seen or None)."""
        scenario = os.path.join(folder, "..", os.path.basename(folder) + "-session.json")
        with open(scenario, "w") as f:
            json.dump(session, f)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", LD_PRELOAD=self.shim)
        env["SNIPER_KILL_AT_SYNC"] = str(kill_at_sync)
        count_file = scenario + ".syncs"
        if count:
            env["SNIPER_SYNC_COUNT_FILE"] = count_file
        command = [self.sniper, "--scenario", scenario, "--out", os.devnull]
        if self.scenes:
            command += ["--scenes", self.scenes]
        p = subprocess.Popen(command, env=env,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if kill_after is not None:
            try:
                p.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                p.send_signal(signal.SIGKILL)
        code = p.wait(timeout=120)
        killed = code == -signal.SIGKILL
        if not killed and code != 0:
            raise RuntimeError("session exited with %d" % code)
        syncs = None
        if count and os.path.exists(count_file):
            syncs = int(open(count_file).read())
            os.remove(count_file)
        return killed, syncs


def sweep(runner, work):
    """Kills one mission win at each of its fsyncs in turn, each time from the same saved store."""
    rng = random.Random(1)
    template = os.path.join(work, "template")
    folder = os.path.join(work, "sweep")
    os.makedirs(template)
    for mission in range(4):  # the fifth win raises a badge: the largest event
        runner.run(mission_session(template, mission, rng), template)
    before, problems = check_store(template, {})
    shutil.copytree(template, folder)
    _, syncs = runner.run(mission_session(folder, 4, rng), folder, count=True)
    after, more = check_store(folder, before)
    if problems or more or not syncs or after.get("LevelCompleted") != 5:
        print("sweep: the clean run is wrong: %s (syncs %s)" % (problems + more, syncs))
        return 1
    failures = 0
    for n in range(1, syncs + 1):
        shutil.rmtree(folder)
        shutil.copytree(template, folder)
        runner.run(mission_session(folder, 4, rng), folder, kill_at_sync=n)
        _, problems = check_store(folder, before)
        if problems:
            failures += 1
            print("sweep: killed at fsync %d of %d: %s" % (n, syncs, "; ".join(problems)))
    print("sweep: %d kills, one at each fsync of a mission win with its badge; %d left a store that is not whole"
          % (syncs, failures))
    return 1 if failures else 0


def worker(args, index, kills):
    rng = random.Random(args.seed * 1000 + index)
    runner = Runner(args.sniper, args.shim, args.scenes)
    folder = os.path.join(args.work, "w%d" % index)
    os.makedirs(folder, exist_ok=True)
    values, problems = check_store(folder, {})
    stats = {"rounds": 0, "kills": 0, "sync_kills": 0, "time_kills": 0, "clean": 0, "problems": []}
    est = {"mission": [0.4, 20], "training": [0.35, 15]}  # wall seconds, fsyncs of a clean run
    while stats["kills"] < kills and time.monotonic() < args.deadline:
        kind = "training" if rng.random() < 0.15 else "mission"
        lc = values.get("LevelCompleted", 0)
        session = training_session(folder, rng) if kind == "training" else mission_session(folder, min(lc, 19), rng)
        mode = rng.random()
        if mode < 0.1:
            killed, syncs = runner.run(session, folder, count=True)
            if syncs:
                est[kind][1] = syncs
            stats["clean"] += 1
        elif mode < 0.6:
            killed, _ = runner.run(session, folder, kill_at_sync=rng.randint(1, max(1, est[kind][1])))
            stats["sync_kills"] += killed
        else:
            t0 = time.monotonic()
            killed, _ = runner.run(session, folder, kill_after=rng.uniform(0.0, est[kind][0] * 1.1))
            if not killed:
                est[kind][0] = 0.8 * est[kind][0] + 0.2 * (time.monotonic() - t0)
            stats["time_kills"] += killed
        stats["rounds"] += 1
        stats["kills"] += killed
        values, problems = check_store(folder, values)
        if problems:
            stats["problems"].append({"round": stats["rounds"], "problems": problems})
            print("worker %d round %d: %s" % (index, stats["rounds"], "; ".join(problems)), flush=True)
            break
        if stats["rounds"] % 100 == 0:
            print("worker %d: %d rounds, %d kills, LevelCompleted %d, TotalCash %d" %
                  (index, stats["rounds"], stats["kills"], values.get("LevelCompleted", 0),
                   values.get("TotalCash", 0)), flush=True)
    stats["final"] = values
    return stats


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--sniper", required=True)
    ap.add_argument("--shim", required=True)
    ap.add_argument("--kills", type=int, default=300)
    ap.add_argument("--seconds", type=float, default=0, help="stop starting rounds after this long (0: no limit)")
    ap.add_argument("--workers", type=int, default=1)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--sweep", action="store_true")
    ap.add_argument("--scenes", help="the scene list to play (a copy of assets/scenes.json keeps a long run "
                                     "apart from edits to the working tree)")
    ap.add_argument("--keep", help="work in this folder and keep it")
    ap.add_argument("--report", help="write the figures as JSON here")
    args = ap.parse_args()
    args.work = args.keep or tempfile.mkdtemp(prefix="sniper-crash-")
    os.makedirs(args.work, exist_ok=True)
    args.scenes = os.path.abspath(args.scenes) if args.scenes else None
    runner = Runner(os.path.abspath(args.sniper), os.path.abspath(args.shim), args.scenes)
    try:
        if args.sweep:
            return sweep(runner, args.work)
        t0 = time.monotonic()
        args.deadline = t0 + args.seconds if args.seconds > 0 else float("inf")
        share = [args.kills // args.workers + (1 if i < args.kills % args.workers else 0) for i in range(args.workers)]
        with ThreadPoolExecutor(args.workers) as pool:
            results = list(pool.map(lambda i: worker(args, i, share[i]), range(args.workers)))
        total = {k: sum(r[k] for r in results) for k in ("rounds", "kills", "sync_kills", "time_kills", "clean")}
        bad = [p for r in results for p in r["problems"]]
        total["seconds"] = round(time.monotonic() - t0, 1)
        total["failures"] = len(bad)
        total["final"] = [r["final"] for r in results]
        print("crash harness: %(rounds)d rounds, %(kills)d kills (%(sync_kills)d at an fsync, %(time_kills)d at a "
              "random moment), %(clean)d clean runs, %(failures)d stores not whole, %(seconds)s s" % total)
        for i, r in enumerate(results):
            f = r["final"]
            print("  data folder %d: LevelCompleted %d, TotalScores %d, TotalCash %d, TotalJems %d, Kills %d" %
                  (i, f.get("LevelCompleted", 0), f.get("TotalScores", 0), f.get("TotalCash", 0),
                   f.get("TotalJems", 0), f.get("Kills", 0)))
        if args.report:
            with open(args.report, "w") as f:
                json.dump(total, f, indent=1)
        return 1 if bad else 0
    finally:
        if not args.keep:
            shutil.rmtree(args.work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
