#pragma once
// The ad-break overlay that a panel carries: each time the panel opens, its ad panel comes on and
// the top banners show; 2.5 s of real time later (so also while the game is frozen) the ad panel
// goes off and an interstitial is asked for. Closing the panel hides the top banners again and
// ends a break still running.

#include "platform/engine.h"

namespace furrow {

class AdOnOff : public Script {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  GameObject* ad_panel = nullptr;

  void on_enable() override;
  void on_disable() override;

  Sequence loaddd();
};

}  // namespace furrow
