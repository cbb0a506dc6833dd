#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Packs the Windows build of the three programs:
#   <out>/planeframes-<version>-win64/       the portable folder
#   <out>/planeframes-<version>-win64.zip    that folder zipped
#   <out>/planeframes-<version>-setup.exe    the installer (packaging/windows/installer.nsi)
# The DLLs are those the programs and plugins import, found by walking the import
# tables (objdump -p) through the kit's bin/ and the MinGW-w64 runtime; DLLs found
# in neither belong to Windows.
# The user manual goes to manual/ beside the programs, where F1 looks for it.
# Usage: package-windows.sh <build dir> <Qt kit> <out dir> <version> <manual dir>
set -euo pipefail

build="$(realpath "$1")"; kit="$(realpath "$2")"; out="$(realpath -m "$3")"; version="$4"
manual="$(realpath "$5")"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/need-packages.sh" package-windows binutils-mingw-w64-x86-64 \
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev qt6-translations-l10n zip nsis
apps=(framewizard beamwizard frameproject)
name="planeframes-$version-win64"
stage="$out/$name"

rm -rf "$stage" && mkdir -p "$stage"/{platforms,styles,imageformats,translations,icons}
for app in "${apps[@]}"; do
  cp "$build/$app/$app.exe" "$stage/"
  cp "$build/packaging/windows/icons/$app.ico" "$stage/icons/"
done
cp "$kit/plugins/platforms/qwindows.dll" "$stage/platforms/"
cp "$kit/plugins/styles/qwindowsvistastyle.dll" "$stage/styles/"
cp "$kit/plugins/imageformats/qjpeg.dll" "$stage/imageformats/"
# Qt's own Chinese texts of the standard dialogs (Debian's qt6-translations-l10n).
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$stage/translations/"

# The licence, and the manual with the pictures of its screens.
cp "$root/LICENSE" "$stage/"
for f in "$root"/doc/manual/*; do
  [ -f "$manual/$(basename "$f")" ] || { echo "package-windows: $manual lacks $(basename "$f")" >&2; exit 1; }
done
ls "$manual"/shots/*.png >/dev/null || { echo "package-windows: no pictures in $manual/shots" >&2; exit 1; }
mkdir -p "$stage/manual/shots"
cp "$manual"/*.* "$stage/manual/"
cp "$manual"/shots/*.png "$stage/manual/shots/"

objdump=x86_64-w64-mingw32-objdump
gxx=x86_64-w64-mingw32-g++-posix
find_dll() {   # find_dll <name>: its path in the kit or the MinGW-w64 runtime, else fails
  local dll="$1" p
  for p in "$kit/bin/$dll" "$($gxx -print-file-name="$dll")" "/usr/x86_64-w64-mingw32/lib/$dll"; do
    if [ -f "$p" ]; then echo "$p"; return 0; fi
  done
  return 1
}

declare -A seen=()
queue=("$stage"/*.exe "$stage"/*/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file="${queue[0]}"; queue=("${queue[@]:1}")
  while read -r dll; do
    key="${dll,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    if src="$(find_dll "$dll")"; then
      cp "$src" "$stage/$dll"
      queue+=("$stage/$dll")
    fi
  done < <("$objdump" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr -d '\r')
done
# Unstripped, the Qt and runtime DLLs are several times larger.
x86_64-w64-mingw32-strip --strip-unneeded "$stage"/*.dll "$stage"/*/*.dll "$stage"/*.exe

rm -f "$out/$name.zip"
(cd "$out" && zip -qr -9 "$name.zip" "$name")

# The installer: one File line per staged file, and the uninstaller's Delete lines
# for exactly those files, then the folders, deepest first.
files="$out/installer-files.nsh"; unfiles="$out/uninstaller-files.nsh"
: > "$files"; : > "$unfiles"
(cd "$stage" && find . -type d | sort) | while read -r d; do
  rel="${d#./}"; [ "$d" = "." ] && rel=""
  win="${rel//\//\\}"
  echo "SetOutPath \"\$INSTDIR${win:+\\$win}\"" >> "$files"
  find "$stage/$rel" -mindepth 1 -maxdepth 1 -type f | sort | while read -r f; do
    echo "File \"$f\"" >> "$files"
    base="$(basename "$f")"
    echo "Delete \"\$INSTDIR\\${win:+$win\\}$base\"" >> "$unfiles"
  done
done
(cd "$stage" && find . -mindepth 1 -type d | sort -r) | while read -r d; do
  rel="${d#./}"
  echo "RMDir \"\$INSTDIR\\${rel//\//\\}\"" >> "$unfiles"
done
makensis -V2 -INPUTCHARSET UTF8 \
  -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$out/planeframes-$version-setup.exe" \
  -DFILES="$files" -DUNFILES="$unfiles" "$root/packaging/windows/installer.nsi"

echo "$out/$name.zip"
echo "$out/planeframes-$version-setup.exe"
