#include "scenes/gameplay/level_content.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/path.h"
#include "platform/contact.h"
#include "scenes/gameplay/level_obstacles.h"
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
// What each is made of, in the same order: a block is a dull lump, a fence wooden rails, a shed
// sheet metal.
constexpr SurfaceKind kSurfaces[] = {SurfaceKind::soft, SurfaceKind::wood, SurfaceKind::metal,
                                     SurfaceKind::hay};

Vec3 on_ground(float x, float z) {
  return {x, 0.0f, z};
}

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
      heading = std::atan2(lx, lz) * 180.0f / 3.14159265358979f;
    }
  }
  return Quat::angle_axis(heading, {0, 1, 0});
}

void build_route(const LevelLayout& layout, GameObject& root) {
  GameObject& route = root.create_child("route");
  route.add_component<LineRenderer>();
  route.add_component<path>();
  for (std::size_t i = 0; i < layout.route.size(); ++i)
    route.create_child("point_" + std::to_string(i))
        .transform()
        .set_local_position(on_ground(layout.route[i].x, layout.route[i].z));
  for (std::size_t i = 0; i < layout.arrows.size(); ++i) {
    const GroundPoint& p = layout.arrows[i];
    GameObject& arrow = trigger(root, "arrow_" + std::to_string(i), "arrow1", on_ground(p.x, p.z),
                                {kArrowWidth, kZoneHeight, kArrowDepth});
    arrow.transform().set_local_rotation(along_route(layout.route, p));
    arrow.add_component<MeshRenderer>();
  }
  // On a road a checkpoint spans it from fence to fence.
  const float gate = layout.road_width ? *layout.road_width - kFenceThickness : kCheckpointWidth;
  for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
    const GroundPoint& p = layout.checkpoints[i];
    GameObject& checkpoint = trigger(root, "checkpoint_" + std::to_string(i), "checkpoint",
                                     on_ground(p.x, p.z), {gate, kZoneHeight, kCheckpointDepth});
    checkpoint.transform().set_local_rotation(along_route(layout.route, p));
    checkpoint.add_component<MeshRenderer>();
  }
  const GroundBox& f = *layout.finish;
  trigger(root, "finish", "Finish", on_ground(f.x, f.z), {f.width, kZoneHeight, f.depth})
      .add_component<MeshRenderer>();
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
                                  on_ground(col * grid.step, row * grid.step), size);
      if (kind.renderer == PatchRenderer::mesh) {
        patch.add_component<MeshRenderer>().set_enabled(!kind.switch_on);
      } else {
        auto& r = patch.add_component<SpriteRenderer>();
        r.set_sprite(sprite);
        r.set_enabled(!kind.switch_on);
      }
    }
}

void build_fields(const LevelLayout& layout, GameObject& root) {
  const GroundBox& p = *layout.plow;
  trigger(root, "plow", "Plow", on_ground(p.x, p.z), {p.width, kZoneHeight, p.depth});
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldGrid& grid = layout.fields[i];
    GameObject& group = root.create_child(i == 0 ? "field" : "field" + std::to_string(i + 1));
    group.transform().set_local_position(on_ground(grid.x, grid.z));
    build_field(grid, group);
  }
}

}  // namespace

void build_level_content(const LevelLayout& layout, GameObject& root) {
  if (layout.plow)
    build_fields(layout, root);
  else
    build_route(layout, root);
  // Each kind numbered on its own: fence_0, fence_1 ..., shed_0 ...
  int numbers[4] = {};
  for (const Block& b : level_obstacles(layout)) {
    const auto kind = static_cast<std::size_t>(b.kind);
    GameObject& block = root.create_child(std::string(kObstacleNames[kind]) + "_" +
                                          std::to_string(numbers[kind]++));
    block.transform().set_local_position(on_ground(b.base.x, b.base.z));
    if (b.angle != 0) block.transform().set_local_rotation(Quat::angle_axis(b.angle, {0, 1, 0}));
    block.add_component<BoxCollider>().set_size({b.base.width, b.height, b.base.depth});
    auto& surface = block.add_component<ContactSurface>();
    surface.set_kind(kSurfaces[kind]);
    surface.set_gives(b.kind == BlockKind::fence);
    block.add_component<MeshRenderer>();
  }
}

}  // namespace furrow::scenes
