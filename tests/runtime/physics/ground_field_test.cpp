// The land's shape skips the walk over its triangles only for bounds that stand clear above
// every one of them: wherever a triangle reaches the bounds, it reports what Bullet's own shape
// does.
#include "runtime/physics/ground_field.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace furrow::runtime {
namespace {

// Rolling land, and a spike on a sample shared by four of the shape's blocks of squares.
HeightField hills() {
  HeightField f;
  f.x0 = -12;
  f.z0 = 4;
  f.step = 1.5f;
  f.cols = 27;
  f.rows = 19;
  for (int j = 0; j < f.rows; ++j)
    for (int i = 0; i < f.cols; ++i)
      f.heights.push_back(0.6f * std::sin(0.7f * static_cast<float>(i)) *
                          std::cos(0.5f * static_cast<float>(j)));
  f.heights[8 * 27 + 16] = 4;
  return f;
}

struct Touching : btTriangleCallback {
  btVector3 lo, hi;
  int walked = 0;
  std::vector<std::pair<int, int>> met;
  void processTriangle(btVector3* t, int part, int index) override {
    ++walked;
    const auto reaches = [&](int axis) {
      const float a = t[0][axis], b = t[1][axis], c = t[2][axis];
      return std::fmax(a, std::fmax(b, c)) >= lo[axis] && std::fmin(a, std::fmin(b, c)) <= hi[axis];
    };
    if (reaches(0) && reaches(1) && reaches(2)) met.push_back({part, index});
  }
};

struct Case {
  std::string name;
  // World bounds.
  btVector3 lo, hi;
  bool walks;
};

TEST(GroundField, MeetsWhatBulletsOwnShapeMeetsAndSkipsOnlyBoundsClearAbove) {
  const HeightField f = hills();
  const GroundField field(f);
  const auto [lo, hi] = std::minmax_element(f.heights.begin(), f.heights.end());
  btHeightfieldTerrainShape plain(f.cols, f.rows, f.heights.data(), *lo, *hi, 1, true);
  plain.setLocalScaling(btVector3(f.step, 1, f.step));
  // The spike's sample stands at world (12, 16).
  const std::vector<Case> cases = {
      {"ClearAboveTheHills", {-5, 1.2f, 10}, {-2, 2, 12}, false},
      {"OnTheHills", {-5, 0.2f, 10}, {-2, 2, 12}, true},
      {"JustUnderTheSpikeTop", {11.5f, 3.9f, 15.5f}, {12.5f, 5, 16.5f}, true},
      {"BesideTheSpikeInTheBlockAfter", {12.1f, 3.9f, 16.1f}, {13, 5, 17}, true},
      {"BesideTheSpikeInTheBlockBefore", {11, 3.9f, 15}, {11.9f, 5, 15.9f}, true},
      {"OverTheSpike", {11.5f, 4.1f, 15.5f}, {12.5f, 5, 16.5f}, false},
      {"PastTheEdge", {30, -1, 10}, {33, 2, 12}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Touching mine, bullets;
    for (Touching* t : {&mine, &bullets}) {
      t->lo = c.lo - field.centre();
      t->hi = c.hi - field.centre();
    }
    field.processAllTriangles(&mine, mine.lo, mine.hi);
    plain.processAllTriangles(&bullets, bullets.lo, bullets.hi);
    EXPECT_EQ(mine.met, bullets.met);
    EXPECT_EQ(mine.walked > 0, c.walks);
  }
}

}  // namespace
}  // namespace furrow::runtime
