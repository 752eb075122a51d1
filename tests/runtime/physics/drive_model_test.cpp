#include "runtime/physics/drive_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace furrow::runtime {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

float drive_for(DriveState& state, const PlayerInput& input, bool engine, float seconds) {
  float turned = 0;
  const int frames = static_cast<int>(seconds * 60 + 0.5f);
  for (int i = 0; i < frames; ++i) turned += advance_drive(state, input, engine, kFrame);
  return turned;
}

struct SpeedCase {
  std::string name;
  float start;  // m/s
  PlayerInput input;
  bool engine;
  float seconds;
  float expected;  // m/s
};

class DriveSpeed : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(DriveSpeed, SettlesWhereTheTractorShould) {
  const SpeedCase& c = GetParam();
  DriveState state{c.start};
  drive_for(state, c.input, c.engine, c.seconds);
  EXPECT_NEAR(state.speed, c.expected, 1e-3f);
}

const DriveTuning kTuning;

INSTANTIATE_TEST_SUITE_P(
    Cases, DriveSpeed,
    ::testing::Values(
        SpeedCase{"FullThrottleTopsOutAt30KmH", 0, {.throttle = 1}, true, 10, kTuning.top_forward},
        SpeedCase{"FullReverseTopsOutAt10KmH", 0, {.throttle = -1}, true, 10, -kTuning.top_reverse},
        SpeedCase{"NoThrottleRollsToAStop", 8, {}, true, 10, 0},
        SpeedCase{"BrakeStopsAndDoesNotReverse", 8, {.throttle = -1, .brake = 1}, true, 5, 0},
        SpeedCase{"ReverseWhileRollingAheadBrakesFirst", 8, {.throttle = -1}, true, 0.5f, 4},
        SpeedCase{"WithoutTheEngineThrottleDoesNothing", 0, {.throttle = 1}, false, 2, 0},
        SpeedCase{"WithoutTheEngineARollingTractorStops", 8, {.throttle = 1}, false, 10, 0},
        SpeedCase{"AThrottleOfNoNumberCoasts", 2, {.throttle = NAN}, true, 0.4f, 1}),
    [](const auto& info) { return info.param.name; });

TEST(DriveTurn, GrowsWithSpeedAndNoneStanding) {
  DriveState standing{0};
  EXPECT_EQ(drive_for(standing, {.steer = 1}, true, 1), 0) << "steering a standing tractor";

  DriveState slow{2}, fast{8};
  const PlayerInput right{.throttle = 0.1f, .steer = 1};
  const float slow_turn = advance_drive(slow, right, true, kFrame);
  const float fast_turn = advance_drive(fast, right, true, kFrame);
  EXPECT_GT(slow_turn, 0) << "steer right turns right";
  EXPECT_NEAR(fast_turn / slow_turn, 4, 0.05f);

  DriveState reversing{-2};
  EXPECT_LT(advance_drive(reversing, {.throttle = -0.1f, .steer = 1}, true, kFrame), 0)
      << "in reverse the nose swings the other way";
}

TEST(DriveTurn, NoTimeNoChange) {
  DriveState state{5};
  EXPECT_EQ(advance_drive(state, {.throttle = 1, .steer = 1}, true, 0), 0);
  EXPECT_EQ(state.speed, 5);
}

}  // namespace
}  // namespace furrow::runtime
