/*
 * Runs the ad break as one coroutine, started on each enable. The ad manager is looked up at each
 * use, so without one the panel still goes on and off and no ads are asked for.
 */
#include "ads/AdOnOff.h"

#include "ads/AdsManager.h"

namespace furrow {

const ScriptInfo& AdOnOff::info() {
  static const ScriptInfo table =
      ScriptInfoBuilder<AdOnOff>("AdOnOff")
          .field("ad_panel", &AdOnOff::ad_panel)
          .computed_op("loaddd", [](AdOnOff& a) { a.start_sequence(a.loaddd()); })
          .build();
  return table;
}

void AdOnOff::on_enable() {
  if (ad_panel) ad_panel->set_active(true);
  start_sequence(loaddd());
}

Sequence AdOnOff::loaddd() {
  if (AdsManager* ads = AdsManager::instance) {
    ads->showAdMobBannerTopLeft();
    ads->showAdMobBannerTopRight();
  }
  co_await real_seconds(2.5f);
  if (ad_panel) ad_panel->set_active(false);
  // Looked up again because the manager may have gone during the wait.
  if (AdsManager* ads = AdsManager::instance) ads->showAdmobInterstitial();
}

void AdOnOff::on_disable() {
  if (AdsManager* ads = AdsManager::instance) {
    ads->hideAdmobTopLeftBanner();
    ads->hideAdmobTopRightBanner();
  }
}

}  // namespace furrow
