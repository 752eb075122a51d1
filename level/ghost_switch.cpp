/*
 * Keeps no copy of the choice: shown reads the stored flag and toggle writes its opposite back
 * under that key.
 */
#include "level/ghost_switch.h"

namespace furrow {

const ScriptInfo& ghost_switch::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<ghost_switch>("ghost_switch").op("toggle", &ghost_switch::toggle).build();
  return table;
}

bool ghost_switch::shown() {
  return prefs::get_int(kHiddenKey) == 0;
}

void ghost_switch::toggle() {
  prefs::set_int(kHiddenKey, shown() ? 1 : 0);
}

}  // namespace furrow
