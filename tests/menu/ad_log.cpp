/*
 * Turns the network's state into events by comparing it, at the present step of each frame, with
 * what was seen the frame before. The constructor takes the first baseline before it registers
 * that step, so what is already on the network is not reported.
 */
#include "tests/menu/ad_log.h"

#include "platform/engine.h"

namespace furrow::testing {

namespace {

std::string position_name(AdPosition p) {
  switch (p) {
    case AdPosition::top:
      return "top";
    case AdPosition::bottom:
      return "bottom";
    case AdPosition::top_left:
      return "top_left";
    case AdPosition::top_right:
      return "top_right";
    case AdPosition::bottom_left:
      return "bottom_left";
    case AdPosition::bottom_right:
      return "bottom_right";
    case AdPosition::center:
      return "center";
  }
  return "?";
}

}  // namespace

AdLog::AdLog(runtime::Runtime& rt, const adsim::AdNetwork& net) : net_(net) {
  clear();
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [this] { look(); });
}

std::vector<std::string> AdLog::names() const {
  std::vector<std::string> out;
  for (const AdEvent& e : events_) out.push_back(e.what);
  return out;
}

// Takes the present state as the new baseline: with three interstitials shown so far, only the
// fourth makes an event.
void AdLog::clear() {
  events_.clear();
  banners_hidden_.clear();
  for (const adsim::BannerSnapshot& b : net_.banners()) banners_hidden_[b.id] = b.hidden;
  interstitials_shown_ = net_.shown(adsim::Format::interstitial);
  rewarded_shown_ = net_.shown(adsim::Format::rewarded);
}

void AdLog::look() {
  const long frame = time::frame_count();
  for (const adsim::BannerSnapshot& b : net_.banners()) {
    const auto seen = banners_hidden_.find(b.id);
    const bool was_hidden = seen != banners_hidden_.end() && seen->second;
    // A banner not seen before counts as visible until now, so one that arrives hidden gives both
    // a "banner" and a "hide" event.
    if (seen == banners_hidden_.end())
      events_.push_back({"banner " + position_name(b.position), frame});
    if (b.hidden && !was_hidden) events_.push_back({"hide " + position_name(b.position), frame});
    banners_hidden_[b.id] = b.hidden;
  }
  for (auto [format, seen] : {std::pair{adsim::Format::interstitial, &interstitials_shown_},
                              std::pair{adsim::Format::rewarded, &rewarded_shown_}}) {
    // Catches up one at a time: from 1 seen to 3 shown gives two events.
    for (const int shown = net_.shown(format); *seen < shown; ++*seen)
      events_.push_back({"show " + std::string(adsim::format_name(format)), frame});
  }
}

}  // namespace furrow::testing
