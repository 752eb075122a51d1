#pragma once
// The pause panels' ghost switch: shows or hides the ghost of the best run that drives beside
// the player, for every level from now on. The choice is kept in the store under a key of its
// own, `ghost_hidden` (0, or none kept: shown), beside the game's keys, which it never touches.

#include <string_view>

#include "platform/engine.h"

namespace furrow {

class ghost_switch : public Script {
 public:
  static constexpr std::string_view kHiddenKey = "ghost_hidden";

  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  /// Whether the ghost shows, as the store keeps it.
  static bool shown();
  /// Shows the ghost if hidden, hides it if shown.
  void toggle();
};

}  // namespace furrow
