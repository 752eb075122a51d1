// How a level ends and how the player leaves it: the finish zone, the "Plow" zone, pause,
// resume, restart, next level, the menu, and the level-complete panel's reward.

#include <string>

#include "level/level_record.h"
#include "runtime/store/preference_store.h"
#include "state/crop_kinds.h"
#include "state/progress_keys.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

// Plays a built level to its end by reporting tractor contacts with tagged zones or calling the
// scene scripts' button methods, then steps frames and reads what is shown, frozen and stored. A
// win first runs an end view of 180 frames; after it the complete panel becomes active, and that
// activation pays the coins and raises the stored level. Coins and levels live in the runtime's
// preferences, which outlast a scene load, so a test that loads several times carries them from
// one case to the next unless it sets them again.
class OutcomeTest : public LevelScene {
 protected:
  int coins() { return rt.prefs().get_int(keys::coins); }
  int levels() { return rt.prefs().get_int(keys::levels); }
};

TEST_F(OutcomeTest, FinishZoneInTheInsideViewEndsUnderTheFrozenPanel) {
  load(3, 2);
  gameplay& g = game();
  g.camerain_out();
  ASSERT_EQ(g.cameracount, 1);
  rt.report_trigger(tractor(), tagged("Finish"), true);

  EXPECT_TRUE(tractor().get_component<Rigidbody>()->is_kinematic());
  EXPECT_FALSE(g.incamera->active_self());
  EXPECT_TRUE(g.outcamera->active_self());
  // The end view swaps the cameras itself and leaves the counter at 1, the value the inside view
  // gave it.
  EXPECT_EQ(g.cameracount, 1);
  EXPECT_TRUE(g.end_partical->active_self());
  EXPECT_FALSE(g.rc_canvas->active_self());
  // The end view's first steps run at once: the driving canvas is back while the orbit turns.
  EXPECT_TRUE(g.drive_canvas->active_self());
  EXPECT_FALSE(g.minimap->active_self());
  EXPECT_FALSE(g.rc->enabled());
  EXPECT_TRUE(g.cam_rotation->enabled());

  // The end view lasts 180 frames, three seconds at 60 a second. Stopping at 179 pins the panel to
  // the exact frame and shows that the contact itself pays nothing.
  frames(179);
  EXPECT_FALSE(g.complete_pnl->active_self());
  EXPECT_EQ(coins(), 0);
  frames(1);
  EXPECT_TRUE(g.complete_pnl->active_self());
  EXPECT_FALSE(g.simple_canvus->active_self());
  EXPECT_EQ(rt.time_scale(), 0.0f);
  EXPECT_EQ(rt.master_volume(), 0.0f);
  EXPECT_EQ(coins(), 1000);
  // Winning level 3 stores 3 + 1 = 4, over a count that started at 0.
  EXPECT_EQ(levels(), 4);
}

TEST_F(OutcomeTest, OrbitCameraTurnsDuringTheEndViewAndFreezesWithTheGame) {
  load(3, 1);
  driver().entr_exit_btn();
  GameObject& camera = *game().outcamera;
  rt.report_trigger(tractor(), tagged("Finish"), true);
  const Vec3 start = camera.transform().position();
  frames(60);
  const Vec3 turned = camera.transform().position();
  EXPECT_GT((turned - start).length(), 1.0f);
  // With the 60 frames above this makes 240, well past the 180 at which the panel stops time, so
  // the camera must already stand still. Exact equality is fair below, since a frozen orbit adds
  // nothing to the position.
  frames(180);
  const Vec3 frozen = camera.transform().position();
  frames(60);
  EXPECT_EQ(camera.transform().position(), frozen);
}

