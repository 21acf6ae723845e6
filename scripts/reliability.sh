#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow on).
# Known: under the sanitizers the tests that open a GL context report a small leak inside Mesa's EGL
# at exit whose library is already unloaded, so the committed suppression cannot match it yet.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
jobs=$(( $(nproc) > 12 ? 12 : $(nproc) ))

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"
