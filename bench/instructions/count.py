#!/usr/bin/env python3
"""Instruction counts of the game's sessions under callgrind, the figure that repeats on a busy machine.

Each session is played twice as a scripted session (`sniper --scenario`), once for a short and once
for a long stretch of real time, each under `valgrind --tool=callgrind`. The difference of the two
totals divided by the difference of the lengths is the cost of one simulated second with start-up,
scene loading and the exit taken out; divided by the frames per second it is the cost of a frame.

    bench/instructions/count.py                        # mission 20, mission 1, endless; 3 s minus 1 s
    bench/instructions/count.py --session mission:20 --session training --short 1 --long 5
    bench/instructions/count.py --startup               # also each scene's start-up to its first frame
    bench/instructions/count.py --draw                  # sessions that draw every frame offscreen

Sessions: `mission:N` (the missions scene playing mission N, 1-20), `endless`, `training`, `menu`.
The mission statement shows after a second and stays up (it pauses nothing: the crowd walks on).
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEFAULT_SNIPER = os.path.join(ROOT, "build", "release", "apps", "sniper")


def scenario_for(session, seconds, fps):
    """The scenario file's contents for a session of `seconds` real seconds."""
    doc = {"seed": 7, "fps": fps, "duration": seconds}
    if session.startswith("mission:"):
        number = int(session.split(":", 1)[1])
        if not 1 <= number <= 20:
            raise ValueError(f"there is no mission {number} (1-20)")
        doc["scene"] = "Kestrova 1"
        doc["prefs"] = {"CurrentLevel": number - 1}
    elif session == "endless":
        doc["scene"] = "ENDLESS"
    elif session == "training":
        doc["scene"] = "Training"
    elif session == "menu":
        doc["scene"] = 0
    else:
        raise ValueError(f"unknown session {session!r}")
    return doc


def callgrind_total(command, workdir, tag):
    """Runs `command` under callgrind and returns the instructions it executed."""
    out = os.path.join(workdir, f"callgrind.{tag}.out")
    full = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + command
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    run = subprocess.run(full, cwd=workdir, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    if run.returncode != 0:
        raise RuntimeError(f"{' '.join(command)} exited with {run.returncode}:\n{run.stderr[-2000:]}")
    with open(out) as f:
        for line in f:
            m = re.match(r"(?:summary|totals):\s+(\d+)", line)
            if m:
                return int(m.group(1)), out
    raise RuntimeError(f"no totals in {out}")


def session_command(sniper, session, seconds, fps, workdir, draw, stats):
    path = os.path.join(workdir, f"{session.replace(':', '')}-{seconds:g}s.json")
    doc = scenario_for(session, seconds, fps)
    with open(path, "w") as f:
        json.dump(doc, f)
    command = [sniper, "--scenario", path, "--out", path + ".result.json"]
    if draw:
        command.append("--draw")
    if stats:
        command.append("--stats")
    return command


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--sniper", default=DEFAULT_SNIPER, help="the game's program (release build)")
    parser.add_argument("--session", action="append", help="mission:N, endless, training or menu (repeatable)")
    parser.add_argument("--short", type=float, default=1.0, help="real seconds of the short run")
    parser.add_argument("--long", type=float, default=3.0, help="real seconds of the long run")
    parser.add_argument("--fps", type=float, default=60.0)
    parser.add_argument("--jobs", type=int, default=4, help="callgrind runs at a time")
    parser.add_argument("--draw", action="store_true", help="draw every frame offscreen (sniper --draw)")
    parser.add_argument("--startup", action="store_true",
                        help="also count `sniper --headless --frames 1 --scene S` for each scene")
    parser.add_argument("--keep", help="keep the scenario and callgrind files in this folder")
    parser.add_argument("--markdown", action="store_true", help="print a table for docs/performance.md")
    args = parser.parse_args()
    sessions = args.session or ["mission:20", "mission:1", "endless"]
    if not os.path.exists(args.sniper):
        sys.exit(f"count.py: no program at {args.sniper}: build the release preset first")
    if args.long <= args.short:
        sys.exit("count.py: --long must be longer than --short")

    workdir = args.keep or tempfile.mkdtemp(prefix="sniper-instructions-")
    os.makedirs(workdir, exist_ok=True)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for session in sessions:
            for seconds in (args.short, args.long):
                command = session_command(args.sniper, session, seconds, args.fps, workdir, args.draw, False)
                tag = f"{session.replace(':', '')}-{seconds:g}"
                jobs[(session, seconds)] = pool.submit(callgrind_total, command, workdir, tag)
        if args.startup:
            for scene in ("0", "Training", "Kestrova 1", "ENDLESS"):
                command = [args.sniper, "--headless", "--frames", "1", "--scene", scene]
                jobs[("startup", scene)] = pool.submit(callgrind_total, command, workdir,
                                                       "startup-" + scene.replace(" ", ""))
        results = {key: job.result()[0] for key, job in jobs.items()}

    frames_per_second = args.fps
    rows = []
    for session in sessions:
        short, long_ = results[(session, args.short)], results[(session, args.long)]
        per_second = (long_ - short) / (args.long - args.short)
        rows.append((session, short, long_, per_second, per_second / frames_per_second))
    if args.markdown:
        print(f"| session | {args.short:g} s run (M) | {args.long:g} s run (M) | per simulated second (M) | per frame (k) |")
        print("|---|---|---|---|---|")
        for session, short, long_, per_second, per_frame in rows:
            print(f"| {session} | {short / 1e6:.0f} | {long_ / 1e6:.0f} | {per_second / 1e6:.1f} | {per_frame / 1e3:.0f} |")
    else:
        for session, short, long_, per_second, per_frame in rows:
            print(f"{session}: {per_second / 1e6:.1f} M instructions per simulated second, "
                  f"{per_frame / 1e3:.0f} k per frame ({args.short:g} s run {short / 1e6:.0f} M, "
                  f"{args.long:g} s run {long_ / 1e6:.0f} M)")
    if args.startup:
        for scene in ("0", "Training", "Kestrova 1", "ENDLESS"):
            label = "menu (scene 0)" if scene == "0" else scene
            print(f"start-up to the first frame, {label}: {results[('startup', scene)] / 1e6:.0f} M instructions")
    if not args.keep:
        for name in os.listdir(workdir):
            os.remove(os.path.join(workdir, name))
        os.rmdir(workdir)


if __name__ == "__main__":
    main()
