#!/usr/bin/env bash
# Fuzzes for longer than ./test.sh does (it only replays the seed corpora).
#   scripts/fuzz.sh                    every target, 60 seconds each
#   scripts/fuzz.sh settings 600       one target (telvane-fuzz-settings) for 600 seconds
# Builds the "fuzz" preset into build/fuzz/. What a run finds stays out of the source tree:
# new inputs in build/fuzz/findings/<target>/corpus/, crashing inputs and their logs in
# build/fuzz/findings/<target>/. Copy an input worth keeping into tests/fuzz/corpus/<target>/
# by hand. The exit status is non-zero when a target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${telvane_fuzz_packages[@]}"

name=${1:-}
seconds=${2:-60}
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)"

targets=()
if [ -n "$name" ]; then
  targets=("telvane-fuzz-${name#telvane-fuzz-}")
else
  for source in tests/fuzz/*Fuzz.cpp; do
    base=$(basename "$source" Fuzz.cpp)
    targets+=("telvane-fuzz-${base,,}")
  done
fi

# The targets write files; a memory file system spares the disk their flushes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
status=0
for target in "${targets[@]}"; do
  program=build/fuzz/tests/fuzz/$target
  if [ ! -x "$program" ]; then
    echo "No fuzz target $target" >&2
    exit 2
  fi
  findings=build/fuzz/findings/$target
  mkdir -p "$findings/corpus"
  echo "== $target for $seconds s (log: $findings/last-run.log)"
  result=0
  "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$findings/corpus" "tests/fuzz/corpus/$target" >"$findings/last-run.log" 2>&1 || result=$?
  grep -E '^(#[0-9]+[[:space:]]+(INITED|DONE)|stat::number_of_executed_units|stat::peak_rss_mb|Done )' \
    "$findings/last-run.log" || true
  if [ "$result" -ne 0 ]; then
    tail -n 30 "$findings/last-run.log" >&2
    echo "$target found a fault: the crash-* file in $findings/ replays it" >&2
    status=1
  fi
done
exit $status
