#!/usr/bin/env bash
# Screenshots of a real window under a virtual X server, probed for what a player must see: the
# main menu after the game starts and level 5 from the cab are pictures; in level 2 the chase
# view has the tractor in its middle third and a minimap that is not sky, the cab view looks
# over its dashboard and wheel at the red bonnet, the headlights brighten what lies ahead, the plough behind is seen to set
# down with the arm, ploughing changes the field's colour and the end view keeps the tractor in
# frame; on a night level the minimap is dimmer than by day. Skips (status 77) where xvfb-run is not installed.
# Usage: screenshot_test.sh PATH/TO/furrow PATH/TO/png_check PATH/TO/png_regions THIS_FOLDER
set -u
furrow=$1
png_check=$2
regions=$3
here=$4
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
run() {
  "${screen[@]}" "$furrow" "$@" >"$work/log" 2>&1 ||
    { echo "FAIL furrow $*: exited with $?"; tail -5 "$work/log"; failures=$((failures + 1)); }
}

run --frames 300 --screenshot "$work/menu.png" --data-dir "$work/data"
run --scenario "$here/level_view.scn" --screenshot "$work/level.png"
run --scenario "$here/night_view.scn" --screenshot "$work/night.png" --data-dir "$work/data"
sed "s|@OUT@|$work|g" "$here/probes.scn.in" >"$work/probes.scn"
run --scenario "$work/probes.scn"

# check | what a player would see
cases=(
  "centred-red chase.png|the tractor in the chase view's middle third"
  "not-sky chase.png 1060 40 1236 216|the minimap's corner"
  "red-in cab.png 560 430 720 500|the bonnet through the steering wheel"
  "brighter cab.png cab_lights.png 600 330 900 420 8|the headlights on the way ahead"
  "differ arm_up.png unploughed.png 360 360 920 400 15|the plough set down with the arm"
  "differ unploughed.png ploughed.png 340 165 940 190 15|the field once ploughed"
  "centred-red end_view.png|the tractor in the end view's orbit"
  "brighter night.png chase.png 1060 40 1236 216 15|the minimap dimmed on a night level"
)
"$png_check" "$work/menu.png" || failures=$((failures + 1))
"$png_check" "$work/level.png" || failures=$((failures + 1))
for c in "${cases[@]}"; do
  read -ra args <<<"${c%%|*}"
  # Pictures are named relative to the work folder.
  for i in "${!args[@]}"; do [[ ${args[$i]} == *.png ]] && args[$i]="$work/${args[$i]}"; done
  "$regions" "${args[@]}" || { echo "FAIL ${c#*|}"; failures=$((failures + 1)); }
done
exit $((failures > 0))
