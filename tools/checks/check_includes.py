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
Exit 0 when all hold; otherwise 1, with one line per breach.
"""
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]', re.M)
GL = re.compile(r"^(GLES\d?|GL|EGL|KHR)/")
GROUND_NAMES = re.compile(r"road|sidewalk|crossing", re.I)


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
    print(f"check_includes: {len(seen)} files seen from apps/, engine links as declared, engine/nav names no ground")
    return 0


if __name__ == "__main__":
    sys.exit(main())
