#include "runtime/render/sky_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace furrow::render {
namespace {

constexpr float kFar = 700, kNear = 0.3f;
constexpr int kWidth = 160, kHeight = 90;

float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalized(Vec3 v) {
  return v * (1 / v.length());
}

/// 300 m of land a side: flat at 2 m, or rolling hills 12 m high.
HeightField land(bool hilly) {
  HeightField f;
  f.x0 = -150, f.z0 = -150, f.step = 2, f.cols = 151, f.rows = 151;
  for (int j = 0; j < f.rows; ++j)
    for (int i = 0; i < f.cols; ++i) {
      const float x = f.x0 + static_cast<float>(i) * f.step,
                  z = f.z0 + static_cast<float>(j) * f.step;
      f.heights.push_back(hilly ? 6 + 6 * std::sin(x / 23) * std::cos(z / 31) : 2.0f);
    }
  return f;
}

struct View {
  const char* name;
  Vec3 eye, target;
  float fov;
};

Mat4 view_proj(const View& v, Vec3 up = {0, 1, 0}) {
  return multiply(perspective(v.fov, static_cast<float>(kWidth) / kHeight, kNear, kFar),
                  look_at(v.eye, v.target, up));
}

/// Whether the sight line through pixel (x, y) meets the land before the far plane, marched.
bool meets_land(const HeightField& f, const View& v, const Mat4& inv, int x, int y) {
  const float nx = (static_cast<float>(x) + 0.5f) / kWidth * 2 - 1;
  const float ny = (static_cast<float>(y) + 0.5f) / kHeight * 2 - 1;
  const auto at = [&](float z) {
    const float w = inv[3] * nx + inv[7] * ny + inv[11] * z + inv[15];
    return Vec3{inv[0] * nx + inv[4] * ny + inv[8] * z + inv[12],
                inv[1] * nx + inv[5] * ny + inv[9] * z + inv[13],
                inv[2] * nx + inv[6] * ny + inv[10] * z + inv[14]} *
           (1 / w);
  };
  const Vec3 dir = normalized(at(1) - at(-1));
  const Vec3 ahead = normalized(v.target - v.eye);
  for (float t = 0;; t += 0.25f) {
    const Vec3 p = v.eye + dir * t;
    if (dot(p - v.eye, ahead) > kFar || !f.covers(p.x, p.z)) return false;
    if (p.y < f.height_at(p.x, p.z)) return true;
  }
}

// Every pixel below the bound must be ground: a cut pixel would show the clear colour where the
// sky showed before.
TEST(SkyBound, NeverCutsAPixelTheLandLeavesOpen) {
  const View views[] = {
      {"chase", {10, 9, -30}, {10, 4, -18}, 55},
      {"chase near the edge", {130, 9, 120}, {138, 4, 130}, 55},
      {"cab", {0, 4.6f, 0}, {0, 4.4f, 10}, 70},
      {"cab looking up", {0, 4.6f, 0}, {0, 8, 10}, 70},
      {"on foot", {-40, 3.9f, 25}, {-30, 3.6f, 25}, 55},
      {"orbit", {60, 40, 60}, {30, 3, 20}, 50},
      {"from above", {0, 60, 0}, {30, 0, 30}, 55},
  };
  for (bool hilly : {false, true}) {
    const HeightField f = land(hilly);
    const float lowest = *std::min_element(f.heights.begin(), f.heights.end());
    for (const View& v : views) {
      View lifted = v;
      // Keep each eye as far over the hills as over the flat.
      const float ground = f.height_at(v.eye.x, v.eye.z) - 2;
      lifted.eye.y += ground, lifted.target.y += ground;
      const Mat4 inv = inverse(view_proj(lifted));
      const int row = sky_floor_row(inv, lifted.eye, kFar, kHeight, f, lowest);
      SCOPED_TRACE(std::string(v.name) + (hilly ? " over hills" : " over flat land"));
      ASSERT_GE(row, 0);
      ASSERT_LE(row, kHeight);
      for (int y = 0; y < row; ++y)
        for (int x = 0; x < kWidth; x += 5)
          ASSERT_TRUE(meets_land(f, lifted, inv, x, y)) << x << "," << y;
    }
  }
}

// The bound is worth having: a view tipped down at the field leaves the sky its top part.
TEST(SkyBound, LeavesTheSkyOnlyTheTopOfAChaseView) {
  const HeightField f = land(false);
  const View chase{"chase", {10, 9, -30}, {10, 4, -18}, 55};
  const int row = sky_floor_row(inverse(view_proj(chase)), chase.eye, kFar, kHeight, f, 2);
  EXPECT_GT(row, kHeight / 2);
  EXPECT_LT(row, kHeight);
  const View down{"straight at the field", {0, 30, 0}, {10, 0, 10}, 55};
  EXPECT_EQ(sky_floor_row(inverse(view_proj(down)), down.eye, kFar, kHeight, f, 2), kHeight);
}

// Where the bound cannot be trusted, the sky pass covers the whole screen.
TEST(SkyBound, FallsBackToTheWholeScreen) {
  const HeightField f = land(false);
  struct Case {
    const char* name;
    View view;
    Vec3 up;
  } cases[] = {
      {"eye off the land", {"", {200, 9, 0}, {210, 4, 0}, 55}, {0, 1, 0}},
      {"eye at the ground", {"", {0, 2.5f, 0}, {0, 2, 10}, 55}, {0, 1, 0}},
      {"eye under the ground", {"", {0, 1, 0}, {0, 0, 10}, 55}, {0, 1, 0}},
      {"rolled view", {"", {10, 9, -30}, {10, 4, -18}, 55}, normalized(Vec3{0.4f, 1, 0})},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sky_floor_row(inverse(view_proj(c.view, c.up)), c.view.eye, kFar, kHeight, f, 2), 0)
        << c.name;
}

}  // namespace
}  // namespace furrow::render
