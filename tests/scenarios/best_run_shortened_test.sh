#!/usr/bin/env bash
# A best run is kept at its finish as the whole run since the game started, with no stall to
# check the level's own run; the next scene load swaps it for the level's own, played to check it
# ends alike. Both forms play back to the state the run ended in.
# Usage: best_run_shortened_test.sh PATH/TO/furrow LEVEL-SCENARIO LEVEL
set -u
furrow=$1 scenario=$2 level=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() {
  echo "FAIL: $1"
  status=1
}
# The level chosen from the menu, so that the whole run holds more than the level's.
{
  printf 'set pref levels %s\nuntil scene == mainmanu within 10\nframes 1\n' "$level"
  printf 'tap mainmanu.play\ntap mainmanu.levelno%s\nwait 6.5\nexpect scene == gameplay\n' "$level"
  sed '/^start /d; /^set /d' "$scenario"
} >"$work/won.scn"
{
  cat "$work/won.scn"
  printf 'tap gameplay.next_level\nframes 3\nexpect scene == gameplay\n'
} >"$work/won_then_next.scn"
# kept NAME: the end frame of the best run the scenario NAME keeps, checked to play back.
kept() {
  "$furrow" --headless --scenario "$work/$1.scn" --data-dir "$work/$1" >"$work/$1.out" 2>&1 ||
    fail "$1: the run failed: $(tail -3 "$work/$1.out")"
  local file="$work/$1/best-runs/level$level-trolley0.replay"
  local played
  played=$("$furrow" --headless --replay "$file" 2>&1 | grep '^physics hash = ' | cut -d' ' -f4)
  [ "$played" = "$(grep '^end ' "$file" | cut -d' ' -f3)" ] || fail "$1: the kept run plays elsewhere"
  grep '^end ' "$file" | cut -d' ' -f2
}
whole=$(kept won)
own=$(kept won_then_next)
echo "kept at the finish: $whole frames; after the next load: $own frames"
[ -n "$own" ] && [ -n "$whole" ] && [ "$own" -lt "$whole" ] ||
  fail "the next load did not keep the level's own run ($whole frames, then $own)"
exit $status
