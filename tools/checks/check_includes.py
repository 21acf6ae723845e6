#!/usr/bin/env python3
"""Checks the include rules between the source folders.

    python3 tools/checks/check_includes.py

1. Every include of one engine module by another ("engine/<module>/...") is a link declared in the
   including module's CMake target (directly or through the modules it links).
2. The engine never includes the game.
3. No header that apps/ includes (directly or through other headers of this repository) includes
   the OpenGL or EGL headers: only the renderer sees OpenGL.
4. The navigation module knows area numbers, costs and masks only: the game's names for its kinds
   of ground (roads, sidewalks, crossings) appear nowhere in engine/nav, code or comments.
5. The game's folders have an order (GAME_ORDER, lowest first): a file includes only headers of its
   own folder and of the folders before it. The few files that must reach higher are listed in
   GAME_EXCEPTIONS with the reason; a listed exception that is no longer needed is reported too,
   so the list only shrinks.
Exit 0 when all hold; otherwise 1, with one line per breach.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
GL = re.compile(r"^(GLES\d?|GL|EGL|KHR)/")
GROUND_NAMES = re.compile(r"road|sidewalk|crossing", re.I)

# The game's folders, lowest first; folders on one line are side by side and include each other not
# at all. state: the saved keys and options; rules: the game's numbers and payouts; services: the
# online services' component; content: the game's designs; level: the play scene's records, referee
# (LevelManager) and screen (CanvasControls), which the people and the rifle report to; actors and
# weapon: the people, cars and spawners, and the rifle, the bullet and the cameras; menu: the menu
# scene and the controller's navigation over every page and panel.
GAME_ORDER = [["state"], ["rules"], ["services"], ["content"], ["level"], ["actors", "weapon"], ["menu"]]
# (file, folder it may include although that folder is higher) and why.
GAME_EXCEPTIONS = {
    # The referee holds the loadout in its scene field m_GunObj (a GunAndSettings), shows its
    # magazine, and alarms every person of the mission on the first kill (StartRunning).
    ("game/level/LevelManager.cpp", "weapon"): "the scene field m_GunObj and the magazine labels",
    ("game/level/LevelManager.cpp", "actors"): "the first kill alarms the mission's people",
    # The screen holds the rifle in use (m_PLayerCurrentGun, a Gun) and its controls drive the rifle:
    # the zoom slider, the fire button and the pinch-zoom switch.
    ("game/level/CanvasControls.cpp", "weapon"): "the field m_PLayerCurrentGun and the rifle's controls",
}


def sources(folder):
    for base, _, files in os.walk(folder):
        for name in files:
            if name.endswith((".h", ".cpp")):
                yield os.path.join(base, name)


def includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return INCLUDE.findall(f.read())


def module_of(rel):
    """The CMake target a file belongs to: engine_<module> (engine_desktop for platform/desktop)."""
    parts = rel.split("/")
    if parts[0] != "engine" or len(parts) < 3:
        return None
    if parts[1] == "platform" and parts[2] == "desktop":
        return "engine_desktop"
    return "engine_" + parts[1]


def declared_links():
    links = {}
    for base, _, files in os.walk(os.path.join(ROOT, "engine")):
        if "CMakeLists.txt" not in files:
            continue
        text = open(os.path.join(base, "CMakeLists.txt")).read()
        for target, body in re.findall(r"target_link_libraries\(\s*(\w+)(.*?)\)", text, re.S):
            links.setdefault(target, set()).update(re.findall(r"\bengine_\w+", body))
    return links


def closure(target, links, seen=None):
    seen = set() if seen is None else seen
    for dep in links.get(target, ()):
        if dep not in seen:
            seen.add(dep)
            closure(dep, links, seen)
    return seen


def game_order_problems():
    rank = {folder: i for i, line in enumerate(GAME_ORDER) for folder in line}
    problems, used = [], set()
    for path in sources(os.path.join(ROOT, "game")):
        rel = os.path.relpath(path, ROOT).replace(os.sep, "/")
        mine = rel.split("/")[1] if rel.count("/") >= 2 else None
        if mine not in rank:
            problems.append(f"{rel}: the folder game/{mine} has no place in GAME_ORDER")
            continue
        for inc in includes(path):
            parts = inc.split("/")
            if parts[0] != "game" or len(parts) < 3 or parts[1] == mine:
                continue
            theirs = parts[1]
            if theirs not in rank:
                problems.append(f"{rel}: includes {inc}, whose folder has no place in GAME_ORDER")
            elif rank[theirs] >= rank[mine]:
                if (rel, theirs) in GAME_EXCEPTIONS:
                    used.add((rel, theirs))
                else:
                    problems.append(f"{rel}: includes {inc}, but game/{theirs} does not come before game/{mine}")
    for stale in sorted(set(GAME_EXCEPTIONS) - used):
        problems.append(f"{stale[0]}: no longer includes game/{stale[1]}; remove its exception")
    return problems


def main():
    problems = []
    links = declared_links()
    for path in sources(os.path.join(ROOT, "engine")):
        rel = os.path.relpath(path, ROOT)
        mine = module_of(rel)
        reach = closure(mine, links) | {mine}
        for inc in includes(path):
            if inc.startswith("game/"):
                problems.append(f"{rel}: the engine includes the game ({inc})")
            if inc.startswith("engine/"):
                theirs = module_of(inc)
                if theirs and theirs not in reach:
                    problems.append(f"{rel}: includes {inc}, but {mine} does not link {theirs}")
    for path in sources(os.path.join(ROOT, "engine", "nav")):
        rel = os.path.relpath(path, ROOT)
        with open(path, encoding="utf-8", errors="replace") as f:
            for n, line in enumerate(f, 1):
                m = GROUND_NAMES.search(line)
                if m:
                    problems.append(f"{rel}:{n}: names the game's ground (\"{m.group(0)}\"); the engine has area numbers")
    problems += game_order_problems()
    # What apps/ sees of this repository's headers.
    seen, stack = set(), []
    for path in sources(os.path.join(ROOT, "apps")):
        stack.append((os.path.relpath(path, ROOT), os.path.relpath(path, ROOT)))
    while stack:
        rel, via = stack.pop()
        if rel in seen:
            continue
        seen.add(rel)
        for inc in includes(os.path.join(ROOT, rel)):
            if GL.match(inc):
                problems.append(f"{via}: reaches the GL header <{inc}> through {rel}")
                continue
            for candidate in (inc, os.path.join(os.path.dirname(rel), inc), os.path.join("apps", inc)):
                if candidate.endswith(".h") and os.path.isfile(os.path.join(ROOT, candidate)):
                    stack.append((os.path.normpath(candidate), via))
                    break
    for p in sorted(set(problems)):
        print("check_includes:", p)
    if problems:
        return 1
    print(f"check_includes: {len(seen)} files seen from apps/, engine links as declared, engine/nav names no ground, "
          "the game's folders in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
