#include "scenes/gameplay/level_content.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/path.h"
#include "platform/contact.h"
#include "platform/ground.h"
#include "platform/math.h"
#include "scenes/gameplay/level_crossings.h"
#include "scenes/gameplay/level_obstacles.h"
#include "scenes/gameplay/road_crossings.h"
#include "state/crop_kinds.h"

namespace furrow::scenes {

namespace {

// Heights of the trigger volumes: tall enough for the tractor and its trolley to pass through.
constexpr float kZoneHeight = 4.0f;
constexpr float kPatchHeight = 1.0f;
constexpr float kArrowWidth = 6.0f;
constexpr float kArrowDepth = 2.0f;
constexpr float kCheckpointWidth = 10.0f;
constexpr float kCheckpointDepth = 2.0f;
// Object names of the obstacles, by BlockKind.
constexpr std::string_view kObstacleNames[] = {"block", "fence", "shed", "hay"};
// A fence length is cut where the land under it bows more than this from a straight line,
// into pieces no shorter than the least.
constexpr float kFenceBow = 0.08f;
constexpr float kLeastFence = 2.0f;
// A building or stack is sunk this far below the lowest corner of the land under it.
constexpr float kFooting = 0.05f;
// What each is made of, in the same order: a block is a dull lump, a fence wooden rails, a shed
// sheet metal.
constexpr SurfaceKind kSurfaces[] = {SurfaceKind::soft, SurfaceKind::wood, SurfaceKind::metal,
                                     SurfaceKind::hay};

/// Where the level's things stand on its land.
struct Land {
  const LevelGround& ground;
  Vec3 at(float x, float z) const { return {x, ground.height(x, z), z}; }
  /// On the way along a road: on a bridge's deck where it crosses a stream.
  Vec3 on_way(float x, float z) const {
    return {x, std::max(ground.height(x, z), ground.shape->surface(x, z)), z};
  }
};

GameObject& trigger(GameObject& parent, std::string name, std::string_view tag, Vec3 at,
                    Vec3 size) {
  GameObject& o = parent.create_child(std::move(name));
  o.set_tag(std::string(tag));
  o.transform().set_local_position(at);
  auto& box = o.add_component<BoxCollider>();
  box.set_trigger(true);
  box.set_size(size);
  return o;
}

// Which way the route runs where it passes nearest to p: a marker there faces the driver.
Quat along_route(const std::vector<GroundPoint>& route, GroundPoint p) {
  float best = 1e30f, heading = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float lx = b.x - a.x, lz = b.z - a.z;
    const float len2 = lx * lx + lz * lz;
    if (len2 < 1e-6f) continue;
    const float t = std::clamp(((p.x - a.x) * lx + (p.z - a.z) * lz) / len2, 0.0f, 1.0f);
    const float d = std::hypot(a.x + t * lx - p.x, a.z + t * lz - p.z);
    if (d < best) {
      best = d;
      heading = std::atan2(lx, lz) * 180.0f / kPi;
    }
  }
  return Quat::angle_axis(heading, {0, 1, 0});
}

void build_route(const LevelLayout& layout, const Land& land, GameObject& root,
                 LevelPlan::Goal& goal) {
  GameObject& route = root.create_child("route");
  route.add_component<LineRenderer>();
  route.add_component<path>();
  for (std::size_t i = 0; i < layout.route.size(); ++i) {
    GameObject& point = route.create_child("point_" + std::to_string(i));
    point.transform().set_local_position(land.on_way(layout.route[i].x, layout.route[i].z));
    goal.route.push_back(&point);
  }
  for (std::size_t i = 0; i < layout.arrows.size(); ++i) {
    const GroundPoint& p = layout.arrows[i];
    GameObject& arrow = trigger(root, "arrow_" + std::to_string(i), "arrow1", land.on_way(p.x, p.z),
                                {kArrowWidth, kZoneHeight, kArrowDepth});
    arrow.transform().set_local_rotation(along_route(layout.route, p));
    arrow.add_component<MeshRenderer>();
  }
  // On a road a checkpoint spans it from fence to fence.
  const float gate = layout.road_width ? *layout.road_width - kFenceThickness : kCheckpointWidth;
  for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
    const GroundPoint& p = layout.checkpoints[i];
    GameObject& checkpoint = trigger(root, "checkpoint_" + std::to_string(i), "checkpoint",
                                     land.on_way(p.x, p.z), {gate, kZoneHeight, kCheckpointDepth});
    checkpoint.transform().set_local_rotation(along_route(layout.route, p));
    checkpoint.add_component<MeshRenderer>();
  }
  const GroundBox& f = *layout.finish;
  GameObject& finish =
      trigger(root, "finish", "Finish", land.on_way(f.x, f.z), {f.width, kZoneHeight, f.depth});
  finish.add_component<MeshRenderer>();
  goal.finish = &finish;
}

