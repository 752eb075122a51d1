#pragma once
// A runtime with the level scene registered, the shared statics reset around every test, and
// shortcuts to the scene's scripts.

#include <gtest/gtest.h>

#include <vector>

#include "level/character.h"
#include "level/forcrops.h"
#include "level/gameplay.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "scenes/scenes.h"

namespace furrow::testing {

inline void reset_statics() {
  mainmanu_statics::levelno = 0;
  mainmanu_statics::tralinum = 0;
  mainmanu_statics::sound_count = 0;
  gameplay_statics::sound_countgameplay = 0;
  gameplay_statics::craw_count = 0;
  character_statics::ad_count = 0;
  character_statics::character_enter_count = 0;
  VehicleController::set_speed_override(std::nullopt);
}

class LevelScene : public ::testing::Test {
 protected:
  LevelScene() {
    reset_statics();
    rt.register_scene({2, "mainmanu", [] {}});
    rt.register_scene({3, "gameplay", &scenes::build_gameplay});
    std::vector<const ScriptInfo*> classes;
    scenes::gameplay_scripts(classes);
    for (const ScriptInfo* info : classes) rt.register_script(*info);
  }
  ~LevelScene() override { reset_statics(); }

  /// Builds the level scene for level `level` with trolley `trolley`, without running a frame.
  void build(int level, int trolley = 1) {
    mainmanu_statics::levelno = level;
    mainmanu_statics::tralinum = trolley;
    ASSERT_TRUE(rt.load_scene_now("gameplay"));
    ASSERT_EQ(rt.error_log(), std::vector<std::string>{}) << "the level layout has faults";
  }
  /// Builds it and runs the first frame, where the level is laid out.
  void load(int level, int trolley = 1) {
    build(level, trolley);
    rt.step_frame();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) rt.step_frame();
  }
  void touch(GameObject& target) {
    rt.report_trigger(tractor(), target, true);
    rt.report_trigger(tractor(), target, false);
  }
  /// The first object active in the hierarchy tagged `tag`.
  GameObject& tagged(std::string_view tag, int k = 0) {
    GameObject* o = rt.find_with_tag(tag, k);
    EXPECT_NE(o, nullptr) << "no active object tagged " << tag;
    return *o;
  }

  gameplay& game() { return *static_cast<gameplay*>(rt.find_script("gameplay")); }
  forcrops& crops() { return *static_cast<forcrops*>(rt.find_script("forcrops")); }
  character& driver() { return *static_cast<character*>(rt.find_script("character")); }
  GameObject& tractor() { return game().game_object(); }

  runtime::Runtime rt;
};

}  // namespace furrow::testing
