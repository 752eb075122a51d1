#pragma once
// The ad manager: the one object through which the game talks to the ad network. It lives on an
// object of the bootstrap scene that survives every later load, and the other scenes reach it
// through AdsManager::instance.
//
// Every load and show operation tests the low-end gate first: with the gate closed (the setting
// StopShowingAdsOnLowEndDevices on and less than minRamSize megabytes of memory) it does nothing
// for the whole run. The hide operations and the flags' event handlers do not test it.
//
// The ad objects held here are owned here. Their completions and events reach the manager on the
// main thread; a handler that arrives after the manager has gone does nothing, and a banner
// event only changes the slot that still holds its view.
//
// Files: AdsManager.cpp (creation, gate, start-up), banners.cpp, interstitials.cpp,
// rewarded.cpp, app_open.cpp, AdsManager_info.cpp (the reflection table).

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ads/banner_slots.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "state/ads_manager.h"

namespace furrow {

namespace testing {
struct AdsManagerPeer;
}

/// Loads the scene after the active one in build order, in the background.
void load_next_scene();

class AdsManager : public Script, public AdsManagerCalls {
 public:
  static const ScriptInfo& info();
  const ScriptInfo& script_info() const override { return info(); }

  AdsManager() = default;
  ~AdsManager() override;

  /// The registered ad manager, or null before the first one is created (or after it went).
  static inline AdsManager* instance = nullptr;

  // Settings, made in the bootstrap scene.
  bool StopShowingAdsOnLowEndDevices = false;
  bool ShowTestAds = false;
  StringList admobBannerIds;
  StringList admobInterstitialIds;
  std::string admobRewardedInterstitialID;
  std::string admobRewardedVideoID;
  std::string appOpenAdID;
  bool showAppOpenAd = false;

  std::int32_t minRamSize = 0;
  float deviceRam = 0;
  /// An interstitial or rewarded ad is up: from its impression to its close.
  bool isAdAlreadyShowing = false;
  /// The app has been in the background since the last full-screen ad closed.
  bool wentToBackground = false;
  /// The next entry of admobBannerIds that a banner creation takes.
  std::int32_t bannerInc = 0;
  /// The app-open ad has recorded its impression and not yet closed or failed.
  bool isShowingAppOpenAd = false;

  void awake() override;
  void on_application_pause(bool paused) override;

  // -- start-up --------------------------------------------------------------------------------
  /// Starts the ad network, unless the low-end gate is closed (then the next scene loads).
  void InitializeAdmob();
  /// A fresh default request with no extras.
  AdRequest CreateAdRequest() const;
  /// Whether the low-end gate is closed for this run.
  bool gate_closed() const;

  // -- banners ---------------------------------------------------------------------------------
  void showAdMobBannerTop() { show_banner(banner_slots::Top); }
  void showAdMobBannerBottom() { show_banner(banner_slots::Bottom); }
  void showAdMobBannerTopLeft() override { show_banner(banner_slots::TopLeft); }
  void showAdMobBannerTopRight() override { show_banner(banner_slots::TopRight); }
  void showAdMobBannerBottomLeft() { show_banner(banner_slots::BottomLeft); }
  void showAdMobBannerBottomRight() { show_banner(banner_slots::BottomRight); }
  void showAdMobBannerCenter() { show_banner(banner_slots::Center); }
  void showAdMobRectangleBannerTop() { show_banner(banner_slots::RectangleTop); }
  void showAdMobRectangleBannerBottom() { show_banner(banner_slots::RectangleBottom); }
  void showAdMobRectangleBannerTopLeft() { show_banner(banner_slots::RectangleTopLeft); }
  void showAdMobRectangleBannerTopRight() { show_banner(banner_slots::RectangleTopRight); }
  void showAdMobRectangleBannerBottomLeft() { show_banner(banner_slots::RectangleBottomLeft); }
  void showAdMobRectangleBannerBottomRight() { show_banner(banner_slots::RectangleBottomRight); }
  void showAdMobRectangleBannerCenter() { show_banner(banner_slots::RectangleCenter); }
  void showAdmobAdpativeBannerTop() { show_banner(banner_slots::FullAdaptiveTop); }
  void showAdmobAdpativeBannerBottom() { show_banner(banner_slots::FullAdaptiveBottom); }
  void showAdmobAdpativeBannerCenter() { show_banner(banner_slots::FullAdaptiveCentre); }
  void showAdmobAdpativeBannerTopCustomWidth() {
    show_banner(banner_slots::CustomWidthAdaptiveTop);
  }
  void showAdmobAdpativeBannerTopLeftCustomWidth() {
    show_banner(banner_slots::CustomWidthAdaptiveTopLeft);
  }
  void showAdmobAdpativeBannerTopRightCustomWidth() {
    show_banner(banner_slots::CustomWidthAdaptiveTopRight);
  }
  void showAdmobAdpativeBannerBottomCustomWidth() {
    show_banner(banner_slots::CustomWidthAdaptiveBottom);
  }
  void showAdmobAdpativeBannerBottomLeftCustomWidth() {
    show_banner(banner_slots::CustomWidthAdaptiveBottomLeft);
  }
  void showAdmobAdpativeBannerBottomRightCustomWidth() {
    show_banner(banner_slots::CustomWidthAdaptiveBottomRight);
  }
  void showAdmobSmartBannerTop() { show_banner(banner_slots::SmartTop); }
  void showAdmobSmartBannerBottom() { show_banner(banner_slots::SmartBottom); }

