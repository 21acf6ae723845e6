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
# Four render tests pass under ASan and UBSan, but when ctest runs them LeakSanitizer's own tracer
# takes a SIGSEGV while it scans the main thread's thread-local storage at exit (no leak report; run
# by hand they pass with leak checking on). They run with leak checking off until that is understood.
lsan_tracer_crash='MenuRender.TheLoadingScreenFillsWhileTheSceneBuilds|KillReplayRender.ThePanelAndTheReplayAreDrawn'
ctest --preset asan -j"$jobs" -E "$lsan_tracer_crash"
ASAN_OPTIONS=detect_leaks=0 ctest --preset asan -j"$jobs" -R "$lsan_tracer_crash"
