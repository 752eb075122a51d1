#pragma once
// The ad manager's operations that the other scenes call on `AdsManager.instance`. Menus and
// panels ask through ads_manager:: without including ads/; the one ad manager, which lives for
// the whole run, registers itself as their handler when it wakes. Each call does nothing while
// no ad manager is registered.

namespace furrow {

class AdsManagerCalls {
 public:
  virtual void showAdMobBannerTopLeft() = 0;
  virtual void showAdMobBannerTopRight() = 0;
  virtual void hideAdmobTopLeftBanner() = 0;
  virtual void hideAdmobTopRightBanner() = 0;
  virtual void showAdmobInterstitial() = 0;
  virtual void ShowAdmobRewardedVideoAd() = 0;
  virtual void announceRewardedVideo(float notice_seconds) = 0;

 protected:
  ~AdsManagerCalls() = default;
};

namespace ads_manager {

/// The ad manager registers itself here as it wakes, and `nullptr` as it goes.
void set_handler(AdsManagerCalls* handler);

void showAdMobBannerTopLeft();
void showAdMobBannerTopRight();
void hideAdmobTopLeftBanner();
void hideAdmobTopRightBanner();
void showAdmobInterstitial();
void ShowAdmobRewardedVideoAd();
/// A rewarded video will be asked for once a notice of `notice_seconds` (real time) is over: a
/// return to the game meanwhile shows no app-open ad, which would take the screen from it.
void announceRewardedVideo(float notice_seconds);

}  // namespace ads_manager
}  // namespace furrow
