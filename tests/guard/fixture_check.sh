#!/usr/bin/env bash
# Runs the core guard on its fixture tree and passes when the guard fails there reporting
# exactly the lines that end in the flag comment: each rule is seen to fire, and nothing the
# rules allow is reported.
set -u
here=$(cd "$(dirname "$0")" && pwd)
fixture=$here/fixture
report=$(bash "$here/core_guard.sh" "$fixture")
status=$?
place='s|^\./||; s|^([^:]+:[0-9]+):.*|\1|'
expected=$(cd "$fixture" && grep -rnE '// flagged$' --include='*.cpp' --include='*.h' . | sed -E "$place" | sort -u)
reported=$(sed -E "$place" <<<"$report" | sort -u)
if [ "$status" = 0 ]; then
  echo "the guard passed its fixture"
  exit 1
fi
if [ "$expected" != "$reported" ]; then
  echo "flagged lines (<) differ from the lines the guard reported (>):"
  diff <(echo "$expected") <(echo "$reported")
  exit 1
fi
echo "the guard reported exactly the $(wc -l <<<"$expected") flagged lines of its fixture"
