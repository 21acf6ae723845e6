#!/usr/bin/env python3
"""Writes docs/missions.md: the twenty missions as tools/scenegen/missions.py builds them, and, with
--sniper, how the bot did in each (it plays them all headless).

    python3 tools/scenegen/missions_doc.py [--sniper build/release/apps/sniper] [--jobs 4]
"""
import argparse
import math
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import missions  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DOC = os.path.join(ROOT, "docs", "missions.md")


def _distances(m):
    eye = missions.VANTAGES[m["vantage"]]["eye"]
    pts = [p for t in m["targets"] for p in t["route"]]
    if m.get("replacement"):
        pts += [m["replacement"]["start"], m["replacement"]["goal"]]
    if m.get("spawner"):
        pts += m["spawner"]["spawn"] + m["spawner"]["goal"]
    if not pts:
        return "-"
    d = [math.dist(eye, (p[0], 1.5, p[2])) for p in pts]
    lo, hi = round(min(d) / 5) * 5, round(max(d) / 5) * 5
    return f"{lo}" if lo == hi else f"{lo}-{hi}"


def _targets(m):
    looks = {}
    for t in m["targets"]:
        looks[t["look"]] = looks.get(t["look"], 0) + 1
    if m.get("replacement"):
        looks["green coat (runner)"] = 1
    if m.get("spawner"):
        looks["blue tracksuits (waves)"] = 1
    parts = [f"{n} x {k}" if n > 1 else k for k, n in looks.items()]
    need = m["count"]
    rule = f"at least {need}" if not m.get("target_based", True) else f"{need}"
    return f"{rule}: " + ", ".join(parts)


def _moving(m):
    kinds = {t["kind"] for t in m["targets"]}
    if m.get("replacement") or m.get("spawner"):
        return "running"
    if kinds & {"walk"}:
        return "walking"
    if "armed" in kinds:
        return "moves between cover"
    if "wait" in kinds:
        return "waiting, then leaving"
    return "standing"


def _rules(i, m):
    out = []
    kinds = {t["kind"] for t in m["targets"]}
    if "wait" in kinds:
        out.append("waits, then escapes")
    if any(t["escape"] is not None for t in m["targets"]) and "wait" not in kinds:
        out.append("escape point")
    if not m.get("target_based", True) and not m.get("spawner"):
        out.append("kill at least N before time runs out")
    if m.get("spawner"):
        out.append("runners from a spawner; the level turns target-based")
    if m.get("replacement"):
        out.append("a replacement appears after a fake collapse")
    if m.get("positioner"):
        out.append("the game picks one of four vantage spots")
    if i == 10:
        out.append("alarmed targets keep their way")
    if m["count"] > 1 and m.get("target_based", True):
        out.append("the crowd panics at the first kill")
    if m.get("wind"):
        w = m["wind"]
        out.append(f"wind {math.hypot(w[0], w[2]):.1f} m/s²")
    return "; ".join(out) or "-"


def table():
    rows = ["| # | vantage point | targets | distance (m) | moving | car | armed | countdown | crowd | rules | statement |",
            "|---|---|---|---|---|---|---|---|---|---|---|"]
    for i, m in enumerate(missions.MISSIONS):
        v = missions.VANTAGES[m["vantage"]]["name"]
        car = "getaway car" if m.get("getaway") else "-"
        armed = sum(1 for t in m["targets"] if t["kind"] == "armed") or "-"
        clock = f"{m['clock']} s" if m["clock"] else "-"
        rows.append(f"| {i + 1} | {v} | {_targets(m)} | {_distances(m)} | {_moving(m)} | {car} | {armed} | {clock} | "
                    f"{m['crowd']['n']} | {_rules(i, m)} | {m['statement']} |")
    return "\n".join(rows)


def play(sniper, what, extra=()):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="offscreen")
    out = subprocess.run([sniper, "--autoplay", str(what), *extra], capture_output=True, text=True, env=env,
                         timeout=900)
    lines = [ln for ln in out.stdout.splitlines() if ln.strip()]
    return lines[-1] if lines else f"{what}: no result (exit {out.returncode})"


def results(sniper, jobs):
    with ThreadPoolExecutor(jobs) as pool:
        lines = list(pool.map(lambda n: play(sniper, n), range(1, 21)))
        endless = pool.submit(play, sniper, "endless", ("--seconds", "120")).result()
    rows = ["| # | result | time (s) | shots | kills | head shots |", "|---|---|---|---|---|---|"]
    for n, line in enumerate(lines, 1):
        m = re.search(r": (won|lost)\D*([\d.]+) s, shots (\d+), kills (\d+), head shots (\d+)", line)
        if m:
            rows.append(f"| {n} | {m.group(1)} | {m.group(2)} | {m.group(3)} | {m.group(4)} | {m.group(5)} |")
        else:
            rows.append(f"| {n} | {line} | | | | |")
    return "\n".join(rows), endless


INTRO = """# The missions

The town's twenty missions ("Kestrova 1", scene index 2) as `tools/scenegen/missions.py` builds them:
one table there holds each mission's statement, vantage point, targets with their looks and routes,
crowd, rules and countdown. The level records and the menu's mission list read the statements from
it. Distances are from the player's eye to the points the targets walk, wait or run to; the curve
runs from a 60 m shot at a waiting target to moving targets at 340-400 m in wind with a 45 s clock.

How the rules play out (see the people, cars and special actors of the game): a target that waits
walks onto its stop, waits, then walks to its escape point, and the first kill's alarm sends it
running there at once; in target-based missions other than mission 11 people stop for good at the
second point they reach, so the escape is the next point after the stop. Getaway cars stop at their
pickup point and call the target over; once he is aboard, destroying the car counts the kill, and
hitting it before fails the mission. Armed targets fire from four cover points in turn.
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sniper", help="the sniper program: play every mission with the bot and add the results")
    ap.add_argument("--jobs", type=int, default=4)
    a = ap.parse_args()
    doc = INTRO + "\n" + table() + "\n"
    if a.sniper:
        rows, endless = results(a.sniper, a.jobs)
        doc += ("\n## The bot's last results\n\n`sniper --autoplay N` with the default rifle and scope 0 (the "
                "menu's first-run loadout), headless at 60 frames per second; time is game time from "
                "closing the statement to the result panel.\n\n" + rows + "\n\nEndless, played for 120 s: `"
                + endless.split(" [")[0] + "`.\n")
    elif os.path.exists(DOC):
        old = open(DOC).read()
        k = old.find("\n## The bot's last results")
        if k >= 0:
            doc += old[k:]
    with open(DOC, "w") as f:
        f.write(doc)


if __name__ == "__main__":
    main()
