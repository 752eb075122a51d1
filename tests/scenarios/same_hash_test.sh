#!/usr/bin/env bash
# Two runs of one driving scenario print the same physics hash and positions, bit for bit.
# Usage: same_hash_test.sh PATH/TO/furrow SCENARIO
set -u
furrow=$1
scenario=$2
first=$("$furrow" --headless --scenario "$scenario" 2>/dev/null) || {
  echo "FAIL: the first run of $scenario failed"
  exit 1
}
second=$("$furrow" --headless --scenario "$scenario" 2>/dev/null) || {
  echo "FAIL: the second run of $scenario failed"
  exit 1
}
if ! grep -q '^physics hash = ' <<<"$first"; then
  echo "FAIL: $scenario prints no physics hash"
  exit 1
fi
if [ "$first" != "$second" ]; then
  echo "FAIL: two runs differ"
  diff <(echo "$first") <(echo "$second")
  exit 1
fi
echo "same output twice: $(grep '^physics hash' <<<"$first")"
