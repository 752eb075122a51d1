// The tractor's drive train on its own: the torque curve, the gears, what throttle, brake and
// steer turn into at the wheels.

#include "runtime/physics/drive_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace furrow::runtime {
namespace {

const DriveTuning kTuning;
constexpr float kStep = 1.0f / 60.0f;

TEST(TorqueCurve, RisesToThePeakFallsToTheGovernorAndIsCutAboveIt) {
  EXPECT_FLOAT_EQ(engine_torque_nm(0), kTuning.idle_torque_nm);
  EXPECT_FLOAT_EQ(engine_torque_nm(kTuning.peak_torque_rpm), kTuning.peak_torque_nm);
  EXPECT_GT(engine_torque_nm(kTuning.peak_torque_rpm), engine_torque_nm(1000));
  EXPECT_GT(engine_torque_nm(kTuning.peak_torque_rpm), engine_torque_nm(2000));
  EXPECT_FLOAT_EQ(engine_torque_nm(kTuning.governed_rpm), kTuning.governed_torque_nm);
  EXPECT_EQ(engine_torque_nm(kTuning.cutoff_rpm), 0);
  EXPECT_EQ(engine_torque_nm(NAN), 0);
}

TEST(Gears, EachReachesItsTopSpeedAtTheGovernedEngineSpeed) {
  for (int gear : {-1, 1, 2, 3, 4}) {
    const float top = gear < 0 ? kTuning.reverse_top_kmh : kTuning.gear_top_kmh[gear - 1];
    const float wheel_rpm = top / 3.6f / kTuning.wheels.axles[1].radius_m * 60 / (2 * 3.14159265f);
    EXPECT_NEAR(wheel_rpm * gear_ratio(gear), kTuning.governed_rpm, 1) << "gear " << gear;
  }
  EXPECT_GT(gear_ratio(1), gear_ratio(2));
  EXPECT_GT(gear_ratio(3), gear_ratio(4));
}

struct Case {
  std::string name;
  PlayerInput input;
  bool engine;
  float speed;  // m/s along the nose
  // What the wheels get: the sign of the engine force (-1, 0, 1), the gear after the step, and
  // whether the brakes do more than the rolling resistance and the drag of a coasting engine.
  int force_sign;
  int gear;
  bool braking;
};

class Wheels : public ::testing::TestWithParam<Case> {};

TEST_P(Wheels, GetWhatTheDriverAsks) {
  const Case& c = GetParam();
  DriveState state;
  const DriveCommand out = control_drive(state, c.input, c.engine, c.speed, kStep);
  EXPECT_EQ((out.engine_force_n > 0) - (out.engine_force_n < 0), c.force_sign);
  EXPECT_EQ(state.gear, c.gear);
  const float coasting =
      (kTuning.rolling_resistance + kTuning.coast_drag) * kTuning.mass_kg * 9.81f / 4;
  EXPECT_EQ(out.brake_force_n > coasting * 1.01f, c.braking);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Wheels,
    ::testing::Values(
        Case{"ThrottlePullsAheadInFirst", {.throttle = 1}, true, 0, 1, 1, false},
        Case{"AtSpeedItShiftsUp", {.throttle = 1}, true, 20 / 3.6f, 1, 3, false},
        Case{"ReverseFromStanding", {.throttle = -1}, true, 0, -1, -1, false},
        Case{"ReverseWhileRollingAheadBrakesFirst", {.throttle = -1}, true, 5, 0, 1, true},
        Case{"AheadWhileRollingBackBrakesFirst", {.throttle = 1}, true, -2, 0, 1, true},
        Case{"WithoutTheEngineNothingPulls", {.throttle = 1}, false, 3, 0, 1, false},
        Case{"StandingWithNoThrottleIsHeld", {}, true, 0, 0, 1, true},
        Case{"ThePedalBrakes", {.throttle = 0, .brake = 1}, true, 5, 0, 1, true},
        Case{"NoNumbersCoast", {.throttle = NAN, .brake = NAN}, true, 5, 0, 1, false}),
    [](const auto& info) { return info.param.name; });

TEST(Steering, TheLockIsHeldAtSpeedAndFullLockTakesTheSameTimeAtEverySpeed) {
  // The lock at a speed: the wheels' stops, or the angle that pulls a quarter g sideways on the
  // 2.8 m wheelbase, atan(2.5 m/s² × 2.8 m / v²).
  struct Case {
    float kmh;
    float lock_deg;
  };
  const Case cases[] = {{0, 38}, {5, 38}, {10, 38}, {20, 12.78f}, {21, 11.62f}, {35, 4.24f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kmh) + " km/h");
    const float v = c.kmh / 3.6f;
    const float lock = steering_lock_deg(c.kmh);
    EXPECT_NEAR(lock, c.lock_deg, 0.02f);
    DriveState state;
    int steps = 0;
    while (state.steer_deg < lock && steps < 600) {
      control_drive(state, {.steer = 1}, true, v, kStep);
      ++steps;
    }
    EXPECT_EQ(state.steer_deg, lock) << "full right lock";
    EXPECT_NEAR(steps, 21, 1) << "in about a third of a second";
    for (int i = 0; i < 60; ++i) control_drive(state, {.steer = -1}, true, v, kStep);
    EXPECT_EQ(state.steer_deg, -lock) << "and over to the left";
  }
  EXPECT_EQ(steering_lock_deg(NAN), 38);
}

}  // namespace
}  // namespace furrow::runtime
