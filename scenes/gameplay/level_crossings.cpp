#include "scenes/gameplay/level_crossings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/contact.h"
#include "platform/math.h"
#include "scenes/gameplay/level_obstacles.h"
#include "scenes/gameplay/road_crossings.h"

namespace furrow::scenes {

namespace {

// A bridge's deck lies this far above the road at its ends and is this thick; a wooden one's
// rails stand this high and are this thick, a stone one's parapets these.
constexpr float kDeckLift = 0.06f;
constexpr float kDeckThickness = 0.4f;
constexpr float kRailHeight = 1.1f;
constexpr float kRailThickness = 0.3f;
constexpr float kParapetHeight = 0.95f;
constexpr float kParapetThickness = 0.5f;

Quat heading_of(float dx, float dz) {
  return Quat::angle_axis(std::atan2(dx, dz) * kDegrees, {0, 1, 0});
}

GameObject& solid(GameObject& root, const std::string& name, Vec3 at, Quat turn, Vec3 size,
                  SurfaceKind kind) {
  GameObject& o = root.create_child(name);
  o.transform().set_local_position(at);
  o.transform().set_local_rotation(turn);
  o.add_component<BoxCollider>().set_size(size);
  o.add_component<ContactSurface>().set_kind(kind);
  o.add_component<MeshRenderer>();
  return o;
}

/// A bridge where the road crosses a stream: a deck over the channel, meeting the road at both
/// ends (sloping with it where it climbs), and a solid rail or parapet along each side. Its
/// objects' names tell the looks what it is: `bridge_N` and `bridge_rail_N` of planks,
/// `stone_bridge_N` and `stone_parapet_N` of stone.
void build_bridge(const LevelLayout& l, const LevelGround& ground, const RoadCrossing& c,
                  GameObject& root, int number) {
  const bool stone = c.kind == CrossingKind::stone_bridge;
  const float length = bridge_length(c);
  const float width = bridge_width(c, l.road_width.value_or(8.6f));
  const float half = length / 2;
  const float near_end = ground.shape->surface(c.at.x - c.dx * half, c.at.z - c.dz * half);
  const float far_end = ground.shape->surface(c.at.x + c.dx * half, c.at.z + c.dz * half);
  const float top = (near_end + far_end) / 2 + kDeckLift;
  // Turning about x by a positive angle dips +z: a rise ahead is a negative turn.
  const Quat heading =
      heading_of(c.dx, c.dz) *
      Quat::angle_axis(-std::atan2(far_end - near_end, length) * kDegrees, {1, 0, 0});
  const std::string n = std::to_string(number);
  const SurfaceKind made_of = stone ? SurfaceKind::soft : SurfaceKind::wood;
  solid(root, (stone ? "stone_bridge_" : "bridge_") + n, {c.at.x, top - kDeckThickness, c.at.z},
        heading, {width, kDeckThickness, length}, made_of);
  const float thick = stone ? kParapetThickness : kRailThickness;
  const float high = stone ? kParapetHeight : kRailHeight;
  for (const float side : {-1.0f, 1.0f}) {
    const float off = side * (width - thick) / 2;
    solid(root, (stone ? "stone_parapet_" : "bridge_rail_") + n,
          {c.at.x + c.dz * off, top, c.at.z - c.dx * off}, heading, {thick, high, length}, made_of);
  }
}

// Reeds stand in clumps this wide and high along a ford's deep banks off the road, this far
// apart, as round a pond.
constexpr float kReedClump = 1.6f;
constexpr float kReedHeight = 1.0f;
constexpr float kReedSpacing = 2.4f;
constexpr float kReedFooting = 0.05f;

/// Reeds along both banks of a ford's channel where it runs deep, beyond the road and its
/// shoulders: the deep water stops a tractor as a pond's does.
void reed_banks(const LevelLayout& l, const LevelGround& ground, const Stream& ford,
                GameObject& root, int& reeds) {
  const float clear = l.road_width.value_or(0) / 2 + kReedClump + 1;
  for (std::size_t i = 1; i < ford.line.size(); ++i) {
    const GroundPoint a = ford.line[i - 1], b = ford.line[i];
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    if (len < 1e-3f) continue;
    const float ux = (b.x - a.x) / len, uz = (b.z - a.z) / len;
    for (float along = kReedSpacing / 2; along < len; along += kReedSpacing)
      for (const float side : {-1.0f, 1.0f}) {
        const float off = side * (ford.width / 2 + kReedClump / 2);
        const float x = a.x + ux * along + uz * off, z = a.z + uz * along - ux * off;
        if (!l.route.empty() && to_line(l.route, x, z) < clear) continue;
        GameObject& clump = root.create_child("reeds_ford_" + std::to_string(reeds++));
        clump.transform().set_local_position({x, ground.height(x, z) - kReedFooting, z});
        clump.transform().set_local_rotation(heading_of(ux, uz));
        clump.add_component<BoxCollider>().set_size({kReedClump, kReedHeight, kReedClump});
        clump.add_component<ContactSurface>().set_kind(SurfaceKind::soft);
        clump.add_component<MeshRenderer>();
      }
  }
}

/// A ford: its water holds the wheels back and they throw it up. Its water is drawn with the
/// level's streams.
void build_ford(const Stream& ford, std::vector<GroundPatch>& patches) {
  GroundPatch patch;
  for (const GroundPoint& p : ford.line) patch.line.push_back({p.x, p.z});
  patch.half_width = ford.width / 2 + LevelLand::kFordWet;
  patch.grip = kFordGrip;
  patch.drag = kFordDrag;
  patch.wading = kFordWading;
  patch.throws = Thrown::spray;
  patches.push_back(std::move(patch));
}

/// Where along the route `along` metres lies, and the route's direction there.
struct OnRoute {
  GroundPoint at;
  float dx = 0, dz = 1;
};
OnRoute on_route(const std::vector<GroundPoint>& route, float along) {
  OnRoute out{route.empty() ? GroundPoint{} : route.back()};
  float walked = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float leg = std::hypot(b.x - a.x, b.z - a.z);
    if (leg < 1e-4f) continue;
    out.dx = (b.x - a.x) / leg;
    out.dz = (b.z - a.z) / leg;
    if (walked + leg >= along) {
      const float t = (along - walked) / leg;
      out.at = {a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
      return out;
    }
    walked += leg;
  }
  return out;
}

/// A cattle grid across the road: its bars over their pit, drawn, and the rumble they give.
void build_grid(const LevelLayout& l, const LevelGround& ground, float along, GameObject& root,
                int number, std::vector<GroundPatch>& patches) {
  const OnRoute r = on_route(l.route, along);
  const float half = l.road_width.value_or(8) / 2 - kFenceThickness;
  GameObject& grid = root.create_child("cattle_grid_" + std::to_string(number));
  grid.transform().set_local_position({r.at.x, ground.height(r.at.x, r.at.z), r.at.z});
  grid.transform().set_local_rotation(heading_of(r.dx, r.dz));
  grid.add_component<MeshRenderer>();
  GroundPatch patch;
  // Left of travel is (-dz, dx).
  patch.line = {{r.at.x - r.dz * half, r.at.z + r.dx * half},
                {r.at.x + r.dz * half, r.at.z - r.dx * half}};
  patch.half_width = kGridDepth / 2;
  patch.grip = kGridGrip;
  patch.rumble = 1;
  patches.push_back(std::move(patch));
}

}  // namespace

void build_crossings(const LevelLayout& layout, const LevelGround& ground, GameObject& root,
                     std::vector<GroundPatch>& patches) {
  int bridges = 0;
  for (const RoadCrossing& c : road_crossings(layout))
    if (c.kind != CrossingKind::ford) build_bridge(layout, ground, c, root, bridges++);
  int reeds = 0;
  for (const Stream& s : layout.streams) {
    if (s.crossing != CrossingKind::ford) continue;
    build_ford(s, patches);
    reed_banks(layout, ground, s, root, reeds);
  }
  if (!layout.road_width) return;
  for (std::size_t i = 0; i < layout.cattle_grids.size(); ++i)
    build_grid(layout, ground, layout.cattle_grids[i], root, static_cast<int>(i), patches);
}

}  // namespace furrow::scenes
