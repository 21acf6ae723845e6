#!/usr/bin/env python3
"""Plays a mission from damaged copies of the assets' zip archive: each is refused with a message
that names the archive and what is wrong, never a crash.

    python3 damaged_zips.py --sniper SNIPER --zip GOOD.zip --work DIR
"""
import argparse
import os
import subprocess
import sys
import zipfile


def rewrite(good, out, drop=(), index_drop=()):
    with zipfile.ZipFile(good) as src, zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as dst:
        for info in src.infolist():
            if info.filename in drop:
                continue
            data = src.read(info.filename)
            if info.filename == "asset-index.txt":
                data = b"".join(l for l in data.splitlines(True) if l.strip().decode() not in index_drop)
            dst.writestr(info, data)


def flip_inside(good, out, name):
    data = bytearray(open(good, "rb").read())
    with zipfile.ZipFile(good) as z:
        info = z.getinfo(name)
    # The local header is 30 bytes, then the name and the extra field, then the data.
    start = info.header_offset + 30 + len(info.filename.encode()) + len(info.extra)
    data[start + info.compress_size // 2] ^= 0x5A
    open(out, "wb").write(bytes(data))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--sniper", required=True)
    ap.add_argument("--zip", required=True)
    ap.add_argument("--work", required=True)
    a = ap.parse_args()
    os.makedirs(a.work, exist_ok=True)
    good = open(a.zip, "rb").read()

    def path(name):
        return os.path.join(a.work, name)

    open(path("cut.zip"), "wb").write(good[: len(good) // 2])
    open(path("empty.zip"), "wb").write(b"")
    rewrite(a.zip, path("lacks-listed.zip"), drop={"nav/town.nav"})
    rewrite(a.zip, path("lacks-scene.zip"), drop={"scenes/missions.json"}, index_drop={"scenes/missions.json"})
    flip_inside(a.zip, path("flipped.zip"), "scenes/missions.json")
    cases = [
        ("cut.zip", "not a zip archive"),
        ("empty.zip", "too short to be a zip archive"),
        ("lacks-listed.zip", "the archive lacks nav/town.nav, which its asset index lists"),
        ("lacks-scene.zip", "scenes/missions.json: no such entry in the archive"),
        ("flipped.zip", "scenes/missions.json: damaged"),
    ]
    failures = 0
    for name, expected in cases:
        run = subprocess.run([a.sniper, "--assets", path(name), "--autoplay", "1", "--data-dir", path("data")],
                             capture_output=True, text=True, timeout=300)
        said = run.stdout + run.stderr
        ok = run.returncode > 0 and expected in said and path(name) in said
        print(f"{'ok' if ok else 'FAILED'}: {name}: exit {run.returncode}")
        if not ok:
            failures += 1
            print(f"  expected a refusal naming {path(name)} and saying '{expected}'; it said:\n{said[-2000:]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
