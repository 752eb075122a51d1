// The level's HUD as the player sees it, laid out by the UI over the live level scene.

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/looks.h"
#include "runtime/ui/ui_session.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

class HudScreen : public LevelScene {
 protected:
  bool shown(std::string_view name) {
    for (const ui::UiNode& n : session.refresh())
      if (n.object && n.object->name() == name) return true;
    return false;
  }

  ui::UiSession session{rt};
};

// The speedometer, and the pointer to the next gate: on foot the way is to the tractor.
TEST_F(HudScreen, TheSpeedometerAndThePointerShowOnlyWhileDriving) {
  load(3, 1);
  for (const char* name : {"speedometer", "pointer"})
    EXPECT_FALSE(shown(name)) << name << " on foot";
  rt.report_trigger(*driver().characterr, tagged("entring"), true);
  rt.step_frame();
  driver().entr_exit_btn();
  rt.step_frame();
  for (const char* name : {"speedometer", "pointer"})
    EXPECT_TRUE(shown(name)) << name << " in the tractor";
  driver().entr_exit_btn();
  rt.step_frame();
  for (const char* name : {"speedometer", "pointer"})
    EXPECT_FALSE(shown(name)) << name << " climbed out";
}

// The cab's dial and the HUD's speedometer read one speed alike, the same share of their sweeps,
// so that the two needles on screen in the cab view never disagree.
TEST_F(HudScreen, TheCabDialReadsAsTheSpeedometer) {
  load(3, 1);
  rt.report_trigger(*driver().characterr, tagged("entring"), true);
  rt.step_frame();
  driver().entr_exit_btn();
  rt.step_frame();
  const GameObject* cab_needle = game().eng->game_object().find_child("speed_needle");
  ASSERT_NE(cab_needle, nullptr);
  const DialLook& dial = *cab_needle->get_component<DialLook>();
  for (const float kmh : {0.0f, 8.0f, 15.0f, 24.0f, 30.0f, 40.0f}) {
    VehicleController::set_speed_override(kmh);
    float hud = -1;
    for (const ui::UiNode& n : session.refresh())
      if (n.object && n.object->name() == "needle") hud = (n.rotation + 135) / 270;
    const float cab =
        std::min(std::abs(kmh * dial.degrees_per_unit), dial.max_degrees) / dial.max_degrees;
    EXPECT_NEAR(cab, hud, 0.01f) << kmh << " km/h";
  }
}

}  // namespace
}  // namespace furrow::testing
