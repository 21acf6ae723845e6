#!/usr/bin/env python3
"""Regenerates every scene and template into a temporary folder and compares with assets/.

    python3 tools/scenegen/check_generated.py

Exit 0 when the committed files are exactly what the generator writes; otherwise 1, naming each
file that differs, is missing, or is left in assets/ although nothing writes it any more (run
generate.py and commit). A module that fails to import fails the check with its error.
"""
import filecmp
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.abspath(os.path.join(HERE, "..", "..", "assets"))
GENERATED_FOLDERS = ("scenes", "templates", "animations", "nav")


def main():
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run([sys.executable, os.path.join(HERE, "generate.py"), "--out", out],
                             capture_output=True, text=True)
        if run.returncode != 0:
            print(f"check_generated: generate.py failed ({run.returncode}):\n{run.stderr}")
            return 1
        problems = []
        written = set()
        for folder, _, files in os.walk(out):
            for name in files:
                rel = os.path.relpath(os.path.join(folder, name), out)
                written.add(rel)
                committed = os.path.join(ASSETS, rel)
                if not os.path.exists(committed):
                    problems.append(f"{rel}: generated but not committed")
                elif not filecmp.cmp(committed, os.path.join(out, rel), shallow=False):
                    problems.append(f"{rel}: differs from what generate.py writes")
        for top in GENERATED_FOLDERS:
            for folder, _, files in os.walk(os.path.join(ASSETS, top)):
                for name in files:
                    rel = os.path.relpath(os.path.join(folder, name), ASSETS)
                    if rel not in written:
                        problems.append(f"{rel}: committed, but nothing generates it any more")
    for p in sorted(problems):
        print("check_generated:", p)
    if problems:
        print("check_generated: run python3 tools/scenegen/generate.py and commit assets/")
        return 1
    print(f"check_generated: {len(written)} files match assets/")
    return 0


if __name__ == "__main__":
    sys.exit(main())
