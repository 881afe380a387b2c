#!/usr/bin/env bash
# Fails when the core breaks one of its walls, and names each line that does:
#  - Qt and real time stay at the edge: outside a folder named qt/ no file includes a Qt
#    header or reads a real clock;
#  - the rooms are layers: a file includes from its own room and the rooms below it only,
#    and a room's qt/ folder keeps its room's rule.
#      common/      common/
#      link/        common/ link/
#      sim/         common/ link/ sim/        it stands for the units and sees only the wire
#      engine/      common/ link/ engine/     the window only through engine/MainWindow.h
#      operations/  common/ link/ engine/ operations/
#      settings/    common/ settings/         files and languages, nothing of the line
#      record/      common/ settings/ record/
#      reports/     common/ link/ engine/ operations/ reports/
#      console/     everything above but check/, headless/ and sim/
#      check/       everything above but headless/ and sim/
#      headless/    everything above but sim/
set -u
root=${1:?usage: core_guard.sh ROOT}

rooms_below() {
  case "$1" in
    common) echo "common" ;;
    link) echo "common link" ;;
    sim) echo "common link sim" ;;
    engine) echo "common link engine" ;;
    operations) echo "common link engine operations" ;;
    settings) echo "common settings" ;;
    record) echo "common settings record" ;;
    reports) echo "common link engine operations reports" ;;
    console) echo "common link engine operations settings record reports console" ;;
    check) echo "common link engine operations settings record reports console check" ;;
    headless) echo "common link engine operations settings record reports console check headless" ;;
  esac
}

qt_or_clock='#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]|qt[A-Za-z]*/)|(steady|system|high_resolution)_clock::now|sleep_for|sleep_until|usleep|nanosleep|gettimeofday|clock_gettime'
room_include='#[[:space:]]*include[[:space:]]*"(common|link|sim|engine|operations|settings|record|reports|console|check|headless)/'

status=0
while IFS= read -r -d '' file; do
  rel=${file#"$root"/}
  if [[ $rel != */qt/* ]]; then
    while IFS= read -r hit; do
      echo "$rel:${hit%%:*}: Qt or real time outside a qt/ folder: ${hit#*:}"
      status=1
    done < <(grep -nE "$qt_or_clock" "$file")
  fi
  room=${rel%%/*}
  allowed=" $(rooms_below "$room") "
  [ "$allowed" = "  " ] && continue
  while IFS= read -r hit; do
    target=$(sed -E 's/.*include[[:space:]]*"([a-z]+)\/.*/\1/' <<<"$hit")
    [[ $allowed == *" $target "* ]] && continue
    echo "$rel:${hit%%:*}: $room/ may not include $target/: ${hit#*:}"
    status=1
  done < <(grep -nE "$room_include" "$file")
done < <(find "$root" \( -path "$root/tests" -o -path "$root/build*" -o -path "$root/bench" \) -prune -o \
              -type f \( -name '*.h' -o -name '*.cpp' \) -print0)
[ "$status" = 0 ] && echo "core guard: Qt and real time only in qt/ folders, every room includes only its own and lower rooms"
exit $status
