// The ad manager's reflection table: its settings and flags, every banner slot's Loaded and
// Showing flag, and every named operation, table-driven ones included, by the names the scenes and
// the scenario runner use.

#include "ads/AdsManager.h"
#include "ads/interstitial_slots.h"

namespace furrow {

// Built once, on the first call, by a lambda that runs at once because the banner and interstitial
// entries need loops. As this is a member function, its lambdas and member pointers can reach the
// manager's private slots and operations.
const ScriptInfo& AdsManager::info() {
  static const ScriptInfo table = [] {
    using B = ScriptInfoBuilder<AdsManager>;
    B b("AdsManager");
    b.field("StopShowingAdsOnLowEndDevices", &AdsManager::StopShowingAdsOnLowEndDevices)
        .field("ShowTestAds", &AdsManager::ShowTestAds)
        .field("admobBannerIds", &AdsManager::admobBannerIds)
        .field("admobInterstitialIds", &AdsManager::admobInterstitialIds)
        .field("admobRewardedInterstitialID", &AdsManager::admobRewardedInterstitialID)
        .field("admobRewardedVideoID", &AdsManager::admobRewardedVideoID)
        .field("appOpenAdID", &AdsManager::appOpenAdID)
        .field("showAppOpenAd", &AdsManager::showAppOpenAd)
        .field("minRamSize", &AdsManager::minRamSize)
        .field("deviceRam", &AdsManager::deviceRam)
        .field("isAdAlreadyShowing", &AdsManager::isAdAlreadyShowing)
        .field("wentToBackground", &AdsManager::wentToBackground)
        .field("bannerInc", &AdsManager::bannerInc)
        .field("isShowingAppOpenAd", &AdsManager::isShowingAppOpenAd)
        .computed_field("IsAdAvailable", FieldKind::boolean, [](Script* s) -> void* {
          // Read-only: worked out afresh on every read, so a write is forgotten at once.
          auto* m = static_cast<AdsManager*>(s);
          // The table hands out an address, so the answer needs storage that outlives this call; a
          // local variable would leave the caller with a dangling pointer.
          m->is_ad_available_ = m->IsAdAvailable();
          return &m->is_ad_available_;
        });

    // Each slot gives two flags and usually one operation. Slot 0, with the view name
    // bannerViewTop, yields bannerViewTopLoaded, bannerViewTopShowing and showAdMobBannerTop. The
    // index is captured by value because the lambdas outlive the loop.
    for (std::size_t i = 0; i < banner_slots::kCount; ++i) {
      const banner_slots::SlotDef& def = banner_slots::kSlots[i];
      const std::string view(def.view);
      b.computed_field(view + "Loaded", FieldKind::boolean, [i](Script* s) -> void* {
        // This is the live flag, not a copy. Writing true here while the slot has no view makes
        // show_banner skip creation and show nothing.
        return &static_cast<AdsManager*>(s)->banners_[i].loaded;
      });
      b.computed_field(view + "Showing", FieldKind::boolean, [i](Script* s) -> void* {
        return &static_cast<AdsManager*>(s)->banners_[i].showing;
      });
      // The custom-width centre slot has no show operation, so it gets its two flags but no entry
      // with an empty name.
      if (!def.show_op.empty())
        b.computed_op(std::string(def.show_op),
                      [i](AdsManager& m) { m.show_banner(static_cast<banner_slots::Slot>(i)); });
    }
    // Names and positions come from the table that hideAllAdmobBanners walks, so both cover the
    // same groups. For example, hideAdmobTopBanner reaches five slots: standard, rectangle, full
    // adaptive, custom width and smart.
    for (const banner_slots::HideGroup& group : banner_slots::kHideAllOrder)
      b.computed_op(std::string(group.op),
                    [position = group.position](AdsManager& m) { m.hide_banners(position); });
    b.op("hideAllAdmobBanners", &AdsManager::hideAllAdmobBanners);

    b.op("InitializeAdmob", &AdsManager::InitializeAdmob)
        .op("checkForAdIds", &AdsManager::checkForAdIds)
        .op("OnInitializationComp", &AdsManager::OnInitializationComp);

    b.op("showAdmobInterstitial", &AdsManager::showAdmobInterstitial)
        .op("tryToLoadAllInterstitials", &AdsManager::tryToLoadAllInterstitials);
    // The same k picks the names here and the ad slot in the manager, so the name table needs at
    // least kInterstitialSlots entries in slot order.
    for (std::size_t k = 0; k < kInterstitialSlots; ++k) {
      const auto& slot = interstitial_slots::kSlots[k];
      b.computed_op(std::string(slot.load_op), [k](AdsManager& m) { m.loadAdMobInterstital(k); });
      b.computed_op(std::string(slot.show_op), [k](AdsManager& m) { m.showAdmobInter(k); });
    }

    // The last two entries wrap const queries in lambdas that drop the bool answer.
    b.op("LoadVideoAD", &AdsManager::LoadVideoAD)
        .op("loadAdmobRewardedInterstitial", &AdsManager::loadAdmobRewardedInterstitial)
        .op("ShowAdmobRewardedVideoAd", &AdsManager::ShowAdmobRewardedVideoAd)
        .op("ShowAdmobRewardedInterstitial", &AdsManager::ShowAdmobRewardedInterstitial)
        .op("ShowAdmobRewardVideoRewardInter", &AdsManager::ShowAdmobRewardVideoRewardInter)
        .op("CheckIfAdmobRewardedVideoIsReady", &AdsManager::CheckIfAdmobRewardedVideoIsReady)
        .computed_op("checkIfAdmobRewardedInterstitialIsLoaded",
                     [](AdsManager& m) { m.checkIfAdmobRewardedInterstitialIsLoaded(); })
        .computed_op("CheckIfAdmobRewardVideoRewardInterIsLoaded",
                     [](AdsManager& m) { m.CheckIfAdmobRewardVideoRewardInterIsLoaded(); });

    // Run by name, DelayInAppOpen skips the 0.15 s wait but keeps its own tests. The hide and show
    // pair leaves the Showing flags alone, which is how the second knows what to restore.
    b.op("ShowAdmobAppOpenAd", &AdsManager::ShowAdmobAppOpenAd)
        .op("LoadAppOpenAd", &AdsManager::LoadAppOpenAd)
        .op("DelayInAppOpen", &AdsManager::DelayInAppOpen)
        .op("HideBannersForAppOpenAd", &AdsManager::HideBannersForAppOpenAd)
        .op("ShowBannersForAppOpenAd", &AdsManager::ShowBannersForAppOpenAd);
    return b.build();
  }();
  return table;
}

}  // namespace furrow
