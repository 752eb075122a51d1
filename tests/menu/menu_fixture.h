#pragma once
// A runtime with the splash and menu scenes as the game builds them, a stand-in level scene and
// a recording ad manager; the shared statics start from zero as after an app start.

#include <gtest/gtest.h>

#include <string_view>

#include "menu/level_lock.h"
#include "menu/mainmanu.h"
#include "runtime/core/runtime.h"
#include "scenes/scenes.h"
#include "tests/menu/ad_calls.h"

namespace furrow::testing {

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() {
    mainmanu::levelno = 0;
    mainmanu::tralinum = 0;
    mainmanu::sound_count = 0;
    gameplay_statics::sound_countgameplay = 0;
    character_statics::ad_count = 0;
    ad_calls().clear();
    rt.register_scene({0, "bootstrap", [] {}});
    rt.register_scene({1, "splash", scenes::build_splash});
    rt.register_scene({2, "mainmanu", scenes::build_mainmanu});
    rt.register_scene({3, "gameplay", [] { create_object("level"); }});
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
};

}  // namespace furrow::testing
