#pragma once
// The ad manager's operations that the other scenes call on `AdsManager.instance`. Declared here
// so that menus and panels can ask for ads without including ads/; defined in ads/ on the one
// ad manager, which lives for the whole run. Each does nothing while no ad manager is registered.

namespace furrow::ads_manager {

void showAdMobBannerTopLeft();
void showAdMobBannerTopRight();
void hideAdmobTopLeftBanner();
void hideAdmobTopRightBanner();
void showAdmobInterstitial();
void ShowAdmobRewardedVideoAd();

}  // namespace furrow::ads_manager
