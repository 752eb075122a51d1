#include "runtime/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace furrow::render {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

/// Degrees the view tips down from the horizontal.
float tilt_of(const CameraView& v) {
  const Vec3 d = v.target - v.eye;
  return std::atan2(-d.y, std::hypot(d.x, d.z)) * kDegrees;
}

struct ChaseCase {
  const char* name;
  float distance, height, pitch;
  /// Metres above the tractor's origin the view must aim at.
  float aim;
};

class ChaseView : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ChaseView, SitsBehindAndAboveAndAimsAtTheTractor) {
  const ChaseCase& c = GetParam();
  const Vec3 at{40, 2, -15};
  // Heading 90 degrees: driving along +x.
  const CameraView v = chase_view(at, {1, 0, 0}, c.distance, c.height, c.pitch);
  EXPECT_NEAR(v.eye.x, at.x - c.distance, 1e-3f);
  EXPECT_NEAR(v.eye.y, at.y + c.height, 1e-3f);
  EXPECT_NEAR(v.eye.z, at.z, 1e-3f);
  EXPECT_NEAR(v.target.x, at.x, 1e-3f);
  EXPECT_NEAR(v.target.z, at.z, 1e-3f);
  EXPECT_NEAR(v.target.y - at.y, c.aim, 0.02f);
  EXPECT_FALSE(v.on_foot);
  EXPECT_NEAR(heading_of(v.target - v.eye), 90.0f, 1e-3f);
}

// The field camera's pitch fits its placement; the trolley cameras' steep pitches do not and aim
// at the tractor instead; a flat or nonsense pitch still frames it.
INSTANTIATE_TEST_SUITE_P(
    Levels, ChaseView,
    ::testing::Values(ChaseCase{"field", 11.33f, 3.88f, 17.48f, 3.88f - 11.33f * 0.31497f},
                      ChaseCase{"trolley1", 27.74f, 9.8f, 30.0f, kChaseAimLow},
                      ChaseCase{"trolley2", 32.2f, 10.4f, 25.0f, kChaseAimLow},
                      ChaseCase{"trolley4", 28.5f, 10.34f, 35.26f, kChaseAimLow},
                      ChaseCase{"level", 10.0f, 3.0f, 0.0f, kChaseAimHigh},
                      ChaseCase{"straight_down", 10.0f, 3.0f, 90.0f, kChaseAimLow},
                      ChaseCase{"not_a_number", 10.0f, 3.0f, NAN, kChaseAimLow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ChaseView, KeepsTheFieldPitchExactly) {
  const CameraView v = chase_view({0, 0, 0}, {0, 0, 1}, 11.33f, 3.88f, 17.48f);
  EXPECT_NEAR(tilt_of(v), 17.48f, 0.01f);
}

TEST(ChaseView, TrolleyViewTiltsOnlyAsFarAsTheTractor) {
  const CameraView v = chase_view({0, 0, 0}, {0, 0, 1}, 32.2f, 10.4f, 25.0f);
  EXPECT_LT(tilt_of(v), 25.0f);
  EXPECT_NEAR(tilt_of(v), std::atan2(10.4f - kChaseAimLow, 32.2f) * kDegrees, 0.01f);
}

}  // namespace
}  // namespace furrow::render

namespace furrow::render {
namespace {

struct WallCase {
  const char* name;
  Vec3 eye;
  std::vector<SolidBox> walls;
  /// Where the eye must end up.
  Vec3 expected;
};

class ClearOfWalls : public ::testing::TestWithParam<WallCase> {};

// The target stands at the origin 1 m up; the walls are 2 m thick and 4 m high.
TEST_P(ClearOfWalls, NeverLeavesTheViewInsideTheGroundOrAWall) {
  const WallCase& c = GetParam();
  const Vec3 out = clear_of_walls({0, 1, 0}, c.eye, c.walls, 0.4f);
  EXPECT_NEAR(out.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(out.y, c.expected.y, 1e-3f);
  EXPECT_NEAR(out.z, c.expected.z, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, ClearOfWalls,
    ::testing::Values(
        WallCase{"open_field", {0, 5, -10}, {}, {0, 5, -10}},
        WallCase{"below_the_ground", {0, -2, -10}, {}, {0, 0.4f, -10}},
        // A wall across the line of sight 5 m behind: the eye comes to its near face, less
        // the clearance (the face at z = -4, the eye at -3.6 on the line from the target).
        WallCase{"wall_behind", {0, 1, -10}, {{{0, 2, -5}, {5, 2, 1}, {}}}, {0, 1, -3.6f}},
        // A turned wall: the same wall a quarter turn about the vertical still stops the view.
        WallCase{"turned_wall",
                 {0, 1, -10},
                 {{{0, 2, -5}, {1, 2, 5}, Quat::angle_axis(90, {0, 1, 0})}},
                 {0, 1, -3.6f}},
        WallCase{"wall_beside", {0, 1, -10}, {{{8, 2, -5}, {1, 2, 1}, {}}}, {0, 1, -10}},
        // The target inside a shed of its own: the view may not be pulled onto the target.
        WallCase{"target_inside", {0, 1, -10}, {{{0, 2, 0}, {3, 3, 3}, {}}}, {0, 1, -10}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace furrow::render

#include "runtime/looks/cab_models.h"

namespace furrow::render {
namespace {

// The tractor's body box as the level scene gives it (3 m wide, 5 m long, centred on the
// tractor), which is what stops it at a fence.
constexpr float kBodyHalfWidth = 1.5f, kBodyHalfLength = 2.5f;

// The cab's eye sits so far inside the box that stops the tractor at a fence that the near
// plane's corners stay inside too, nose against a fence (that nothing drawn on the tractor
// reaches out of what stops it, the level scene's tests check).
TEST(CabView, TheEyeSitsWellInsideTheBodyBox) {
  // The near plane's corner at the cab's 70 degrees, on the widest screen, 20:9.
  const float near = 0.1f, tan_half = std::tan(35 * 3.14159265f / 180);
  const float corner = near * std::sqrt(1 + tan_half * tan_half * (1 + 20.0f * 20 / 81));
  EXPECT_GT(kBodyHalfWidth - std::fabs(looks::kCabEye.x), corner);
  EXPECT_GT(kBodyHalfLength - std::fabs(looks::kCabEye.z), corner);
}

}  // namespace
}  // namespace furrow::render