// One object per patch, with its trigger and the renderer its harvest switches: the ploughed
// furrow's mesh appears, a crop's sprite disappears or its cut stubble appears.
void build_field(const FieldGrid& grid, GameObject& group) {
  const CropKind& kind = *find_crop_kind(grid.tag);
  const Vec3 size{grid.step, kPatchHeight, grid.step};
  const Sprite sprite{grid.tag};
  for (int row = 0; row < grid.rows; ++row)
    for (int col = 0; col < grid.cols; ++col) {
      GameObject& patch = trigger(group, "patch_" + std::to_string(row * grid.cols + col), kind.tag,
                                  {col * grid.step, 0, row * grid.step}, size);
      if (kind.renderer == PatchRenderer::mesh) {
        patch.add_component<MeshRenderer>().set_enabled(!kind.switch_on);
      } else {
        auto& r = patch.add_component<SpriteRenderer>();
        r.set_sprite(sprite);
        r.set_enabled(!kind.switch_on);
      }
    }
}

void build_fields(const LevelLayout& layout, const Land& land, GameObject& root,
                  LevelPlan::Goal& goal) {
  const GroundBox& p = *layout.plow;
  goal.plough_zone =
      &trigger(root, "plow", "Plow", land.at(p.x, p.z), {p.width, kZoneHeight, p.depth});
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldGrid& grid = layout.fields[i];
    GameObject& group = root.create_child(i == 0 ? "field" : "field" + std::to_string(i + 1));
    // The field is graded level: its patches lie at the height of its middle.
    const Vec3 middle =
        land.at(grid.x + grid.step * (grid.cols - 1) / 2, grid.z + grid.step * (grid.rows - 1) / 2);
    group.transform().set_local_position({grid.x, middle.y, grid.z});
    build_field(grid, group);
    goal.fields.push_back(&group);
  }
}

/// A fence length standing on the land from a to b (the land at `lo` and `hi` under them), cut
/// where the land bows under it, each piece tilted to follow it. A cut's pieces share the land
/// under their meeting point, worked out once.
void fence_on_land(const Land& land, GroundPoint a, float lo, GroundPoint b, float hi,
                   float thickness, float height, GameObject& root, int& number) {
  const GroundPoint mid{(a.x + b.x) / 2, (a.z + b.z) / 2};
  // Over a stream, a bridge's rails stand in for the fence; through a ford the fence goes on.
  const bool over_water = land.ground.shape->from_channel(mid.x, mid.z, false) < kDeckPastBanks;
  const float run = std::hypot(b.x - a.x, b.z - a.z);
  const float under_mid = land.ground.height(mid.x, mid.z);
  const float bow = under_mid - (lo + hi) / 2;
  if ((std::fabs(bow) > kFenceBow || over_water) && run > 2 * kLeastFence) {
    fence_on_land(land, a, lo, mid, under_mid, thickness, height, root, number);
    fence_on_land(land, mid, under_mid, b, hi, thickness, height, root, number);
    return;
  }
  if (over_water) return;
  GameObject& piece = root.create_child("fence_" + std::to_string(number++));
  piece.transform().set_local_position({mid.x, (lo + hi) / 2, mid.z});
  const float heading = std::atan2(b.x - a.x, b.z - a.z) * kDegrees;
  // Turning about x by a positive angle dips +z: a rise ahead is a negative turn.
  const float rise = std::atan2(hi - lo, run) * kDegrees;
  piece.transform().set_local_rotation(Quat::angle_axis(heading, {0, 1, 0}) *
                                       Quat::angle_axis(-rise, {1, 0, 0}));
  piece.add_component<BoxCollider>().set_size({thickness, height, run + thickness});
  piece.add_component<ContactSurface>().set_kind(
      kSurfaces[static_cast<std::size_t>(BlockKind::fence)]);
  piece.add_component<MeshRenderer>();
}

/// The part of the route from `from` to `to` metres along it.
std::vector<GroundPoint> route_part(const std::vector<GroundPoint>& route, float from, float to) {
  std::vector<GroundPoint> out;
  float along = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float leg = std::hypot(b.x - a.x, b.z - a.z);
    if (leg < 1e-4f) continue;
    auto at = [&](float s) {
      const float t = std::clamp((s - along) / leg, 0.0f, 1.0f);
      return GroundPoint{a.x + (b.x - a.x) * t, a.z + (b.z - a.z) * t};
    };
    if (along + leg > from && along < to) {
      if (out.empty()) out.push_back(at(from));
      out.push_back(at(std::min(to, along + leg)));
    }
    along += leg;
  }
  return out;
}

// How each road surface holds a tyre, by Paving.
constexpr Grip kPavingGrips[] = {
    {kMudGrip, kMudDrag}, {kGravelGrip, kGravelDrag}, {kTarmacGrip, kTarmacDrag}};
constexpr std::string_view kPavingNames[] = {"mud", "gravel", "tarmac"};

