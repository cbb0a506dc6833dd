#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make windows: the full Windows check.
#   1. the Qt kit for Windows (scripts/build-qt-windows.sh), built when missing;
#   2. the three programs and every test suite cross-built against it in <build>;
#   3. every GoogleTest and Qt Test suite under Wine (offscreen) through CTest, in a
#      scratch Wine prefix;
#   4. the user manual with its pictures, rendered by the Linux build in <linux build>
#      (the manual target), then the portable zip and the installer
#      (scripts/package-windows.sh);
#   5. the installer under Wine: silent install, each program started with the
#      windows platform plugin on a virtual display and photographed into
#      shots/windows/, silent uninstall (scripts/test-windows-installer.sh).
# Usage: windows.sh <build dir> <shots dir> <linux build dir>
# Like the other targets: ccache when there is one, two jobs, at low priority.
set -euo pipefail

build="$1"; shots="$2"; linux="$3"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
version="$(sed -n 's/^project(planeframes VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"

# What this script and the cross build use (the icons: rsvg-convert and Python; the
# screen suites under Wine: the free fonts); the kit, packing and installer
# scripts install theirs.
bash scripts/need-packages.sh windows cmake ninja-build g++-mingw-w64-x86-64-posix \
  binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev googletest wine64 librsvg2-bin python3 \
  fonts-arphic-ukai fonts-arphic-uming fonts-wqy-zenhei fonts-wqy-microhei fonts-liberation \
  fonts-dejavu-core

stamp() { echo "== windows: $* ($(date -u +%H:%M:%S))"; }

stamp "Qt kit"
bash scripts/build-qt-windows.sh
kit="$(bash scripts/build-qt-windows.sh --print-prefix)"
echo "kit: $kit"

if command -v ccache >/dev/null; then
  export CMAKE_CXX_COMPILER_LAUNCHER="${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}"
fi
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-2}"

stamp "cross build in $build"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$kit/lib/cmake/Qt6/qt.toolchain.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_CROSSCOMPILING_EMULATOR=/usr/lib/wine/wine64
fi
nice -n 10 cmake --build "$build"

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

stamp "user manual in $linux"
[ -f "$linux/build.ninja" ] || cmake -S . -B "$linux" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
nice -n 10 cmake --build "$linux" --target manual

stamp "zip and installer"
bash scripts/package-windows.sh "$build" "$kit" "$build" "$version" "$linux/manual"

stamp "installer under Wine"
bash scripts/test-windows-installer.sh "$build/planeframes-$version-setup.exe" "$build/installer-test" "$shots"
stamp "done"
