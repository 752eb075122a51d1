// The interstitial waterfall: five slots, each with its own ad unit id, loaded 0.5 s apart; a
// request shows the first ready slot and every slot is then loaded afresh.

#include "ads/AdsManager.h"
#include "ads/interstitial_slots.h"

namespace furrow {

void AdsManager::tryToLoadAllInterstitials() {
  // Nothing earlier is cancelled: two calls in a row schedule two loads per slot.
  for (std::size_t k = 0; k < kInterstitialSlots; ++k) {
    const auto& slot = interstitial_slots::kSlots[k];
    invoke(slot.load_op, slot.delay_seconds, [this, k] { loadAdMobInterstital(k); });
  }
}

void AdsManager::loadAdMobInterstital(std::size_t k) {
  if (gate_closed()) return;
  // The held ad goes whatever its state, a ready one too.
  if (interstitial_ads_[k]) {
    interstitial_ads_[k]->destroy();
    interstitial_ads_[k] = nullptr;
  }
  if (ShowTestAds) {
    loadInterstitialAdCustom(k, "");
    return;
  }
  if (admobInterstitialIds.size() > k)
    loadInterstitialAdCustom(k, admobInterstitialIds[k].value_or(std::string()));
}

void AdsManager::loadInterstitialAdCustom(std::size_t k, std::string _adUnit) {
  // A failed load is silent; the slot waits for its next load operation.
  InterstitialAd::load(
      _adUnit, CreateAdRequest(),
      guarded([this, k](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
        if (!ad || error) return;
        interstitial_ads_[k] = ad;
        RegisterInterEvents(k, ad);
      }));
}

void AdsManager::RegisterInterEvents(std::size_t k, const std::shared_ptr<InterstitialAd>& ad) {
  ad->on_impression(guarded([this] { isAdAlreadyShowing = true; }));
  ad->on_closed(guarded([this, k] {
    wentToBackground = false;
    loadAdMobInterstital(k);
    isAdAlreadyShowing = false;
  }));
}

bool AdsManager::showAdmobInter(std::size_t k) {
  const auto& ad = interstitial_ads_[k];
  if (!ad || !ad->can_show()) return false;
  ad->show();
  tryToLoadAllInterstitials();
  return true;
}

void AdsManager::showAdmobInterstitial() {
  if (gate_closed()) return;
  for (std::size_t k = 0; k < kInterstitialSlots; ++k)
    if (showAdmobInter(k)) return;
  tryToLoadAllInterstitials();
}

}  // namespace furrow
