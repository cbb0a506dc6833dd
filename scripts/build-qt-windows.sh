#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt 6 for 64-bit Windows (MinGW-w64, posix threads) from Debian's own
# source packages of the Qt version installed for Linux, once, into
#   ~/.cache/planeframes/qt-<version>-<hash of this script>/
# and prints that folder. A changed script (or cmake/mingw-w64-posix.cmake) builds a
# new kit; an existing one is reused.
# The machine's apt set-up is left alone: the source entries, lists and caches
# live in a private folder beside the build.
# Usage: build-qt-windows.sh [--print-prefix]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
deb_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"   # e.g. 6.4.2+dfsg-10
qt_version="${deb_version%%+*}"
qt_version="${qt_version%%-*}"
toolchain="$here/../cmake/mingw-w64-posix.cmake"
# Comments and blank lines do not change the kit, so they do not change its key.
script_hash="$(cat "${BASH_SOURCE[0]}" "$toolchain" | grep -Ev '^[[:space:]]*(#|$)' | sha256sum | cut -c1-12)"
cache="${PLANEFRAMES_CACHE:-$HOME/.cache/planeframes}"
prefix="$cache/qt-$qt_version-$script_hash"

if [ "${1:-}" = "--print-prefix" ]; then echo "$prefix"; exit 0; fi
if [ -f "$prefix/.complete" ]; then echo "$prefix"; exit 0; fi

# The tools: Debian's MinGW-w64 with posix threads, the host Qt's moc/rcc/uic.
packages=(cmake ninja-build dpkg-dev perl python3 g++-mingw-w64-x86-64-posix
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The sources and build folders are kept per version, so that a changed script
# rebuilds only what its changes touch.
work="$cache/work-qt-$qt_version"
mkdir -p "$work"
cd "$work"

# A private apt: the same archive as the machine's, with source entries.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
cat > "$apt_dir/sources.list.d/debian-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
: > "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::Cache=$apt_dir/cache"
          -o "APT::Sandbox::User=root")

fetch() {   # fetch <source package> <Debian version>: unpacks into ./<package>-src
  local pkg="$1" ver="$2"
  [ -d "$pkg-src" ] && return 0
  rm -rf "dl-$pkg" && mkdir "dl-$pkg"
  (cd "dl-$pkg" && apt-get "${apt_opts[@]}" source -qq "$pkg=$ver") || return 1
  local dir
  dir="$(find "dl-$pkg" -mindepth 1 -maxdepth 1 -type d | head -n1)"
  [ -n "$dir" ] || return 1
  mv "$dir" "$pkg-src"
  rm -rf "dl-$pkg"
}

if [ ! -d qt6-base-src ] || [ ! -d qt6-svg-src ]; then
  apt-get "${apt_opts[@]}" update -qq
fi
fetch qt6-base "$deb_version" || { echo "build-qt-windows: cannot fetch qt6-base $deb_version" >&2; exit 1; }
# Qt Svg (for saving SVG pictures) is built when its sources can be fetched; a kit
# without it builds the programs without SVG saving.
svg=1
fetch qt6-svg "$(dpkg-query -W -f='${Version}' qt6-svg-dev)" || { svg=0; echo "build-qt-windows: no qt6-svg sources, a kit without Qt Svg" >&2; }

# The cross toolchain, kept in the kit: Qt records it and chain-loads it for
# everything built against the kit.
mkdir -p "$prefix"
cp "$toolchain" "$prefix/mingw-w64-posix.cmake"

# Other developers share the machine: low priority, two jobs at most.
jobs="${QT_BUILD_JOBS:-2}"
run() { nice -n 15 "$@"; }

host_cmake=/usr/lib/x86_64-linux-gnu/cmake
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix"
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake"
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON)

# Only what the suite uses: Core, Gui, Widgets, PrintSupport, Test (and Svg below);
# the windows, offscreen platforms, the Vista style and JPEG images.
# Bundled zlib, PCRE2, libpng, libjpeg, FreeType and HarfBuzz.
# The source package has no tablet headers; without OpenGL, dynamic GL must go too.
# Direct2D stays: without it Gui lacks the DirectWrite font engine PrintSupport links to.
# --fresh: a kit of a new hash has its toolchain at a new place, and CMake would
# keep the first one; the object files of unchanged commands are still reused.
run cmake --fresh -S qt6-base-src -B build-base "${common[@]}" \
  -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-posix.cmake" \
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_opengl=OFF \
  -DFEATURE_vulkan=OFF -DFEATURE_dbus=OFF -DFEATURE_sql=OFF -DFEATURE_network=OFF \
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF \
  -DFEATURE_jpeg=ON -DFEATURE_gif=OFF -DFEATURE_ico=ON \
  -DFEATURE_testlib=ON -DFEATURE_printsupport=ON -DFEATURE_widgets=ON \
  -DFEATURE_style_windowsvista=ON
run cmake --build build-base --parallel "$jobs"
cmake --install build-base

if [ "$svg" = 1 ]; then
  run cmake --fresh -S qt6-svg-src -B build-svg "${common[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake"
  run cmake --build build-svg --parallel "$jobs"
  cmake --install build-svg
fi

du -sh "$prefix" | cut -f1 > "$prefix/.complete"
echo "$prefix"
