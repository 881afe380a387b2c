#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the normal build in
# build/, everything again (the Qt parts too, offscreen) with address and undefined-behaviour
# sanitizers in build/asan/, and the fuzz targets replaying their seed corpora in build/fuzz/;
# the benchmarks are built, not run. The exit status is the result. It configures build/
# exactly as run.sh does (the presets hold every option), so switching between the two
# rebuilds nothing already built.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${telvane_package_tools[@]}" "${telvane_fuzz_packages[@]}" "${telvane_test_tools[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
# Each stage says how long it took and how busy the machine was, so a slow run can be told
# from a slow machine.
stage() { echo "== $1 done after ${SECONDS} s (load $(cut -d' ' -f1-3 /proc/loadavg))"; }
# Most of the tests' time is spent waiting on the line's real time (scans, echo intervals,
# timeouts of the program against simulated units), not on the processor: twice as many
# tests as cores at once halves the wait and leaves the processor-bound ones their share.
test_jobs=$((jobs * 2))

cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$test_jobs"
stage "normal build and its tests"
# No test runs the benchmarks; they are built last so that they keep compiling.
cmake --build --preset default -j "$jobs" --target telvane_benchmarks

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$test_jobs"
stage "sanitizer build and its tests"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$test_jobs"
stage "fuzz targets and their corpus replays"
