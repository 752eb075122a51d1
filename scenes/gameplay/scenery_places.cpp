#include "scenes/gameplay/scenery_places.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/math.h"
#include "scenes/gameplay/level_obstacles.h"

namespace furrow::scenes {

namespace {

// A house of each look: its length along the road, its depth back from it and its height to
// the ridge; the street sets them back this far behind the road's fence, with garden walls
// this thick and high between them, and leaves this much room to the fence where the road
// bends.
struct HouseSize {
  float length, depth, height;
};
constexpr HouseSize kHouses[] = {{8, 7, 6.5f}, {10, 7.5f, 7}, {7, 6, 6}, {9, 8, 7.8f}};
constexpr float kSetBack = 3.0f;
constexpr float kWallThickness = 0.5f;
constexpr float kWallHeight = 1.0f;
constexpr float kRoomToFence = 0.6f;
// Garden walls run this long between two houses, by the house's look.
constexpr float kGardens[] = {6, 4.5f, 7, 5};

// The parked machines' boxes, by Machine: width, length, height.
constexpr float kMachineSizes[][3] = {{2.4f, 4.4f, 3.0f}, {3.6f, 8.5f, 4.0f}, {2.5f, 6.5f, 2.4f}};

// A fruit tree's trunk as the tractor meets it, and the room its crown keeps from the road.
constexpr float kTrunk = 0.8f;
constexpr float kTrunkHeight = 2.2f;
constexpr float kCrownReach = 2.5f;

// The yard's barn: this much wider than the road, this deep and high, this far beyond the
// road's closing fence. Its silos: their radius and height, and where they stand along the
// barn's side from its corner and along from its middle.
constexpr float kBarnWider = 8;
constexpr float kBarnDepth = 12;
constexpr float kBarnHeight = 9;
constexpr float kBarnBeyondFence = 4.0f;
constexpr float kSiloRadius = 2.5f;
constexpr float kSiloHeight = 13;
constexpr float kSiloAcross[] = {kSiloRadius + 1.5f, 3 * kSiloRadius + 2.5f};
constexpr float kSiloAlong[] = {-2.0f, 1.0f};
// The road's closing fence stands this far beyond the finish zone's reach (as level_obstacles
// closes it).
constexpr float kFencePastFinish = 2.0f;
// Wild trees keep this far from any scenery.
constexpr float kAreaMargin = 4.0f;

float half_diagonal(const Block& b) {
  return std::hypot(b.base.width, b.base.depth) / 2;
}

float to_segment(GroundPoint a, GroundPoint b, float x, float z) {
  const float lx = b.x - a.x, lz = b.z - a.z, len2 = lx * lx + lz * lz;
  const float t = len2 > 0 ? std::clamp(((x - a.x) * lx + (z - a.z) * lz) / len2, 0.0f, 1.0f) : 0;
  return std::hypot(a.x + t * lx - x, a.z + t * lz - z);
}

float distance_to_line(const std::vector<GroundPoint>& line, float x, float z) {
  float best = 1e30f;
  for (std::size_t i = 1; i < line.size(); ++i)
    best = std::min(best, to_segment(line[i - 1], line[i], x, z));
  return best;
}

/// The nearest the segment from `p` to `q` comes to `b`: none where it crosses the box, else the
/// nearest of its ends to the box and of the box's corners to it.
float segment_to_box(const Block& b, GroundPoint p, GroundPoint q) {
  const float c = std::cos(b.angle / kDegrees), s = std::sin(b.angle / kDegrees);
  // Into the box's own frame, where its width runs along x and its depth along z.
  const auto local = [&](GroundPoint g) {
    const float dx = g.x - b.base.x, dz = g.z - b.base.z;
    return GroundPoint{dx * c - dz * s, dx * s + dz * c};
  };
  const GroundPoint a = local(p), e = local(q);
  const float hx = b.base.width / 2, hz = b.base.depth / 2;
  // The slabs' test: the part of the segment inside both is not empty.
  float enter = 0, leave = 1;
  const float from[2] = {a.x, a.z}, run[2] = {e.x - a.x, e.z - a.z}, half[2] = {hx, hz};
  for (int k = 0; k < 2 && enter <= leave; ++k) {
    if (std::fabs(run[k]) < 1e-9f) {
      if (std::fabs(from[k]) > half[k]) enter = 2;
      continue;
    }
    float t0 = (-half[k] - from[k]) / run[k], t1 = (half[k] - from[k]) / run[k];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
  }
  if (enter <= leave) return 0;
  const auto outside = [&](GroundPoint g) {
    return std::hypot(std::max(0.0f, std::fabs(g.x) - hx), std::max(0.0f, std::fabs(g.z) - hz));
  };
  float best = std::min(outside(a), outside(e));
  for (const float u : {-hx, hx})
    for (const float v : {-hz, hz}) best = std::min(best, to_segment(a, e, u, v));
  return best;
}

/// Whether `b` comes nearer than `room` to the route anywhere.
bool near_route(const std::vector<GroundPoint>& route, const Block& b, float room) {
  const float reach = half_diagonal(b) + room;
  for (std::size_t i = 1; i < route.size(); ++i)
    if (to_segment(route[i - 1], route[i], b.base.x, b.base.z) < reach &&
        segment_to_box(b, route[i - 1], route[i]) < room)
      return true;
  return false;
}

bool overlap(const Block& a, const Block& b);

/// Whether `b` stands in a stream's channel, a pond, on the finish or on a block of the level.
bool wet_or_in_the_way(const LevelLayout& l, const Block& b) {
  for (const Block& other : l.blocks)
    if (overlap(other, b)) return true;
  const float r = half_diagonal(b);
  for (const Stream& s : l.streams)
    if (distance_to_line(s.line, b.base.x, b.base.z) < s.width / 2 + 3 + r) return true;
  for (const Pond& p : l.ponds)
    if (std::hypot(p.x - b.base.x, p.z - b.base.z) < p.radius + 3 + r) return true;
  if (const auto& f = l.finish)
    if (std::fabs(b.base.x - f->x) < f->width / 2 + r &&
        std::fabs(b.base.z - f->z) < f->depth / 2 + r)
      return true;
  return false;
}

/// Whether two boxes on the ground overlap: no axis of either separates them.
bool overlap(const Block& a, const Block& b) {
  const Block* boxes[] = {&a, &b};
  for (const Block* box : boxes)
    for (int axis = 0; axis < 2; ++axis) {
      const float t = box->angle / kDegrees;
      // The box's own x axis on the ground, then its z axis.
      const float ax = axis ? std::sin(t) : std::cos(t), az = axis ? std::cos(t) : -std::sin(t);
      float gap = std::fabs((b.base.x - a.base.x) * ax + (b.base.z - a.base.z) * az);
      for (const Block* o : boxes) {
        const float u = o->angle / kDegrees;
        gap -= o->base.width / 2 * std::fabs(std::cos(u) * ax - std::sin(u) * az) +
               o->base.depth / 2 * std::fabs(std::sin(u) * ax + std::cos(u) * az);
      }
      // Pieces that only touch, a garden wall at a house's corner, stand side by side.
      if (gap > -0.05f) return false;
    }
  return true;
}

bool overlaps(const std::vector<SceneryPiece>& placed, const Block& b) {
  for (const SceneryPiece& p : placed)
    if (overlap(p.box, b)) return true;
  return false;
}

float heading_of(float dx, float dz) {
  return std::atan2(dx, dz) * kDegrees;
}

/// A box `offset` metres to the left of the route `along` metres from its start (negative: to
/// the right), turned to face the road.
Block beside(const std::vector<GroundPoint>& route, float along, float offset, float length,
             float depth, float height) {
  const RoutePlace p = route_place(route, along);
  // The left of travel: the heading grows to the right, towards +x.
  const float lx = -p.dz, lz = p.dx;
  const float face = offset > 0 ? heading_of(-lx, -lz) : heading_of(lx, lz);
  return {{p.x + lx * offset, p.z + lz * offset, length, depth}, height, BlockKind::block, face};
}

void street(const LevelLayout& l, const VillageStreet& st, int& group,
            std::vector<SceneryPiece>& out) {
  const float reach = road_reach(l);
  for (const float side : {1.0f, -1.0f}) {
    if ((side > 0 && st.side == RoadSide::right) || (side < 0 && st.side == RoadSide::left))
      continue;
    const int mine = group++;
    // Each side its own order of looks, so the two sides do not mirror each other.
    int look = side > 0 ? 0 : 2;
    for (float s = st.from; s < st.to; ++look) {
      const HouseSize& h = kHouses[look % std::size(kHouses)];
      if (s + h.length > st.to) break;
      const Block house = beside(l.route, s + h.length / 2, side * (reach + kSetBack + h.depth / 2),
                                 h.length, h.depth, h.height);
      const bool stands = !near_route(l.route, house, reach + kRoomToFence) &&
                          !wet_or_in_the_way(l, house) && !overlaps(out, house);
      if (stands)
        out.push_back(
            {SceneryKind::house, house, look % static_cast<int>(std::size(kHouses)), mine});
      s += h.length;
      const float garden = std::min(kGardens[look % std::size(kGardens)], st.to - s);
      if (garden < 2) break;
      // The garden wall runs along the houses' fronts.
      const Block wall =
          beside(l.route, s + garden / 2, side * (reach + kSetBack + kWallThickness / 2), garden,
                 kWallThickness, kWallHeight);
      if (!near_route(l.route, wall, reach + kRoomToFence) && !wet_or_in_the_way(l, wall) &&
          !overlaps(out, wall))
        out.push_back({SceneryKind::wall, wall, 0, mine});
      s += garden;
    }
  }
}

void orchard(const LevelLayout& l, const Orchard& o, int number, int group,
             std::vector<SceneryPiece>& out) {
  const float c = std::cos(o.angle / kDegrees), s = std::sin(o.angle / kDegrees);
  const float room = l.road_width ? road_reach(l) + kCrownReach : kCrownReach;
  for (int row = 0; row < o.rows; ++row)
    for (int col = 0; col < o.cols; ++col) {
      // Rows run along the orchard's heading, columns across it.
      const float along = row * o.step, across = col * o.step;
      const Block tree{{o.x + s * along + c * across, o.z + c * along - s * across, kTrunk, kTrunk},
                       kTrunkHeight,
                       BlockKind::block,
                       o.angle};
      if (near_route(l.route, tree, room) || wet_or_in_the_way(l, tree)) continue;
      out.push_back({SceneryKind::fruit_tree, tree, number, group});
    }
}

void yard(const LevelLayout& l, const BarnYard& y, int group, std::vector<SceneryPiece>& out) {
  if (l.route.size() < 2 || !l.road_width || !l.finish) return;
  const float length = route_length(l.route);
  const RoutePlace end = route_place(l.route, length);
  const YardPlace place = yard_place(l);
  const float beyond = place.barn_front + kBarnDepth / 2;
  out.push_back({SceneryKind::barn,
                 {{end.x + end.dx * beyond, end.z + end.dz * beyond, place.barn_width, kBarnDepth},
                  kBarnHeight,
                  BlockKind::block,
                  heading_of(-end.dx, -end.dz)},
                 0,
                 group});
  // The silos stand beside the barn on its side, clear of the finish and of the view round it.
  const float side = y.side == RoadSide::right ? -1.0f : 1.0f;
  const float lx = -end.dz, lz = end.dx;
  for (std::size_t i = 0; i < std::size(kSiloAcross); ++i) {
    const float across = side * (place.barn_width / 2 + kSiloAcross[i]);
    const float along = beyond + kSiloAlong[i];
    const Block silo{{end.x + end.dx * along + lx * across, end.z + end.dz * along + lz * across,
                      2 * kSiloRadius, 2 * kSiloRadius},
                     kSiloHeight,
                     BlockKind::block,
                     0};
    if (!wet_or_in_the_way(l, silo))
      out.push_back({SceneryKind::silo, silo, static_cast<int>(i), group});
  }
}

}  // namespace

YardPlace yard_place(const LevelLayout& l) {
  if (!l.finish || !l.road_width) return {};
  const float fence = kFencePastFinish + std::max(l.finish->width, l.finish->depth) / 2;
  return {fence, fence + kBarnBeyondFence, *l.road_width + kBarnWider};
}

float road_reach(const LevelLayout& layout) {
  return layout.road_width ? *layout.road_width / 2 + kFenceThickness / 2 : 0;
}

float route_length(const std::vector<GroundPoint>& route) {
  float length = 0;
  for (std::size_t i = 1; i < route.size(); ++i)
    length += std::hypot(route[i].x - route[i - 1].x, route[i].z - route[i - 1].z);
  return length;
}

RoutePlace route_place(const std::vector<GroundPoint>& route, float along) {
  RoutePlace out;
  if (route.empty()) return out;
  out.x = route.front().x;
  out.z = route.front().z;
  float run = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float leg = std::hypot(b.x - a.x, b.z - a.z);
    if (leg < 1e-4f) continue;
    const float t = std::clamp((along - run) / leg, 0.0f, 1.0f);
    out = {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t, (b.x - a.x) / leg, (b.z - a.z) / leg};
    if (along <= run + leg) break;
    run += leg;
  }
  return out;
}

