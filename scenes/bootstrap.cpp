// The bootstrap scene (build index 0): the ad manager, which survives every later load, and the
// consent manager, whose flow moves the game on to the splash scene.

#include "ads/AdOnOff.h"
#include "ads/AdsManager.h"
#include "ads/UmpManager.h"
#include "scenes/scenes.h"

namespace furrow::scenes {

void build_bootstrap() {
  auto& ads = create_object("AdsManager").add_component<AdsManager>();
  // Unit ids of the simulated network; a phone build configures its own.
  ads.admobBannerIds = {"furrow-banner-1", "furrow-banner-2", "furrow-banner-3"};
  ads.admobInterstitialIds = {"furrow-interstitial-1", "furrow-interstitial-2",
                              "furrow-interstitial-3", "furrow-interstitial-4",
                              "furrow-interstitial-5"};
  ads.admobRewardedVideoID = "furrow-rewarded-video";
  ads.admobRewardedInterstitialID = "furrow-rewarded-interstitial";
  ads.appOpenAdID = "furrow-app-open";
  ads.StopShowingAdsOnLowEndDevices = true;
  ads.ShowTestAds = false;
  ads.showAppOpenAd = true;

  create_object("UmpManager").add_component<UmpManager>();
  // The wait for consent and the ad network shows the splash's picture from the first frame,
  // as a phone's launch screen does, rather than an empty window.
  splash_picture(create_object("launch"));
}

void bootstrap_scripts(std::vector<const ScriptInfo*>& out) {
  out.push_back(&AdsManager::info());
  out.push_back(&UmpManager::info());
  out.push_back(&AdOnOff::info());
}

}  // namespace furrow::scenes
