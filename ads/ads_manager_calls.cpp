// The ad manager's calls that menus and panels make without including ads/: each goes to the
// registered ad manager and does nothing while there is none.

#include "ads/AdsManager.h"
#include "state/ads_manager.h"

namespace furrow::ads_manager {

namespace {
template <class F>
void on_manager(F&& fn) {
  if (AdsManager* ads = AdsManager::instance) fn(*ads);
}
}  // namespace

void showAdMobBannerTopLeft() {
  on_manager([](AdsManager& a) { a.showAdMobBannerTopLeft(); });
}
void showAdMobBannerTopRight() {
  on_manager([](AdsManager& a) { a.showAdMobBannerTopRight(); });
}
void hideAdmobTopLeftBanner() {
  on_manager([](AdsManager& a) { a.hideAdmobTopLeftBanner(); });
}
void hideAdmobTopRightBanner() {
  on_manager([](AdsManager& a) { a.hideAdmobTopRightBanner(); });
}
void showAdmobInterstitial() {
  on_manager([](AdsManager& a) { a.showAdmobInterstitial(); });
}
void ShowAdmobRewardedVideoAd() {
  on_manager([](AdsManager& a) { a.ShowAdmobRewardedVideoAd(); });
}

}  // namespace furrow::ads_manager
