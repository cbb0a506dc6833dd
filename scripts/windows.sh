#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make windows: the full Windows check.
#   1. the Qt kit for Windows (scripts/build-qt-windows.sh), built when missing;
#   2. the three programs and every test suite cross-built against it in <build>;
#   3. every GoogleTest and Qt Test suite under Wine (offscreen) through CTest, in a
#      scratch Wine prefix;
#   4. the portable zip and the installer (scripts/package-windows.sh);
#   5. the installer under Wine: silent install, each program started with the
#      windows platform plugin on a virtual display and photographed into
#      shots/windows/, silent uninstall (scripts/test-windows-installer.sh).
# Usage: windows.sh <build dir> <shots dir>
set -euo pipefail

build="$1"; shots="$2"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
version="$(sed -n 's/^project(planeframes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

packages=(nsis xvfb xdotool imagemagick zip qt6-translations-l10n librsvg2-bin wine64
          g++-mingw-w64-x86-64-posix googletest)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "windows: installing ${missing[*]}"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

stamp() { echo "== windows: $* ($(date -u +%H:%M:%S))"; }

stamp "Qt kit"
kit="$(bash scripts/build-qt-windows.sh | tail -n1)"
echo "kit: $kit"

stamp "cross build in $build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64
fi
cmake --build "$build"

stamp "tests under Wine"
# The Qt and MinGW runtime DLLs come from the kit and the compiler, as Windows paths.
winpath() { local p; p="$(realpath "$1")"; echo "Z:${p//\//\\}"; }
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
export WINEPREFIX="$(realpath "$build")/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPATH="$(winpath "$kit/bin");$(winpath "$runtime");$(winpath /usr/x86_64-w64-mingw32/lib)"
[ -f "$WINEPREFIX/system.reg" ] || env -u DISPLAY /usr/lib/wine/wine64 wineboot --init
(cd "$build" && env -u DISPLAY ctest --output-on-failure)
/usr/lib/wine/wineserver -k 2>/dev/null || true
unset WINEPREFIX WINEPATH

stamp "zip and installer"
bash scripts/package-windows.sh "$build" "$kit" "$build" "$version"

stamp "installer under Wine"
bash scripts/test-windows-installer.sh "$build/planeframes-$version-setup.exe" "$build/installer-test" "$shots"
stamp "done"
