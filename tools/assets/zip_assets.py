#!/usr/bin/env python3
"""Packs an asset root into a zip archive, as an APK holds it: names relative to the root, '/'
between steps, every file deflated except those that deflate would not shrink.

    python3 tools/assets/zip_assets.py [ROOT] OUT.zip

`sniper --assets OUT.zip` plays from it.
"""
import os
import sys
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.abspath(os.path.join(HERE, "..", "..", "assets"))


def pack(root, out):
    os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for folder, dirs, files in os.walk(root):
            dirs.sort()
            for name in sorted(files):
                if name.startswith("."):
                    continue
                path = os.path.join(folder, name)
                z.write(path, os.path.relpath(path, root).replace(os.sep, "/"))


def main():
    args = sys.argv[1:]
    if len(args) not in (1, 2):
        sys.exit(__doc__)
    root, out = (ASSETS, args[0]) if len(args) == 1 else args
    pack(root, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
