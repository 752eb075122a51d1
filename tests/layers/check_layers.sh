#!/usr/bin/env bash
# The layer check: every include line of the game's code must point down or into its own layer.
# Usage: check_layers.sh ROOT. Prints each offending line as FILE:LINE: what and why; exit 1 then.
set -euo pipefail
root=${1:?usage: check_layers.sh ROOT}
cd "$root"

# What each folder's quoted includes may start with (always spelled from the repository root).
declare -A allowed=(
  [platform]="platform"
  [state]="platform state"
  [level]="platform state level"
  [menu]="platform state menu"
  [ads]="platform state ads"
  [scenes]="platform state level menu ads scenes"
  [runtime]="platform runtime"
  [app]="platform state level menu ads scenes runtime app"
)
# Inside runtime/, each module may include only the modules below it (a lower rank) and itself;
# modules of one rank stand side by side and include none of each other.
declare -A runtime_rank=(
  [store]=0
  [core]=1
  [looks]=2 [input]=2
  [physics]=3 [audio]=3 [ui]=3
  [adsim]=4 [consentsim]=4
  [render]=5
  [session]=6
  [scenario]=7
)
# Folders of the game's own layers: beyond these, only the C++ standard library in angle brackets.
game_layers=" platform state level menu ads scenes "
# Third-party headers and the one runtime folder (or folders) that may include them.
declare -A library_homes=(
  ["sqlite3.h"]="runtime/store"
  ["SDL"]="runtime/render runtime/ui runtime/audio runtime/input"
  ["GLES"]="runtime/render runtime/ui"
  ["EGL"]="runtime/render"
  ["stb/"]="runtime/render runtime/ui"
  ["bullet/"]="runtime/physics"
  ["btBullet"]="runtime/physics"
  ["Bullet"]="runtime/physics"
  ["LinearMath/"]="runtime/physics"
)

failures=0
fail() {
  echo "$1"
  failures=$((failures + 1))
}

# A folder of code that the table above does not know would escape the check.
for dir in */; do
  dir=${dir%/}
  case $dir in tests | bench | content | scripts | build*) continue ;; esac
  [[ -v allowed[$dir] ]] && continue
  if [ -n "$(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print -quit)" ]; then
    fail "$dir/: a folder of code outside the layers; give it a row in $(basename "$0")"
  fi
done
for dir in runtime/*/; do
  module=$(basename "$dir")
  [[ -v runtime_rank[$module] ]] && continue
  if [ -n "$(find "$dir" -type f \( -name '*.h' -o -name '*.cpp' \) -print -quit)" ]; then
    fail "runtime/$module/: a runtime module outside the order; give it a rank in $(basename "$0")"
  fi
done

include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  text=${rest#*:}
  [[ $text =~ $include_re ]] || continue
  quote=${BASH_REMATCH[1]}
  path=${BASH_REMATCH[2]}
  layer=${file%%/*}
  where="$file:$line"
  if [ "$quote" = '"' ]; then
    if [[ $path != */* ]]; then
      fail "$where: includes \"$path\"; spell includes from the repository root"
      continue
    fi
    # A step up or a step in place would carry an include past the rules below.
    if [[ /$path/ == */../* || /$path/ == */./* ]]; then
      fail "$where: includes \"$path\"; no . or .. in an include, spell it from the repository root"
      continue
    fi
    top=${path%%/*}
    ok=0
    for a in ${allowed[$layer]}; do [ "$a" = "$top" ] && ok=1; done
    if [ $ok = 0 ]; then
      fail "$where: includes \"$path\"; $layer/ may include only: ${allowed[$layer]}"
      continue
    fi
    if [ "$layer" = runtime ] && [ "$top" = runtime ]; then
      from=${file#runtime/}
      from=${from%%/*}
      to=${path#runtime/}
      to=${to%%/*}
      if [[ $from != "$to" && -v runtime_rank[$from] && -v runtime_rank[$to] ]] &&
        ((runtime_rank[$to] >= runtime_rank[$from])); then
        fail "$where: includes \"$path\"; runtime/$from/ may include only modules below it"
      fi
    fi
    continue
  fi
  if [[ $game_layers == *" $layer "* ]]; then
    if [[ $path == */* || $path == *.* ]]; then
      fail "$where: includes <$path>; $layer/ sees the standard library only, through platform/"
    fi
    continue
  fi
  for lib in "${!library_homes[@]}"; do
    [[ $path == "$lib"* ]] || continue
    home=0
    for h in ${library_homes[$lib]}; do [[ $file == "$h"/* ]] && home=1; done
    [ $home = 1 ] || fail "$where: includes <$path>; only ${library_homes[$lib]} may"
  done
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' \
  "${!allowed[@]}" 2>/dev/null || true)

if [ $failures -gt 0 ]; then
  echo "layer check: $failures include(s) reach up or sideways"
  exit 1
fi
echo "layer check: every include points down or within its layer"
