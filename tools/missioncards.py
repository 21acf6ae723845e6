#!/usr/bin/env python3
"""Draws the menu's mission cards and the scope screenshots of the missions, headless, through the
scenario runner: the player stands on each mission's vantage point and looks at its target.

    python3 tools/missioncards.py [--sniper build/release/apps/sniper]

Writes assets/pictures/mission_card_<n>.png (the pictures the menu's mission card shows as
MissionImages, 384 x 216) and docs/screenshots/mission-<n>-scope.png for the missions in SCOPE_SHOTS
(1280 x 720, zoomed in through the scope with the HUD; the far ones with a stronger scope).
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "scenegen"))

import missions  # noqa: E402
import rules  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, ".."))
CARDS = os.path.join(ROOT, "assets", "pictures")
SHOTS = os.path.join(ROOT, "docs", "screenshots")
# Mission: scope variant of rifle 0 (fields of view 14, 10, 7 and 5 degrees) for its screenshot.
SCOPE_SHOTS = {1: 0, 6: 0, 9: 2, 15: 3, 20: 3}
SCOPE_FOV = [14, 10, 7, 5]
CARD_FACTOR = 0.3  # of the 1280 x 720 screen

PREFS = {"Sound": {"float": 0.0}, "Graphics": 2, "Controls": 1, "Senstivity": {"float": 0.3}, "BuyedSniper0": 1,
         "BuyedSniperZoom0": 1, "PlayerName": "Card", "FirstTime": 1, "Sniper": 0, "SniperZoom": 0}


def look_at(n):
    """The object a mission's picture centres on: its first target, or what stands for it."""
    m = missions.MISSIONS[n - 1]
    base = f"Missions/Mission {n}"
    if m["targets"]:
        return {"path": f"{base}/Targets/Target 1"}, "Head"
    if m.get("replacement"):
        return {"path": f"{base}/Targets/Collapsing Man"}, "Head"
    return {"path": f"{base}/Runner Points/Goal 1"}, None


def scenario(n, out, scope=None):
    aim, part = look_at(n)
    aim_step = {"at": 1.6, "aim": aim}
    if part:
        aim_step["part"] = part
    steps = [{"at": 1.5, "press": "Button", "on": {"path": "Canvas/Panels/Statement/Frame/Close"}}, aim_step]
    if scope is None:
        # The card: the plain view from the vantage point, without the HUD.
        steps.append({"at": 2.9, "set": "CanvasControls.active", "value": False})
    else:
        steps.append({"at": 1.7, "slide": "CanvasControls.m_ZoomSlider", "value": SCOPE_FOV[scope]})
    steps += [dict(aim_step, at=2.95), {"at": 3.0, "screenshot": out, "size": CARD_FACTOR if scope is None else 1}]
    prefs = dict(PREFS, CurrentLevel=n - 1)
    if scope:
        prefs.update({"SniperZoom": scope, f"BuyedSniperZoom{scope}": 1})
    services = {} if scope is not None else {"banner_fill": False}
    return {"scene": "Kestrova 1", "prefs": prefs, "seed": 3, "fps": 30, "duration": 3.2, "steps": steps,
            "services": services}


def draw(sniper, n, out, scope=None):
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "card.json")
        with open(path, "w") as f:
            json.dump(scenario(n, out, scope), f)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
        r = subprocess.run([sniper, "--scenario", path, "--out", os.path.join(tmp, "result.json")],
                           capture_output=True, text=True, env=env)
        errors = []
        if os.path.exists(os.path.join(tmp, "result.json")):
            errors = json.load(open(os.path.join(tmp, "result.json"))).get("errors", [])
        ok = r.returncode == 0 and os.path.exists(out) and not errors
        return n, ok, (r.stderr[-400:] + " " + " ".join(errors)) if not ok else ""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sniper", default=os.path.join(ROOT, "build", "release", "apps", "sniper"))
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    os.makedirs(CARDS, exist_ok=True)
    os.makedirs(SHOTS, exist_ok=True)
    jobs = [(n, os.path.join(CARDS, f"mission_card_{n}.png"), None) for n in range(1, rules.MISSION_COUNT + 1)]
    jobs += [(n, os.path.join(SHOTS, f"mission-{n}-scope.png"), s) for n, s in SCOPE_SHOTS.items()]
    with ThreadPoolExecutor(a.jobs) as pool:
        done = list(pool.map(lambda j: draw(a.sniper, *j), jobs))
    bad = [d for d in done if not d[1]]
    for n, _, why in bad:
        print(f"mission {n}: {why}", file=sys.stderr)
    print(f"{len(done) - len(bad)} of {len(done)} pictures drawn")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
