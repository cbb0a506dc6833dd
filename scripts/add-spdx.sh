#!/usr/bin/env bash
# add-spdx.sh [file...]
# Puts "SPDX-License-Identifier: GPL-3.0-or-later" at the top of every source
# file (C++, CMake, shell, Python; all tracked files when none are named), in
# the file's own comment syntax and after a #! line. Files that already carry
# an SPDX line keep it: running it again changes nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

tag="SPDX-License-Identifier: GPL-3.0-or-later"
if [ $# -eq 0 ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' '*.sh' '*.py')
else
  files=("$@")
fi

changed=0
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier:' && continue
  case "$f" in
    *.cpp|*.h) line="// $tag" ;;
    *) line="# $tag" ;;
  esac
  tmp=$(mktemp "$f.XXXXXX")
  if head -n 1 "$f" | grep -q '^#!'; then
    { head -n 1 "$f"; echo "$line"; tail -n +2 "$f"; } >"$tmp"
  else
    { echo "$line"; cat "$f"; } >"$tmp"
  fi
  chmod --reference="$f" "$tmp"
  mv "$tmp" "$f"
  changed=$((changed + 1))
done
echo "add-spdx: $changed of ${#files[@]} files given the licence line"
