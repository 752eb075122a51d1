// The obstacles a level's layout makes, and the shipped levels as a tractor meets them (their
// obstacles and scenery): roads fenced without a gap, no way to a finish but its road, room beside
// the route, fields fenced with the plough zone as their one gate and headlands for the autopilot's
// turns.

#include "scenes/gameplay/level_obstacles.h"

#include "scenes/gameplay/road_crossings.h"
#include "scenes/gameplay/scenery_places.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>

#include "runtime/scenario/field_lanes.h"
#include "state/level_kinds.h"

namespace furrow::scenes {
namespace {

constexpr float kRad = 3.14159265358979f / 180.0f;

TEST(LevelObstaclesTest, ARoadIsFencedAtHalfItsWidthWithMitredCorners) {
  // North 20 m, then a right turn east for 20 m; 10 m wide, run on 3 m past the end.
  const auto sides = road_sides({{0, 0}, {0, 20}, {20, 20}}, 10, 3);
  ASSERT_EQ(sides.size(), 2u);
  const std::vector<GroundPoint> left = {{-5, 0}, {-5, 25}, {20, 25}, {23, 25}};
  const std::vector<GroundPoint> right = {{5, 0}, {5, 15}, {20, 15}, {23, 15}};
  for (const auto& [side, want] : {std::pair{sides[0], left}, std::pair{sides[1], right}}) {
    ASSERT_EQ(side.size(), 4u);
    for (std::size_t i = 0; i < side.size(); ++i) {
      EXPECT_NEAR(side[i].x, want[i].x, 1e-3f) << i;
      EXPECT_NEAR(side[i].z, want[i].z, 1e-3f) << i;
    }
  }
}

TEST(LevelObstaclesTest, FenceRunsAndRoadsBecomeFenceLengthsThatClose) {
  LevelLayout l;
  l.fences = {{{0, 0}, {10, 0}, {10, 10}}};
  l.blocks = {{{5, 5, 3, 3}, 2.5f, BlockKind::hay}};
  std::vector<Block> out = level_obstacles(l);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, BlockKind::hay);
  // Along +x, then along +z; each a thickness longer than its run so the corner is closed.
  EXPECT_EQ(out[1].kind, BlockKind::fence);
  EXPECT_FLOAT_EQ(out[1].angle, 90);
  EXPECT_FLOAT_EQ(out[1].base.x, 5);
  EXPECT_FLOAT_EQ(out[1].base.depth, 10 + kFenceThickness);
  EXPECT_FLOAT_EQ(out[1].base.width, kFenceThickness);
  EXPECT_FLOAT_EQ(out[2].angle, 0);
  EXPECT_FLOAT_EQ(out[2].base.z, 5);
  EXPECT_FLOAT_EQ(out[1].height, kFenceHeight);

