// The shipped levels' land: what is drawn is what is driven, anywhere along the roads and in the
// fields, the roads climb no steeper than a heavy trolley can go, the fields lie level, and the
// farmyard is flat in every level.

#include "scenes/gameplay/level_ground.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/look_kit.h"
#include "runtime/looks/asset_registry.h"
#include "runtime/looks/ground_models.h"
#include "runtime/physics/bullet_world.h"
#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

/// The drawn land's height at (x, z): the triangle of the drawn pieces that holds the point,
/// interpolated across its corners; nullopt off the pieces.
std::optional<float> drawn_height(const std::vector<MeshId>& pieces, float x, float z) {
  const auto& assets = looks::AssetRegistry::get();
  for (MeshId id : pieces) {
    const looks::MeshData& mesh = assets.mesh(id);
    if (std::fabs(mesh.centre.x - x) > mesh.radius || std::fabs(mesh.centre.z - z) > mesh.radius)
      continue;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Vec3 a = mesh.vertices[mesh.indices[t]].position;
      const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
      const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
      const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      if (std::fabs(det) < 1e-9f) continue;
      const float wa = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
      const float wb = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
      const float wc = 1 - wa - wb;
      if (wa < -1e-5f || wb < -1e-5f || wc < -1e-5f) continue;
      return wa * a.y + wb * b.y + wc * c.y;
    }
  }
  return std::nullopt;
}

struct Probe {
  float x, z;
};

/// Points at random along every road, across its width and onto its shoulders, or over every
/// field and its headlands.
std::vector<Probe> probes(const LevelLayout& l) {
  std::uint32_t seed = 12345u + static_cast<std::uint32_t>(l.level);
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  std::vector<Probe> out;
  for (std::size_t i = 1; i < l.route.size(); ++i) {
    const GroundPoint a = l.route[i - 1], b = l.route[i];
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    if (len < 1e-3f) continue;
    const float reach = l.road_width.value_or(8) / 2 + 4;
    for (int k = 0; k < 40; ++k) {
      const float t = random(), side = (random() * 2 - 1) * reach;
      out.push_back({a.x + (b.x - a.x) * t - (b.z - a.z) / len * side,
                     a.z + (b.z - a.z) * t + (b.x - a.x) / len * side});
    }
  }
  for (const FieldGrid& f : l.fields)
    for (int k = 0; k < 400; ++k)
      out.push_back({f.x - 20 + (f.cols * f.step + 40) * random(),
                     f.z - 20 + (f.rows * f.step + 40) * random()});
  return out;
}

class ShippedLand : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { file = new LayoutFile(read_level_layouts(level_layout_file())); }
  static void TearDownTestSuite() { delete file; }
  static const LayoutFile* file;
};
const LayoutFile* ShippedLand::file = nullptr;

TEST_F(ShippedLand, WhatIsDrawnIsWhatIsDrivenInsideEveryTriangle) {
  ASSERT_TRUE(file->ok()) << file->errors.front();
  for (const LevelLayout& l : file->levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    const LevelGround ground = level_ground(l);
    runtime::BulletWorld physics;
    physics.set_ground(ground.land->field());
    const std::vector<MeshId> drawn = looks::ground_meshes(ground.land);
    for (const Probe& p : probes(l)) {
      const std::optional<float> seen = drawn_height(drawn, p.x, p.z);
      ASSERT_TRUE(seen) << "no land drawn at " << p.x << " " << p.z;
      EXPECT_NEAR(*seen, physics.ground_height(p.x, p.z), 0.05f) << p.x << " " << p.z;
      // And the land things are stood on while the scene is built lies on it too.
      EXPECT_NEAR(ground.height(p.x, p.z), *seen, 0.01f) << p.x << " " << p.z;
    }
  }
}

TEST_F(ShippedLand, RoadsClimbNoSteeperThanAHeavyTrolleyGoesAndSomeDoClimb) {
  ASSERT_TRUE(file->ok()) << file->errors.front();
  float steepest_anywhere = 0;
  for (const LevelLayout& l : file->levels) {
    if (!l.road_width) continue;
    SCOPED_TRACE("level " + std::to_string(l.level));
    const LevelGround ground = level_ground(l);
    const auto& field = *ground.land->field();
    // Along the middle of the road, over 8 m at a time: what a tractor's wheelbase feels.
    for (std::size_t i = 1; i < l.route.size(); ++i) {
      const GroundPoint a = l.route[i - 1], b = l.route[i];
      const float len = std::hypot(b.x - a.x, b.z - a.z);
      for (float s = 0; s + 8 <= len; s += 1) {
        const float x0 = a.x + (b.x - a.x) * s / len, z0 = a.z + (b.z - a.z) * s / len;
        const float x1 = a.x + (b.x - a.x) * (s + 8) / len, z1 = a.z + (b.z - a.z) * (s + 8) / len;
        // Over a stream the way is a bridge's deck, level with the road either side.
        auto way = [&](float x, float z) {
          return std::max(field.height_at(x, z), ground.shape->surface(x, z));
        };
        const float grade = std::fabs(way(x1, z1) - way(x0, z0)) / 8;
        steepest_anywhere = std::max(steepest_anywhere, grade);
        ASSERT_LT(grade, 0.125f) << "at " << x0 << " " << z0;
      }
    }
  }
  EXPECT_GT(steepest_anywhere, 0.08f) << "some road has a climb that wants a low gear";
}

TEST_F(ShippedLand, FieldsLieLevelAndTheYardIsFlat) {
  ASSERT_TRUE(file->ok()) << file->errors.front();
  for (const LevelLayout& l : file->levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    const LevelGround ground = level_ground(l);
    const auto& field = *ground.land->field();
    for (float x = -40; x <= 40; x += 5)
      for (float z = -55; z <= 20; z += 5) ASSERT_NEAR(field.height_at(x, z), 0, 0.02f);
    for (const FieldGrid& f : l.fields) {
      const float middle = field.height_at(f.x + f.step * f.cols / 2, f.z + f.step * f.rows / 2);
      for (int row = 0; row < f.rows; row += 3)
        for (int col = 0; col < f.cols; col += 3)
          ASSERT_NEAR(field.height_at(f.x + col * f.step, f.z + row * f.step), middle, 0.05f);
    }
  }
}

}  // namespace
}  // namespace furrow::scenes
