#!/usr/bin/env python3
"""Writes or checks the asset index: the list of every file of an asset root.

    python3 tools/assets/asset_index.py [--root assets] [--check]

The game never lists folders (an APK's assets cannot be listed through SDL): what a root holds is
its index, asset-index.txt at its top, one name per line relative to the root, sorted. Every file
under the root is listed except the index itself and names starting with '.'. The scene generator
writes it after the scenes; --check exits 1, naming each difference, when the committed index and
the folder disagree.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.abspath(os.path.join(HERE, "..", "..", "assets"))
INDEX = "asset-index.txt"
HEADER = "# Every file of this asset root; written by tools/assets/asset_index.py.\n"


def names(root):
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/")
            if rel != INDEX and not name.startswith("."):
                found.append(rel)
    return sorted(found)


def text(root):
    return HEADER + "".join(n + "\n" for n in names(root))


def write(root=ASSETS):
    with open(os.path.join(root, INDEX), "w", newline="\n") as f:
        f.write(text(root))


def check(root):
    path = os.path.join(root, INDEX)
    if not os.path.exists(path):
        return [f"{INDEX} is missing"]
    with open(path) as f:
        listed = [l.rstrip("\n") for l in f if l.strip() and not l.startswith("#")]
    present = names(root)
    problems = [f"{n}: in the folder but not in {INDEX}" for n in sorted(set(present) - set(listed))]
    problems += [f"{n}: in {INDEX} but not in the folder" for n in sorted(set(listed) - set(present))]
    if not problems and listed != present:
        problems.append(f"{INDEX} is not sorted")
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=ASSETS, help="the asset root (default: assets/)")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    args = ap.parse_args()
    if not args.check:
        write(args.root)
        return 0
    problems = check(args.root)
    for p in problems:
        print("asset_index:", p)
    if problems:
        print("asset_index: run python3 tools/assets/asset_index.py and commit assets/")
        return 1
    print(f"asset_index: {len(names(args.root))} assets listed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