  LevelLayout road;
  road.route = {{0, 0}, {0, 40}};
  road.road_width = 12;
  road.finish = GroundBox{0, 40, 10, 14};
  out = level_obstacles(road);
  // Each side to the route's end and on past the finish, 7 m beyond its middle plus 2 m, and
  // the fence across there.
  ASSERT_EQ(out.size(), 5u);
  EXPECT_FLOAT_EQ(out[0].base.x, -6);
  EXPECT_FLOAT_EQ(out[1].base.z, 44.5f);
  EXPECT_FLOAT_EQ(out[2].base.x, 6);
  EXPECT_FLOAT_EQ(out[4].base.z, 49);
  EXPECT_FLOAT_EQ(out[4].base.depth, 12 + kFenceThickness);
}

// The ends of a fence length, as its block stands.
std::pair<GroundPoint, GroundPoint> ends(const Block& b) {
  const float c = std::cos(b.angle * 3.14159265f / 180), s = std::sin(b.angle * 3.14159265f / 180);
  const float half = (b.base.depth - b.base.width) / 2;
  return {{b.base.x - s * half, b.base.z - c * half}, {b.base.x + s * half, b.base.z + c * half}};
}

TEST(LevelObstaclesTest, ANarrowBridgesRoadClosesInToItsDeckAndACattleGridEndsAFenceEachSide) {
  LevelLayout l;
  l.route = {{0, 0}, {0, 100}};
  l.road_width = 12;
  l.finish = GroundBox{0, 100, 10, 10};
  // Across the road at z = 50: the deck (3 + 5) + 3 = 11 m long, from z 44.5 to 55.5.
  l.streams.push_back({3, {{-20, 50}, {20, 50}}, CrossingKind::narrow_bridge});
  l.cattle_grids = {20};
  const std::size_t road_only = 5;
  const std::vector<Block> out = level_obstacles(l);
  ASSERT_EQ(out.size(), road_only + 4 + 2);
  // Four lengths from the road's fences, 10 m out from either end of the deck, in to its rails.
  for (std::size_t i = road_only; i < road_only + 4; ++i) {
    const auto [from, to] = ends(out[i]);
    EXPECT_NEAR(std::fabs(from.x), 6 - kFenceThickness / 2, 1e-3f) << i;
    EXPECT_NEAR(std::fabs(from.z - 50), 5.5f + kNarrowingRun, 1e-3f) << i;
    EXPECT_NEAR(std::fabs(to.x), kNarrowDeck / 2 + kFenceThickness / 2, 1e-3f) << i;
    EXPECT_NEAR(std::fabs(to.z - 50), 5.5f, 1e-3f) << i;
  }
  // The grid's fences run out across the land from each side of the road at 20 m along it.
  for (std::size_t i = road_only + 4; i < out.size(); ++i) {
    const auto [from, to] = ends(out[i]);
    EXPECT_NEAR(from.z, 20, 1e-3f);
    EXPECT_NEAR(to.z, 20, 1e-3f);
    EXPECT_NEAR(std::fabs(from.x), 6, 1e-3f);
    EXPECT_NEAR(std::fabs(to.x), 16, 1e-3f);
  }
}

// The ground on a 0.5 m grid, cells blocked where a tractor's middle cannot be: inside an
// obstacle grown by `clearance`.
class Ground {
 public:
  Ground(const std::vector<Block>& obstacles, float clearance) {
    float lo_x = -40, hi_x = 40, lo_z = -40, hi_z = 40;
    for (const Block& b : obstacles) {
      const float r = std::hypot(b.base.width, b.base.depth) / 2 + 40;
      lo_x = std::min(lo_x, b.base.x - r);
      hi_x = std::max(hi_x, b.base.x + r);
      lo_z = std::min(lo_z, b.base.z - r);
      hi_z = std::max(hi_z, b.base.z + r);
    }
    x0_ = lo_x;
    z0_ = lo_z;
    w_ = static_cast<int>((hi_x - lo_x) / kCell) + 1;
    h_ = static_cast<int>((hi_z - lo_z) / kCell) + 1;
    blocked_.assign(static_cast<std::size_t>(w_ * h_), 0);
    for (const Block& b : obstacles) add(b.base, b.angle, clearance);
  }

  void add(const GroundBox& box, float angle, float clearance) {
    const float c = std::cos(angle * kRad), s = std::sin(angle * kRad);
    const float hx = box.width / 2 + clearance, hz = box.depth / 2 + clearance;
    const float r = std::hypot(hx, hz);
    for (int j = cell_z(box.z - r); j <= cell_z(box.z + r); ++j)
      for (int i = cell_x(box.x - r); i <= cell_x(box.x + r); ++i) {
        if (i < 0 || j < 0 || i >= w_ || j >= h_) continue;
        const float dx = x0_ + i * kCell - box.x, dz = z0_ + j * kCell - box.z;
        // Into the box's own frame, where its depth runs along z.
        const float lx = dx * c - dz * s, lz = dx * s + dz * c;
        if (std::fabs(lx) <= hx && std::fabs(lz) <= hz) blocked_[index(i, j)] = 1;
      }
  }

  bool free_at(float x, float z) const {
    const int i = cell_x(x), j = cell_z(z);
    return i >= 0 && j >= 0 && i < w_ && j < h_ && !blocked_[index(i, j)];
  }

