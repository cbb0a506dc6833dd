#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# check-format.sh [--fix]
# Checks every tracked C++ file against .clang-format and fails on the first
# difference it lists; --fix formats them in place and leaves the marker
# .format-applied. Until that marker exists (the tree has not been formatted
# in one commit of its own yet) the check only says so and is skipped (77).
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
command -v "$clang_format" >/dev/null || { echo "check-format: $clang_format is not installed" >&2; exit 1; }
# The tracked files, or every one outside the build trees in a copy without git.
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$PWD" ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  mapfile -t files < <(find . \( -path './build*' -o -path ./debian \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "check-format: no C++ files found" >&2; exit 1; }

if [ "${1:-}" = --fix ]; then
  "$clang_format" -i "${files[@]}"
  touch .format-applied
  echo "check-format: ${#files[@]} files formatted"
  exit 0
fi
if [ ! -f .format-applied ]; then
  echo "check-format: skipped, the tree has not been formatted yet (make format, then commit .format-applied)"
  exit 77
fi
if ! "$clang_format" --dry-run -Werror "${files[@]}" 2>"${TMPDIR:-/tmp}/check-format.$$"; then
  grep -E '^[^ ].*: (error|warning):' "${TMPDIR:-/tmp}/check-format.$$" | sed 's/: error: code should be clang-formatted.*//' | sort -u >&2
  rm -f "${TMPDIR:-/tmp}/check-format.$$"
  echo "check-format: the files above are not formatted; run make format" >&2
  exit 1
fi
rm -f "${TMPDIR:-/tmp}/check-format.$$"
echo "check-format: ${#files[@]} files formatted as .clang-format says"
