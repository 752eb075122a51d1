#pragma once
// What the ads and consent commands of one runner share: the services' configuration, filled in
// by the set-up block, and the session whose services are made anew from it before boot.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/adsim/ad_network.h"
#include "runtime/consentsim/consent_service.h"
#include "runtime/scenario/extension.h"
#include "runtime/session/game_session.h"

namespace furrow::adsim::scenario_ads {

struct Services {
  explicit Services(runtime::GameSession& s) : session(s) {}
  Config ads;
  consentsim::ConsentConfig consent;
  runtime::GameSession& session;
  /// The session's services were made with this set-up.
  bool running = false;

  AdNetwork& net() const;
  consentsim::ConsentService& consent_sim() const;
};

/// FORMAT: banner, interstitial, rewarded, rewarded_interstitial, app_open.
Format format_word(std::string_view word);
/// POSITION: top, bottom, top-left, top-right, bottom-left, bottom-right, center.
AdPosition position_word(std::string_view word);

/// SIZE: standard, rectangle, adaptive-full, adaptive-500, smart.
struct SizeWord {
  AdSize::Kind kind;
  std::optional<int> width;
  bool matches(const AdSize& size) const {
    return size.kind == kind && (!width || size.width == *width);
  }
};
SizeWord size_word(std::string_view word);

/// The newest banner view at that position and size; with `live_only`, the newest not destroyed.
std::optional<BannerSnapshot> newest_banner(const AdNetwork& net, AdPosition position,
                                            const SizeWord& size, bool live_only);

void add_subjects(scenario::Extension& extension, const std::shared_ptr<Services>& services);

}  // namespace furrow::adsim::scenario_ads