/// The road's stretches of mud, gravel and tarmac: each a line (its look lies along it) and a
/// band of its grip on the land.
void build_stretches(const LevelLayout& l, const Land& land, GameObject& root,
                     std::vector<GroundPatch>& patches) {
  if (!l.road_width) return;
  for (std::size_t i = 0; i < l.stretches.size(); ++i) {
    const RoadStretch& s = l.stretches[i];
    const std::vector<GroundPoint> part = route_part(l.route, s.from, s.to);
    if (part.size() < 2) continue;
    const auto kind = static_cast<std::size_t>(s.kind);
    GameObject& o =
        root.create_child("stretch_" + std::string(kPavingNames[kind]) + "_" + std::to_string(i));
    auto& line = o.add_component<LineRenderer>();
    line.set_position_count(static_cast<int>(part.size()));
    GroundPatch patch;
    patch.half_width = *l.road_width / 2;
    patch.grip = kPavingGrips[kind].grip;
    patch.drag = kPavingGrips[kind].drag;
    for (std::size_t k = 0; k < part.size(); ++k) {
      line.set_position(static_cast<int>(k), land.on_way(part[k].x, part[k].z));
      patch.line.push_back({part[k].x, part[k].z});
    }
    patch.throws = s.kind == Paving::mud ? Thrown::clods : Thrown::nothing;
    patches.push_back(std::move(patch));
  }
}

// Reeds stand in clumps this wide and high round a pond's water, this far apart: too close for
// a tractor to pass between.
constexpr float kReedClump = 1.6f;
constexpr float kReedHeight = 1.0f;
constexpr float kReedSpacing = 2.4f;

/// A pond: its water, and a ring of reeds at its edge that stops anything driving in.
void build_pond(const Pond& p, const Land& land, GameObject& root, int number, int& reeds) {
  GameObject& water = root.create_child("pond_" + std::to_string(number));
  water.transform().set_local_position(
      {p.x, land.ground.shape->surface(p.x, p.z) - LevelLand::kPondDrop, p.z});
  const float ring = p.radius + kReedClump / 2;
  const int clumps = std::max(8, static_cast<int>(std::ceil(2 * kPi * ring / kReedSpacing)));
  for (int k = 0; k < clumps; ++k) {
    const float a = 2 * kPi * static_cast<float>(k) / static_cast<float>(clumps);
    const float x = p.x + std::sin(a) * ring, z = p.z + std::cos(a) * ring;
    GameObject& clump = root.create_child("reeds_" + std::to_string(reeds++));
    clump.transform().set_local_position({x, land.ground.height(x, z) - kFooting, z});
    clump.transform().set_local_rotation(Quat::angle_axis(a * kDegrees, {0, 1, 0}));
    clump.add_component<BoxCollider>().set_size({kReedClump, kReedHeight, kReedClump});
    clump.add_component<ContactSurface>().set_kind(SurfaceKind::soft);
    clump.add_component<MeshRenderer>();
  }
}

}  // namespace

LevelPlan::Goal build_level_content(const LevelLayout& layout, const LevelGround& ground,
                                    GameObject& root) {
  const Land land{ground};
  GameObject& earth = root.create_child("ground");
  auto& shape = earth.add_component<GroundShape>();
  shape.land = ground.land;
  // In the rain every puddle on the way splashes.
  shape.wet = layout.weather == Weather::rain;
  std::vector<GroundPatch> patches;
  LevelPlan::Goal goal;
  goal.root = &root;
  if (layout.plow) {
    build_fields(layout, land, root, goal);
  } else {
    build_route(layout, land, root, goal);
    build_stretches(layout, land, root, patches);
  }
  // Fords and grids hold the wheels after the stretches, so that theirs holds where they meet.
  build_crossings(layout, ground, root, patches);
  if (!patches.empty())
    shape.patches = std::make_shared<const std::vector<GroundPatch>>(std::move(patches));
  int reeds = 0;
  for (std::size_t i = 0; i < layout.ponds.size(); ++i)
    build_pond(layout.ponds[i], land, root, static_cast<int>(i), reeds);
  // Each kind numbered on its own: fence_0, fence_1 ..., shed_0 ...
  int numbers[4] = {};
  for (const Block& b : level_obstacles(layout)) {
    const auto kind = static_cast<std::size_t>(b.kind);
    if (b.kind == BlockKind::fence) {
      const float c = std::cos(b.angle / kDegrees), s = std::sin(b.angle / kDegrees);
      const float half = (b.base.depth - b.base.width) / 2;
      const GroundPoint from{b.base.x - s * half, b.base.z - c * half};
      const GroundPoint to{b.base.x + s * half, b.base.z + c * half};
      fence_on_land(land, from, land.at(from.x, from.z).y, to, land.at(to.x, to.z).y, b.base.width,
                    b.height, root, numbers[kind]);
      continue;
    }
    GameObject& block = root.create_child(std::string(kObstacleNames[kind]) + "_" +
                                          std::to_string(numbers[kind]++));
    block.transform().set_local_position({b.base.x, block_footing(ground, b), b.base.z});
    if (b.angle != 0) block.transform().set_local_rotation(Quat::angle_axis(b.angle, {0, 1, 0}));
    block.add_component<BoxCollider>().set_size({b.base.width, b.height, b.base.depth});
    auto& surface = block.add_component<ContactSurface>();
    surface.set_kind(kSurfaces[kind]);
    surface.set_gives(b.kind == BlockKind::fence);
    block.add_component<MeshRenderer>();
  }
  return goal;
}

}  // namespace furrow::scenes
