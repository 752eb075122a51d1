#pragma once
// A small game for the ad scripts: a bootstrap scene with the ad manager (and, if asked, the
// consent manager), two plain scenes after it, the simulated network in manual mode and the
// simulated consent service. Flags and operations are reached by name, as scenes and scenarios
// reach them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string_view>

#include "ads/AdsManager.h"
#include "ads/UmpManager.h"
#include "runtime/adsim/ad_network.h"
#include "runtime/consentsim/consent_service.h"
#include "runtime/core/runtime.h"
#include "state/ads_manager.h"

namespace furrow::testing {

/// Reaches the ad manager's internal steps that no operation exposes.
struct AdsManagerPeer {
  static std::shared_ptr<BannerView> collapsible(AdsManager& m, AdSize size, AdPosition p) {
    return m.ShowAdmobBannerCollapsible(nullptr, size, p);
  }
};

inline adsim::Config manual_network() {
  adsim::Config c;
  c.manual = true;
  return c;
}

/// A runtime of its own with a bare ad manager on a manual network, for one case of a table.
struct LoneAdsManager {
  runtime::Runtime rt;
  adsim::AdNetwork net{manual_network()};
  AdsManager* ads = nullptr;

  explicit LoneAdsManager(const std::function<void(AdsManager&)>& configure) {
    rt.register_scene({0, "bootstrap", [&] {
                         ads = &create_object("AdsManager").add_component<AdsManager>();
                         configure(*ads);
                       }});
    rt.load_scene_now(0);
  }
};

class AdsFixture : public ::testing::Test {
 protected:
  runtime::Runtime rt;
  /// The services boot() makes; change them before it.
  adsim::Config network_config = manual_network();
  consentsim::ConsentConfig consent_config;
  std::optional<adsim::AdNetwork> network;
  std::optional<consentsim::ConsentService> consent_service;
  AdsManager* ads = nullptr;

  adsim::AdNetwork& net() { return *network; }
  consentsim::ConsentService& consent() { return *consent_service; }

  /// Settings for the ad manager, applied as the bootstrap scene builds it.
  std::function<void(AdsManager&)> configure = [](AdsManager&) {};
  bool with_consent_manager = false;
  int memory_mb = 4096;

  /// Builds the bootstrap scene (and the scenes after it) and runs its awake.
  void boot() {
    network.emplace(network_config);
    consent_service.emplace(consent_config);
    rt.set_system_memory_mb(memory_mb);
    rt.register_scene({0, "bootstrap", [this] {
                         auto& m = create_object("AdsManager").add_component<AdsManager>();
                         m.admobBannerIds = {"A", "B", "C"};
                         m.admobInterstitialIds = {"i0", "i1", "i2", "i3", "i4"};
                         m.admobRewardedVideoID = "video";
                         m.admobRewardedInterstitialID = "rewinter";
                         m.appOpenAdID = "open";
                         m.showAppOpenAd = true;
                         configure(m);
                         if (with_consent_manager)
                           create_object("UmpManager").add_component<UmpManager>();
                       }});
    rt.register_scene({1, "splash", [] { create_object("splash"); }});
    rt.register_scene({2, "mainmanu", [] { create_object("menu"); }});
    rt.load_scene_now(0);
    ads = AdsManager::instance;
    ASSERT_NE(ads, nullptr);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step_frame();
  }
  /// Runs S seconds of frames (at time scale 1 also S seconds of game time).
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60 - 1e-6))); }

  bool flag(std::string_view name) const {
    const FieldInfo* f = AdsManager::info().find_field(name);
    EXPECT_NE(f, nullptr) << name;
    return f && *static_cast<bool*>(f->address(ads));
  }
  void call(std::string_view op) {
    const OperationInfo* o = AdsManager::info().find_operation(op);
    ASSERT_NE(o, nullptr) << op;
    o->call(*ads);
  }

  int requests(adsim::Format f) { return net().requests(f); }
  std::vector<std::string> units(adsim::Format f) { return net().units(f); }
};

}  // namespace furrow::testing
