#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow on),
# LeakSanitizer with the committed suppressions (tests/lsan-suppressions.txt, Mesa's libraries only).
# CI (.ci/run) runs it after the debug suite.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
jobs=$(( $(nproc) > 12 ? 12 : $(nproc) ))

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"
