#!/usr/bin/env bash
# The longer reliability checks: the whole suite under AddressSanitizer and UndefinedBehaviorSanitizer
# (float-cast-overflow on), and a short run of each fuzz target. Run after ./test.
# Known: under the sanitizers the tests that open a GL context report a small leak inside Mesa's EGL
# at exit whose library is already unloaded, so the committed suppression cannot match it yet.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
jobs=$(( $(nproc) > 12 ? 12 : $(nproc) ))

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs" || status=$?

echo "== fuzz targets, briefly"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
tools/fuzz/run.sh --seconds 20
exit "${status:-0}"
