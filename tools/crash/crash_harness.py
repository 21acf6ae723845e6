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
  crash_harness.py --sniper BIN --shim LIB --write-failures FAILSHIM [--stride K]
      # fail the store's writes and syncs (ENOSPC, EIO) at each call of a first start, a mission
      # win and a purchase: nothing healthy set aside, no lost save reported as success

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

    def run_code(self, session, folder, env=None, count=False):
        """Plays one session with the shim's settings in `env`; returns (exit code, calls counted or None)."""
        scenario = os.path.join(folder, "..", os.path.basename(folder) + "-session.json")
        with open(scenario, "w") as f:
            json.dump(session, f)
        full = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen", LD_PRELOAD=self.shim)
        full.update(env or {})
        count_file = scenario + ".calls"
        if count:
            full["SNIPER_CALL_COUNT_FILE"] = count_file
        command = [self.sniper, "--scenario", scenario, "--out", os.devnull]
        if self.scenes:
            command += ["--scenes", self.scenes]
        code = subprocess.call(command, env=full, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)
        calls = None
        if count and os.path.exists(count_file):
            calls = int(open(count_file).read())
            os.remove(count_file)
        return code, calls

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


def purchase_session(data_dir):
    """Buys rifle 1 on the menu (its price and the rifle together), then starts the mission."""
    steps = [{"at": 1.0, "call": "MainMenuManager.GunsNextBtn"}, {"at": 1.5, "call": "MainMenuManager.GunsSelectBtn"}]
    return {"scene": 0, "fps": 10, "duration": 3, "steps": steps, "data_dir": data_dir}


def first_start_session(data_dir):
    """The menu's first start on a fresh install: the store is made and the first-run defaults written."""
    return {"scene": 0, "fps": 10, "duration": 3, "data_dir": data_dir}


def recovery_session(data_dir):
    """A short start on a disk that works again."""
    return {"scene": 0, "fps": 10, "duration": 0.5, "data_dir": data_dir}


