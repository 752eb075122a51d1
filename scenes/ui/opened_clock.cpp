/*
 * Stamps the current game time whenever the object is enabled, replacing the stamp of the opening
 * before.
 */
#include "scenes/ui/opened_clock.h"

namespace furrow {

const ScriptInfo& opened_clock::info() {
  static const ScriptInfo table = ScriptInfoBuilder<opened_clock>("opened_clock").build();
  return table;
}

void opened_clock::on_enable() {
  opened_at = time::game_time();
}

}  // namespace furrow
