// App-open ads: when the player comes back to the game, 0.15 s of game time later an app-open ad
// may be shown, with every banner meant to be visible taken off the screen while it is up. The
// first ad is loaded on first demand, each next one as soon as the last has closed.

#include "ads/AdsManager.h"

namespace furrow {

void AdsManager::on_application_pause(bool paused) {
  if (paused) {
    wentToBackground = true;
    return;
  }
  // A burst of returns makes one check; while the time scale is 0 it waits for play to resume.
  cancel_invoke("DelayInAppOpen");
  invoke("DelayInAppOpen", 0.15f, [this] { DelayInAppOpen(); });
}

void AdsManager::DelayInAppOpen() {
  // A return during the reward button's notice would put the app-open ad on the screen the video
  // the player asked for needs, and the video would be refused. The player came back for the
  // video: this check shows nothing, and wentToBackground stays set for the next return.
  if (time::real_time() < rewarded_video_due_until_) return;
  if (wentToBackground && showAppOpenAd && !isAdAlreadyShowing) ShowAdmobAppOpenAd();
}

bool AdsManager::IsAdAvailable() const {
  return thisAppOpenAd && thisAppOpenAd->can_show();
}

void AdsManager::ShowAdmobAppOpenAd() {
  if (gate_closed()) return;
  if (!IsAdAvailable()) LoadAppOpenAd();
  // The load completes on a later frame, so a fresh load leaves nothing to show now.
  if (IsAdAvailable() && !isShowingAppOpenAd) {
    thisAppOpenAd->show();
    HideBannersForAppOpenAd();
  }
}

void AdsManager::LoadAppOpenAd() {
  if (gate_closed()) return;
  if (thisAppOpenAd) {
    thisAppOpenAd->destroy();
    thisAppOpenAd = nullptr;
  }
  const std::string ad_unit_id = ShowTestAds ? std::string() : appOpenAdID;
  AppOpenAd::load(
      ad_unit_id, CreateAdRequest(),
      guarded([this](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& error) {
        if (ad && !error) {
          thisAppOpenAd = ad;
          RegisterAppOpenEventHandlers(ad);
          return;
        }
        debug::log_error("App open ad failed to load: " +
                         (error ? error->message : std::string("no ad")));
      }));
}

void AdsManager::RegisterAppOpenEventHandlers(const std::shared_ptr<AppOpenAd>& ad) {
  ad->on_impression(guarded([this] { isShowingAppOpenAd = true; }));
  ad->on_closed(guarded([this] {
    wentToBackground = false;
    // Dropped, not destroyed: the network is done with a closed ad.
    thisAppOpenAd = nullptr;
    isShowingAppOpenAd = false;
    LoadAppOpenAd();
    ShowBannersForAppOpenAd();
  }));
  ad->on_show_failed(guarded([this](const AdError&) {
    thisAppOpenAd = nullptr;
    isShowingAppOpenAd = false;
    ShowBannersForAppOpenAd();
  }));
}

void AdsManager::HideBannersForAppOpenAd() {
  if (gate_closed()) return;
  for (BannerSlot& s : banners_)
    if (s.view && s.showing) s.view->hide();
}

void AdsManager::ShowBannersForAppOpenAd() {
  if (gate_closed()) return;
  for (BannerSlot& s : banners_)
    if (s.view && s.showing) s.view->show();
}

}  // namespace furrow
