/*
 * Forwards ad requests to the single registered handler. Each request function wraps its matching
 * virtual call in a lambda, which on_handler runs at once, before returning to the caller. With no
 * handler the request is dropped, not queued for one that registers later.
 */
#include "state/ads_manager.h"

namespace furrow::ads_manager {

namespace {

// Not owned: the handler must be unregistered before it is destroyed, or the next request would
// call a dead object.
AdsManagerCalls* g_handler = nullptr;

template <class F>
void on_handler(F&& fn) {
  if (g_handler) fn(*g_handler);
}

}  // namespace

void set_handler(AdsManagerCalls* handler) {
  g_handler = handler;
}

void showAdMobBannerTopLeft() {
  on_handler([](AdsManagerCalls& a) { a.showAdMobBannerTopLeft(); });
}
void showAdMobBannerTopRight() {
  on_handler([](AdsManagerCalls& a) { a.showAdMobBannerTopRight(); });
}
void hideAdmobTopLeftBanner() {
  on_handler([](AdsManagerCalls& a) { a.hideAdmobTopLeftBanner(); });
}
void hideAdmobTopRightBanner() {
  on_handler([](AdsManagerCalls& a) { a.hideAdmobTopRightBanner(); });
}
void showAdmobInterstitial() {
  on_handler([](AdsManagerCalls& a) { a.showAdmobInterstitial(); });
}
void ShowAdmobRewardedVideoAd() {
  on_handler([](AdsManagerCalls& a) { a.ShowAdmobRewardedVideoAd(); });
}
void announceRewardedVideo(float notice_seconds) {
  on_handler([=](AdsManagerCalls& a) { a.announceRewardedVideo(notice_seconds); });
}

}  // namespace furrow::ads_manager
