#pragma once
// A runtime with the bootstrap, splash and menu scenes as the game builds them and a stand-in
// level scene. The game's own ad manager, from the bootstrap scene, works over the simulated
// network in manual mode with one interstitial and one rewarded video ready, so that what the
// menu asks for shows on the network (`ads`). The shared statics start from zero as after an
// app start.

#include <gtest/gtest.h>

#include <string_view>

#include "ads/AdsManager.h"
#include "menu/level_lock.h"
#include "menu/mainmanu.h"
#include "runtime/adsim/ad_network.h"
#include "runtime/core/runtime.h"
#include "scenes/scenes.h"
#include "tests/menu/ad_log.h"

namespace furrow::testing {

inline adsim::Config manual_network() {
  adsim::Config c;
  c.manual = true;
  return c;
}

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    mainmanu::levelno = 0;
    mainmanu::tralinum = 0;
    mainmanu::sound_count = 0;
    gameplay_statics::sound_countgameplay = 0;
    character_statics::ad_count = 0;
    rt.register_scene({0, "bootstrap", scenes::build_bootstrap});
    rt.register_scene({1, "splash", scenes::build_splash});
    rt.register_scene({2, "mainmanu", scenes::build_mainmanu});
    rt.register_scene({3, "gameplay", [] { create_object("level"); }});
    // A phone well above the ad manager's low-end limit.
    rt.set_system_memory_mb(4096);
    rt.load_scene_now(0);
    // Loaded by name, as a scenario does: the ad manager keeps its loads to itself.
    for (std::string_view op : {"loadAdMobInterstital0", "LoadVideoAD"})
      AdsManager::info().find_operation(op)->call(*AdsManager::instance);
    net.deliver(adsim::Format::interstitial);
    net.deliver(adsim::Format::rewarded);
    rt.step_frame();
    ads.clear();
  }

  /// Loads the menu scene and runs its first frame (its scripts start there).
  void open_menu() {
    ASSERT_TRUE(rt.load_scene_now("mainmanu"));
    rt.step_frame();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step_frame();
  }

  mainmanu& menu() { return *static_cast<mainmanu*>(rt.find_script("mainmanu")); }
  level_lock& locks() { return *static_cast<level_lock*>(rt.find_script("level_lock")); }

  /// Clicks the button bound to mainmanu.OP as a player would; false when no such button can
  /// be reached (hidden, or under a lock cover).
  bool tap(std::string_view op) {
    Button* usable = nullptr;
    rt.for_each_object([&](GameObject& o) {
      if (auto* b = o.get_component<Button>();
          !usable && b && b->is_bound_to("mainmanu", op, Button::Event::click) && b->interactable())
        usable = b;
    });
    if (!usable) return false;
    usable->press();
    usable->release();
    return true;
  }

  runtime::Runtime rt;
  adsim::AdNetwork net{manual_network()};
  AdLog ads{rt, net};
};

}  // namespace furrow::testing
