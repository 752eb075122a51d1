#include "runtime/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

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
