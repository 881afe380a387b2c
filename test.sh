#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test through CTest: the normal build in
# build/, the Qt-free core again with address and undefined-behaviour sanitizers in
# build/asan/, and the fuzz targets replaying their seed corpora in build/fuzz/. The exit
# status is the result.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages "${telvane_fuzz_packages[@]}"

jobs=$(nproc 2>/dev/null || echo 2)
cmake --preset default -DTELVANE_WERROR=ON
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

cmake --preset asan -DTELVANE_WERROR=ON
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

cmake --preset fuzz -DTELVANE_WERROR=ON
cmake --build --preset fuzz -j "$jobs"
ctest --preset fuzz -j "$jobs"
