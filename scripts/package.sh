#!/usr/bin/env bash
# Builds the programs with the default preset and makes the Debian package
# build/package/telvane_<version>_<arch>.deb, whose path it prints last. lintian checks the
# package when it is installed (apt-get install lintian); its errors fail the script.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
ensure_packages "${telvane_package_tools[@]}"

cmake --preset default
cmake --build --preset default -j "$(nproc 2>/dev/null || echo 2)" \
  --target telvane telvane-sim telvane_manuals telvane_changelog
rm -rf build/package
(cd build && cpack -G DEB -B "$PWD/package")
debs=(build/package/telvane_*.deb)
deb=$(realpath "${debs[0]}")
if command -v lintian >/dev/null 2>&1; then
  lintian --fail-on error "$deb"
else
  echo "lintian is not installed: the package was not checked with it." >&2
fi
echo "$deb"
