#!/usr/bin/env bash
# Screenshots of a real window under a virtual X server: the main menu after the game starts,
# and level 5 from the cab. Each must be a picture, not one flat colour. Skips (status 77)
# where xvfb-run is not installed.
# Usage: screenshot_test.sh PATH/TO/furrow PATH/TO/png_check LEVEL_SCENARIO
set -u
furrow=$1
png_check=$2
level_scenario=$3
if ! command -v xvfb-run >/dev/null; then
  echo "screenshot test skipped: xvfb-run is not installed"
  exit 77
fi
# The GL driver and the desktop bus keep a few allocations to process exit; in sanitizer builds
# those are not ours to find.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
screen=(xvfb-run -a -s "-screen 0 1280x720x24")
failures=0

"${screen[@]}" "$furrow" --frames 300 --screenshot "$work/menu.png" --data-dir "$work/data" ||
  { echo "FAIL menu: furrow exited with $?"; failures=$((failures + 1)); }
"$png_check" "$work/menu.png" || failures=$((failures + 1))

"${screen[@]}" "$furrow" --scenario "$level_scenario" --screenshot "$work/level.png" >/dev/null ||
  { echo "FAIL level: furrow exited with $?"; failures=$((failures + 1)); }
"$png_check" "$work/level.png" || failures=$((failures + 1))

exit $((failures > 0))