  /// Length of the shortest way between two points that keeps to free cells; infinity if none.
  float way(GroundPoint from, GroundPoint to) const {
    std::vector<float> best(blocked_.size(), std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const int start = index(cell_x(from.x), cell_z(from.z));
    const int goal = index(cell_x(to.x), cell_z(to.z));
    best[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
      const auto [d, at] = open.top();
      open.pop();
      if (at == goal) return d;
      if (d > best[at]) continue;
      const int i = at % w_, j = at / w_;
      for (int dj = -1; dj <= 1; ++dj)
        for (int di = -1; di <= 1; ++di) {
          const int ni = i + di, nj = j + dj;
          if ((!di && !dj) || ni < 0 || nj < 0 || ni >= w_ || nj >= h_) continue;
          const int n = index(ni, nj);
          if (blocked_[n]) continue;
          const float nd = d + kCell * (di && dj ? 1.41421356f : 1.0f);
          if (nd < best[n]) {
            best[n] = nd;
            open.push({nd, n});
          }
        }
    }
    return std::numeric_limits<float>::infinity();
  }

 private:
  static constexpr float kCell = 0.5f;
  int cell_x(float x) const { return static_cast<int>(std::lround((x - x0_) / kCell)); }
  int cell_z(float z) const { return static_cast<int>(std::lround((z - z0_) / kCell)); }
  int index(int i, int j) const { return j * w_ + i; }

  float x0_ = 0, z0_ = 0;
  int w_ = 0, h_ = 0;
  std::vector<char> blocked_;
};

float distance_to_route(const std::vector<GroundPoint>& route, GroundPoint p) {
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float lx = b.x - a.x, lz = b.z - a.z;
    const float t =
        std::clamp(((p.x - a.x) * lx + (p.z - a.z) * lz) / (lx * lx + lz * lz), 0.f, 1.f);
    best = std::min(best, std::hypot(a.x + t * lx - p.x, a.z + t * lz - p.z));
  }
  return best;
}

float distance_to_box(const Block& b, GroundPoint p) {
  const float c = std::cos(b.angle * kRad), s = std::sin(b.angle * kRad);
  const float dx = p.x - b.base.x, dz = p.z - b.base.z;
  const float lx = std::max(0.0f, std::fabs(dx * c - dz * s) - b.base.width / 2);
  const float lz = std::max(0.0f, std::fabs(dx * s + dz * c) - b.base.depth / 2);
  return std::hypot(lx, lz);
}

// Half the width of a tractor or trolley, and what a hay stack or a fence must leave beyond
// it from the route, metres.
constexpr float kHalfWidth = 1.5f;
constexpr float kRoom = 1.0f;

TEST(ShippedLevelsTest, RoadsLeadToTheirFinishAndNothingElseDoes) {
  const LayoutFile file = read_level_layouts(level_layout_file());
  ASSERT_TRUE(file.ok()) << file.errors.front();
  for (const LevelLayout& l : file.levels) {
    if (state::is_field_level(l.level)) continue;
    SCOPED_TRACE("level " + std::to_string(l.level));
    ASSERT_TRUE(l.road_width);
    for (const GroundPoint& p : l.arrows) EXPECT_LT(distance_to_route(l.route, p), 0.5f);
    for (const GroundPoint& p : l.checkpoints) EXPECT_LT(distance_to_route(l.route, p), 0.5f);
    EXPECT_NEAR(l.finish->x, l.route.back().x, 0.5f);
    EXPECT_NEAR(l.finish->z, l.route.back().z, 0.5f);

    const std::vector<Block> obstacles = level_solids(l);
    float length = std::hypot(l.route[0].x, l.route[0].z);
    for (std::size_t i = 1; i < l.route.size(); ++i) {
      const GroundPoint a = l.route[i - 1], b = l.route[i];
      const float leg = std::hypot(b.x - a.x, b.z - a.z);
      length += leg;
      for (float s = 0; s < leg; s += 0.5f) {
        const GroundPoint p{a.x + (b.x - a.x) * s / leg, a.z + (b.z - a.z) * s / leg};
        for (const Block& o : obstacles)
          ASSERT_GE(distance_to_box(o, p), kHalfWidth + kRoom)
              << "too little room beside the route at " << p.x << " " << p.z;
      }
    }
    // The quickest way from the tractor to the finish is the road.
    const Ground ground(obstacles, kHalfWidth);
    const float way = ground.way({0, 0}, {l.finish->x, l.finish->z});
    EXPECT_GT(way, 0.85f * length);
    EXPECT_LT(way, 1.1f * length) << "the road is drivable";
  }
}

// Nothing a designer stands on the land (a hay stack, a shed, a block, a farm gate) stands in a
// stream's or a ford's channel with its banks, nor on the road where it reaches a bridge or a
// ford: there the road's fences close in or its water runs, and a stack there pokes through
// the rails.
TEST(ShippedLevelsTest, NothingStandsInWaterOrOnACrossingsApproach) {
  const LayoutFile file = read_level_layouts(level_layout_file());
  ASSERT_TRUE(file.ok()) << file.errors.front();
  for (const LevelLayout& l : file.levels) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    for (const Block& b : l.blocks) {
      if (b.kind == BlockKind::fence) continue;
      float water = std::numeric_limits<float>::infinity();
      for (const Stream& s : l.streams)
        for (std::size_t i = 1; i < s.line.size(); ++i) {
          const GroundPoint a = s.line[i - 1], e = s.line[i];
          const float leg = std::hypot(e.x - a.x, e.z - a.z);
          for (float t = 0; t <= leg; t += 0.5f)
            water = std::min(water, distance_to_box(b, {a.x + (e.x - a.x) * t / leg,
                                                        a.z + (e.z - a.z) * t / leg}) -
                                        s.width / 2 - kBankReach);
        }
      float approach = std::numeric_limits<float>::infinity();
      for (const RoadCrossing& c : road_crossings(l)) {
        const float reach = bridge_length(c) / 2 + kNarrowingRun;
        for (float along = c.along - reach; along <= c.along + reach; along += 0.5f) {
          const RoutePlace p = route_place(l.route, along);
          approach = std::min(approach, distance_to_box(b, {p.x, p.z}) - road_reach(l));
        }
      }
      EXPECT_GE(water, 0) << "a stack or shed at " << b.base.x << " " << b.base.z
                          << " stands in water";
      EXPECT_GE(approach, kRoom) << "a stack or shed at " << b.base.x << " " << b.base.z
                                 << " stands where the road reaches a bridge or a ford";
    }
    // Nor does a farm gate stand in a ford or where the road's fences close in to a bridge.
    for (const FarmGate& g : l.scenery.gates)
      for (const RoadCrossing& c : road_crossings(l))
        EXPECT_GE(std::fabs(g.along - c.along), bridge_length(c) / 2 + kNarrowingRun)
            << "the gate at " << g.along << " m stands at the crossing at " << c.along << " m";
  }
}

