#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine, in a scratch Wine prefix on a virtual display:
# a silent install (/S) under Program Files with its Start-menu entries; each
# program started from the installed folder with the windows platform plugin,
# waited for by its first window's title and photographed into <shots dir>;
# a project made by frameproject (in the user's application data) and a project
# file saved in the program folder in between; a silent uninstall that leaves
# none of its own files and keeps both projects.
# Usage: test-windows-installer.sh <setup.exe> <scratch dir> <shots dir>
set -euo pipefail

setup="$(realpath "$1")"; work="$(realpath -m "$2")"; shots="$(realpath -m "$3")"
# Wine shows the Chinese texts in the Linux fonts it finds through fontconfig.
bash "$(dirname "${BASH_SOURCE[0]}")/need-packages.sh" test-windows-installer \
  wine64 xvfb xdotool imagemagick fonts-arphic-ukai fonts-arphic-uming fonts-wqy-zenhei
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Wine hides the QT_ variables from Windows programs: they use Qt's windows
# platform, their default, whatever this shell has set.

fail() { echo "test-windows-installer: $*" >&2; exit 1; }

rm -rf "$work" && mkdir -p "$work" "$shots"
env -u DISPLAY "$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w

# A display of our own: the first free number from 90 on.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap '"$wineserver" -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

"$wine" "$setup" /S
"$wineserver" -w

inst="$WINEPREFIX/drive_c/Program Files/planeframes"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/平面杆系结构分析"
for f in framewizard.exe beamwizard.exe frameproject.exe uninstall.exe platforms/qwindows.dll \
         translations/qtbase_zh_CN.qm LICENSE manual/index.html manual/framewizard.html \
         manual/beamwizard.html manual/frameproject.html; do
  [ -f "$inst/$f" ] || fail "not installed: $f"
done
for f in 平面刚架分析向导 连续梁分析 平面刚架工程分析 卸载平面杆系结构分析; do
  [ -f "$menu/$f.lnk" ] || fail "no Start-menu entry $f"
done
ls "$inst"/manual/shots/*.png >/dev/null 2>&1 || fail "the manual's pictures are not installed"
(cd "$inst" && find . -type f | sort) > "$work/installed.txt"
echo "installed: $(wc -l < "$work/installed.txt") files in Program Files\\planeframes"

# Each program from its installed place: its first window, by title.
wait_window() {   # wait_window <title> <pid>: the id of the visible window of that title
  local id
  for _ in $(seq 120); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    kill -0 "$2" 2>/dev/null || return 1
    sleep 1
  done
  return 1
}
declare -A titles=([framewizard]="启动窗口" [beamwizard]="起动窗口" [frameproject]="启动窗口")
for app in framewizard beamwizard frameproject; do
  "$wine" "C:\\Program Files\\planeframes\\$app.exe" >"$work/$app.log" 2>&1 &
  pid=$!
  id="$(wait_window "${titles[$app]}" "$pid")" || { cat "$work/$app.log" >&2; fail "$app showed no window \"${titles[$app]}\""; }
  sleep 2   # let it paint
  import -window "$id" "$shots/$app.png"
  echo "started: $app, window \"${titles[$app]}\" -> $shots/$app.png"
  if [ "$app" = frameproject ]; then
    # A project made by the installed program: Enter opens the name in the field
    # ("1"), Enter again answers Yes to creating it. An installed copy keeps its
    # projects in the user's application data, not under Program Files.
    xdotool key Return
    sleep 2
    xdotool key Return
    id="$(wait_window "结构控制参数输入" "$pid")" || fail "frameproject did not go on to its second screen"
    sleep 2
    import -window "$id" "$shots/frameproject_Form2.png"
    saved="$(find "$WINEPREFIX/drive_c/users" -path '*/AppData/Roaming/frameproject/1.txt' | head -n1)"
    [ -n "$saved" ] || fail "frameproject made no project 1.txt in the application data"
    echo "saved: frameproject's project ${saved#"$WINEPREFIX/"}"
  fi
  "$wineserver" -k
  wait "$pid" 2>/dev/null || true
done

# A project kept in the program folder, as a user may save one there.
project="$inst/我的刚架.txt"
printf '2 1\r\n' > "$project"

"$wine" "$inst/uninstall.exe" /S
"$wineserver" -w
left="$(cd "$inst" && find . -type f | sort)"
[ "$left" = "./我的刚架.txt" ] || fail "after uninstalling the program folder holds: $left"
[ ! -e "$menu" ] || fail "the Start-menu folder is still there"
while read -r f; do
  [ ! -e "$inst/$f" ] || fail "left behind: $f"
done < "$work/installed.txt"
[ -f "$saved" ] || fail "uninstalling removed the project frameproject saved"
echo "uninstalled: every installed file removed, both project files kept"
