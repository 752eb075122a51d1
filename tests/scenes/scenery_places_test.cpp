// Where a level's scenery stands: gates square across the road, a village street and an orchard
// beyond the road's fences (left out where a bend or water would squeeze them), the barn yard
// closing the road's end; and the shipped levels' scenery clear of every road.

#include "scenes/gameplay/scenery_places.h"

#include <gtest/gtest.h>

#include <cmath>

#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

constexpr float kRad = 3.14159265358979f / 180.0f;

float distance_to_box(const Block& b, float x, float z) {
  const float c = std::cos(b.angle * kRad), s = std::sin(b.angle * kRad);
  const float dx = x - b.base.x, dz = z - b.base.z;
  const float lx = std::max(0.0f, std::fabs(dx * c - dz * s) - b.base.width / 2);
  const float lz = std::max(0.0f, std::fabs(dx * s + dz * c) - b.base.depth / 2);
  return std::hypot(lx, lz);
}

/// The nearest any point of the route comes to `b`, walked every 10 cm.
float nearest_to_route(const std::vector<GroundPoint>& route, const Block& b) {
  float best = 1e9f;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint p = route[i - 1], q = route[i];
    const float leg = std::hypot(q.x - p.x, q.z - p.z);
    for (float s = 0; s <= leg; s += 0.1f)
      best = std::min(best,
                      distance_to_box(b, p.x + (q.x - p.x) * s / leg, p.z + (q.z - p.z) * s / leg));
  }
  return best;
}

LevelLayout road(std::vector<GroundPoint> route, float width) {
  LevelLayout l;
  l.level = 3;
  l.route = std::move(route);
  l.road_width = width;
  l.finish = GroundBox{l.route.back().x, l.route.back().z, 12, 12};
  return l;
}

std::vector<SceneryPiece> of_kind(const std::vector<SceneryPiece>& all, SceneryKind kind) {
  std::vector<SceneryPiece> out;
  for (const SceneryPiece& p : all)
    if (p.kind == kind) out.push_back(p);
  return out;
}

TEST(SceneryPlacesTest, AGateSpansTheRoadSquareAcrossItsRoute) {
  LevelLayout l = road({{0, 0}, {0, 100}, {50, 100}}, 12);
  l.scenery.gates = {{30, 1}, {110, 2}};
  const std::vector<GatePlace> gates = gate_places(l);
  ASSERT_EQ(gates.size(), 2u);
  EXPECT_NEAR(gates[0].x, 0, 1e-4f);
  EXPECT_NEAR(gates[0].z, 30, 1e-4f);
  EXPECT_NEAR(gates[0].heading, 0, 1e-4f);
  // Between the fences' inner faces.
  EXPECT_NEAR(gates[0].width, 11.7f, 1e-4f);
  EXPECT_NEAR(gates[1].x, 10, 1e-4f);
  EXPECT_NEAR(gates[1].z, 100, 1e-4f);
  EXPECT_NEAR(gates[1].heading, 90, 1e-4f);
}

TEST(SceneryPlacesTest, AStreetStandsBeyondTheFencesFacingTheRoad) {
  LevelLayout l = road({{0, 0}, {0, 200}}, 12);
  l.scenery.streets = {{20, 180, RoadSide::both, 1}};
  const std::vector<SceneryPiece> all = scenery_pieces(l);
  const std::vector<SceneryPiece> houses = of_kind(all, SceneryKind::house);
  ASSERT_GE(houses.size(), 10u);
  EXPECT_GE(of_kind(all, SceneryKind::wall).size(), 8u);
  int left = 0;
  for (const SceneryPiece& p : all) {
    EXPECT_GE(nearest_to_route(l.route, p.box), road_reach(l) + 0.5f) << p.box.base.z;
    EXPECT_GE(p.box.base.z - p.box.base.width / 2, 20 - 1e-3f);
    EXPECT_LE(p.box.base.z + p.box.base.width / 2, 180 + 1e-3f);
  }
  for (const SceneryPiece& p : houses) {
    // Its front (+z of its own) turned to the road: +x from the left side, -x from the right.
    const float facing_x = std::sin(p.box.angle * kRad);
    EXPECT_NEAR(facing_x, p.box.base.x < 0 ? 1 : -1, 1e-4f);
    left += p.box.base.x < 0;
  }
  EXPECT_GE(left, 5);
  EXPECT_GE(static_cast<int>(houses.size()) - left, 5);

  l.scenery.streets = {{20, 180, RoadSide::right, 1}};
  for (const SceneryPiece& p : scenery_pieces(l)) EXPECT_GT(p.box.base.x, 0);
}

