#!/usr/bin/env bash
# test-package.sh <build folder> <program>...
# Builds the Debian package with CPack into a scratch folder, checks its file
# list, unpacks it there (dpkg-deb -x, nothing is installed on the machine) and
# starts each unpacked program offscreen: it must reach its event loop with its
# first screen and stay up until it is told to end.
set -euo pipefail

build=$(cd "$1" && pwd)
shift
scratch=$(mktemp -d "${TMPDIR:-/tmp}/planeframes-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$scratch" && cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1) \
  || { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$scratch"/out/*.deb)
[ -f "${debs[0]}" ] || fail "no .deb was made"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Libraries found by dpkg-shlibdeps, and the named fonts.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for need in libqt6widgets6 libqt6printsupport6 libstdc++6 fonts-wqy-zenhei fonts-arphic-uming; do
  grep -q "$need" <<<"$depends" || fail "Depends lacks $need"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' | grep -v '/$' | sort >"$scratch/files"
expected=()
for app in "$@"; do
  id=org.planeframes.$app
  expected+=(/usr/bin/$app /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml
             /usr/share/icons/hicolor/scalable/apps/$id.svg)
  for size in 16 24 32 48 64 128 256; do
    expected+=(/usr/share/icons/hicolor/${size}x${size}/apps/$id.png)
  done
done
printf '%s\n' "${expected[@]}" | sort >"$scratch/expected"
if ! diff -u "$scratch/expected" "$scratch/files"; then
  fail "the package's file list differs from the expected one (- expected, + in the package)"
fi
echo "file list: $(wc -l <"$scratch/files") files as expected"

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
echo "debian_package: all checks passed"
