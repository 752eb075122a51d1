#pragma once
// A lock cover over a level button: while the cover is shown it catches the touch, so the button
// underneath cannot be pressed. level_lock opens a level by hiding its cover.

#include "platform/engine.h"

namespace furrow {

class lock_cover : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// The button this cover lies over.
  Button* button = nullptr;

  void on_enable() override;
  void on_disable() override;
};

}  // namespace furrow
