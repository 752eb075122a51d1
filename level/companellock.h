#pragma once
// The reward of the level-complete panel: each time the panel is shown it pays the level's coins
// and unlocks the next level, whichever way the level was completed.

#include "platform/engine.h"

namespace furrow {

class companellock : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  void on_enable() override;
  void on_disable() override {}
};

}  // namespace furrow
