#pragma once
// The simulated network's ads and the consent form as a player meets them, over all of the
// game's UI and marked as test ads: each visible banner at its position and size
// (device-independent pixels scaled to the screen, a landscape phone being 360 dp high), a
// full-screen ad with its countdown and then its close button (a rewarded video counts down to
// its reward first), and the consent form as a dialog with its two choices.

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/ui/ui_layout.h"

namespace furrow::ui {

/// What a tap on an overlay element asks of the ad network.
enum class AdAction { none, close, claim_reward_and_close, consent, decline };

struct AdOverlay {
  /// The seconds a full-screen ad stays before it may be closed.
  static constexpr double kCountdown = 5;
  /// A rewarded video plays this long before its reward.
  static constexpr double kRewardedCountdown = 8;

  /// Appends the overlay's nodes; `actions` gets one entry per node added (what a tap does).
  void add_to(std::vector<UiNode>& nodes, std::vector<AdAction>& actions, const Screen& screen,
              std::int64_t real_ns);

 private:
  template <class Add>
  void add_consent(std::vector<UiNode>& nodes, std::vector<AdAction>& actions, const Screen& screen,
                   Add& add);
  /// When the full-screen ad now up was first seen, to count down from.
  std::optional<std::int64_t> shown_since_;
};

}  // namespace furrow::ui
