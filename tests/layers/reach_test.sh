#!/usr/bin/env bash
# Whether a target's include folders reach a header. Usage:
#   reach_test.sh CXX HEADER reaches|unreachable INCLUDE_DIR...
# "reaches": a file that includes HEADER compiles. "unreachable": it fails because HEADER is not
# found (any other error is a failure of this test).
set -euo pipefail
cxx=$1 header=$2 verdict=$3
shift 3
flags=()
for dir in "$@"; do flags+=("-I$dir"); done
probe=$(mktemp --suffix=.cpp)
trap 'rm -f "$probe"' EXIT
printf '#include "%s"\n' "$header" >"$probe"
if out=$("$cxx" -std=c++20 -fsyntax-only "${flags[@]}" "$probe" 2>&1); then
  [ "$verdict" = reaches ] && exit 0
  echo "\"$header\" is reachable through: $*"
  exit 1
fi
# GCC says "HEADER: No such file or directory", clang "'HEADER' file not found".
if [ "$verdict" = unreachable ] && [[ $out == *"$header: No such file"* ||
  $out == *"'$header' file not found"* ]]; then exit 0; fi
echo "including \"$header\" fails:"
echo "$out"
exit 1
