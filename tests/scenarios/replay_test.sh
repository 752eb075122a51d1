#!/usr/bin/env bash
# A recorded scenario run plays back headless to the very physics state it ended in, on a
# trolley level, a field level and a level walked on foot, and a run over progress kept in a data
# folder plays back over a fresh store as it went there; a damaged replay, one cut short and
# one from another build are refused with exit 2 and their reason.
# Usage: replay_test.sh PATH/TO/furrow SCENARIO|KEEP.scn:SCENARIO...
# KEEP.scn:SCENARIO runs KEEP.scn over a data folder, then records SCENARIO over what it kept.
set -u
furrow=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}

for scenario in "$@"; do
  kept=()
  if [[ $scenario == *:* ]]; then
    kept=(--data-dir "$work/kept")
    if ! "$furrow" --headless --scenario "${scenario%%:*}" "${kept[@]}" >/dev/null 2>&1; then
      fail "${scenario%%:*}: the run keeping progress failed"
      continue
    fi
    scenario=${scenario#*:}
  fi
  name=$(basename "$scenario" .scn)
  replay="$work/$name.replay"
  if ! "$furrow" --headless --scenario "$scenario" "${kept[@]}" --record "$replay" >/dev/null 2>&1; then
    fail "$name: the recorded run failed"
    continue
  fi
  recorded=$(grep '^end ' "$replay" | cut -d' ' -f3)
  out=$("$furrow" --headless --replay "$replay" 2>&1)
  code=$?
  played=$(grep '^physics hash = ' <<<"$out" | cut -d' ' -f4)
  if [ $code != 0 ] || [ -z "$recorded" ] || [ "$played" != "$recorded" ]; then
    fail "$name: played back with exit $code to '$played', recorded '$recorded':"
    echo "$out" | tail -5
    continue
  fi
  echo "$name: $(wc -c <"$replay") bytes, played back to physics hash $played"
done

# refuse FILE WHAT: the replay is refused with exit 2, saying WHAT.
refuse() {
  local out code
  out=$("$furrow" --headless --replay "$1" 2>&1)
  code=$?
  if [ $code != 2 ] || [[ $out != *"$2"* ]]; then
    fail "$(basename "$1"): exit $code, expected 2 with '$2':"
    echo "$out" | tail -3
  fi
}
first=$(find "$work" -name '*.replay' | sort | head -1)
if [ -z "$first" ]; then
  fail "no replay was recorded"
else
  sed '0,/=0x/s/=0x/=-0x/' "$first" >"$work/altered.bad"
  refuse "$work/altered.bad" "damaged"
  head -c -20 "$first" >"$work/short.bad"
  refuse "$work/short.bad" "damaged"
  sed 's/^build .*/build 0.0.0-0000000000000000/' "$first" >"$work/foreign.bad"
  refuse "$work/foreign.bad" "another build"
  printf 'furrow scenario\n' >"$work/other.bad"
  refuse "$work/other.bad" "not a Furrow replay"
  refuse "$work/missing.replay" "cannot read"
fi
exit $status
