#include "scenes/mainmanu_looks.h"

#include "scenes/look_parts.h"

namespace furrow::scenes {

namespace {

// The showcase looks at the trolley's middle from this far, at the angles the shop sets.
constexpr float kShowcaseDistance = 15.0f;
constexpr Vec3 kShowcaseAim{0, 1.8f, 1.5f};
// The tractor stands hitched in front of the trolley on show.
constexpr Vec3 kTractorAt{0, 0, 6.6f};

}  // namespace

void dress_mainmanu(mainmanu& menu) {
  using looks::look_kit;
  const auto& kit = look_kit();
  dress_sky_and_ground();
  GameObject& stage = *menu.trali1->parent();
  GameObject* models[] = {menu.trali1, menu.trali2, menu.trali3, menu.trali4, menu.trali5};
  for (int t = 1; t <= 5; ++t) dress_trolley(*models[t - 1], t);

  GameObject& tractor = part(stage, "tractor", kTractorAt, kit.tractor_body);
  part(tractor, "cab_glass", {}, kit.tractor_glass, kit.glass)
      .get_component<MeshRenderer>()
      ->set_casts_shadow(false);
  tractor_wheels(tractor, nullptr);
  part(tractor, "drawbar", {0, 0, -4.0f}, kit.drawbar);

  // The yard around the showroom: the farmhouse and a shed across it, trees beyond.
  part(stage, "farmhouse", {-4, 0, 30}, kit.farmhouse)
      .transform()
      .set_local_rotation(Quat::angle_axis(-90, {0, 1, 0}));
  part(stage, "shed", {-22, 0, 14}, looks::shed_mesh(10, 14, 6), kit.planks);
  part(stage, "hay", {10, 0, 16}, looks::hay_stack_mesh(4, 3, 2.7f), kit.straw);
  part(stage, "fence", {18, 0, 4}, looks::fence_mesh(1, 30, 1.4f));
  for (int i = 0; i < 14; ++i) {
    const float x = -40 + i * 6.5f, z = 42 + (i % 3) * 5.0f;
    part(stage, "tree", {x, 0, z}, kit.trees[i % 4]);
  }

  Camera& showcase = menu.rc->game_object().add_component<Camera>();
  showcase.rig = Camera::Rig::showcase;
  showcase.target = &stage;
  showcase.gate = menu.rc;
  showcase.chase = menu.rc;
  showcase.offset = kShowcaseAim;
  showcase.distance_m = kShowcaseDistance;
}

}  // namespace furrow::scenes
