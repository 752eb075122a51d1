#!/usr/bin/env bash
# The layer check against a copy of the tree: it passes as the tree stands, and fails, naming the
# line, for each forbidden include planted in the copy.
set -euo pipefail
root=${1:?usage: check_layers_test.sh ROOT}
check="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
for dir in platform runtime state level ads menu scenes app; do cp -r "$root/$dir" "$copy/"; done

status=0
if ! out=$("$check" "$copy" 2>&1); then
  echo "FAIL: the unchanged tree does not pass:"
  echo "$out"
  status=1
fi

# file to plant | its include line | what the report must say
cases=(
  'state/planted.h|#include "ads/AdsManager.h"|state/planted.h:2: includes "ads/AdsManager.h"'
  'level/planted.cpp|#include "menu/mainmanu.h"|level/ may include only: platform state level'
  'menu/planted.cpp|  #  include "runtime/core/runtime.h"|includes "runtime/core/runtime.h"'
  'platform/planted.h|#include "state/statics.h"|platform/ may include only: platform'
  'ads/deeper/planted.h|#include <SDL.h>|ads/deeper/planted.h:2: includes <SDL.h>'
  'scenes/planted.cpp|#include <sqlite3.h>|scenes/ sees the standard library only'
  'runtime/core/planted.cpp|#include "scenes/scenes.h"|runtime/ may include only: platform runtime'
  'runtime/core/planted.cpp|#include <sqlite3.h>|only runtime/store may'
  'runtime/adsim/planted.cpp|#include <btBulletDynamicsCommon.h>|only runtime/physics may'
  'level/planted.cpp|#include "gameplay.h"|spell includes from the repository root'
  'newlayer/planted.cpp|#include <vector>|newlayer/: a folder of code outside the layers'
  'runtime/core/planted.cpp|#include "runtime/scenario/runner.h"|runtime/core/ may include only modules below it'
  'runtime/core/planted.cpp|#include "runtime/render/scene_view.h"|runtime/core/ may include only modules below it'
  'runtime/physics/planted.cpp|#include "runtime/audio/mixer.h"|runtime/physics/ may include only modules below it'
  'runtime/ui/planted.cpp|#include "runtime/scenario/extension.h"|runtime/ui/ may include only modules below it'
  'runtime/ui/planted.cpp|#include "runtime/adsim/ad_network.h"|runtime/ui/ may include only modules below it'
  'runtime/adsim/planted.cpp|#include "runtime/consentsim/consent_service.h"|runtime/adsim/ may include only modules below it'
  'level/planted.cpp|#include "level/../runtime/core/handle.h"|no . or .. in an include'
  'runtime/core/planted.cpp|#include "runtime/./core/handle.h"|no . or .. in an include'
  'runtime/newmodule/planted.cpp|#include <vector>|runtime/newmodule/: a runtime module outside the order'
)
for c in "${cases[@]}"; do
  IFS='|' read -r file include expected <<<"$c"
  mkdir -p "$copy/$(dirname "$file")"
  printf '// planted\n%s\n' "$include" >"$copy/$file"
  if out=$("$check" "$copy" 2>&1); then
    echo "FAIL: $file with '$include' passes the check"
    status=1
  elif [[ $out != *"$expected"* ]]; then
    echo "FAIL: $file with '$include': expected '$expected' in:"
    echo "$out"
    status=1
  fi
  rm -f "$copy/$file"
  rmdir "$copy/$(dirname "$file")" 2>/dev/null || true
done
[ $status = 0 ] && echo "layer check self-test: ${#cases[@]} planted includes all caught"
exit $status
