#pragma once
// The splash scene's script: fixes the display settings for the whole run, asks for the two top
// banners two seconds in, and moves on to the menu a second later.

#include "platform/engine.h"

namespace furrow {

class startt : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  void start() override;

  /// 2 s, top banners, 1 s, "mainmanu". Nothing in the splash interrupts it.
  Sequence loads();
};

}  // namespace furrow
