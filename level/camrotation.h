#pragma once
// The orbit camera of the level's end view: while enabled it turns its own object around a
// target about the world's vertical axis. The turn follows game time, so it freezes with the
// game.

#include "platform/engine.h"

namespace furrow {

class camrotation : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// Its world position is the point to orbit around.
  GameObject* target1 = nullptr;
  float speedMod = 4.0f;
  /// The target's position as last read.
  Vec3 point;
  /// Degrees per second of game time, before speedMod.
  float speed = 0.0f;

  void update() override;
};

}  // namespace furrow
