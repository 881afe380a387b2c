#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the normal build in
# build/, everything again (the Qt parts too, offscreen) with address and undefined-behaviour
# sanitizers in build/asan/, and the fuzz targets replaying their seed corpora in build/fuzz/. The exit
# status is the result. It configures build/ exactly as run.sh does (the presets hold every
# option), so switching between the two rebuilds nothing already built.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${telvane_package_tools[@]}" "${telvane_fuzz_packages[@]}" "${telvane_test_tools[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
