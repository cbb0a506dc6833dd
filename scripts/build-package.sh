#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# build-package.sh <work folder>
# Builds the Debian package (debian/) with dpkg-buildpackage -us -uc -b from a
# copy of the source tree in <work folder>, so the working tree stays clean, and
# prints the path of the .deb. Unless DEB_BUILD_OPTIONS says otherwise the tests
# are left out (make test runs them) and two jobs build.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$1"
work=$(cd "$1" && pwd)
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
src=$work/planeframes-$version
rm -rf "$src" "$work"/planeframes*.deb "$work"/planeframes*.ddeb "$work"/*.buildinfo "$work"/*.changes
mkdir -p "$src"

# Tracked and new files, never the build trees; files deleted but not yet
# committed are skipped.
list_sources() {
  if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$here" ls-files -co --exclude-standard -z
  else
    (cd "$here" && find . \( -path './build*' -o -path ./shots -o -path ./.git \) -prune -o -type f -print0)
  fi
}
list_sources | (cd "$here" && while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done) \
  | (cd "$here" && tar --null -T - -cf -) | tar -xf - -C "$src"

export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-"nocheck parallel=${CMAKE_BUILD_PARALLEL_LEVEL:-2}"}
case " $DEB_BUILD_OPTIONS " in *" nocheck "*) export DEB_BUILD_PROFILES=nocheck ;; esac
# debhelper gives the build a HOME of its own; the compiler cache stays the usual one.
if command -v ccache >/dev/null && [ -z "${CCACHE_DIR:-}" ]; then
  CCACHE_DIR=$(ccache -k cache_dir)
  export CCACHE_DIR
fi

log=$work/build.log
if ! (cd "$src" && dpkg-buildpackage -us -uc -b) >"$log" 2>&1; then
  grep -E -A4 "error|FAILED" "$log" | tail -n 40 >&2
  echo "build-package: dpkg-buildpackage failed (whole log: $log)" >&2
  exit 1
fi
deb=$work/planeframes_${version}_${arch}.deb
[ -f "$deb" ] || { echo "build-package: no $deb was made" >&2; exit 1; }
echo "$deb"
