#!/usr/bin/env bash
# The real program on a command line it must refuse and where no display can be had: one line
# on standard error and the exit status, never a window and never an abort.
#   program_check.sh PROGRAM
set -uo pipefail
program=$1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect STATUS FIRST_LINE COMMAND...: runs COMMAND (20 s at most), checks its status, that it
# printed nothing on standard output, and the first line of its standard error.
expect() {
  local status=$1 first=$2 out err code
  shift 2
  out=$(mktemp) err=$(mktemp)
  timeout 20 "$@" >"$out" 2>"$err"
  code=$?
  [ "$code" -eq "$status" ] || fail "$* ended with $code, not $status: $(cat "$err")"
  [ ! -s "$out" ] || fail "$* wrote to standard output: $(cat "$out")"
  [ "$(head -n 1 "$err")" = "$first" ] || fail "$* said '$(head -n 1 "$err")', not '$first'"
  rm -f "$out" "$err"
}

expect 2 "telvane: unknown option --no-such-flag" "$program" --no-such-flag
expect 2 "telvane: unexpected argument 'stray'" "$program" -platform offscreen stray
expect 1 "telvane: no display: neither DISPLAY nor WAYLAND_DISPLAY is set" \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program"
# A display that is named but not there: Qt's own failure, caught.
expect 1 "telvane: no display: could not connect to display :4321" \
  env -u WAYLAND_DISPLAY DISPLAY=:4321 QT_QPA_PLATFORM=xcb "$program"

[ "$failures" -eq 0 ] || exit 1
echo "all checks passed"
