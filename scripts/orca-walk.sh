#!/usr/bin/env bash
# What Orca says during a blind operator's walk through the program: the program as main()
# builds it against three units of telvane-sim on a pseudo-terminal, Orca 43 under Xvfb without
# a speech server (scripts/orca_logged.py says why), keys typed with xdotool. Orca's debug file
# holds every utterance; the walk prints a table of step | key | what Orca said (Markdown).
#   scripts/orca-walk.sh            the walk in English
#   ORCA_WALK_KEEP=1 scripts/orca-walk.sh   keep the work folder (debug file, session log)
# Needs the Debian packages orca, xvfb, xdotool, at-spi2-core.
set -euo pipefail
# A process group of its own, so that the end takes down everything the walk started.
[ -n "${ORCA_WALK_GROUP:-}" ] || exec setsid env ORCA_WALK_GROUP=1 "$0" "$@"
cd "$(dirname "$0")/.."
cmake --preset default >/dev/null
cmake --build --preset default --target telvane telvane-sim >/dev/null
work=$(mktemp -d)
mkdir -p "$work/data/Kelm/OstrelUtils" "$work/logs" "$work/home"
cleanup() {
  # Everything started here runs in this script's own process group.
  # The script itself is in the group: it lets the signal pass, to finish the clean-up.
  trap - EXIT INT
  trap '' TERM
  kill -- -$$ 2>/dev/null || true
  [ -n "${ORCA_WALK_KEEP:-}" ] && echo "work folder: $work" >&2 || rm -rf "$work"
}
trap cleanup EXIT INT TERM

build/telvane-sim --units 3 >"$work/sim.txt" &
for _ in $(seq 100); do [ -s "$work/sim.txt" ] && break; sleep 0.1; done
device=$(head -n 1 "$work/sim.txt")
printf '[Ports]\nCOM42=%s\n' "$device" >"$work/data/Kelm/OstrelUtils/Telvane.ini"

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
sleep 1
env HOME="$work/home" DISPLAY="$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  TELVANE_COMMON_APPDATA="$work/data" TELVANE_LOG_DIR="$work/logs" \
  dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    sleep 1
    build/telvane >/dev/null 2>&1 &
    sleep 3
    /usr/bin/python3 scripts/orca_logged.py --debug-file "$1/orca.out" >/dev/null 2>&1 &
    for _ in $(seq 60); do grep -q "EVENT MANAGER: Activated" "$1/orca.out" 2>/dev/null && break; sleep 0.5; done
    /usr/bin/python3 scripts/orca_walk.py "$1/orca.out"
  ' bash "$work"
