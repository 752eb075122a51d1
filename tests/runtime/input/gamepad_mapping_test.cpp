// A gamepad's controls as driving and walking input.

#include "runtime/input/gamepad_mapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace furrow::runtime {
namespace {

struct Case {
  std::string name;
  PadState pad;
  float throttle, steer, brake, walk_x, walk_z;
  bool run;
};

class Pad : public ::testing::TestWithParam<Case> {};

// One pad state is read for driving and walking at once: the left stick's sideways axis is
// expected in both steer and walk_x.
TEST_P(Pad, DrivesAndWalks) {
  const Case& c = GetParam();
  const PlayerInput in = pad_input(c.pad);
  EXPECT_NEAR(in.throttle, c.throttle, 1e-5f);
  EXPECT_NEAR(in.steer, c.steer, 1e-5f);
  EXPECT_NEAR(in.brake, c.brake, 1e-5f);
  EXPECT_NEAR(in.walk_x, c.walk_x, 1e-5f);
  EXPECT_NEAR(in.walk_z, c.walk_z, 1e-5f);
  EXPECT_EQ(in.run, c.run);
  EXPECT_FALSE(in.walk_to_target);
}

// The right stick looks around the rig, past the same dead zone, up being up; it drives nothing.
TEST(Pad, TheRightStickLooksAround) {
  // 0.575 becomes 0.5, which fits a dead zone of 0.15 with the remaining travel stretched back to
  // full range: (0.575 - 0.15) / 0.85 = 0.5. Up on the stick is -1 and comes out as +1.
  const PlayerInput in = pad_input({.right_x = 0.575f, .right_y = -1});
  EXPECT_NEAR(in.look_x, 0.5f, 1e-5f);
  EXPECT_NEAR(in.look_y, 1, 1e-5f);
  EXPECT_EQ(in.throttle, 0);
  EXPECT_EQ(in.steer, 0);
  EXPECT_EQ(in.walk_x, 0);
  EXPECT_NEAR(pad_input({.right_x = 0.1f}).look_x, 0, 1e-6f);
}

// The numbers after the pad are throttle, steer, brake, walk_x and walk_z. The triggers subtract,
// so both held give 1 - 1 = 0. The stretched range starts from zero at the dead zone's edge, so
// there is no jump there. A NaN axis must come out as 0, since EXPECT_NEAR fails on a NaN result.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pad,
    ::testing::Values(
        Case{"AtRest", {}, 0, 0, 0, 0, 0, false},
        Case{"RightTriggerIsTheThrottle", {.right_trigger = 1}, 1, 0, 0, 0, 0, false},
        Case{"LeftTriggerReverses", {.left_trigger = 1}, -1, 0, 0, 0, 0, false},
        Case{"BothTriggersCancel", {.left_trigger = 1, .right_trigger = 1}, 0, 0, 0, 0, 0, false},
        Case{"StickLeftSteersAndWalksLeft", {.left_x = -1}, 0, -1, 0, -1, 0, false},
        Case{"StickUpWalksAhead", {.left_y = -1}, 0, 0, 0, 0, 1, false},
        Case{"InsideTheDeadZoneNothing",
             {.left_x = 0.1f, .left_y = -0.15f, .right_trigger = 0.1f},
             0,
             0,
             0,
             0,
             0,
             false},
        Case{"PastTheDeadZoneFromZero", {.left_x = 0.575f}, 0, 0.5f, 0, 0.5f, 0, false},
        Case{"BBrakesAndARuns", {.button_a = true, .button_b = true}, 0, 0, 1, 0, 0, true},
        Case{"NoNumberIsNothing", {.left_x = NAN, .right_trigger = NAN}, 0, 0, 0, 0, 0, false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace furrow::runtime
