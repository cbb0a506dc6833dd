#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Short libFuzzer runs of the number parses, the project-file reader (on to
# frameproject's pictures) and framewizard's model (on to its pictures).
# Builds the fuzzers with clang++ into build-fuzz/ and fails on any crash.
#   FUZZ_SECONDS  seconds per fuzzer (default 25)
#   FUZZ_NICE     niceness of the fuzz runs (default 0; `make fuzz-long` uses 10)
#   FUZZ_TARGETS  the fuzzers to run (default: all three)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-25}"
niceness="${FUZZ_NICE:-0}"
targets=" ${FUZZ_TARGETS:-fuzz_numbers fuzz_load_project fuzz_frame_model} "
cxx="${FUZZ_CXX:-clang++}"

if ! command -v "$cxx" >/dev/null 2>&1; then
  echo "fuzz: $cxx not found" >&2
  exit 1
fi

mkdir -p "$out"
flags=(-std=c++20 -O1 -g -I"$root" -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -fno-omit-frame-pointer -ffp-contract=off)

build() {
  local name="$1"; shift
  echo "== building $name"
  "$cxx" "${flags[@]}" "$@" -o "$out/$name"
}

build fuzz_numbers "$root/fuzz/fuzz_numbers.cpp" "$root/common/numbers.cpp"
# All of common/ but the Windows file code, so a new shared source needs no edit here.
common=()
for f in "$root"/common/*.cpp; do
  case "$f" in *_windows.cpp) ;; *) common+=("$f") ;; esac
done
common+=("$root"/drawing/*.cpp)
build fuzz_load_project "$root/fuzz/fuzz_load_project.cpp" "${common[@]}" \
  "$root"/frameproject/model/*.cpp "$root"/frameproject/solver/*.cpp "$root"/frameproject/pictures/*.cpp
build fuzz_frame_model "$root/fuzz/fuzz_frame_model.cpp" "${common[@]}" \
  "$root"/framewizard/model/*.cpp "$root"/framewizard/engine/*.cpp "$root"/framewizard/pictures/*.cpp

status=0
run() {
  local name="$1" seeds="$2"
  [[ "$targets" == *" $name "* ]] || return 0
  local work="$out/corpus-$name" artifacts="$out/artifacts-$name/"
  mkdir -p "$work" "$artifacts"
  echo "== running $name for ${seconds}s"
  # New inputs go to the work corpus; the seeds in the tree stay as they are.
  if ! nice -n "$niceness" "$out/$name" "$work" "$seeds" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -artifact_prefix="$artifacts" -print_final_stats=1 \
        >"$out/$name.log" 2>&1; then
    echo "fuzz: $name found a failure (see $out/$name.log and $artifacts)" >&2
    tail -n 40 "$out/$name.log" >&2
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$out/$name.log" | tail -n 2 || true
  fi
}

run fuzz_numbers "$root/fuzz/corpus/numbers"
run fuzz_load_project "$root/fuzz/corpus/load_project"
run fuzz_frame_model "$root/fuzz/corpus/frame_model"
exit "$status"
