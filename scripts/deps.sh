# Sourced by run.sh and test.sh: installs the Debian packages the build needs when missing.
# Works on a bare Debian 12 as root (apt-get) or as a user with sudo.
telvane_packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-serialport-dev qt6-svg-dev libqt6svg6 qt6-qpa-plugins qt6-translations-l10n
  libsimpleini-dev fonts-dejavu-core fonts-liberation2 fonts-wqy-microhei
)
# What making and checking the Debian package needs besides: dpkg-shlibdeps and
# dpkg-parsechangelog, file (CPack finds the programs with it), fakeroot, groff and the
# desktop-entry and AppStream validators.
telvane_package_tools=(dpkg-dev file fakeroot groff-base desktop-file-utils appstream)
# What the report tests read a printed report back with: pdftotext, pdffonts, pdfinfo, pdftoppm.
telvane_test_tools=(poppler-utils)
# The fuzz targets (test.sh, scripts/fuzz.sh): clang with libFuzzer and its sanitizer runtimes.
telvane_fuzz_packages=(clang-14 libfuzzer-14-dev libclang-rt-14-dev)

ensure_packages() {
  local missing=() pkg
  for pkg in "${telvane_packages[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "Missing packages and neither root nor sudo: install ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}
