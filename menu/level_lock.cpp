#include "menu/level_lock.h"

#include "state/level_kinds.h"
#include "state/progress_keys.h"

namespace furrow {

const ScriptInfo& level_lock::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<level_lock>("level_lock").field("levels", &level_lock::levels).build();
  return table;
}

void level_lock::start() {
  const int a = prefs::get_int(keys::levels);
  // After the last level "levels" reads 21: everything is open, exactly as with 20.
  unlock(a > state::kLevelCount ? state::kLevelCount : a);
}

void level_lock::unlock(int a) {
  const int covers = static_cast<int>(levels.size());
  for (int k = 1; k < a && k < covers; ++k) levels[k]->set_active(false);
}

}  // namespace furrow
