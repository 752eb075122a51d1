#pragma once
// The driver's animation switch: a button that swaps the walking character between two
// animation sets and two pairs of speeds and shows or hides one object.

#include "platform/character.h"
#include "platform/engine.h"

namespace furrow {

class anim : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// Applied by a press in state 0.
  const AnimatorController* without = nullptr;
  /// Applied by a press in state 1.
  const AnimatorController* with = nullptr;
  Animator* ani = nullptr;
  CharacterMovementSettings* v = nullptr;
  /// Toggle state, 0 or 1.
  std::int32_t a = 0;
  GameObject* box = nullptr;

  void start() override;
  void moveeee();
};

}  // namespace furrow
