#!/usr/bin/env bash
# The furrow command line: exit statuses, where messages go, and the data directory of a run.
# Usage: command_line_test.sh PATH/TO/furrow
set -u
furrow=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# check NAME WANT_STATUS COMMAND...: runs COMMAND, keeping stdout and stderr in $work.
check() {
  local name=$1 want=$2
  shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL $name: exit status $got, expected $want"
    sed 's/^/  stdout: /' "$work/out"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
}
# contains NAME FILE TEXT
contains() {
  if ! grep -qF -- "$3" "$work/$2"; then
    echo "FAIL $1: $2 lacks '$3'"
    sed "s/^/  $2: /" "$work/$2"
    failures=$((failures + 1))
  fi
}

# With no scenario the game wants a window; without a display it says so and fails.
check no-scenario 2 env -u DISPLAY -u WAYLAND_DISPLAY "$furrow"
contains no-scenario err "headless scenarios only"
check headless-alone 2 "$furrow" --headless
check unknown-option 2 "$furrow" --headless --fast
contains unknown-option err "unknown option '--fast'"
check stray-argument 2 "$furrow" play
contains stray-argument err "unexpected argument 'play'"
check missing-value 2 "$furrow" --headless --scenario
contains missing-value err "--scenario needs a value"
check twice 2 "$furrow" --scenario a.scn --scenario b.scn
check window-size 2 "$furrow" --headless --scenario a.scn --window 1280by720
contains window-size err "--window needs WIDTHxHEIGHT"
check window-twice 2 "$furrow" --window 800x600 --window=800x600
contains window-twice err "--window is given twice"
check fullscreen-headless 2 "$furrow" --headless --scenario a.scn --fullscreen
check fullscreen-window 2 "$furrow" --fullscreen --window 800x600
check help 0 "$furrow" --help
contains help out "Usage: furrow --headless --scenario FILE"
check version 0 "$furrow" --version
contains version out "furrow "
check missing-file 2 "$furrow" --headless --scenario "$work/none.scn"
contains missing-file err "none.scn: cannot read the scenario"
check directory 2 "$furrow" --headless --scenario "$work"
contains directory err "cannot read the scenario: it is a directory"

printf 'frames 1\nexpect scene == bootstrap\nexpect scene === bootstrap\n' >"$work/syntax.scn"
check syntax-error 2 "$furrow" --headless --scenario "$work/syntax.scn"
contains syntax-error err "syntax.scn:3: unknown operator '==='"
[ -s "$work/out" ] && { echo "FAIL syntax-error: wrote to stdout"; failures=$((failures + 1)); }

printf 'say hello\nexpect timescale == 1\nexpect scene == gameplay\n' >"$work/failing.scn"
check failing 1 "$furrow" --headless --scenario "$work/failing.scn"
contains failing err "failing.scn:3: expected scene == gameplay, got bootstrap"
[ "$(tail -n 1 "$work/out")" = "1 passed, 1 failed" ] ||
  { echo "FAIL failing: last line of stdout is not the tally"; failures=$((failures + 1)); }
contains failing out "hello"

# Without --data-dir a run starts from an empty store and leaves nothing behind.
mkdir "$work/tmp"
printf 'frames 1\nexpect pref coins == 0\nset pref coins 42\n' >"$work/write.scn"
printf 'expect pref coins == 42\n' >"$work/read.scn"
check fresh-store 0 env TMPDIR="$work/tmp" "$furrow" --headless --scenario "$work/write.scn"
check fresh-again 0 env TMPDIR="$work/tmp" "$furrow" --headless --scenario "$work/write.scn"
check failing-temp 1 env TMPDIR="$work/tmp" "$furrow" --headless --scenario "$work/failing.scn"
check syntax-temp 2 env TMPDIR="$work/tmp" "$furrow" --headless --scenario "$work/syntax.scn"
# Interrupted in the middle of a long wait, it still cleans up after itself. (The web build under
# Node runs a scenario in one go and hears no signal before it ends: FURROW_NO_SIGNALS=1.)
if [ -z "${FURROW_NO_SIGNALS:-}" ]; then
  printf 'wait 100000\n' >"$work/long.scn"
  env TMPDIR="$work/tmp" "$furrow" --headless --scenario "$work/long.scn" >"$work/out" 2>"$work/err" &
  pid=$!
  # Its data directory appears once it is ready for the signal.
  for _ in $(seq 100); do [ -n "$(ls -A "$work/tmp")" ] && break; sleep 0.05; done
  kill -INT "$pid"
  wait "$pid"
  got=$?
  [ "$got" -eq 130 ] || { echo "FAIL interrupted: exit status $got, expected 130"; failures=$((failures + 1)); }
  contains interrupted err "furrow: interrupted"
  [ -z "$(ls -A "$work/tmp")" ] ||
    { echo "FAIL temporary data directory left behind"; failures=$((failures + 1)); }
fi
check keep 0 "$furrow" --headless --scenario "$work/write.scn" --data-dir "$work/data"
check kept 0 "$furrow" --headless --scenario="$work/read.scn" --data-dir="$work/data"

[ "$failures" -eq 0 ] && echo "command line: all checks passed"
exit $((failures > 0))
