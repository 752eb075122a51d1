/*
 * Hands the current mainmanu_statics::levelno to state::pay_level_reward on enable, so levelno
 * must still be the finished level's then.
 */
#include "level/companellock.h"

#include "state/progress.h"
#include "state/statics.h"

namespace furrow {

const ScriptInfo& companellock::info() {
  static const ScriptInfo table = ScriptInfoBuilder<companellock>("companellock").build();
  return table;
}

void companellock::on_enable() {
  state::pay_level_reward(mainmanu_statics::levelno);
}

}  // namespace furrow
