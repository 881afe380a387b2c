#!/usr/bin/env bash
# Wall time of a full readiness check against what its protocol needs: the program (headless,
# `telvane --check`) against eleven units of telvane-sim on a pseudo-terminal, 40 echo loops.
# Each progress line on standard error is stamped as it arrives; the scan runs from the start
# to step 2/4, the display test from 2/4 to 4/4, and the echo test's own duration estimate is
# 1.06 x units x interval x loops. Prints the figures and what the whole run took beyond them.
#   bench/check_time.sh            echo interval 150 ms (the window's default)
#   bench/check_time.sh 80         another echo interval
set -euo pipefail
cd "$(dirname "$0")/.."
interval=${1:-150}
loops=40
units=11
build=${BUILD:-build}
work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

"$build/telvane-sim" --units "$units" >"$work/sim.out" 2>/dev/null &
sim_pid=$!
for _ in $(seq 50); do [ -s "$work/sim.out" ] && break; sleep 0.1; done
device=$(head -1 "$work/sim.out")
mkdir -p "$work/data/Kelm/OstrelUtils"
printf '[Ports]\nCOM42=%s\n[General]\nEchoInterval=%s\n' "$device" "$interval" \
  >"$work/data/Kelm/OstrelUtils/Telvane.ini"

start=$(date +%s.%N)
TELVANE_COMMON_APPDATA=$work/data TELVANE_LOG_DIR=$work/logs QT_QPA_PLATFORM=offscreen \
  "$build/telvane" --check --port 42 --expect "$units" --loops "$loops" 2>&1 >"$work/out" |
  while IFS= read -r line; do echo "$(date +%s.%N) $line"; done >"$work/progress" || true
end=$(date +%s.%N)

stamp() { grep -m1 -- "$1" "$work/progress" | cut -d' ' -f1; }
display=$(stamp "2/4")
echo_start=$(stamp "4/4")
awk -v s="$start" -v d="$display" -v e="$echo_start" -v f="$end" -v n="$units" -v i="$interval" \
    -v l="$loops" 'BEGIN {
  scan = d - s; disp = e - d; estimate = int(n * i * l * 106 / 100) / 1000; total = f - s
  printf "scan %.2f s, display test %.2f s, echo estimate %.2f s, whole check %.2f s\n", scan, disp, estimate, total
  printf "beyond scan + display + estimate: %.2f s\n", total - scan - disp - estimate
}'
echo "verdict: $(tail -1 "$work/out")"
