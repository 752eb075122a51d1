// The driver on foot: the entry zone, climbing out and in, and the driver's own pause panel.

#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

// The tests act as the player would, through trigger reports and button methods, and check which
// of the walker, the driving camera and the driving canvas is active. Zone events change
// character_enter_count, and the HUD button follows on the next step_frame(). Climbing in or out
// goes through entr_exit_btn(), which switches enter_count between 0 and 1 and takes effect within
// the call.
class DriverTest : public LevelScene {
 protected:
  void SetUp() override { load(3, 1); }
  GameObject& walker() { return *driver().characterr; }
  // The last argument tells entering (true) from leaving (false); the "entring" tag is what
  // selects the zone.
  void enter_zone() { rt.report_trigger(walker(), tagged("entring"), true); }
  void leave_zone() { rt.report_trigger(walker(), tagged("entring"), false); }
};

TEST_F(DriverTest, StartsOnFootAndMarksThatALevelWasPlayed) {
  character& c = driver();
  EXPECT_EQ(c.enter_count, 0);
  EXPECT_TRUE(c.characterr->active_in_hierarchy());
  EXPECT_FALSE(c.drive_cam->active_self());
  EXPECT_FALSE(c.drive_canvus->active_self());
  EXPECT_EQ(character_statics::ad_count, 1);
  EXPECT_FALSE(game().entring_button->active_self());
}

TEST_F(DriverTest, WalkingOutOfAndBackIntoTheEntryZone) {
  enter_zone();
  EXPECT_EQ(character_statics::character_enter_count, 1);
  rt.step_frame();
  EXPECT_TRUE(game().entring_button->active_self());
  leave_zone();
  rt.step_frame();
  EXPECT_FALSE(game().entring_button->active_self());
  enter_zone();
  rt.step_frame();
  EXPECT_TRUE(game().entring_button->active_self());

  // Other trigger volumes leave the flag alone.
  rt.report_trigger(walker(), tagged("Finish"), false);
  EXPECT_EQ(character_statics::character_enter_count, 1);
}

TEST_F(DriverTest, ClimbingInAndOut) {
  character& c = driver();
  enter_zone();
  rt.step_frame();
  // Saved before climbing in, to show that this step leaves mola where it stood; only climbing out
  // moves it.
  const Vec3 stood = c.mola->transform().position();
  c.entr_exit_btn();
  EXPECT_EQ(c.enter_count, 1);
  EXPECT_FALSE(c.characterr->active_self());
  EXPECT_TRUE(c.drive_canvus->active_self());
  EXPECT_TRUE(c.drive_cam->active_self());
  EXPECT_EQ(c.mola->transform().position(), stood);
  // Climbing in is not leaving the zone: the control stays for climbing out while standing.
  EXPECT_EQ(character_statics::character_enter_count, 1);
  rt.step_frame();
  EXPECT_TRUE(game().entring_button->active_self());
  // The zone flag is still 1 here, so the speed alone hides the control at 12 and brings it back
  // at 0.2.
  VehicleController::set_speed_override(12.0f);
  rt.step_frame();
  EXPECT_FALSE(game().entring_button->active_self());
  VehicleController::set_speed_override(0.2f);
  rt.step_frame();
  EXPECT_TRUE(game().entring_button->active_self());

  // The tractor has moved on; the driver steps out where the spawn point is now.
  tractor().transform().set_position({40.0f, 0.0f, 75.0f});
  c.entr_exit_btn();
  EXPECT_EQ(c.enter_count, 0);
  // Compared with the spawn point's current position rather than fixed coordinates, so the check
  // holds whatever the offset from the tractor is.
  EXPECT_EQ(c.mola->transform().position(), c.swanpoint->transform().position());
  EXPECT_TRUE(c.characterr->active_self());
  EXPECT_FALSE(c.drive_canvus->active_self());
  EXPECT_FALSE(c.drive_cam->active_self());
  // Each call logs enter_count as it was on entry: 0 when climbing in, 1 when climbing out. The
  // whole log is compared, so an extra line would fail too.
  EXPECT_EQ(rt.debug_log(), (std::vector<std::string>{"0", "1"}));
}

TEST_F(DriverTest, AnyOtherEnterCountOnlyLogs) {
  character& c = driver();
  c.enter_count = 3;
  c.entr_exit_btn();
  EXPECT_EQ(c.enter_count, 3);
  EXPECT_TRUE(c.characterr->active_self());
  EXPECT_FALSE(c.drive_cam->active_self());
  EXPECT_EQ(rt.debug_log(), std::vector<std::string>{"3"});
}

TEST_F(DriverTest, PauseOnFootLeavesTheHudAlone) {
  struct Case {
    int sound_count;
    float volume_after_resume;
  };
  // Pausing mutes in both rows, but resuming restores full volume only for sound state 0; with 1
  // the game stays silent. The rows share one loaded level, so the second also relies on the first
  // resume having closed the panel and restarted time.
  for (const Case& c : {Case{0, 1.0f}, Case{1, 0.0f}}) {
    SCOPED_TRACE("sound state " + std::to_string(c.sound_count));
    mainmanu_statics::sound_count = c.sound_count;
    // An arbitrary marker: if pausing or resuming on foot wrote to this counter, the 5 would be
    // gone at the end of the row.
    gameplay_statics::sound_countgameplay = 5;
    character& d = driver();
    d.pause_btn();
    EXPECT_TRUE(d.pasuse_pnl->active_self());
    EXPECT_EQ(rt.time_scale(), 0.0f);
    EXPECT_EQ(rt.master_volume(), 0.0f);
    EXPECT_TRUE(game().simple_canvus->active_self());
    EXPECT_TRUE(game().minimap->active_self());
    d.resume();
    EXPECT_FALSE(d.pasuse_pnl->active_self());
    EXPECT_EQ(rt.time_scale(), 1.0f);
    EXPECT_EQ(rt.master_volume(), c.volume_after_resume);
    EXPECT_EQ(gameplay_statics::sound_countgameplay, 5);
  }
}

TEST_F(DriverTest, RestartAndMenuFromTheDriversPanel) {
  driver().pause_btn();
  driver().restart_btn();
  // The scene change is checked after frames have run, not straight after the call. Afterwards
  // game() and driver() are called again instead of keeping references from before the restart.
  frames(2);
  EXPECT_EQ(rt.active_scene_name(), "gameplay");
  EXPECT_TRUE(game().levelno3->active_self());
  EXPECT_FALSE(driver().pasuse_pnl->active_self());
  driver().gameplaytomainmanu();
  rt.step_frame();
  EXPECT_EQ(rt.active_scene_name(), "mainmanu");
}

}  // namespace
}  // namespace furrow::testing