bool route_straight(const std::vector<GroundPoint>& route, float from, float to) {
  const RoutePlace first = route_place(route, from);
  for (float s = from; s <= to; s += 0.5f) {
    const RoutePlace p = route_place(route, s);
    if (first.dx * p.dx + first.dz * p.dz < std::cos(1.0f / kDegrees)) return false;
  }
  return true;
}

std::vector<GatePlace> gate_places(const LevelLayout& layout) {
  std::vector<GatePlace> out;
  if (!layout.road_width) return out;
  for (const FarmGate& g : layout.scenery.gates) {
    const RoutePlace p = route_place(layout.route, g.along);
    out.push_back({p.x, p.z, heading_of(p.dx, p.dz), *layout.road_width - kFenceThickness});
  }
  return out;
}

std::vector<SceneryPiece> scenery_pieces(const LevelLayout& layout) {
  std::vector<SceneryPiece> out;
  const Scenery& s = layout.scenery;
  int group = 0;
  for (const ParkedMachine& m : s.machines) {
    const auto kind = static_cast<std::size_t>(m.kind);
    out.push_back(
        {static_cast<SceneryKind>(static_cast<int>(SceneryKind::tractor) + static_cast<int>(kind)),
         {{m.x, m.z, kMachineSizes[kind][0], kMachineSizes[kind][1]},
          kMachineSizes[kind][2],
          BlockKind::block,
          m.angle},
         0,
         group++});
  }
  if (layout.road_width)
    for (const VillageStreet& st : s.streets) street(layout, st, group, out);
  for (std::size_t i = 0; i < s.orchards.size(); ++i)
    orchard(layout, s.orchards[i], static_cast<int>(i), group++, out);
  if (s.yard) yard(layout, *s.yard, group, out);
  return out;
}

