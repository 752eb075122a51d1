// The `autopilot` line: its syntax, a level it cannot drive, and `autopilot stop` giving the
// wheel back at rest. Driving real levels is the level scenarios' business.

#include "runtime/scenario/autopilot_scenario.h"

#include <gmock/gmock.h>

#include "tests/runtime/scenario/fixture.h"

namespace furrow::testing {
namespace {

using ::testing::HasSubstr;

class Autopilot : public DrivingRun {
 protected:
  Autopilot() { scenario::register_autopilot(runner, session); }
  std::shared_ptr<scenario::ScenarioDriver> session =
      scenario::register_driving(runner, hub, world);
};

TEST_F(Autopilot, WordsAfterItOtherThanStopAreASyntaxError) {
  EXPECT_EQ(run("frames 1\nautopilot now\n"), 2);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:2: "));
  EXPECT_THAT(err.str(), HasSubstr("expected autopilot or autopilot stop"));
}

TEST_F(Autopilot, WithoutALevelToDriveTheLineFails) {
  EXPECT_EQ(run("frames 1\nautopilot\n"), 1);
  EXPECT_THAT(err.str(), HasSubstr("test.scn:2: "));
  EXPECT_THAT(err.str(), HasSubstr("autopilot: no level is open"));
}

TEST_F(Autopilot, StopDropsThePilotAndLeavesTheInputAtRest) {
  ASSERT_EQ(run("frames 1\ndrive throttle 1 steer -1 brake 0.5\nframes 1\nautopilot stop\n"), 0)
      << err.str();
  EXPECT_FALSE(session->piloted());
  EXPECT_EQ(session->input().throttle, 0);
  EXPECT_EQ(session->input().steer, 0);
  EXPECT_EQ(session->input().brake, 0);
}

}  // namespace
}  // namespace furrow::testing
