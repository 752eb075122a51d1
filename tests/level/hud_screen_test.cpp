// The level's HUD as the player sees it, laid out by the UI over the live level scene.

#include <string_view>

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

TEST_F(HudScreen, TheSpeedometerShowsOnlyWhileDriving) {
  load(3, 1);
  EXPECT_FALSE(shown("speedometer")) << "on foot";
  rt.report_trigger(*driver().characterr, tagged("entring"), true);
  rt.step_frame();
  driver().entr_exit_btn();
  rt.step_frame();
  EXPECT_TRUE(shown("speedometer")) << "in the tractor";
  driver().entr_exit_btn();
  rt.step_frame();
  EXPECT_FALSE(shown("speedometer")) << "climbed out";
}

}  // namespace
}  // namespace furrow::testing