TEST(SceneryPlacesTest, WhereTheRoadBendsOrWaterRunsAStreetLeavesHousesOut) {
  // A right-angled bend, tighter than any shipped road; a stream across the far leg.
  LevelLayout l = road({{0, 0}, {0, 100}, {100, 100}}, 12);
  l.streams = {{4, {{70, 80}, {70, 130}}}};
  l.scenery.streets = {{40, 160, RoadSide::both, 1}};
  const std::vector<SceneryPiece> all = scenery_pieces(l);
  ASSERT_GE(all.size(), 8u);
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Block& b = all[i].box;
    EXPECT_GE(nearest_to_route(l.route, b), road_reach(l) + 0.5f) << b.base.x << " " << b.base.z;
    EXPECT_GT(std::fabs(b.base.x - 70) - std::hypot(b.base.width, b.base.depth) / 2, 2 + 3 - 1e-3f)
        << "clear of the stream's channel";
    for (std::size_t k = 0; k < i; ++k)
      EXPECT_GT(std::hypot(all[k].box.base.x - b.base.x, all[k].box.base.z - b.base.z), 1.0f);
  }
}

TEST(SceneryPlacesTest, AnOrchardKeepsOffTheRoadAndOutOfWater) {
  // 10 x 10 trees 6 m apart from -27 0, across the road along x = 0 and a pond.
  LevelLayout l = road({{0, 0}, {0, 100}}, 12);
  l.ponds = {{20, 30, 5}};
  l.scenery.orchards = {{-27, 0, 10, 10, 6, 0}};
  const std::vector<SceneryPiece> trees = scenery_pieces(l);
  // Columns at x = -27, -21 ... 27: those at -3 and 3 stand in the road and -9, 9 by its fence.
  int by_the_pond = 0;
  for (const SceneryPiece& t : trees) {
    EXPECT_EQ(t.kind, SceneryKind::fruit_tree);
    EXPECT_GE(std::fabs(t.box.base.x), 15 - 1e-3f) << t.box.base.x;
    by_the_pond += std::hypot(t.box.base.x - 20, t.box.base.z - 30) < 8.5f;
  }
  EXPECT_EQ(by_the_pond, 0);
  EXPECT_GT(trees.size(), 50u);
  EXPECT_LT(trees.size(), 60u);
}

TEST(SceneryPlacesTest, TheYardsBarnClosesTheRoadsEndAndItsSilosStandOnItsSide) {
  for (const RoadSide side : {RoadSide::left, RoadSide::right}) {
    // The road runs east to its finish at 100 100.
    LevelLayout l = road({{0, 0}, {0, 100}, {100, 100}}, 12);
    l.scenery.yard = BarnYard{side, 1};
    const std::vector<SceneryPiece> all = scenery_pieces(l);
    const std::vector<SceneryPiece> barn = of_kind(all, SceneryKind::barn);
    const std::vector<SceneryPiece> silos = of_kind(all, SceneryKind::silo);
    ASSERT_EQ(barn.size(), 1u);
    ASSERT_EQ(silos.size(), 2u);
    // Beyond the road's closing fence (8 m past the finish's middle), wider than the road, its
    // front to the finish (west).
    const Block& b = barn[0].box;
    EXPECT_NEAR(b.base.z, 100, 1e-3f);
    EXPECT_GT(b.base.x - b.base.depth / 2, 108);
    EXPECT_GT(b.base.width, 12);
    EXPECT_NEAR(std::sin(b.angle * kRad), -1, 1e-4f);
    for (const SceneryPiece& s : silos) {
      // Left of driving east is north (+z).
      EXPECT_GT((s.box.base.z - 100) * (side == RoadSide::left ? 1 : -1), b.base.width / 2);
      EXPECT_GT(nearest_to_route(l.route, s.box), road_reach(l));
    }
  }
}

TEST(ShippedLevelsTest, SceneryStandsBeyondTheRoadsFencesAndGatesClearOfTheMarkers) {
  const LayoutFile file = read_level_layouts(level_layout_file());
  ASSERT_TRUE(file.ok()) << file.errors.front();
  for (const LevelLayout& l : file.levels) {
    if (state::is_field_level(l.level)) continue;
    SCOPED_TRACE("level " + std::to_string(l.level));
    for (const SceneryPiece& p : scenery_pieces(l))
      EXPECT_GE(nearest_to_route(l.route, p.box), road_reach(l) + 0.5f)
          << "a piece at " << p.box.base.x << " " << p.box.base.z << " narrows the road";
    // A gate's leaves lie clear of the arrows' chevrons, the checkpoints and the finish.
    std::vector<GroundPoint> markers = l.arrows;
    markers.insert(markers.end(), l.checkpoints.begin(), l.checkpoints.end());
    markers.push_back({l.finish->x, l.finish->z});
    for (const GatePlace& g : gate_places(l))
      for (const GroundPoint& m : markers)
        EXPECT_GT(std::hypot(m.x - g.x, m.z - g.z), 8) << "a gate at " << g.x << " " << g.z;
  }
}

}  // namespace
}  // namespace furrow::scenes
