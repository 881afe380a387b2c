#!/usr/bin/env bash
# Checks the Debian package without installing it on this machine.
#   deb_check.sh build    CPACK BUILD_DIR WORK       make the package into WORK (fixture setup)
#   deb_check.sh clean    WORK                       remove WORK (fixture cleanup)
#   deb_check.sh CHECK    WORK SOURCE_DIR VERSION    one check of the package in WORK
# CHECK is one of: contents, control, maintainer-scripts, manuals, desktop-metadata, hardening.
set -euo pipefail

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
finish() {
  [ "$failures" -eq 0 ] || { echo "$failures check(s) failed" >&2; exit 1; }
  echo "all checks passed"
}

# The one package in WORK/out, unpacked once into WORK/root and WORK/control.
package() {
  local work=$1 debs
  debs=("$work"/out/telvane_*.deb)
  [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single package in $work/out" >&2; exit 1; }
  deb=${debs[0]}
  root=$work/root
  control=$work/control
}

build() {
  local cpack=$1 build=$2 work=$3
  rm -rf "$work"
  mkdir -p "$work"
  if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
    cat "$work/cpack.log" >&2
    exit 1
  fi
  package "$work"
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -e "$deb" "$control"
  echo "built $deb"
}

# Every file the package must hold, root-owned, and nothing outside /usr: the data folder is
# the maintainer scripts' to make.
contents() {
  local source=$1 version=$2 listing path sib
  local name
  name=$(basename "$deb")
  [ "$name" = "telvane_${version}_$(dpkg --print-architecture).deb" ] || fail "file name $name"
  listing=$(dpkg-deb -c "$deb")
  local expected=(
    usr/bin/telvane usr/bin/telvane-sim
    usr/share/man/man1/telvane.1.gz usr/share/man/man1/telvane-sim.1.gz
    usr/share/telvane/user-guide.md usr/share/doc/telvane/copyright
    usr/share/doc/telvane/changelog.gz
    usr/share/applications/telvane.desktop
    usr/share/icons/hicolor/scalable/apps/telvane.svg
    usr/share/metainfo/io.telvane.Telvane.metainfo.xml
  )
  for sib in "$source"/settings/translations/*.sib; do
    expected+=("usr/share/telvane/translations/$(basename "$sib")")
  done
  for path in "${expected[@]}"; do
    grep -q " \./$path\$" <<<"$listing" || fail "missing /$path"
  done
  for path in usr/bin/telvane usr/bin/telvane-sim; do
    grep -q "^-rwxr-xr-x root/root .* \./$path\$" <<<"$listing" || fail "/$path is not a root-owned program"
    case $(file -b "$root/$path") in
      ELF*", stripped"*) ;;
      *) fail "/$path is not a stripped ELF program: $(file -b "$root/$path")" ;;
    esac
  done
  # Help must find the guide where a system that leaves out /usr/share/doc still has it.
  grep -q "^lrwxrwxrwx root/root .* \./usr/share/doc/telvane/user-guide.md -> \.\./\.\./telvane/user-guide.md\$" \
    <<<"$listing" || fail "/usr/share/doc/telvane/user-guide.md is not a link to /usr/share/telvane/user-guide.md"
  local strays
  strays=$(awk '$2 != "root/root" || $6 !~ /^\.\/usr\// { print $2, $6 }' <<<"$listing")
  [ -z "$strays" ] || fail "files not owned by root or outside /usr: $strays"
  zcat "$root/usr/share/doc/telvane/changelog.gz" >"$root/changelog.txt"
  local logged
  logged=$(dpkg-parsechangelog -l "$root/changelog.txt" -S Version)
  [ "$logged" = "$version" ] || fail "the changelog's newest entry is $logged, the package is $version"
  grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$root/usr/share/doc/telvane/copyright" || fail "copyright is not in the machine-readable format"
}

# What dpkg reads: name, version and architecture, and dependencies computed from the programs
# (version bounds come from the libraries' symbols files, never from a hand-written list).
control_fields() {
  local version=$1 depends lib
  [ "$(dpkg-deb -f "$deb" Package)" = telvane ] || fail "Package field"
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "Version field is not $version"
  [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture field"
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  [ -n "$depends" ] || fail "no Depends"
  # One dependency a line, as "name" or "name (>= version)".
  depends=$(sed 's/, */\n/g' <<<"$depends")
  for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 libc6 libstdc++6; do
    grep -qxE "${lib//+/\\+} \(>= [^)]+\)" <<<"$depends" || fail "Depends lacks $lib with a version bound"
  done
  for lib in qt6-qpa-plugins libqt6svg6 qt6-translations-l10n; do
    grep -qxF "$lib" <<<"$depends" || fail "Depends lacks the run-time plugins of $lib"
  done
  [ -n "$(dpkg-deb -f "$deb" Maintainer)" ] || fail "no Maintainer"
  [ "$(dpkg-deb -f "$deb" Description | wc -l)" -gt 2 ] || fail "no long description"
}

# The scripts run against a scratch root (DPKG_ROOT, as dpkg itself passes it) under fakeroot,
# which records owners without changing the real ones.
maintainer_scripts() {
  local script scratch
  for script in postinst postrm; do
    [ "$(stat -c %a "$control/$script")" = 755 ] || fail "$script is not mode 755"
    sh -n "$control/$script" || fail "$script does not parse"
  done
  scratch=$(mktemp -d)
  # shellcheck disable=SC2016
  fakeroot bash -c '
    set -u
    control=$1 scratch=$2
    folder=$scratch/var/lib/Kelm/OstrelUtils
    mkdir -p "$scratch/var/lib"
    say() { echo "$*"; }
    DPKG_ROOT=$scratch sh "$control/postinst" configure || say "FAIL: postinst configure failed"
    got=$(stat -c "%U:%G %a" "$folder" 2>/dev/null)
    [ "$got" = "root:dialout 2775" ] || say "FAIL: first configure made the data folder \"$got\", not \"root:dialout 2775\""
    echo "[General]" >"$folder/Telvane.ini"
    # An older installation left the folder writable by everyone: configuring again tightens it
    # and keeps the settings.
    chmod 0777 "$folder"
    DPKG_ROOT=$scratch sh "$control/postinst" configure || say "FAIL: second postinst configure failed"
    got=$(stat -c "%U:%G %a" "$folder")
    [ "$got" = "root:dialout 2775" ] || say "FAIL: a world-writable folder stayed \"$got\""
    [ -f "$folder/Telvane.ini" ] || say "FAIL: configuring again lost the settings"
    DPKG_ROOT=$scratch sh "$control/postrm" remove || say "FAIL: postrm remove failed"
    [ -f "$folder/Telvane.ini" ] || say "FAIL: removing the package lost the settings"
    mkdir "$scratch/var/lib/Kelm/OtherProgram"
    DPKG_ROOT=$scratch sh "$control/postrm" purge || say "FAIL: postrm purge failed"
    [ ! -e "$folder" ] || say "FAIL: purging kept the data folder"
    [ -d "$scratch/var/lib/Kelm/OtherProgram" ] || say "FAIL: purging removed another program'"'"'s folder"
    rmdir "$scratch/var/lib/Kelm/OtherProgram"
    DPKG_ROOT=$scratch sh "$control/postrm" purge || say "FAIL: a second purge failed"
    [ ! -e "$scratch/var/lib/Kelm" ] || say "FAIL: purging kept the empty vendor folder"
  ' _ "$control" "$scratch" >"$scratch.log" 2>&1 || true
  rm -rf "$scratch"
  cat "$scratch.log"
  failures=$((failures + $(grep -c "^FAIL" "$scratch.log" || true)))
  rm -f "$scratch.log"
}

# Both manual pages are compressed roff that formats without a warning, and each lists every
# option its program's --help names.
manuals() {
  local page program options option text warnings section
  for page in telvane telvane-sim; do
    text=$(zcat "$root/usr/share/man/man1/$page.1.gz") || { fail "$page.1.gz is not gzip"; continue; }
    warnings=$(LC_ALL=C.UTF-8 groff -man -Tutf8 -ww -z <<<"$text" 2>&1)
    [ -z "$warnings" ] || fail "$page.1 formats with warnings: $warnings"
    for section in NAME SYNOPSIS DESCRIPTION OPTIONS '"EXIT STATUS"' '"SEE ALSO"'; do
      grep -q "^\.SH $section\$" <<<"$text" || fail "$page.1 has no section $section"
    done
    program=$root/usr/bin/$page
    options=$("$program" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u)
    [ -n "$options" ] || fail "$page --help names no option"
    for option in $options; do
      grep -qF -- "${option//-/\\-}" <<<"$text" || fail "$page.1 does not describe $option"
    done
  done
  text=$(zcat "$root/usr/share/man/man1/telvane.1.gz")
  for section in ENVIRONMENT FILES KEYBOARD; do
    grep -q "^\.SH \"\?$section\"\?\$" <<<"$text" || fail "telvane.1 has no section $section"
  done
  grep -qF 'TELVANE_COMMON_APPDATA' <<<"$text" || fail "telvane.1 does not name TELVANE_COMMON_APPDATA"
}

# Both programs parse bytes off a wire and files an operator may be handed: they carry the
# distribution's hardening (what hardening-check looks for) and no section a package should
# not ship.
hardening() {
  local path program headers dynamic symbols
  for path in usr/bin/telvane usr/bin/telvane-sim; do
    program=$root/$path
    headers=$(readelf -hlSW "$program")
    dynamic=$(readelf -dW "$program")
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q "Type: *DYN" <<<"$headers" || fail "/$path is not position independent"
    grep -q "GNU_RELRO" <<<"$headers" || fail "/$path has no read-only relocations"
    grep -Eq "\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW" <<<"$dynamic" || fail "/$path is not bound at start"
    grep -q " __stack_chk_fail" <<<"$symbols" || fail "/$path has no stack protector"
    # telvane-sim makes no library call whose bounds are known only at run time, so the
    # compiler has nothing to fortify there; the program has many.
    if [ "$path" = usr/bin/telvane ]; then
      grep -Eq " __[a-z0-9_]+_chk(@|$)" <<<"$symbols" || fail "/$path calls no fortified function"
    fi
    ! grep -q " \.comment " <<<"$headers" || fail "/$path still has a .comment section"
  done
}

# The desktop entry and the AppStream metadata as installed, through their own validators;
# the metadata's newest release is this version.
desktop_metadata() {
  local version=$1 metainfo=$root/usr/share/metainfo/io.telvane.Telvane.metainfo.xml out
  out=$(desktop-file-validate "$root/usr/share/applications/telvane.desktop" 2>&1) ||
    fail "desktop-file-validate: $out"
  out=$(appstreamcli validate --no-net --no-color "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
  grep -q "<launchable type=\"desktop-id\">telvane.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch telvane.desktop"
}

case $1 in
  build) build "$2" "$3" "$4" ;;
  clean) rm -rf "$2" ;;
  contents) package "$2"; contents "$3" "$4"; finish ;;
  control) package "$2"; control_fields "$4"; finish ;;
  maintainer-scripts) package "$2"; maintainer_scripts; finish ;;
  manuals) package "$2"; manuals; finish ;;
  desktop-metadata) package "$2"; desktop_metadata "$4"; finish ;;
  hardening) package "$2"; hardening; finish ;;
  *) echo "unknown check $1" >&2; exit 2 ;;
esac
