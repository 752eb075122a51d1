// The driving lines of a scenario: malformed ones are syntax errors found before any frame, and
// the commands set the one input that the physics step reads.

#include "runtime/scenario/drive_scenario.h"

#include <gmock/gmock.h>

#include "tests/runtime/scenario/case_names.h"
#include "tests/runtime/scenario/fixture.h"

namespace furrow::testing {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// Adds the driving commands to the base fixture's runner. Base members are built first, so runner,
// hub and world already exist when the session is created from them.
class Driving : public DrivingRun {
 protected:
  std::shared_ptr<scenario::ScenarioDriver> session =
      scenario::register_driving(runner, hub, world);
};

// A malformed line and a piece of the message it must produce.
struct BadLine {
  const char* line;
  const char* says;
};

class DrivingSyntax : public Driving, public ::testing::WithParamInterface<BadLine> {};

// The good `frames 1` comes first on purpose: had the run begun before the whole text was parsed,
// the frame count would be 1.
TEST_P(DrivingSyntax, IsReportedBeforeAnyFrame) {
  EXPECT_EQ(run("frames 1\n" + std::string(GetParam().line) + "\n"), 2);
  EXPECT_THAT(err.str(), StartsWith("test.scn:2: "));
  EXPECT_THAT(err.str(), HasSubstr(GetParam().says));
  EXPECT_EQ(rt.frame_count(), 0);
}

// The long number for walk Z has only digits but exceeds the largest float, about 3.4e38, so it is
// refused like a word. Test names are made from the lines, so these must stay distinct.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrivingSyntax,
    ::testing::Values(BadLine{"drive", "drive throttle T steer S"},
                      BadLine{"drive throttle 1", "drive throttle T steer S"},
                      BadLine{"drive throttle 1.5 steer 0", "from -1 to 1, got '1.5'"},
                      BadLine{"drive throttle 1 steer x", "drive steer: expected a number"},
                      BadLine{"drive throttle 1 steer 0 brake -1", "from 0 to 1, got '-1'"},
                      BadLine{"drive throttle 1 steer 0 gear 2", "drive throttle T steer S"},
                      BadLine{"walk 3", "walk X Z [run]"},
                      BadLine{"walk 3 4 fast", "walk X Z [run]"},
                      BadLine{"walk a 4", "walk X: expected a number"},
                      BadLine{"walk 1 1000000000000000000000000000000000000000",
                              "walk Z: expected a number"},
                      BadLine{"expect tractor colour == red", "expected tractor speed"},
                      BadLine{"expect trolley angles == 0", "expected trolley angle"},
                      BadLine{"expect driver heading == 0", "expected driver position"},
                      BadLine{"print physics", "expected physics hash"}),
    [](const auto& info) { return case_name(info.param.line); });

TEST_F(Driving, CommandsHoldUntilChangedAndTakeTheWheelFromAPilot) {
  ASSERT_EQ(run("frames 1\ndrive throttle -0.5 steer 1 brake 0.25\nframes 2\n"), 0) << err.str();
  // A reference to the live input, so the checks after the second run see its new values without
  // fetching it again.
  const runtime::PlayerInput& in = session->input();
  EXPECT_FLOAT_EQ(in.throttle, -0.5f);
  EXPECT_FLOAT_EQ(in.steer, 1);
  EXPECT_FLOAT_EQ(in.brake, 0.25f);

  // Counts the frames in which the pilot was asked for input.
  int pilot_frames = 0;
  session->set_pilot([&](runtime::PlayerInput& input) {
    ++pilot_frames;
    input.throttle = 1;
  });
  ASSERT_EQ(run("frames 3\nwalk 4 -2 run\ndrive stop\nframes 1\n"), 0) << err.str();
  // The pilot steers the first three frames. The walk and drive lines then remove it, so the last
  // frame is not counted.
  EXPECT_EQ(pilot_frames, 3);
  EXPECT_FALSE(session->piloted());
  EXPECT_EQ(in.throttle, 0);
  EXPECT_EQ(in.steer, 0);
  EXPECT_EQ(in.brake, 0);
  // `drive stop` clears throttle, steer and brake but keeps the walk target given just before it.
  EXPECT_TRUE(in.walk_to_target);
  EXPECT_FLOAT_EQ(in.target_x, 4);
  EXPECT_FLOAT_EQ(in.target_z, -2);
  EXPECT_TRUE(in.run);
}

// The line is well formed, so this is a failure with code 1. The bootstrap scene does have an
// object named tractor with a LevelPlan, but without a Rigidbody, and that does not satisfy the
// driving subjects.
TEST_F(Driving, SubjectsOfAMissingTractorFailTheRun) {
  EXPECT_EQ(run("frames 1\nexpect tractor speed == 0\n"), 1);
  EXPECT_THAT(err.str(),
              AllOf(StartsWith("test.scn:2: "), HasSubstr("there is no tractor in the scene")));
}

}  // namespace
}  // namespace furrow::testing
