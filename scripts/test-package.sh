#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# test-package.sh <build folder> <program>...
# Builds the Debian package (scripts/build-package.sh, tests off) in
# <build folder>/package-test, runs lintian on it and fails on any error, warning
# or hardening hint, checks its file list, unpacks it there (dpkg-deb -x, nothing
# is installed on the machine) and starts each unpacked program offscreen: it
# must reach its event loop with its first screen and stay up until it is told
# to end.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
shift
# Always the same folder, so the compiler cache knows the paths the next time.
work=$build/package-test
scratch=$work/scratch
rm -rf "$scratch"
mkdir -p "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }

start=$SECONDS
deb=$(bash "$here/build-package.sh" "$work") || fail "the package could not be built"
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes, built in $((SECONDS - start)) s)"

# debian/changelog and CMake (the AppStream release) name the same version.
cmake_version=$(sed -n 's/^project(planeframes VERSION \([0-9.]*\).*/\1/p' "$here/../CMakeLists.txt")
[ "$(dpkg-deb -f "$deb" Version)" = "$cmake_version" ] \
  || fail "the package is version $(dpkg-deb -f "$deb" Version), CMakeLists.txt says $cmake_version"

# Libraries found by dpkg-shlibdeps, and the named fonts.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6widgets6 libqt6printsupport6 libstdc++6 fonts-wqy-zenhei fonts-arphic-uming; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need"
done

# Every tag lintian shows, informational ones included; errors, warnings and
# any hardening tag fail.
lintian --display-info --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
cat "$scratch/lintian.log"
if grep -Eq '^E: |^W: |^I: .*hardening' "$scratch/lintian.log"; then
  fail "lintian reports errors, warnings or hardening hints"
fi
grep -q '^[EWIPX]: \|^N: ' "$scratch/lintian.log" || echo "lintian: clean"

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$scratch/files"
doc=/usr/share/doc/planeframes
expected=("$doc/copyright" "$doc/changelog.gz" /usr/share/doc-base/planeframes.planeframes-manual)
for page in index framewizard beamwizard frameproject; do
  expected+=("$doc/manual/$page.html")
done
for app in "$@"; do
  id=org.planeframes.$app
  expected+=(/usr/bin/$app /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
             /usr/share/icons/hicolor/scalable/apps/$id.svg
             /usr/share/man/man1/$app.1.gz /usr/share/man/zh_CN/man1/$app.1.gz)
  for size in 16 24 32 48 64 128 256; do
    expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
  done
done
# The manual's style sheet, sketches and screenshots as the build made them.
grep -E "^$doc/manual/([a-z0-9_-]+\.(css|svg)|shots/[A-Za-z0-9_]+\.png)$" "$scratch/files" >>"$scratch/manual" || true
shots=$(grep -c "^$doc/manual/shots/" "$scratch/manual" || true)
[ "$shots" -ge 20 ] || fail "the manual has $shots screenshots, expected at least 20"
{ printf '%s\n' "${expected[@]}"; cat "$scratch/manual"; } | sort >"$scratch/expected"
if ! diff -u "$scratch/expected" "$scratch/files"; then
  fail "the package's file list differs from the expected one (- expected, + in the package)"
fi
echo "file list: $(wc -l <"$scratch/files") files as expected ($shots screenshots)"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for app in "$@"; do
  exe="$root/usr/bin/$app"
  [ -x "$exe" ] || fail "$app is not executable"
  log="$scratch/$app.log"
  # A HOME of its own: frameproject makes its data folder there.
  HOME="$scratch/home" QT_QPA_PLATFORM=offscreen "$exe" >"$log" 2>&1 &
  pid=$!
  # Long enough to load Qt, the fonts and the first screen.
  for _ in $(seq 30); do
    sleep 0.1
    kill -0 "$pid" 2>/dev/null || break
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid" && status=0 || status=$?
    cat "$log" >&2
    fail "$app ended by itself (status $status) instead of showing its first screen"
  fi
  kill -TERM "$pid"
  wait "$pid" && status=0 || status=$?
  # 143: ended by the SIGTERM sent above; anything else is a crash or an error exit.
  [ "$status" -eq 143 ] || { cat "$log" >&2; fail "$app ended with status $status"; }
  if grep -Eiq 'error|cannot|could not|failed|sanitizer' "$log"; then
    cat "$log" >&2
    fail "$app complained while starting"
  fi
  if [ "$app" = frameproject ]; then
    # Installed, it keeps projects in the user's data folder, made when Form1 loads.
    [ -d "$scratch/home/.local/share/frameproject" ] || fail "frameproject made no data folder for its projects"
  fi
  echo "$app: started offscreen, ran its event loop, ended on request"
done
rm -rf "$scratch"
echo "debian_package: all checks passed in $((SECONDS - start)) s"
