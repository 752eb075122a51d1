#pragma once
// What the menu's ad requests put on the simulated network, as a player would see it there,
// frame by frame: "banner top_left" for a new banner view at the top left, "hide top_left" for
// a banner there that went hidden, "show interstitial" or "show rewarded" for a full-screen ad
// put on screen.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/adsim/ad_network.h"
#include "runtime/core/runtime.h"

namespace furrow::testing {

struct AdEvent {
  std::string what;
  long frame;
  friend bool operator==(const AdEvent&, const AdEvent&) = default;
};

/// Looks at the network at the end of every frame of `rt`; it must outlive the frames it sees.
class AdLog {
 public:
  AdLog(runtime::Runtime& rt, const adsim::AdNetwork& net);

  const std::vector<AdEvent>& events() const { return events_; }
  /// The events' names alone, in order.
  std::vector<std::string> names() const;
  /// Forgets what was seen; later frames report only what changes from now on.
  void clear();

 private:
  void look();

  const adsim::AdNetwork& net_;
  std::vector<AdEvent> events_;
  /// Every banner view seen so far, and whether it was hidden.
  std::map<std::uint64_t, bool> banners_hidden_;
  int interstitials_shown_ = 0;
  int rewarded_shown_ = 0;
};

}  // namespace furrow::testing
