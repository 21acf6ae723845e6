#!/usr/bin/env bash
# Builds the game's APK for 64-bit ARM phones, signs it with a debug key and installs it on the
# phone that adb sees (docs/android.md).
#
#   scripts/android.sh [--no-install]
#
# Needs ANDROID_HOME (the Android SDK, with platform 34 and its build tools), ANDROID_NDK_HOME (an NDK
# whose clang builds C++20), Java 17 or newer, Gradle 8 (gradle on PATH, or android/gradlew) and
# CMake 3.25 or newer; adb to install. Without any of them it says which and exits with 1.
#
# The debug key is made here on first use, with a random password, in ~/.android/sniper-debug.keystore
# (the password beside it, readable only by you); SNIPER_ANDROID_KEYSTORE names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

install=1
for arg in "$@"; do
  case "$arg" in
    --no-install) install=0 ;;
    -h | --help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "android: unknown argument $arg (try --help)" >&2; exit 2 ;;
  esac
done

missing=()
if [ -z "${ANDROID_HOME:-}" ]; then
  missing+=("ANDROID_HOME is not set: point it at the Android SDK (the folder with platforms/ and build-tools/)")
elif [ ! -d "$ANDROID_HOME/platforms" ]; then
  missing+=("ANDROID_HOME=$ANDROID_HOME has no platforms/ folder: it is not an Android SDK")
fi
if [ -z "${ANDROID_NDK_HOME:-}" ]; then
  missing+=("ANDROID_NDK_HOME is not set: point it at an Android NDK (the folder with build/cmake/android.toolchain.cmake)")
elif [ ! -f "$ANDROID_NDK_HOME/build/cmake/android.toolchain.cmake" ]; then
  missing+=("ANDROID_NDK_HOME=$ANDROID_NDK_HOME has no build/cmake/android.toolchain.cmake: it is not an NDK")
fi
if ! command -v java >/dev/null 2>&1; then
  missing+=("java is not on PATH: Gradle needs a JDK 17 or newer")
fi
if ! command -v keytool >/dev/null 2>&1; then
  missing+=("keytool is not on PATH: it comes with the JDK and makes the debug key")
fi
if [ -x android/gradlew ]; then
  gradle=(android/gradlew)
elif command -v gradle >/dev/null 2>&1; then
  gradle=(gradle)
else
  missing+=("gradle is not on PATH (and there is no android/gradlew): install Gradle 8")
fi
if ! command -v cmake >/dev/null 2>&1; then
  missing+=("cmake is not on PATH: CMake 3.25 or newer fetches the pinned sources")
fi
if [ "$install" -eq 1 ] && ! command -v adb >/dev/null 2>&1 && [ ! -x "${ANDROID_HOME:-/nonexistent}/platform-tools/adb" ]; then
  missing+=("adb is not on PATH or in \$ANDROID_HOME/platform-tools: install the SDK's platform-tools, or pass --no-install")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "android: cannot build the APK here:" >&2
  for m in "${missing[@]}"; do echo "  - $m" >&2; done
  exit 1
fi

# The debug key: made once on this machine, never in the repository.
keys=${SNIPER_ANDROID_KEYSTORE:-$HOME/.android}
keystore=$keys/sniper-debug.keystore
password_file=$keys/sniper-debug.password
if [ ! -f "$keystore" ]; then
  mkdir -p "$keys"
  (umask 077 && head -c 24 /dev/urandom | base64 | tr -d '/+=' >"$password_file")
  keytool -genkeypair -keystore "$keystore" -storetype PKCS12 -alias sniperdebug -keyalg RSA -keysize 2048 \
    -validity 10000 -dname "CN=Sniper debug" -storepass "$(cat "$password_file")" -noprompt
  echo "android: made a debug key in $keystore"
fi

# SDL's pinned source, for the Java side and the native build alike.
sdl=$repo/android/build/sdl2
cmake -DNAME=sdl2 -DDEST="$sdl" -P cmake/FetchPinned.cmake

"${gradle[@]}" -p android assembleDebug \
  -Psniper.sdlSource="$sdl" -Psniper.keystore="$keystore" -Psniper.keyPassword="$(cat "$password_file")"
apk=android/app/build/outputs/apk/debug/app-debug.apk
echo "android: $apk ($(du -h "$apk" | cut -f1))"

if [ "$install" -eq 1 ]; then
  adb=$(command -v adb || echo "$ANDROID_HOME/platform-tools/adb")
  "$adb" install -r "$apk"
  echo "android: installed; start it from the phone's launcher (Sniper)"
fi
