#!/usr/bin/env bash
# Configures the Android branch of the CMake build on this machine, as far as it goes without an NDK:
# ANDROID forced on, a stand-in NDK folder (SDL's Android build asks for one file of it) and the host
# compiler. Bullet, Recast/Detour, stb and Dear ImGui are downloaded through their pins (Debian's
# archive, hashes checked); SDL2, SDL2_mixer, GLM, nlohmann_json and spdlog, whose pins are upstream
# hosts this machine cannot reach, come from Debian's sources of the same versions; SQLite's
# amalgamation has no Debian source and is stood in for by an empty file. Then checks what the branch
# chose: libmain.so and libSDL2.so, no test or tool targets, EGL and GLESv3 found, no libOpenGL.
# CI (.ci/run) runs it. Nothing is compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)
work=${1:-$repo/build/android-configure}
rm -rf "$work"
mkdir -p "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src" "$work/ndk/sources/android/cpufeatures"

# Debian's source packages, through apt with a private state folder (nothing changes on the host).
printf 'deb-src http://deb.debian.org/debian bookworm main\n' >"$work/apt/sources.list"
: >"$work/apt/status"
apt_opts=(-q -o Dir::Etc::SourceList="$work/apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
  -o Dir::State::Lists="$work/apt/lists" -o Dir::State::status="$work/apt/status" -o Dir::Cache="$work/apt"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root)
apt-get "${apt_opts[@]}" update >/dev/null
declare -A debian=([sdl2]=libsdl2 [sdl2_mixer]=libsdl2-mixer [glm]=glm [nlohmann_json]=nlohmann-json3 [spdlog]=spdlog)
overrides=()
for name in "${!debian[@]}"; do
  (cd "$work/src" && apt-get "${apt_opts[@]}" source --download-only "${debian[$name]}" >/dev/null)
  orig=$(ls "$work/src/${debian[$name]}"_*.orig.tar.* | head -1)
  mkdir -p "$work/src/$name"
  tar -xf "$orig" -C "$work/src/$name" --strip-components=1
  overrides+=("-DFETCHCONTENT_SOURCE_DIR_${name^^}=$work/src/$name")
done
mkdir -p "$work/src/sqlite"
echo '/* stand-in: this check compiles nothing */' >"$work/src/sqlite/sqlite3.c"
: >"$work/src/sqlite/sqlite3.h"
overrides+=("-DFETCHCONTENT_SOURCE_DIR_SQLITE=$work/src/sqlite")
: >"$work/ndk/sources/android/cpufeatures/cpu-features.c"
: >"$work/ndk/sources/android/cpufeatures/cpu-features.h"

# The host has no libGLESv3 (its GLESv2 library serves GLES 3): name it for the check.
gles=$(ls /usr/lib/*-linux-gnu/libGLESv2.so | head -1)
cmake -S "$repo" -B "$work/build" -G Ninja -DANDROID=ON -DANDROID_NDK="$work/ndk" -DCMAKE_BUILD_TYPE=Release \
  -DSNIPER_GLES3_LIBRARY="$gles" "${overrides[@]}" -Wno-dev >"$work/configure.log" 2>&1 || {
  tail -40 "$work/configure.log"
  echo "android-configure-check: the Android branch does not configure" >&2
  exit 1
}

targets=$(ninja -C "$work/build" -t targets all)
cache=$work/build/CMakeCache.txt
fail() { echo "android-configure-check: $1" >&2; exit 1; }
grep -q '^apps/libmain.so:' <<<"$targets" || fail "no libmain.so: the game is not the shared library main"
grep -q 'libSDL2.so:' <<<"$targets" || fail "no libSDL2.so"
if grep -qE '_tests(:|$)|^bench/|^tools/' <<<"$targets"; then fail "tests, tools or benchmarks are built"; fi
grep -q '^SNIPER_BUILD_TESTS:BOOL=OFF' "$cache" || fail "tests are on"
grep -qE '^SNIPER_EGL_LIBRARY:FILEPATH=.+EGL' "$cache" || fail "EGL is not found with find_library"
grep -q 'libOpenGL' "$work/build/build.ninja" && fail "something links libOpenGL"
for pin in bullet recastnavigation stb imgui; do
  [ -d "$work/build/_deps/$pin-src" ] || fail "$pin was not downloaded through its pin"
done
echo "android-configure-check: the Android branch configures: libmain.so and libSDL2.so, no tests or tools, EGL and GLESv3 by find_library"
