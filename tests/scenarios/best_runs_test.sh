#!/usr/bin/env bash
# A won level keeps its run as the best of that level and trolley in the data folder: a replay
# that plays back headless to the state it ended in, with the rig's poses for its ghost. The
# same run again is no better and leaves it as it is; a damaged one is ignored with its reason
# and replaced by the next finish; the ghost it draws touches nothing (the physics ends alike
# with it and without it).
# Usage: best_runs_test.sh PATH/TO/furrow LEVEL-SCENARIO LEVEL TROLLEY
set -u
furrow=$1 scenario=$2 level=$3 trolley=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}
kept="$work/best-runs/level$level-trolley$trolley.replay"
# run NAME: plays the scenario over a fresh data folder holding the best runs kept so far, its
# replay recorded as NAME, and keeps the best runs it leaves.
run() {
  mkdir -p "$work/$1" "$work/best-runs"
  cp -rp "$work/best-runs" "$work/$1/"
  "$furrow" --headless --scenario "$scenario" --data-dir "$work/$1" --record "$work/$1.replay" \
    >"$work/$1.out" 2>&1 || fail "$1: the run failed: $(tail -3 "$work/$1.out")"
  rm -rf "$work/best-runs"
  cp -rp "$work/$1/best-runs" "$work/"
}
end_of() { grep '^end ' "$1" | cut -d' ' -f3; }

run first
[ -f "$kept" ] || fail "no best run was kept at $kept"
grep -q '^run [0-9]' "$kept" || fail "the kept run has no time"
[ "$(grep -c '^pose ' "$kept")" -gt 50 ] || fail "the kept run has too few poses for a ghost"
out=$("$furrow" --headless --replay "$kept" 2>&1)
played=$(grep '^physics hash = ' <<<"$out" | cut -d' ' -f4)
[ "$played" = "$(end_of "$kept")" ] || fail "the kept run played back to '$played': $(tail -2 <<<"$out")"
echo "kept $(wc -c <"$kept") bytes, $(grep -c '^pose ' "$kept") poses; played back to $played"

cp -p "$kept" "$work/kept.before"
sleep 0.01
run second
! [ "$kept" -nt "$work/kept.before" ] || fail "a run no faster replaced the best run"
# The second run had the first one's ghost beside it, the first none.
[ "$(end_of "$work/first.replay")" = "$(end_of "$work/second.replay")" ] ||
  fail "the ghost changed the run: $(end_of "$work/first.replay") without, $(end_of "$work/second.replay") with it"

head -c 3000 "$work/kept.before" >"$kept"
run third
grep -q "is ignored: the file is damaged" "$work/third.out" ||
  fail "a damaged best run was not said to be ignored: $(grep -i best "$work/third.out")"
cmp -s "$kept" "$work/kept.before" || fail "the damaged best run was not replaced by the finish"
exit $status
