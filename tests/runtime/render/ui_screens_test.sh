#!/usr/bin/env bash
# The screens in a real window under a virtual X server: every screens scenario at a 16:9
# window and a 20:9 phone, with a picture at its end that must not be flat, the Play button
# drawn pressed in the first picture after a finger lands on it, and the level-complete panel's
# third star gold once it has come up. Skips (status 77) where xvfb-run is not installed.
# Usage: ui_screens_test.sh PATH/TO/furrow PATH/TO/png_check PATH/TO/png_probe SCREENS_DIR
#        PRESS_SCN RECORD_SCN
set -u
furrow=$1
png_check=$2
png_probe=$3
screens=$4
press=$5
record=$6
if ! command -v xvfb-run >/dev/null; then
  echo "ui screens test skipped: xvfb-run is not installed"
  exit 77
fi
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

for size in 1280x720 2400x1080; do
  for scn in "$screens"/*.scn; do
    name=$(basename "$scn" .scn)
    xvfb-run -a -s "-screen 0 ${size}x24" "$furrow" --window "$size" --scenario "$scn" \
      --screenshot "$work/$name-$size.png" >"$work/out" 2>&1 ||
      { echo "FAIL $name at $size:"; cat "$work/out"; failures=$((failures + 1)); continue; }
    "$png_check" "$work/$name-$size.png" >/dev/null || failures=$((failures + 1))
  done
done

(cd "$work" && xvfb-run -a -s "-screen 0 1280x720x24" "$furrow" --scenario "$press" >out 2>&1) ||
  { echo "FAIL press:"; cat "$work/out"; exit 1; }
read -r _ before _ < <("$png_probe" "$work/before.png" 0.6 0.64)
read -r _ pressed _ < <("$png_probe" "$work/pressed.png" 0.6 0.64)
if [ "${pressed:-255}" -ge "${before:-0}" ]; then
  echo "FAIL press: the Play button's green is $pressed pressed, $before before; expected darker"
  failures=$((failures + 1))
fi
(cd "$work" && xvfb-run -a -s "-screen 0 1280x720x24" "$furrow" --scenario "$record" >out 2>&1) ||
  { echo "FAIL record:"; cat "$work/out"; exit 1; }
# The third star's middle, 150 units right of the screen's middle and 94 up.
read -r red _ blue < <("$png_probe" "$work/stars-coming.png" 0.617 0.37)
if [ "${red:-255}" -ge 150 ]; then
  echo "FAIL record: the third star is lit ($red) before its turn"
  failures=$((failures + 1))
fi
read -r red _ blue < <("$png_probe" "$work/stars-won.png" 0.617 0.37)
if [ "${red:-0}" -lt 200 ] || [ "${blue:-255}" -gt 100 ]; then
  echo "FAIL record: the third star is not gold once come up (red $red, blue $blue)"
  failures=$((failures + 1))
fi
exit $((failures > 0))