TEST(ShippedLevelsTest, FieldsAreFencedWithTheirPloughZoneAsGateAndRoomToTurn) {
  const LayoutFile file = read_level_layouts(level_layout_file());
  ASSERT_TRUE(file.ok()) << file.errors.front();
  for (const LevelLayout& l : file.levels) {
    if (!state::is_field_level(l.level)) continue;
    SCOPED_TRACE("level " + std::to_string(l.level));
    const std::vector<Block> obstacles = level_solids(l);
    const FieldGrid& f = l.fields.at(0);
    const GroundPoint middle{f.x + f.step * (f.cols - 1) / 2, f.z + f.step * (f.rows - 1) / 2};
    Ground ground(obstacles, kHalfWidth);
    EXPECT_LT(ground.way({0, 0}, middle), 1e6f);
    ground.add(*l.plow, 0, kHalfWidth);
    EXPECT_GT(ground.way({0, 0}, middle), 1e6f) << "a way into the field past the plough zone";

    // The autopilot's lanes with the 6 m implement, from the plough zone, keep the implement
    // and the tractor's nose clear of the fence.
    const scenario::FieldArea area{f.x - f.step / 2, f.x + f.step * (f.cols - 0.5f),
                                   f.z - f.step / 2, f.z + f.step * (f.rows - 0.5f)};
    const Ground roomy(obstacles, 3.0f);
    const auto lanes = scenario::plan_lanes(area, {l.plow->x, l.plow->z + 4}, true);
    for (const auto& p : lanes) EXPECT_TRUE(roomy.free_at(p.x, p.z)) << p.x << " " << p.z;
  }
}

}  // namespace
}  // namespace furrow::scenes