  void hideAdmobTopBanner() { hide_banners(AdPosition::top); }
  void hideAdmobBottomBanner() { hide_banners(AdPosition::bottom); }
  void hideAdmobTopLeftBanner() override { hide_banners(AdPosition::top_left); }
  void hideAdmobTopRightBanner() override { hide_banners(AdPosition::top_right); }
  void hideAdmobBottomLeftBanner() { hide_banners(AdPosition::bottom_left); }
  void hideAdmobBottomRightBanner() { hide_banners(AdPosition::bottom_right); }
  void hideAdmobCenterBanner() { hide_banners(AdPosition::center); }
  void hideAllAdmobBanners();

  /// What every show operation does, for its slot: re-show a loaded view, or make a new one.
  void show_banner(banner_slots::Slot slot);
  /// What every hide operation does: hide each slot of the group and clear its Showing flag.
  void hide_banners(AdPosition group);
  bool banner_loaded(banner_slots::Slot slot) const { return banners_[slot].loaded; }
  bool banner_showing(banner_slots::Slot slot) const { return banners_[slot].showing; }

  // -- interstitials ---------------------------------------------------------------------------
  /// Shows the first ready interstitial (slot order 0 to 4), or starts reloading all slots.
  void showAdmobInterstitial() override;

  // -- rewarded ads ----------------------------------------------------------------------------
  void ShowAdmobRewardedVideoAd() override;
  bool CheckIfAdmobRewardedVideoIsReady();
  void ShowAdmobRewardedInterstitial();
  bool checkIfAdmobRewardedInterstitialIsLoaded() const;
  /// A ready rewarded video, else a ready rewarded interstitial, else load both.
  void ShowAdmobRewardVideoRewardInter();
  bool CheckIfAdmobRewardVideoRewardInterIsLoaded() const;
  /// The menu's reward button: a rewarded video is asked for after a notice of `notice_seconds`
  /// of real time. Until it is up, a return to the game shows no app-open ad.
  void announceRewardedVideo(float notice_seconds) override;

  // -- app-open ads ----------------------------------------------------------------------------
  void ShowAdmobAppOpenAd();
  /// An app-open ad is held and ready.
  bool IsAdAvailable() const;
  void LoadAppOpenAd();

  static inline constexpr std::size_t kInterstitialSlots = 5;

 private:
  friend struct testing::AdsManagerPeer;

  struct BannerSlot {
    std::shared_ptr<BannerView> view;
    bool loaded = false;
    bool showing = false;
  };

  /// Wraps a handler so that it does nothing once this manager has gone.
  template <class F>
  auto guarded(F fn) {
    return [life = std::weak_ptr<int>(life_), fn = std::move(fn)](auto&&... args) mutable {
      if (!life.expired()) fn(std::forward<decltype(args)>(args)...);
    };
  }

  void checkForAdIds();
  void OnInitializationComp();

  std::shared_ptr<BannerView> showAdmobBanner(std::shared_ptr<BannerView> view, AdSize size,
                                              AdPosition position);
  std::shared_ptr<BannerView> ShowAdmobBannerCollapsible(std::shared_ptr<BannerView> view,
                                                         AdSize size, AdPosition position);
  std::shared_ptr<BannerView> create_banner(std::shared_ptr<BannerView> view, AdSize size,
                                            AdPosition position, bool collapsible);
  void ListenToAdEvents(const std::shared_ptr<BannerView>& view);
  void changeBannerBools(const BannerView* view, bool state);

  void tryToLoadAllInterstitials();
  void loadAdMobInterstital(std::size_t k);
  void loadInterstitialAdCustom(std::size_t k, std::string _adUnit);
  void RegisterInterEvents(std::size_t k, const std::shared_ptr<InterstitialAd>& ad);
  bool showAdmobInter(std::size_t k);

  void LoadVideoAD();
  void loadAdmobRewardedInterstitial();
  void RegisterRewardedVideoEventHandlers(const std::shared_ptr<RewardedAd>& ad);
  void RegisterRewardedInterEventHandlers(const std::shared_ptr<RewardedInterstitialAd>& ad);

  void DelayInAppOpen();
  void RegisterAppOpenEventHandlers(const std::shared_ptr<AppOpenAd>& ad);
  void HideBannersForAppOpenAd();
  void ShowBannersForAppOpenAd();

  std::array<BannerSlot, banner_slots::kCount> banners_;
  /// interstitialAd0 to interstitialAd4.
  std::array<std::shared_ptr<InterstitialAd>, kInterstitialSlots> interstitial_ads_;
  std::shared_ptr<RewardedInterstitialAd> rewardedInterstitialAD;
  std::shared_ptr<RewardedAd> videoAD;
  std::shared_ptr<AppOpenAd> thisAppOpenAd;
  /// Real time until which a rewarded video the player asked for is still to come.
  double rewarded_video_due_until_ = 0;
  /// Where the reflection table hands out IsAdAvailable, which is a question, not a field.
  bool is_ad_available_ = false;
  /// Expires with the manager; handlers hold it weakly.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace furrow
