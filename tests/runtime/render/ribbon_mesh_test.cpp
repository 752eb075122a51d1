// A road's strip on the land: cut along the land's triangles, it lies on the drawn ground
// everywhere, a stream's banks and a crest included, and covers the same ground as the strip
// laid flat.

#include "runtime/render/ribbon_mesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace furrow::render {
namespace {

constexpr float kLift = 0.04f;

/// A land 4 m a sample, flat at 2 m but for a channel 1.7 m deep running across it at a slant
/// and a ridge beside it.
HeightField land_with_a_channel() {
  HeightField land;
  land.x0 = -40, land.z0 = -40, land.step = 4, land.cols = 21, land.rows = 21;
  for (int j = 0; j < land.rows; ++j)
    for (int i = 0; i < land.cols; ++i) {
      const float x = land.x0 + land.step * static_cast<float>(i),
                  z = land.z0 + land.step * static_cast<float>(j);
      const float across = std::fabs(z - 0.4f * x);
      float h = 2 - 1.7f * std::max(0.0f, 1 - across / 5);
      if (std::fabs(z - 20) < 3) h += 1.5f;
      land.heights.push_back(h);
    }
  return land;
}

Vec3 corner(const RibbonMesh& m, std::uint32_t index) {
  const float* v = &m.vertices[index * RibbonMesh::kFloats];
  return {v[0], v[1], v[2]};
}

float area(const RibbonMesh& m) {
  float sum = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    const Vec3 a = corner(m, m.indices[t]), b = corner(m, m.indices[t + 1]),
               c = corner(m, m.indices[t + 2]);
    sum += std::fabs((b.x - a.x) * (c.z - a.z) - (c.x - a.x) * (b.z - a.z)) / 2;
  }
  return sum;
}

TEST(RibbonMesh, ARoadOverABankLiesOnTheDrawnGroundEverywhere) {
  const HeightField land = land_with_a_channel();
  // A road 12 m wide across the channel and over the ridge, with a bend.
  const std::vector<Vec3> route = {{-6, 0, -30}, {0, 0, 0}, {8, 0, 30}};
  const RibbonMesh mesh = ribbon_mesh(route, 12, 12, 16, &land, kLift);
  ASSERT_FALSE(mesh.indices.empty());
  float worst = 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vec3 a = corner(mesh, mesh.indices[t]), b = corner(mesh, mesh.indices[t + 1]),
               c = corner(mesh, mesh.indices[t + 2]);
    // Points across each triangle, its middle and near its corners and edges.
    for (const auto& [wa, wb] :
         {std::pair{1 / 3.f, 1 / 3.f}, std::pair{0.9f, 0.05f}, std::pair{0.05f, 0.9f},
          std::pair{0.05f, 0.05f}, std::pair{0.5f, 0.5f}, std::pair{0.5f, 0.0f}}) {
      const Vec3 p = a * wa + b * wb + c * (1 - wa - wb);
      worst = std::max(worst, std::fabs(p.y - (land.height_at(p.x, p.z) + kLift)));
    }
  }
  EXPECT_LT(worst, 1e-3f) << "metres off the ground";
  // The cut loses no ground and adds none: the strip laid flat covers as much.
  const RibbonMesh flat = ribbon_mesh(route, 12, 12, 16, nullptr, kLift);
  EXPECT_NEAR(area(mesh), area(flat), 1e-3f * area(flat));
}

TEST(RibbonMesh, TheTextureRunsAcrossAndAlongAndTheStripFacesUp) {
  const HeightField land = land_with_a_channel();
  const RibbonMesh mesh = ribbon_mesh({{0, 0, -20}, {0, 0, 12}}, 8, 8, 16, &land, kLift);
  for (std::size_t i = 0; i < mesh.vertices.size(); i += RibbonMesh::kFloats) {
    const float* v = &mesh.vertices[i];
    // u from the left edge (x = -4) to the right (x = 4); v as the strip always had it, from 0
    // at its start, half a width before the first point, to the points' 32 m over 16 at its
    // end, half a width past the last.
    EXPECT_NEAR(v[9], (v[0] + 4) / 8, 1e-4f);
    EXPECT_NEAR(v[10], (v[2] + 24) / 20, 1e-4f);
  }
  // Every piece turns the same way round, seen from above, as the strip laid flat does: the
  // side that faces up stays the drawn side.
  auto turn = [](const RibbonMesh& m, std::size_t t) {
    const Vec3 a = corner(m, m.indices[t]), b = corner(m, m.indices[t + 1]),
               c = corner(m, m.indices[t + 2]);
    return (b.z - a.z) * (c.x - a.x) - (b.x - a.x) * (c.z - a.z);
  };
  const RibbonMesh flat = ribbon_mesh({{0, 0, -20}, {0, 0, 12}}, 8, 8, 16, nullptr, kLift);
  const bool up = turn(flat, 0) > 0;
  for (std::size_t t = 0; t < mesh.indices.size(); t += 3)
    EXPECT_TRUE(std::fabs(turn(mesh, t)) < 1e-4f || (turn(mesh, t) > 0) == up) << t;
}

}  // namespace
}  // namespace furrow::render
