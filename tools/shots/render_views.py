#!/usr/bin/env python3
"""Renders the main views of every scene to PNG files, headless, at the quality a first run sets.

    python3 tools/shots/render_views.py [--out DIR] [--sniper PATH] [--bullet-time]

Writes into DIR (default build/views): the menu on a first run and on a later one; for each play
scene its HUD, the view through the scope and a result panel; the missions' statement panel. With
--bullet-time it also writes bullet-time.png: a strip of frames of each bullet-time preset on the
range, one row per preset. Every view is one scripted session of the `sniper` program
(docs/scenario-format.md) with a `screenshot` step; nothing needs a display.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import pngstrip

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
# What the menu writes on a first run: high quality (sun shadows), the right-hand layout.
FIRST_RUN = {"Graphics": 2, "Controls": 1, "Sound": 1.0, "Senstivity": 0.3}
CLOSE_STATEMENT = {"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}}
PLAY_SCENES = (("training", "Training"), ("missions", "Kestrova 1"), ("endless", "ENDLESS"))


def views():
    """(file name, scenario) of every main view."""
    out = [("menu-first-run.png", {"scene": 0, "duration": 1.2, "steps": [{"at": 1.0, "screenshot": None}]}),
           ("menu.png", {"scene": 0, "prefs": dict(FIRST_RUN, FirstTime=1, PlayerName="Ann"), "duration": 1.2,
                         "steps": [{"at": 1.0, "screenshot": None}]}),
           ("missions-statement.png", {"scene": "Kestrova 1", "prefs": FIRST_RUN, "duration": 1.6,
                                       "steps": [{"at": 1.4, "screenshot": None}]})]
    for short, scene in PLAY_SCENES:
        out.append((f"{short}-hud.png", {"scene": scene, "prefs": FIRST_RUN, "duration": 2.7,
                                         "steps": [CLOSE_STATEMENT, {"at": 2.5, "screenshot": None}]}))
        out.append((f"{short}-scope.png", {"scene": scene, "prefs": FIRST_RUN, "duration": 3.2,
                                           "steps": [CLOSE_STATEMENT,
                                                     {"at": 2.5, "slide": "CanvasControls.m_ZoomSlider", "value": 10},
                                                     {"at": 3.0, "screenshot": None}]}))
        ending = {"at": 2.0, "call": "CanvasControls.LevelCompletePanelActivation"}
        if short == "endless":
            ending = {"at": 2.0, "call": "LevelManager.MissionFailed"}
        out.append((f"{short}-result.png", {"scene": scene, "prefs": FIRST_RUN, "duration": 6.2,
                                            "steps": [CLOSE_STATEMENT, ending, {"at": 6.0, "screenshot": None}]}))
    return out


def bullet_time_sessions(folder):
    """One session per preset that takes over the view; frames land in `folder` as p<preset>_<n>.png."""
    sessions = []
    for preset in range(4):
        steps = [{"at": 1.0, "set": "KR_ActionCamera.RandomIndex", "value": False},
                 {"at": 1.0, "set": "KR_ActionCamera.PresetIndex", "value": preset}, CLOSE_STATEMENT,
                 {"at": 2, "aim": {"path": "Targets/Dummy 1"}, "part": "Head"},
                 {"at": 2, "press": "CanvasControls.m_shootButton"}]
        frames = []
        for n, at in enumerate((2.05, 2.3, 2.6, 3.0, 4.0)):
            path = os.path.join(folder, f"p{preset}_{n}.png")
            steps.append({"at": at, "screenshot": path, "size": 0.25})
            frames.append(path)
        sessions.append(({"scene": "Training", "prefs": FIRST_RUN, "seed": 5, "duration": 4.2, "steps": steps},
                         frames))
    return sessions


def play(sniper, scenario):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(scenario, f)
        name = f.name
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    try:
        run = subprocess.run([sniper, "--scenario", name], env=env, capture_output=True, text=True)
    finally:
        os.unlink(name)
    if run.returncode != 0:
        sys.exit(f"render_views: the session failed ({run.returncode}): {run.stderr.strip()}")
    errors = json.loads(run.stdout).get("errors", [])
    if errors:
        sys.exit(f"render_views: the session reported {errors}")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "views"))
    ap.add_argument("--sniper", default=os.path.join(ROOT, "build", "release", "apps", "sniper"))
    ap.add_argument("--bullet-time", action="store_true", help="also the strip of bullet-time frames")
    args = ap.parse_args()
    if not os.path.exists(args.sniper):
        sys.exit(f"render_views: no {args.sniper}; build it first (cmake --preset release && "
                 "cmake --build --preset release --target sniper)")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for name, scenario in views():
        path = os.path.join(out, name)
        for step in scenario["steps"]:
            if "screenshot" in step:
                step["screenshot"] = path
        play(args.sniper, scenario)
        print(path)
    if args.bullet_time:
        with tempfile.TemporaryDirectory() as frames_folder:
            rows = []
            for scenario, frames in bullet_time_sessions(frames_folder):
                play(args.sniper, scenario)
                rows.extend(frames)
            path = os.path.join(out, "bullet-time.png")
            pngstrip.write_strip(path, 5, rows)
            print(path)


if __name__ == "__main__":
    main()