def write_failure_sweep(args, fail_shim):
    """Fails the store's writes and syncs at each call of a first start, a mission win and a purchase.

    For every call N of a clean run, two runs: ENOSPC from the N-th call on (the disk stays full)
    and EIO at the N-th call only (a passing fault). Each must leave no store set aside, and a run that
    exited 0 must have kept its event whole; a run that lost it must exit non-zero. Then a start on
    the recovered disk must open the store for writing with every committed value still there.
    """
    work = args.work
    runner = Runner(os.path.abspath(args.sniper), os.path.abspath(fail_shim), args.scenes)
    rng = random.Random(2)
    # The stores the phases start from.
    fresh = os.path.join(work, "fresh")
    won4 = os.path.join(work, "won4")
    won5 = os.path.join(work, "won5")
    os.makedirs(fresh)
    os.makedirs(won4)
    for mission in range(4):
        runner.run_code(mission_session(won4, mission, rng), won4)
    shutil.copytree(won4, won5)
    runner.run_code(mission_session(won5, 4, rng), won5)
    # Each phase's event: the keys one transaction keeps together (a first start's defaults are
    # single writes, rewritten at every start until a name is saved).
    phases = [("first start", fresh, first_start_session, []),
              ("mission win", won4, lambda d: mission_session(d, 4, random.Random(3)),
               ["TotalScores", "TotalCash", "TotalJems", "HeadShot", "LevelCompleted"]),
              ("purchase", won5, purchase_session, ["TotalCash", "BuyedSniper1", "Sniper"])]
    stats = {"phases": {}, "runs": 0, "set_aside": 0, "false_successes": 0, "lost_after_recovery": 0,
             "unreadable": 0, "seconds": 0.0}
    t0 = time.monotonic()
    folder = os.path.join(work, "sweep")
    failures = []
    for name, template, make, event_keys in phases:
        before = read_values(template)
        if os.path.exists(folder):
            shutil.rmtree(folder)
        shutil.copytree(template, folder)
        code, calls = runner.run_code(make(folder), folder, count=True)
        after = read_values(folder)
        if code != 0 or not calls:
            print("write-failure sweep: the clean %s exited %s with %s calls" % (name, code, calls))
            return 1
        event = {k: after[k] for k in event_keys if after.get(k) != before.get(k)}
        # Everything the clean run changed (but the reward clock's moment, which is the time of the run).
        changed = {k: v for k, v in after.items() if before.get(k) != v and k != "sysString"}
        if event_keys and not event:
            print("write-failure sweep: the clean %s changed nothing" % name)
            return 1
        ns = list(range(1, calls + 1))[::max(1, args.stride)]
        phase = {"calls": calls, "runs": 0, "not_saved_exits": 0, "saved": 0}
        for n in ns:
            for errno_name, count in (("ENOSPC", 0), ("EIO", 1)):
                shutil.rmtree(folder)
                shutil.copytree(template, folder)
                env = {"SNIPER_FAIL_AT_CALL": str(n), "SNIPER_FAIL_ERRNO": errno_name, "SNIPER_FAIL_CALLS": str(count)}
                code, _ = runner.run_code(make(folder), folder, env=env)
                phase["runs"] += 1
                where = "%s, %s at call %d of %d" % (name, errno_name + (" once" if count else " on"), n, calls)
                problems = []
                aside = [f for f in os.listdir(folder) if ".damaged-" in f]
                if aside:
                    stats["set_aside"] += 1
                    problems.append("set aside: %s" % aside)
                try:
                    got = read_values(folder)
                except Exception as e:  # noqa: BLE001 - any failure to read is a finding
                    stats["unreadable"] += 1
                    problems.append("store unreadable: %s" % e)
                    got = None
                if got is not None:
                    kept = all(got.get(k) == v for k, v in event.items())
                    untouched = all(got.get(k) == before.get(k) for k in event)
                    if not kept and not untouched:
                        problems.append("the event was half kept: %s" % {k: got.get(k) for k in event})
                    if code == 0 and any(got.get(k) != v for k, v in changed.items()):
                        stats["false_successes"] += 1
                        problems.append("exited 0 but did not keep %s" %
                                        {k: got.get(k) for k, v in changed.items() if got.get(k) != v})
                    phase["saved"] += bool(event) and kept
                phase["not_saved_exits"] += code != 0
                # The disk recovers: the next start opens the store for writing with nothing lost.
                rcode, _ = runner.run_code(recovery_session(folder), folder)
                try:
                    recovered = read_values(folder)
                except Exception as e:  # noqa: BLE001
                    recovered = {}
                    problems.append("unreadable after recovery: %s" % e)
                if rcode != 0:
                    problems.append("the start after recovery exited %d" % rcode)
                if got is not None and any(recovered.get(k) != v for k, v in got.items() if k in COUNTERS + ["BuyedSniper1"]):
                    stats["lost_after_recovery"] += 1
                    problems.append("values changed by the start after recovery")
                if [f for f in os.listdir(folder) if ".damaged-" in f] and not aside:
                    stats["set_aside"] += 1
                    problems.append("set aside at the start after recovery")
                if problems:
                    failures.append(where)
                    print("write-failure sweep: %s: exit %d: %s" % (where, code, "; ".join(problems)), flush=True)
        stats["phases"][name] = phase
        stats["runs"] += phase["runs"]
    stats["seconds"] = round(time.monotonic() - t0, 1)
    print("write-failure sweep: %d runs (%s), %d stores set aside, %d failures reported as success, "
          "%d values lost after recovery, %s s" % (
              stats["runs"], ", ".join("%s: %d calls, %d runs, %d kept, %d exited non-zero" % (
                  k, v["calls"], v["runs"], v["saved"], v["not_saved_exits"]) for k, v in stats["phases"].items()),
              stats["set_aside"], stats["false_successes"], stats["lost_after_recovery"], stats["seconds"]))
    if args.report:
        with open(args.report, "w") as f:
            json.dump(stats, f, indent=1)
    return 1 if failures else 0


def read_values(folder):
    """The game's values of a data folder as {key: value}; raises when the store is not sound."""
    return {k: v for k, (t, v) in read_store(os.path.join(folder, "saved-state.db")).items()}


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
    ap.add_argument("--write-failures", metavar="SHIM",
                    help="the write-failure sweep with this shim (libsniper_write_fail.so)")
    ap.add_argument("--stride", type=int, default=1, help="write-failure sweep: try every k-th call only")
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
        if args.write_failures:
            return write_failure_sweep(args, args.write_failures)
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
