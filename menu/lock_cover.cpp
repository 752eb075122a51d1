/*
 * Ties a level button to its cover: showing the cover disables the button, and hiding it enables
 * the button.
 */
#include "menu/lock_cover.h"

namespace furrow {

const ScriptInfo& lock_cover::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<lock_cover>("lock_cover").field("button", &lock_cover::button).build();
  return table;
}

void lock_cover::on_enable() {
  button->set_enabled(false);
}

void lock_cover::on_disable() {
  button->set_enabled(true);
}

}  // namespace furrow
