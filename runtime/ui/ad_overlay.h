#pragma once
// The simulated network's ads and the consent form as a player meets them, over all of the
// game's UI and marked as test ads: each visible banner at its position and size
// (device-independent pixels scaled to the screen, which is taken as 360 dp high and at least
// 720 dp wide), a full-screen ad with its countdown from the moment it came on screen and then
// its close button (a rewarded video counts down to its reward first), and the consent form as a
// dialog with its two choices. Its buttons are real buttons (overlay_buttons.h).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/ui/overlay_buttons.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::ui {

class AdOverlay {
 public:
  /// The seconds a full-screen ad stays before it may be closed.
  static constexpr double kCountdown = 5;
  /// A rewarded video plays this long before its reward.
  static constexpr double kRewardedCountdown = 8;

  /// Its buttons live in `graph`.
  explicit AdOverlay(runtime::SceneGraph& graph) : buttons_(graph) {}

  /// Appends the overlay's nodes, the banners first; returns how many nodes were there before
  /// the first node that is not a banner.
  std::size_t add_to(std::vector<UiNode>& nodes, const Screen& screen, std::int64_t real_ns);

 private:
  std::size_t add_shown(std::vector<UiNode>& nodes, const Screen& screen, std::int64_t real_ns);
  template <class Add>
  void add_consent(const Screen& screen, Add& add);
  OverlayButtons buttons_;
};

}  // namespace furrow::ui
