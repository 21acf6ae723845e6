#!/usr/bin/env bash
# The whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer (float-cast-overflow on),
# LeakSanitizer on with no suppressions: the GL contexts keep the driver's libraries loaded to the end
# (engine/render/DriverLibraries.h), so what Mesa keeps for the whole process stays reachable.
# CI (.ci/run) runs it after the debug suite.
set -euo pipefail
cd "$(dirname "$0")/.."
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
jobs=$(( $(nproc) > 12 ? 12 : $(nproc) ))

echo "== sanitizer build and tests"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"
