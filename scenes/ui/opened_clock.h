#pragma once
// Notes the game time at which its object last opened: a bar that fills over a timed sequence
// reads it from the panel the sequence opens first, so the bar keeps time however seldom it is
// drawn.

#include "platform/engine.h"

namespace furrow {

class opened_clock : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// Game time of the last opening, in seconds.
  double opened_at = 0;

  void on_enable() override;
};

}  // namespace furrow
