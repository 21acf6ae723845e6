#!/usr/bin/env bash
# Makes a Debian arm64 sysroot with the libraries the game builds against, for the cross-build
# (cmake/aarch64-linux-gnu.cmake) and for running it under qemu-user.
#
#   scripts/arm64-sysroot.sh [FOLDER]     (default: $SNIPER_ARM64_SYSROOT, else ~/.cache/sniper/arm64-sysroot)
#
# apt resolves and downloads the arm64 packages with a private state folder, and dpkg-deb unpacks
# them into FOLDER: nothing is installed on the host, and the host's package lists, architectures and
# -dev packages stay as they are. (Installing these packages with multiarch instead, apt-get install
# pkg:arm64, works for all but libsdl2-mixer-dev:arm64 on Debian 12: through fluidsynth it needs the
# arm64 libjack-dev, which cannot sit beside the host's libjack-dev:amd64, and apt would have to
# remove the host's libsdl2-mixer-dev to make room, breaking the x86 build.) A finished sysroot is
# kept and reused while the package list below is unchanged. Prints the folder.
set -euo pipefail

PACKAGES=(
  libc6-dev libstdc++-12-dev libgcc-12-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libgl-dev libegl-mesa0 libgl1-mesa-dri
  libbullet-dev librecast-dev libimgui-dev libfreetype-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev libspdlog-dev libstb-dev
  libgtest-dev libgmock-dev libbenchmark-dev
)

sysroot=${1:-${SNIPER_ARM64_SYSROOT:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/sniper/arm64-sysroot}}
key=$(printf '%s\n' "${PACKAGES[@]}" | sha256sum | cut -c1-16)
if [ -f "$sysroot/.sniper-sysroot" ] && [ "$(cat "$sysroot/.sniper-sysroot")" = "$key" ]; then
  echo "$sysroot"
  exit 0
fi

for tool in apt-get dpkg-deb; do
  command -v "$tool" >/dev/null || { echo "arm64-sysroot: $tool is missing (this needs Debian)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/lists/partial" "$work/archives/partial"
: >"$work/status"
apt_opts=(
  -q
  -o APT::Architecture=arm64 -o APT::Architectures::=arm64
  -o Dir::State::Lists="$work/lists" -o Dir::State::status="$work/status"
  -o Dir::Cache="$work" -o Dir::Cache::archives="$work/archives"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root
)
echo "arm64-sysroot: downloading the package lists and ${#PACKAGES[@]} packages with their dependencies" >&2
apt-get "${apt_opts[@]}" update >&2
apt-get "${apt_opts[@]}" install --download-only -y --no-install-recommends "${PACKAGES[@]}" >&2

rm -rf "$sysroot"
mkdir -p "$sysroot"
for deb in "$work"/archives/*.deb; do
  dpkg-deb -x "$deb" "$sysroot"
done

# Debian's packages still put some files under /lib; the system merges it into /usr/lib.
for dir in lib lib64 bin sbin; do
  if [ -d "$sysroot/$dir" ] && [ ! -L "$sysroot/$dir" ]; then
    mkdir -p "$sysroot/usr/$dir"
    cp -a "$sysroot/$dir/." "$sysroot/usr/$dir/"
    rm -rf "${sysroot:?}/$dir"
  fi
  [ -e "$sysroot/$dir" ] || ln -s "usr/$dir" "$sysroot/$dir"
done

# Absolute links (libfoo.so -> /lib/...) would point into the host: make them relative.
find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
  target=$(readlink "$link")
  ln -sfn "$(realpath -m --relative-to="$(dirname "$link")" "$sysroot$target")" "$link"
done

echo "$key" >"$sysroot/.sniper-sysroot"
echo "arm64-sysroot: $(du -sh "$sysroot" | cut -f1) in $sysroot" >&2
echo "$sysroot"