std::vector<Block> level_solids(const LevelLayout& layout) {
  std::vector<Block> out = level_obstacles(layout);
  for (const SceneryPiece& p : scenery_pieces(layout)) out.push_back(p.box);
  return out;
}

std::vector<GroundBox> scenery_areas(const LevelLayout& layout) {
  std::vector<GroundBox> out;
  int group = -1;
  float lo_x = 0, hi_x = 0, lo_z = 0, hi_z = 0;
  const auto close = [&] {
    if (group >= 0)
      out.push_back({(lo_x + hi_x) / 2, (lo_z + hi_z) / 2, hi_x - lo_x + 2 * kAreaMargin,
                     hi_z - lo_z + 2 * kAreaMargin});
  };
  for (const SceneryPiece& p : scenery_pieces(layout)) {
    const float r = half_diagonal(p.box);
    if (p.group != group) {
      close();
      group = p.group;
      lo_x = hi_x = p.box.base.x;
      lo_z = hi_z = p.box.base.z;
    }
    lo_x = std::min(lo_x, p.box.base.x - r);
    hi_x = std::max(hi_x, p.box.base.x + r);
    lo_z = std::min(lo_z, p.box.base.z - r);
    hi_z = std::max(hi_z, p.box.base.z + r);
  }
  close();
  return out;
}

}  // namespace furrow::scenes
