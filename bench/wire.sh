#!/usr/bin/env bash
# Wire timing of the whole program: the program as main() builds it (telvane-bench-wire drives
# it through its window under Xvfb) against eleven units of telvane-sim on a pseudo-terminal.
# Each frame is stamped at the program's write(2) and at the simulator's read(2) (the
# LD_PRELOAD shim bench/WireStamp). In each run a bare writer thread (bench/BareWriter) then
# writes the same echo frames to the same simulator, sleeping the interval after each write, and
# is measured the same way: the reference row "echo-bare", and the program's figures against
# it. Four runs: accessibility off and on (an AT-SPI bus with a
# listener that reads every text change back), each on an idle machine and with one core kept
# busy by a second process. Prints min / median / p99 / max gap error and the early gaps, with
# how busy the machine's processors were during the run and how much time the hypervisor took.
#   bench/wire.sh                  intervals 50 80 150 300 800 1600 (about 12 minutes)
#   bench/wire.sh 80 150           only these echo intervals
#   WIRE_RUNS="off-idle" bench/wire.sh   only some of off-idle off-busy on-idle on-busy
set -euo pipefail
cd "$(dirname "$0")/.."
intervals=("$@")
[ ${#intervals[@]} -gt 0 ] || intervals=(50 80 150 300 800 1600)
runs=${WIRE_RUNS:-off-idle off-busy on-idle on-busy}

cmake --preset default >/dev/null
cmake --build --preset default --target telvane-sim telvane-bench-wire telvane_wire_stamp telvane-bench-bare >/dev/null
shim=$PWD/build/bench/libtelvane_wire_stamp.so
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [ -n "${WIRE_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT INT TERM

# The processor time of the whole machine so far: busy, idle and stolen (by the hypervisor of a
# virtual machine, which holds every thread on it whatever it was doing).
cpu_times() { awk '/^cpu /{print $2+$3+$4+$7+$8, $5+$6, $9}' /proc/stat; }

run() {
  local a11y=${1%-*} load=${1#*-}
  local before
  before=$(cpu_times)
  rm -rf "$work/run" && mkdir -p "$work/run/data/Kelm/OstrelUtils" "$work/run/logs"
  TELVANE_STAMP_CALL=read TELVANE_STAMP_PATH=/dev/ptmx TELVANE_STAMP_OUT=$work/run/far.txt \
    LD_PRELOAD=$shim build/telvane-sim --units 11 >"$work/run/sim.txt" &
  local sim=$!
  pids+=("$sim")
  for _ in $(seq 100); do [ -s "$work/run/sim.txt" ] && break; sleep 0.1; done
  local device
  device=$(head -n 1 "$work/run/sim.txt")
  printf '[Ports]\nCOM42=%s\n' "$device" >"$work/run/data/Kelm/OstrelUtils/Telvane.ini"
  local busy=""
  if [ "$load" = busy ]; then
    taskset -c 0 bash -c 'while :; do :; done' &
    busy=$!
    pids+=("$busy")
  fi
  local program=(build/bench/telvane-bench-wire 42 "${intervals[@]}")
  local environment=(TELVANE_COMMON_APPDATA="$work/run/data" TELVANE_LOG_DIR="$work/run/logs"
                     TELVANE_STAMP_PATH="$device" TELVANE_STAMP_OUT="$work/run/near.txt" LD_PRELOAD="$shim"
                     QT_QPA_PLATFORM=xcb)
  if [ "$a11y" = on ]; then
    env "${environment[@]}" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 xvfb-run -a -s "-screen 0 1280x800x24" \
      dbus-run-session -- bash -c '/usr/libexec/at-spi-bus-launcher --launch-immediately & sleep 1
        /usr/bin/python3 bench/at_listener.py & sleep 1; exec "$@"' bash "${program[@]}" >"$work/run/phases.txt"
  else
    env "${environment[@]}" xvfb-run -a -s "-screen 0 1280x800x24" "${program[@]}" >"$work/run/phases.txt"
  fi
  TELVANE_STAMP_PATH="$device" TELVANE_STAMP_OUT="$work/run/bare-near.txt" LD_PRELOAD="$shim" \
    build/bench/telvane-bench-bare "$device" "${intervals[@]}" >>"$work/run/phases.txt"
  cat "$work/run/bare-near.txt" >>"$work/run/near.txt"
  if [ -n "$busy" ]; then kill "$busy"; fi
  kill -TERM "$sim" && wait "$sim" || true
  local machine
  machine=$(echo "$before $(cpu_times)" | awk '{b=$4-$1; i=$5-$2; s=$6-$3; t=b+i+s;
    printf "processors busy %.0f%%, stolen %.0f%%, load %s", 100*b/t, 100*s/t, "'"$(cut -d' ' -f1 /proc/loadavg)"'"}')
  /usr/bin/python3 bench/wire_figures.py "$work/run/phases.txt" "$work/run/near.txt" "$work/run/far.txt" \
    "accessibility $a11y, $load: $machine"
}

for r in $runs; do run "$r"; done
