// Rewarded ads: one rewarded video and one rewarded interstitial held at a time. A watched video
// pays 500 coins into the stored balance; the rewarded interstitial grants nothing of its own.

#include <algorithm>

#include "ads/AdsManager.h"
#include "state/progress.h"

namespace furrow {

namespace {

// The game's one rule for these coins, which stops at the top of the balance instead of wrapping.
void pay_video_reward(const Reward&) {
  state::add_rewarded_coins();
}

}  // namespace

void AdsManager::LoadVideoAD() {
  if (gate_closed()) return;
  if (videoAD) {
    videoAD->destroy();
    videoAD = nullptr;
  }
  const std::string ad_unit_id = ShowTestAds ? std::string() : admobRewardedVideoID;
  RewardedAd::load(
      ad_unit_id, CreateAdRequest(),
      guarded([this](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>& error) {
        if (!ad || error) return;
        videoAD = ad;
        RegisterRewardedVideoEventHandlers(ad);
      }));
}

void AdsManager::loadAdmobRewardedInterstitial() {
  if (gate_closed()) return;
  if (rewardedInterstitialAD) {
    rewardedInterstitialAD->destroy();
    rewardedInterstitialAD = nullptr;
  }
  const std::string ad_unit_id = ShowTestAds ? std::string() : admobRewardedInterstitialID;
  RewardedInterstitialAd::load(ad_unit_id, CreateAdRequest(),
                               guarded([this](std::shared_ptr<RewardedInterstitialAd> ad,
                                              const std::optional<AdError>& error) {
                                 if (!ad || error) return;
                                 rewardedInterstitialAD = ad;
                                 RegisterRewardedInterEventHandlers(ad);
                               }));
}

void AdsManager::RegisterRewardedVideoEventHandlers(const std::shared_ptr<RewardedAd>& ad) {
  ad->on_impression(guarded([this] {
    isAdAlreadyShowing = true;
    rewarded_video_due_until_ = 0;  // the video is up: the flag keeps app-open ads off it now
  }));
  ad->on_closed(guarded([this] {
    isAdAlreadyShowing = false;
    wentToBackground = false;
    LoadVideoAD();
  }));
}

void AdsManager::RegisterRewardedInterEventHandlers(
    const std::shared_ptr<RewardedInterstitialAd>& ad) {
  ad->on_impression(guarded([this] { isAdAlreadyShowing = true; }));
  ad->on_closed(guarded([this] {
    isAdAlreadyShowing = false;
    wentToBackground = false;
    loadAdmobRewardedInterstitial();
  }));
}

void AdsManager::ShowAdmobRewardedVideoAd() {
  if (gate_closed()) return;
  if (videoAD && videoAD->can_show()) {
    videoAD->show(&pay_video_reward);
    return;
  }
  rewarded_video_due_until_ = 0;  // no video comes: a return may show an app-open ad again
  LoadVideoAD();
}

void AdsManager::announceRewardedVideo(float notice_seconds) {
  // The video is asked for when the notice ends, and its impression comes a frame or more later:
  // the mark outlasts the notice by this much.
  constexpr double kUntilTheVideoIsUp = 0.5;
  rewarded_video_due_until_ =
      std::max(rewarded_video_due_until_, time::real_time() + notice_seconds + kUntilTheVideoIsUp);
}

void AdsManager::ShowAdmobRewardedInterstitial() {
  if (gate_closed()) return;
  if (rewardedInterstitialAD && rewardedInterstitialAD->can_show())
    rewardedInterstitialAD->show([](const Reward&) {});
  else
    loadAdmobRewardedInterstitial();
}

bool AdsManager::CheckIfAdmobRewardedVideoIsReady() {
  if (gate_closed() || !videoAD) return false;
  if (videoAD->can_show()) return true;
  LoadVideoAD();
  return false;
}

bool AdsManager::checkIfAdmobRewardedInterstitialIsLoaded() const {
  return !gate_closed() && rewardedInterstitialAD && rewardedInterstitialAD->can_show();
}

bool AdsManager::CheckIfAdmobRewardVideoRewardInterIsLoaded() const {
  if (gate_closed()) return false;
  if (videoAD && videoAD->can_show()) return true;
  return checkIfAdmobRewardedInterstitialIsLoaded();
}

void AdsManager::ShowAdmobRewardVideoRewardInter() {
  if (gate_closed()) return;
  if (videoAD && videoAD->can_show()) {
    ShowAdmobRewardedVideoAd();
    return;
  }
  if (checkIfAdmobRewardedInterstitialIsLoaded()) {
    ShowAdmobRewardedInterstitial();
    LoadVideoAD();
    return;
  }
  LoadVideoAD();
  invoke("loadAdmobRewardedInterstitial", 1.0f, [this] { loadAdmobRewardedInterstitial(); });
}

}  // namespace furrow
