/*
 * Defines the ad manager's functions so that a call puts no ad on screen but adds its name and the
 * current frame to one shared list. The list lasts as long as the process, so a test that compares
 * it must clear it first.
 */
#include "tests/menu/ad_calls.h"

#include "platform/engine.h"
#include "state/ads_manager.h"

namespace furrow::testing {

// Returns the list itself, not a copy, so callers can clear it.
std::vector<AdCall>& ad_calls() {
  static std::vector<AdCall> calls;
  return calls;
}

std::vector<std::string> ad_call_names() {
  std::vector<std::string> names;
  for (const AdCall& c : ad_calls()) names.push_back(c.name);
  return names;
}

namespace {
void note(const char* name) {
  ad_calls().push_back({name, time::frame_count()});
}
}  // namespace

}  // namespace furrow::testing

namespace furrow::ads_manager {

void showAdMobBannerTopLeft() {
  testing::note("showAdMobBannerTopLeft");
}
void showAdMobBannerTopRight() {
  testing::note("showAdMobBannerTopRight");
}
void hideAdmobTopLeftBanner() {
  testing::note("hideAdmobTopLeftBanner");
}
void hideAdmobTopRightBanner() {
  testing::note("hideAdmobTopRightBanner");
}
void showAdmobInterstitial() {
  testing::note("showAdmobInterstitial");
}
void ShowAdmobRewardedVideoAd() {
  testing::note("ShowAdmobRewardedVideoAd");
}

}  // namespace furrow::ads_manager
