// A ghost's wheels are read from its poses alone: they roll by the road each body covered
// (backwards negative), and the front ones steer by the turn the path makes per metre, the
// bicycle's way, held straight where the rig stands.

#include "runtime/scenario/ghost_motion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace furrow::scenario {
namespace {

constexpr float kWheelbase = 2.8f;

/// Poses five times a second along a circle of `radius` (0: a straight line) at `speed` metres a
/// second (negative: backwards), heading along +z at the start; a trolley only on a straight.
std::vector<GhostPose> drive(float radius, float speed, int count) {
  std::vector<GhostPose> poses;
  for (int i = 0; i < count; ++i) {
    const float s = speed * 0.2f * static_cast<float>(i);
    GhostPose p;
    if (radius == 0) {
      p.tractor_at = {0, 0, s};
      p.trolley = true;
      p.trolley_at = {0, 0, s - 4};
    } else {
      const float a = s / radius;  // turning left: about +y
      p.tractor_at = {radius * (1 - std::cos(a)), 0, radius * std::sin(a)};
      p.tractor_turn = Quat::angle_axis(a * kDegrees, {0, 1, 0});
    }
    poses.push_back(p);
  }
  return poses;
}

TEST(GhostWheels, RollAndSteerAsThePathGoes) {
  struct Case {
    const char* name;
    float radius, speed, rolled_m, steer_degrees, trolley_m;
  };
  const float on_circle = std::atan(kWheelbase / 10) * kDegrees;
  const Case cases[] = {
      {"straight ahead", 0, 5, 19, 0, 19},
      {"straight back", 0, -2, -7.6f, 0, -7.6f},
      {"left round a 10 m circle", 10, 4, 15.2f, on_circle, 0},
      {"backing round the same circle", 10, -3, -11.4f, on_circle, 0},
      {"standing", 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<GhostPose> poses = drive(c.radius, c.speed, 20);
    const std::vector<GhostWheels> w = ghost_wheels(poses, kWheelbase);
    ASSERT_EQ(w.size(), poses.size()) << c.name;
    EXPECT_NEAR(w.front().tractor_m, 0, 1e-4f) << c.name;
    // A chord is a touch shorter than its arc.
    EXPECT_NEAR(w.back().tractor_m, c.rolled_m, 0.05f) << c.name;
    EXPECT_NEAR(w.back().trolley_m, c.trolley_m, 0.05f) << c.name;
    for (std::size_t i = 0; i < w.size(); ++i)
      EXPECT_NEAR(w[i].steer_degrees, c.steer_degrees, 0.5f) << c.name << " at pose " << i;
  }
}

// A turn through the back of the heading's range does not read as a jerk of the wheel.
TEST(GhostWheels, ATurnPastHalfRoundStaysSmooth) {
  std::vector<GhostPose> poses = drive(8, 4, 80);
  const std::vector<GhostWheels> w = ghost_wheels(poses, kWheelbase);
  const float on_circle = std::atan(kWheelbase / 8) * kDegrees;
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i].steer_degrees, on_circle, 0.5f) << i;
}

}  // namespace
}  // namespace furrow::scenario
