#pragma once
// The simulated network's ads as a player meets them, over all of the game's UI and marked as
// test ads: each visible banner at its position and size (device-independent pixels scaled to
// the screen, which is taken as 360 dp high and at least 720 dp wide), and a full-screen ad with
// its countdown from the moment it came on screen and then its close button (`adsim.close`; a
// rewarded video counts down to its reward first, and its Close collects it). It draws whatever
// network is current.

#include "runtime/ui/service_overlay.h"

namespace furrow::adsim {

class TestAdsView : public ui::OverlayContributor {
 public:
  /// The seconds a full-screen ad stays before it may be closed.
  static constexpr double kCountdown = 5;
  /// A rewarded video plays this long before its reward.
  static constexpr double kRewardedCountdown = 8;

  void add_to(ui::OverlayLayer layer, ui::OverlayCanvas& canvas) override;
  void make_buttons(ui::OverlayButtonMaker& make) override;
};

}  // namespace furrow::adsim