// Climbed in and standing in the entry zone, the driver could step out at any moment; once the
// level is won he stays in the cab under the orbit and the panel, whichever way it was won.
TEST_F(OutcomeTest, AWonLevelOffersNoWayOutOfTheCab) {
  struct Case {
    int level;
    std::string goal;
  };
  // One level won at the finish zone and two won by a crop count, so both ways of winning are
  // covered.
  const Case cases[] = {{3, "Finish"}, {2, "dirt"}, {5, "cutton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    load(c.level, 1);
    character_statics::character_enter_count = 1;
    driver().entr_exit_btn();
    ASSERT_EQ(driver().enter_count, 1);
    // The way out is offered to a standing tractor, so the speed is held at zero. The override is
    // static and stays in force until the fixture resets it.
    VehicleController::set_speed_override(0.0f);
    frames(1);
    ASSERT_TRUE(game().entring_button->active_in_hierarchy()) << "standing, it offers the way out";

    if (c.goal == "Finish") {
      rt.report_trigger(tractor(), tagged("Finish"), true);
    } else {
      gameplay_statics::craw_count = 1;
      // The count starts one below the kind's limit, so the single touch that follows is the
      // winning one.
      forcrops& f = crops();
      (c.goal == "dirt" ? f.dirt_count : f.cutton_count) = find_crop_kind(c.goal)->limit - 1;
      touch(tagged(c.goal));
    }
    // 200 frames cover the 180 of the end view and 20 more under the panel. The button is checked
    // after each frame because a brief reappearance would be enough to let the driver out.
    for (int frame = 0; frame < 200; ++frame) {
      rt.step_frame();
      ASSERT_FALSE(game().entring_button->active_in_hierarchy()) << "frame " << frame;
    }
    EXPECT_TRUE(game().complete_pnl->active_self());
  }
}

TEST_F(OutcomeTest, RewardRaisesLevelsButNeverLowersThem) {
  struct Case {
    int level;
    int levels_before;
    int levels_after;
  };
  // The stored value becomes the larger of what it was and the level won plus one: level 7 over 7
  // gives 8, over 15 leaves 15. Level 20 still stores 21, though there is no such level to lay
  // out.
  const Case cases[] = {{7, 7, 8}, {7, 15, 15}, {5, 12, 12}, {20, 20, 21}, {1, 0, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + ", levels " +
                 std::to_string(c.levels_before));
    // Both values are set anew for each case; otherwise the second would start from the 1250 coins
    // of the first.
    rt.prefs().set_int(keys::levels, c.levels_before);
    rt.prefs().set_int(keys::coins, 250);
    load(c.level, 1);
    // Activating the panel directly skips the end view, which shows that the reward hangs on the
    // activation and not on how the level was won.
    game().complete_pnl->set_active(true);
    EXPECT_EQ(coins(), 1250);
    EXPECT_EQ(levels(), c.levels_after);
  }
}

TEST_F(OutcomeTest, EveryShowingOfThePanelPays) {
  load(4, 1);
  GameObject& panel = *game().complete_pnl;
  panel.set_active(true);
  // Activating a panel that is already active is no new showing. Two showings pay 2000; paying per
  // call would give 3000. No frame runs here, so the payment happens inside the activation.
  panel.set_active(true);
  panel.set_active(false);
  panel.set_active(true);
  EXPECT_EQ(coins(), 2000);
}

TEST_F(OutcomeTest, APlayIsTakenFromItsStartToItsWinLessPausesAndItsStarsComeUpInTurn) {
  load(3, 2);
  gameplay& g = game();
  frames(120);
  g.pause_btn();
  // Ten seconds pass on pause. Were they counted, the play would last 13 seconds instead of 120 +
  // 60 frames, or 3.
  frames(600);
  g.resume();
  frames(60);
  rt.report_trigger(tractor(), tagged("Finish"), true);
  // Won already: what befalls the rig under the end view costs no star.
  g.eng->add_hard_knock();
  g.eng->set_load_on_board(0.2f);
  frames(180);
  ASSERT_TRUE(g.complete_pnl->active_self());
  const auto& record = *g.complete_pnl->get_component<level_record>();
  // Two seconds before the pause and one after; the end view's three are not counted.
  EXPECT_NEAR(record.run_seconds, 3.0, 0.05);
  EXPECT_EQ(record.stars, 3);
  EXPECT_EQ(record.time_txt->text(), "Time 0:03.0");
  // The level is frozen under the panel; the stars come up in real time, one after another.
  EXPECT_EQ(record.star_reveal(0), 0);
  // After 30 frames the first star is past full size and the second has not begun. At 90 the first
  // has settled at 1 and the third is on its way; at 150 the third has settled too.
  frames(30);
  EXPECT_GT(record.star_reveal(0), 1) << "swelling past full size";
  EXPECT_EQ(record.star_reveal(1), 0);
  frames(60);
  EXPECT_EQ(record.star_reveal(0), 1);
  EXPECT_GT(record.star_reveal(2), 0);
  frames(60);
  EXPECT_EQ(record.star_reveal(2), 1);
  // Index 3 lies past the three stars earned and reads as 0.
  EXPECT_EQ(record.star_reveal(3), 0);
  EXPECT_EQ(record.record_reveal(), 0) << "a first finish beats no record";
}

TEST(ClockTextTest, MinutesSecondsAndTenthsCutAsAStopwatchShowsThem) {
  struct Case {
    double seconds;
    bool tenths;
    const char* text;
  };
  // Digits are cut, not rounded: 59.99 shows 0:59.9, where rounding would give 1:00.0. Minutes run
  // past nine without a leading zero, and a negative time shows as zero.
  const Case cases[] = {{0, true, "0:00.0"},      {65.35, true, "1:05.3"}, {59.99, true, "0:59.9"},
                        {600, true, "10:00.0"},   {80, false, "1:20"},     {-3, true, "0:00.0"},
                        {3599.96, false, "59:59"}};
  for (const Case& c : cases) EXPECT_EQ(clock_text(c.seconds, c.tenths), c.text) << c.seconds;
}

TEST_F(OutcomeTest, PlowZoneHandsOverTheArm) {
  load(2);
  gameplay& g = game();
  // No frame is stepped after the contact, so the swap from kara1 and the door to kara2 has to
  // happen while the contact is being reported.
  rt.report_trigger(tractor(), tagged("Plow"), true);
  EXPECT_TRUE(g.crawbutton->active_self());
  EXPECT_FALSE(g.kara1->active_self());
  EXPECT_FALSE(g.door->active_self());
  EXPECT_TRUE(g.kara2->active_self());
}

TEST_F(OutcomeTest, PauseAndResume) {
  mainmanu_statics::sound_count = 1;
  load(6, 1);
  gameplay& g = game();
  g.pause_btn();
  EXPECT_FALSE(g.simple_canvus->active_self());
  EXPECT_FALSE(g.minimap->active_self());
  EXPECT_TRUE(g.pasuse_pnl->active_self());
  EXPECT_EQ(rt.time_scale(), 0.0f);
  EXPECT_EQ(rt.master_volume(), 0.0f);

  // The sound setting changes during the pause and the level's copy is given the opposite value.
  // Resuming must therefore read the menu's setting afresh: 0 brings the volume to 1 and
  // overwrites the copy.
  mainmanu_statics::sound_count = 0;
  gameplay_statics::sound_countgameplay = 1;
  g.resume();
  EXPECT_TRUE(g.simple_canvus->active_self());
  EXPECT_TRUE(g.minimap->active_self());
  EXPECT_FALSE(g.pasuse_pnl->active_self());
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_EQ(rt.master_volume(), 1.0f);
  EXPECT_EQ(gameplay_statics::sound_countgameplay, 0);
}

TEST_F(OutcomeTest, PausingDuringTheEndViewHoldsItUntilResume) {
  load(8, 1);
  gameplay& g = game();
  rt.report_trigger(tractor(), tagged("Finish"), true);
  // Half of the 180 frames pass before the pause, so 90 remain after it. The panel still being
  // hidden after 89 of them shows that the 600 paused frames counted for nothing.
  frames(90);
  g.pause_btn();
  frames(600);
  EXPECT_FALSE(g.complete_pnl->active_self());
  g.resume();
  frames(89);
  EXPECT_FALSE(g.complete_pnl->active_self());
  frames(1);
  EXPECT_TRUE(g.complete_pnl->active_self());
}

TEST_F(OutcomeTest, RestartLoadsTheSameLevelAgain) {
  load(6, 4);
  game().pause_btn();
  game().restart_btn();
  // The button only asks for the load, which takes effect in a step; the level is laid out by the
  // end of the next one. The scripts are looked up again through game() because the reload builds
  // new ones.
  rt.step_frame();
  EXPECT_EQ(rt.active_scene_name(), "gameplay");
  rt.step_frame();
  EXPECT_EQ(rt.time_scale(), 1.0f);
  EXPECT_TRUE(game().levelno6->active_self());
  EXPECT_TRUE(game().troli4->active_self());
  EXPECT_FALSE(game().pasuse_pnl->active_self());
}

TEST_F(OutcomeTest, NextLevelAndTheWayBackToTheMenu) {
  load(19, 2);
  game().next_level();
  // Two frames, one to bring the scene in and one to lay the level out. The trolley number is not
  // touched, so trolley 2 carries over.
  frames(2);
  EXPECT_EQ(rt.active_scene_name(), "gameplay");
  EXPECT_EQ(mainmanu_statics::levelno, 20);
  EXPECT_TRUE(game().levelno20->active_self());
  EXPECT_TRUE(game().troli2->active_self());

  // Level 20 is the last: the same button now leads to the menu, and the level number stays at 20
  // rather than becoming 21.
  game().next_level();
  rt.step_frame();
  EXPECT_EQ(rt.active_scene_name(), "mainmanu");
  EXPECT_EQ(mainmanu_statics::levelno, 20);

  load(9);
  game().gameplaytomainmanu();
  rt.step_frame();
  EXPECT_EQ(rt.active_scene_name(), "mainmanu");
}

}  // namespace
}  // namespace furrow::testing
