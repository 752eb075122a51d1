#include "scenes/gameplay/level_content.h"

#include <string>

#include "state/crop_kinds.h"
#include "level/path.h"

namespace furrow::scenes {

namespace {

// Heights of the trigger volumes: tall enough for the tractor and its trolley to pass through.
constexpr float kZoneHeight = 4.0f;
constexpr float kPatchHeight = 1.0f;
constexpr float kArrowWidth = 6.0f;
constexpr float kArrowDepth = 2.0f;
constexpr float kCheckpointWidth = 10.0f;
constexpr float kCheckpointDepth = 2.0f;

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
    trigger(root, "arrow_" + std::to_string(i), "arrow1", on_ground(p.x, p.z),
            {kArrowWidth, kZoneHeight, kArrowDepth})
        .add_component<MeshRenderer>();
  }
  for (std::size_t i = 0; i < layout.checkpoints.size(); ++i) {
    const GroundPoint& p = layout.checkpoints[i];
    trigger(root, "checkpoint_" + std::to_string(i), "checkpoint", on_ground(p.x, p.z),
            {kCheckpointWidth, kZoneHeight, kCheckpointDepth})
        .add_component<MeshRenderer>();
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
  for (std::size_t i = 0; i < layout.blocks.size(); ++i) {
    const Block& b = layout.blocks[i];
    GameObject& block = root.create_child("block_" + std::to_string(i));
    block.transform().set_local_position(on_ground(b.base.x, b.base.z));
    block.add_component<BoxCollider>().set_size({b.base.width, b.height, b.base.depth});
    block.add_component<MeshRenderer>();
  }
}

}  // namespace furrow::scenes
