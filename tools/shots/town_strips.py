#!/usr/bin/env python3
"""Strips of the town's bullet time and kill replay for docs/screenshots.

    python3 tools/shots/town_strips.py [--build build/debug] [--out docs/screenshots]

Runs the render test that draws frames of missions 1, 8, 13 and 16 (three of bullet time, two of
the replay, at 1280x720 and 2400x1080) into a temporary folder, then writes one strip per size:
town-bullet-time.png and town-bullet-time-2400.png, a row per mission.
"""
import argparse
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
import pngstrip  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
MISSIONS = (1, 8, 13, 16)
FRAMES = "abcde"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "debug"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "screenshots"))
    args = ap.parse_args()
    test = os.path.join(args.build, "tests", "game", "render", "game_render_tests")
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, SNIPER_SCREENSHOT_DIR=folder, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
        run = subprocess.run([test, "--gtest_filter=*BulletTimeRender.FramesOfFourMissionsShowTheTown*"], env=env,
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit(f"town_strips: the render test failed:\n{run.stdout[-2000:]}")
        for suffix in ("", "-2400"):
            files = [os.path.join(folder, f"town-bullet-time-{m}{suffix}-{f}.png") for m in MISSIONS for f in FRAMES]
            out = os.path.join(args.out, f"town-bullet-time{suffix}.png")
            pngstrip.write_strip(out, len(FRAMES), files)
            print(out)


if __name__ == "__main__":
    main()
