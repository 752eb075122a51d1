// Creation of the ad manager, the low-end gate, and start-up from consent to the first loads.

#include "tests/ads/ads_fixture.h"

namespace furrow {
namespace {

using adsim::Format;
using testing::AdsFixture;

// The cases follow the bootstrap scene from the consent request to network initialisation, the
// next scene and the first timed loads. Those that need other settings or several rows build their
// own runtime instead of calling boot().
class StartUp : public AdsFixture {
 protected:
  /// Boots with the consent manager and runs until the flow has ended (or 3 s have passed).
  void run_start_up() {
    with_consent_manager = true;
    boot();
    // Leaving scene 0 marks the end of the flow. The limit of 180 frames, 3 s, keeps a flow that
    // never ends from hanging the test, and the checks in the case then fail.
    for (int i = 0; i < 180 && rt.active_scene_index() == 0; ++i) rt.step_frame();
  }
};

TEST_F(StartUp, ConsentThenInitialisationThenTheSplashWithLoadsOnTime) {
  run_start_up();
  EXPECT_EQ(rt.active_scene_name(), "splash");
  EXPECT_EQ(net().init_requests(), 1);
  EXPECT_EQ(consent().update_requests(), 1);
  EXPECT_FALSE(consent().last_parameters()->tag_for_under_age_of_consent);
  EXPECT_FALSE(consent().last_parameters()->debug_settings);
  EXPECT_EQ(AdsManager::instance, ads) << "the ad manager survives the load";
  // The load delays are measured from the moment the splash scene is active, not from boot.
  const std::int64_t start = rt.game_ns();
  while (requests(Format::rewarded) == 0) rt.step_frame();
  // Time moves in steps of 1/60 s, about 0.017 s, so a tolerance of 0.02 s allows one frame either
  // way.
  EXPECT_NEAR((rt.game_ns() - start) * 1e-9, 5.0, 0.02);
  EXPECT_EQ(units(Format::interstitial), (std::vector<std::string>{"i0", "i1", "i2", "i3", "i4"}));
}

TEST_F(StartUp, ConsentIsAskedForAQuarterSecondAfterTheBootstrapSceneStarts) {
  with_consent_manager = true;
  boot();
  // Fifteen frames are exactly 0.25 s, and the request is made on the frame after them.
  frames(15);
  EXPECT_EQ(consent().update_requests(), 0);
  frames(1);
  EXPECT_EQ(consent().update_requests(), 1);
}

TEST_F(StartUp, EveryExitWithoutAdsLoadsTheNextSceneAndLeavesTheNetworkAlone) {
  struct Case {
    const char* name;
    consentsim::ConsentConfig consent;
    bool gate_setting;
    int memory;
    bool no_manager;
    // Text to find in the single error logged; null means that the exit is an ordinary one and the
    // log must stay empty.
    const char* logged;
  };
  const Case cases[] = {
      {"update error", {false, false, true, true}, false, 4096, false, "Consent information"},
      {"form error", {true, true, false, true}, false, 4096, false, "Consent form"},
      {"ads may not be requested", {false, true, true, false}, false, 4096, false, nullptr},
      {"no ad manager", {false, true, true, true}, false, 4096, true, nullptr},
      {"2047 MB, gate on", {false, true, true, true}, true, 2047, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::Runtime rt2;
    adsim::AdNetwork net2{testing::manual_network()};
    consentsim::ConsentService consent2(c.consent);
    rt2.set_system_memory_mb(c.memory);
    rt2.register_scene(
        {0, "bootstrap", [&] {
           if (!c.no_manager)
             create_object("AdsManager").add_component<AdsManager>().StopShowingAdsOnLowEndDevices =
                 c.gate_setting;
           create_object("UmpManager").add_component<UmpManager>();
         }});
    rt2.register_scene({1, "splash", [] {}});
    rt2.load_scene_now(0);
    // One second is enough for the consent wait of a quarter second and the move to the next
    // scene.
    for (int i = 0; i < 60; ++i) rt2.step_frame();
    EXPECT_EQ(rt2.active_scene_name(), "splash");
    EXPECT_EQ(net2.init_requests(), 0);
    if (c.logged) {
      ASSERT_EQ(rt2.error_log().size(), 1u);
      EXPECT_NE(rt2.error_log()[0].find(c.logged), std::string::npos) << rt2.error_log()[0];
    } else {
      EXPECT_TRUE(rt2.error_log().empty());
    }
    // Ten more seconds run well past the rewarded load, which would be due 5 s after the splash,
    // so a load scheduled by mistake would show up.
    for (int i = 0; i < 600; ++i) rt2.step_frame();
    EXPECT_EQ(net2.requests(Format::interstitial) + net2.requests(Format::rewarded), 0)
        << "no start-up loads without the ad network";
  }
}

// The outcome of initialisation does not decide whether the game goes on: the scene changes and
// the loads are scheduled all the same. The setting must come before boot(), which builds the
// network from it.
TEST_F(StartUp, AFailedInitialisationStillMovesOnAndSchedulesTheLoads) {
  network_config.init_succeeds = false;
  run_start_up();
  EXPECT_EQ(rt.active_scene_name(), "splash");
  EXPECT_EQ(net().init_requests(), 1);
  EXPECT_FALSE(net().initialized());
  // The waits add up: 2.6 s covers the five interstitial loads, the last at 2.5 s, and the further
  // 2.5 s reaches 5.1 s, just past the rewarded load at 5 s.
  seconds(2.6);
  EXPECT_EQ(requests(Format::interstitial), 5);
  seconds(2.5);
  EXPECT_EQ(requests(Format::rewarded), 1);
}

TEST_F(StartUp, TheGateClosesOnlyBelow2048MegabytesWithTheSettingOn) {
  struct Case {
    int memory;
    bool setting;
    bool closed;
  };
  // The limit itself is open: 2047 closes the gate and 2048 does not. With the setting off, even
  // 1024 leaves it open.
  for (const Case c : {Case{2047, true, true}, Case{2048, true, false}, Case{1024, false, false}}) {
    runtime::Runtime rt2;
    adsim::AdNetwork net2{testing::manual_network()};
    rt2.set_system_memory_mb(c.memory);
    AdsManager* m = nullptr;
    rt2.register_scene({0, "bootstrap", [&] {
                          m = &create_object("AdsManager").add_component<AdsManager>();
                          m->StopShowingAdsOnLowEndDevices = c.setting;
                          m->admobInterstitialIds = {"i0"};
                        }});
    rt2.load_scene_now(0);
    EXPECT_EQ(m->deviceRam, static_cast<float>(c.memory));
    EXPECT_EQ(m->minRamSize, 2048);
    EXPECT_EQ(m->gate_closed(), c.closed) << c.memory;

    // Every load and show does nothing with the gate closed; hiding still clears the flags.
    m->showAdMobBannerTopLeft();
    m->showAdmobInterstitial();
    m->ShowAdmobRewardedVideoAd();
    m->ShowAdmobRewardVideoRewardInter();
    m->ShowAdmobAppOpenAd();
    m->LoadAppOpenAd();
    // The 200 frames, about 3.3 s, outlast the delayed loads, so a closed gate is also checked
    // against requests that would come later.
    for (int i = 0; i < 200; ++i) rt2.step_frame();
    const int asked = net2.requests(Format::banner) + net2.requests(Format::interstitial) +
                      net2.requests(Format::rewarded) + net2.requests(Format::app_open) +
                      net2.requests(Format::rewarded_interstitial);
    // This works both ways: a closed gate must give no requests at all, and an open one must give
    // some, so the case cannot pass just because nothing ever loads.
    EXPECT_EQ(asked == 0, c.closed) << c.memory;
    EXPECT_EQ(m->CheckIfAdmobRewardVideoRewardInterIsLoaded(), false);
  }
}

// Loading scene 0 again runs its builder a second time and so creates a second manager next to the
// one that survived the load. A frame runs before the count so that the removal has taken effect.
TEST_F(StartUp, ASecondAdManagerRemovesItselfAndTheFirstStaysRegistered) {
  boot();
  AdsManager* first = ads;
  ads->showAdMobBannerTopLeft();
  rt.load_scene_now(0);
  frames(1);
  EXPECT_EQ(AdsManager::instance, first);
  int managers = 0;
  rt.for_each_object([&](GameObject& o) { managers += o.get_component<AdsManager>() != nullptr; });
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(net().banners().size(), 1u) << "the first one's banner stays";
}

// Menus and panels call through state/ads_manager.h: the registered manager answers, and once
// it has gone the calls do nothing.
TEST(OtherScenesCalls, ReachTheAdManagerWhileItLivesAndNothingAfter) {
  {
    // The inner scope ends this runtime, and the registered manager with it, before the calls
    // below are made.
    testing::LoneAdsManager lone([](AdsManager& m) { m.admobBannerIds = {"A"}; });
    ads_manager::showAdMobBannerTopLeft();
    EXPECT_EQ(lone.net.banners().size(), 1u);
  }
  // The new network and runtime have no ad manager, so a call that still reached one would leave a
  // banner or a request here.
  adsim::AdNetwork net(testing::manual_network());
  runtime::Runtime rt;
  ads_manager::showAdMobBannerTopLeft();
  ads_manager::ShowAdmobRewardedVideoAd();
  EXPECT_TRUE(net.banners().empty());
  EXPECT_EQ(net.requests(Format::rewarded), 0);
}

// checkForAdIds fills only the interstitial list. The absent banner id stays absent here and is
// turned into an empty one when a banner is created.
TEST_F(StartUp, AbsentInterstitialIdsBecomeEmptyAndPresentOnesStay) {
  configure = [](AdsManager& m) {
    m.admobInterstitialIds = {"i0", std::nullopt, "", std::nullopt};
    m.admobBannerIds = {"A", std::nullopt};
  };
  boot();
  call("checkForAdIds");
  EXPECT_EQ(ads->admobInterstitialIds, (StringList{"i0", "", "", ""}));
  EXPECT_EQ(ads->admobBannerIds, (StringList{"A", std::nullopt}));
}

}  // namespace
}  // namespace furrow
