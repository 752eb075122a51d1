// The tractor's own controls and the two HUD elements that follow it every frame.

#include "runtime/store/preference_store.h"
#include "state/progress_keys.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

// These tests press the tractor's controls directly, or set the state that the HUD polls, and then
// check which scene objects are active. SetUp loads the level again for each test, but the rows of
// a table share one load, so each row has to set everything it depends on. Effects of a direct
// call are checked at once. The enter/exit button and the dust are checked only after
// step_frame().
class ControlsTest : public LevelScene {
 protected:
  void SetUp() override { load(3, 1); }
};

TEST_F(ControlsTest, EnterExitControlNeedsTheZoneAndAStandingTractor) {
  struct Case {
    int zone_flag;
    float speed;
    bool shown;
  };
  // The button shows only when the flag is exactly 1 and the speed is below 1: 0.999 shows it, 1.0
  // hides it, and a flag of 2 hides it even at a standstill.
  const Case cases[] = {{1, 0.0f, true},  {1, 0.5f, true},  {1, 0.999f, true}, {1, 1.0f, false},
                        {1, 3.0f, false}, {0, 0.0f, false}, {0, 0.5f, false},  {2, 0.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("zone " + std::to_string(c.zone_flag) + ", speed " + std::to_string(c.speed));
    character_statics::character_enter_count = c.zone_flag;
    VehicleController::set_speed_override(c.speed);
    rt.step_frame();
    EXPECT_EQ(game().entring_button->active_self(), c.shown);
  }
}

TEST_F(ControlsTest, DustOnlyBehindTheLoweredArmOnTheMove) {
  struct Case {
    int arm;
    float speed;
    bool dust;
  };
  // Dust needs the arm at exactly 1 and a speed strictly above 1, so 1.0 gives none and 1.01 does.
  // An arm value of 3 counts as not lowered, even at speed 20.
  const Case cases[] = {{1, 1.0f, false},  {1, 1.01f, true}, {1, 20.0f, true},
                        {0, 20.0f, false}, {1, 0.0f, false}, {3, 20.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("arm " + std::to_string(c.arm) + ", speed " + std::to_string(c.speed));
    gameplay_statics::craw_count = c.arm;
    VehicleController::set_speed_override(c.speed);
    rt.step_frame();
    EXPECT_EQ(game().dust->active_self(), c.dust);
  }
}

TEST_F(ControlsTest, StartEngine) {
  gameplay& g = game();
  g.start_engine();
  EXPECT_FALSE(g.engine_start_btn->active_self());
  EXPECT_TRUE(g.eng->engine_running());
  EXPECT_TRUE(g.slincer->active_self());
  EXPECT_TRUE(g.startenginesound->is_playing());
}

TEST_F(ControlsTest, ArmButtonOnlyEverSetsItsParametersTrue) {
  gameplay& g = game();
  g.craw_button();
  EXPECT_EQ(gameplay_statics::craw_count, 1);
  EXPECT_TRUE(g.craw_ani->get_bool("down"));
  EXPECT_FALSE(g.craw_ani->get_bool("up"));
  // The second press returns the count to 0 and sets "up" without clearing "down", so both
  // parameters are true from here on.
  g.craw_button();
  EXPECT_EQ(gameplay_statics::craw_count, 0);
  EXPECT_TRUE(g.craw_ani->get_bool("down"));
  EXPECT_TRUE(g.craw_ani->get_bool("up"));

  // A count other than 0 or 1 makes the press inert.
  gameplay_statics::craw_count = 4;
  g.craw_button();
  EXPECT_EQ(gameplay_statics::craw_count, 4);
}

TEST_F(ControlsTest, CameraButtonSwapsTheViews) {
  gameplay& g = game();
  // An odd number of presses ends on the inside view: the count goes 1, 0, 1. The fourth press
  // below brings it back to 0 and the outside view.
  for (int press = 1; press <= 3; ++press) g.camerain_out();
  EXPECT_EQ(g.cameracount, 1);
  EXPECT_TRUE(g.incamera->active_self());
  EXPECT_FALSE(g.outcamera->active_self());
  g.camerain_out();
  EXPECT_EQ(g.cameracount, 0);
  EXPECT_FALSE(g.incamera->active_self());
  EXPECT_TRUE(g.outcamera->active_self());

  g.cameracount = 2;
  g.camerain_out();
  EXPECT_EQ(g.cameracount, 2);
  EXPECT_TRUE(g.outcamera->active_self());
}

TEST_F(ControlsTest, HeadlightsToggleAndStartOff) {
  gameplay& g = game();
  // The counter is reached through the reflection data, which yields its address inside this
  // object. The lambda returns a reference, so it serves both to read the counter and to force a
  // value; its cast must match the field's 32-bit integer type.
  const FieldInfo& count = *gameplay::info().find_field("headlight_count");
  auto headlight_count = [&]() -> std::int32_t& {
    return *static_cast<std::int32_t*>(count.address(&g));
  };
  EXPECT_EQ(headlight_count(), 0);
  EXPECT_FALSE(g.headlight->active_self());
  g.headlightt();
  EXPECT_TRUE(g.headlight->active_self());
  g.headlightt();
  EXPECT_FALSE(g.headlight->active_self());
  EXPECT_EQ(headlight_count(), 0);
  headlight_count() = 9;
  g.headlightt();
  EXPECT_FALSE(g.headlight->active_self());
}

TEST_F(ControlsTest, ControlModeFollowsTheStoredToggle) {
  struct Case {
    int stored;
    int stored_after;
    int mode_after;
  };
  // The driving buttons start in mode 3 here so that an inert press shows.
  const Case cases[] = {{0, 1, 0}, {1, 0, 2}, {5, 5, 3}, {-1, -1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Control " + std::to_string(c.stored));
    rt.prefs().set_int(keys::control, c.stored);
    auto& buttons = *game().cangroup->get_component<MobileDrivingButtons>();
    // This has to be repeated for every row, because the first two rows leave modes 0 and 2 behind
    // and the inert rows 5 and -1 must still find 3.
    buttons.set_control_mode(3);
    game().controlchange();
    EXPECT_EQ(rt.prefs().get_int(keys::control), c.stored_after);
    EXPECT_EQ(buttons.control_mode(), c.mode_after);
  }
}

TEST_F(ControlsTest, HornSoundsWhileItsButtonIsHeld) {
  gameplay& g = game();
  // The driving controls show once the driver is in the tractor.
  driver().entr_exit_btn();
  Button* horn = nullptr;
  // The horn is found by the method its press event is bound to, not by object name, so the test
  // also covers that binding.
  rt.for_each_object([&](GameObject& o) {
    if (auto* b = o.get_component<Button>();
        b && b->is_bound_to("gameplay", "hornbtn_down", Button::Event::press))
      horn = b;
  });
  ASSERT_NE(horn, nullptr);
  ASSERT_TRUE(horn->interactable());
  horn->press();
  EXPECT_TRUE(g.bushorn->is_playing());
  horn->release();
  EXPECT_FALSE(g.bushorn->is_playing());
}

}  // namespace
}  // namespace furrow::testing
