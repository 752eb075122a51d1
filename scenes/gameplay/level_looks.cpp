#include "scenes/gameplay/level_looks.h"

#include "scenes/gameplay/level_crossings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "level/camrotation.h"
#include "platform/character.h"
#include "platform/contact.h"
#include "platform/ground.h"
#include "platform/implement.h"
#include "platform/level_plan.h"
#include "platform/look_kit.h"
#include "platform/looks.h"
#include "platform/math.h"
#include "platform/vehicle.h"
#include "scenes/gameplay/level_crossings.h"
#include "scenes/gameplay/level_obstacles.h"
#include "scenes/gameplay/level_sky.h"
#include "scenes/gameplay/scenery_places.h"
#include "scenes/look_parts.h"
#include "state/crop_kinds.h"
#include "state/statics.h"

namespace furrow::scenes {

namespace {

using looks::look_kit;
using looks::PatchLook;

// The cab view's field of view, wider than the chase camera's, so that the pillars frame it and
// the dashboard and the wheel show below the bonnet; the minimap's reach to each side.
constexpr float kCabFov = 70;
constexpr float kMinimapReach = 80.0f;
constexpr float kFollowDistance = 7.0f;

// A tree's trunk as the tractor, a trolley and the driver meet it, metres: a little wider than
// the trunk, below the lowest boughs a cab brushes through.
constexpr Vec3 kTrunkBox{1.5f, 6.0f, 1.5f};

// Soil or chaff thrown up while the implement works a patch, particles a second.
constexpr float kSprayRate = 32;

/// A tree standing at `at` under `parent`: a solid obstacle, like the fences and sheds.
GameObject& tree(GameObject& parent, Vec3 at, MeshId mesh) {
  GameObject& o = part(parent, "tree", at, mesh);
  o.add_component<BoxCollider>().set_size(kTrunkBox);
  o.add_component<ContactSurface>().set_kind(SurfaceKind::wood);
  return o;
}

// The scene's cameras take distinct priorities: minimap 0, driver 1, chase 2, cab 3, orbit 4. A
// new camera needs its own number to avoid a tie. Fields that only some rigs use, such as the
// gate, distance or offset, are set by the caller through the returned reference.
Camera& camera(GameObject& o, Camera::Rig rig, int priority, const GameObject* target) {
  Camera& c = o.add_component<Camera>();
  c.rig = rig;
  c.priority = priority;
  c.target = target;
  return c;
}

/// Makes `o` rise and set down with the harvester arm's animator.
void follow_arm(GameObject& o, const Animator& arm, float raised_degrees, float lowered_degrees,
                float raised_lift_m) {
  auto& pose = o.add_component<AnimatorPose>();
  // Only the address is kept, so the animator has to live as long as the pose that reads it.
  pose.animator = &arm;
  pose.raised_degrees = raised_degrees;
  pose.lowered_degrees = lowered_degrees;
  pose.raised_lift_m = raised_lift_m;
  pose.seconds = 0.8f;
}

void dress_tractor(gameplay& g) {
  const auto& kit = look_kit();
  GameObject& t = g.eng->game_object();
  show(t, kit.tractor_body);
  part(t, "cab_glass", {}, kit.tractor_glass, kit.glass)
      .get_component<MeshRenderer>()
      ->set_casts_shadow(false);
  // In the cab: the needle shows the speed from 0 (lower left) to 30 km/h (lower right), the
  // HUD's speedometer's range, so the two needles agree; the wheel turns five times as far as
  // the front wheels.
  GameObject& cab = part(t, "cab", {}, kit.cab_interior);
  GameObject& needle = part(t, "speed_needle", looks::kDialHub, kit.dial_needle);
  needle.transform().set_local_rotation(Quat::angle_axis(120, {0, 0, 1}));
  auto& dial = needle.add_component<DialLook>();
  dial.vehicle = g.eng;
  dial.degrees_per_unit = -8;
  dial.max_degrees = 240;
  GameObject& wheel = part(t, "steering_wheel", looks::kSteeringHub, kit.steering_wheel);
  wheel.transform().set_local_rotation(Quat::angle_axis(looks::kSteeringLeanDegrees, {1, 0, 0}));
  auto& steering = wheel.add_component<DialLook>();
  steering.vehicle = g.eng;
  steering.shows = DialLook::Shows::steering;
  steering.degrees_per_unit = -5;
  steering.max_degrees = 200;
  tractor_wheels(t, g.eng);
  // A best run's ghost is the bare rig: what would show the live one's implement, steering
  // and speed stays out of it.
  if (auto* plan = t.get_component<LevelPlan>())
    plan->carried = {g.kara1, g.kara2, g.craw, &cab, &needle, &wheel};

  // The headlights: glowing lenses and two spot lights tipped to light the ground ahead. The
  // beams are light alone, no model of their own, so nothing of them pokes through a fence.
  GameObject& lamps = *g.headlight;
  part(lamps, "lenses", {0, 0, -0.15f}, kit.headlamp_glow, kit.lamp)
      .get_component<MeshRenderer>()
      ->set_casts_shadow(false);
  for (float x : {-0.45f, 0.45f}) {
    GameObject& beam = lamps.create_child("beam");
    beam.transform().set_local_position({x, 0.22f, 0.1f});
    beam.transform().set_local_rotation(Quat::angle_axis(11, {1, 0, 0}));
    auto& light = beam.add_component<Light>();
    light.kind = Light::Kind::spot;
    light.colour = {1.0f, 0.92f, 0.75f};
    light.intensity = 6.0f;
    light.range_m = 38;
    light.spot_half_angle_degrees = 26;
  }

  // Exhaust smoke once the engine runs, from the pipe's top.
  GameObject& smoke = g.slincer->create_child("smoke");
  smoke.transform().set_position(t.transform().position() + looks::kExhaustTop + Vec3{0, 0.05f, 0});
  auto& puffs = smoke.add_component<ParticleEmitter>();
  puffs.rate_per_second = 8;
  puffs.lifetime_seconds = 1.6f;
  puffs.colour = puffs.colour_alt = {0.22f, 0.22f, 0.23f};
  puffs.start_size_m = 0.25f;
  puffs.end_size_m = 1.4f;
  puffs.velocity = {0, 1.6f, -0.4f};
  puffs.spread = 0.3f;
  puffs.opacity = 0.45f;

  // A harvest level's tractor carries the cutter bar in front; a ploughing level's the plough
  // behind, first folded, then at work once the field is reached. The level scene is built anew
  // for every level, so the level to dress for is already chosen.
  const CropKind* crop = crop_kind_of_level(mainmanu_statics::levelno);
  if (crop && crop->needs_arm) {
    show(*g.craw, kit.harvester_header);
    follow_arm(*g.craw, *g.craw_ani, -22, 9, 0);
  } else {
    show(*g.kara1, kit.plough_folded);
    show(*g.kara2, kit.plough_working);
    // The plough rises and sets down with the arm, so a player sees from the chase view
    // whether it works.
    follow_arm(*g.kara2, *g.craw_ani, -4, 0, 0.5f);
  }

  // Only while the implement takes a patch (the physics step sets the rate): soil behind the
  // plough, chaff out of the harvester.
  auto& dust = g.dust->add_component<ParticleEmitter>();
  dust.rate_per_second = 0;
  dust.lifetime_seconds = 1.8f;
  if (crop && crop->needs_arm) {
    dust.colour = {0.78f, 0.68f, 0.38f};
    dust.colour_alt = {0.66f, 0.56f, 0.3f};
  } else {
    dust.colour = {0.42f, 0.32f, 0.2f};
    dust.colour_alt = {0.52f, 0.42f, 0.28f};
  }
  if (auto* draught = t.get_component<ImplementDraught>()) {
    draught->spray = &dust;
    draught->spray_rate = kSprayRate;
  }
  dust.start_size_m = 0.8f;
  dust.end_size_m = 3.2f;
  dust.velocity = {0, 1.0f, -1.2f};
  dust.spread = 1.2f;
  dust.opacity = 0.55f;

  auto& sparks = g.end_partical->add_component<ParticleEmitter>();
  sparks.rate_per_second = 90;
  sparks.lifetime_seconds = 2.6f;
  sparks.colour = {1.0f, 0.25f, 0.1f};
  sparks.colour_alt = {1.0f, 0.85f, 0.1f};
  sparks.start_size_m = 0.45f;
  sparks.end_size_m = 0.3f;
  sparks.velocity = {0, 9, 0};
  sparks.spread = 4;
  sparks.gravity = 6;
  sparks.opacity = 1;

  show(*g.main_troli, kit.drawbar);
  GameObject* trolleys[] = {g.troli1, g.troli2, g.troli3, g.troli4, g.troli5};
  for (int i = 0; i < 5; ++i) dress_trolley(*trolleys[i], i + 1);
}

void dress_driver(character& c, const GameObject& tractor) {
  const auto& kit = look_kit();
  GameObject& walker = *c.characterr;
  if (GameObject* body = walker.find_child("body")) show(*body, kit.driver_torso);
  if (GameObject* box = walker.find_child("box")) show(*box, kit.crate);
  struct Limb {
    Vec3 hinge;
    MeshId mesh;
    float phase;
  };
  const Limb limbs[] = {{{-0.31f, 1.5f, 0}, kit.driver_arm, 0.5f},
                        {{0.31f, 1.5f, 0}, kit.driver_arm, 0},
                        {{-0.12f, 0.86f, 0}, kit.driver_leg, 0},
                        {{0.12f, 0.86f, 0}, kit.driver_leg, 0.5f}};
  for (const Limb& l : limbs) {
    GameObject& o = part(walker, "limb", l.hinge, l.mesh);
    auto& swing = o.add_component<LimbSwing>();
    swing.body = &walker;
    swing.phase = l.phase;
  }
  Camera& follow = camera(walker, Camera::Rig::follow, 1, &walker);
  follow.distance_m = kFollowDistance;
  follow.facing = &tractor;
}

void dress_farm(gameplay& g) {
  const auto& kit = look_kit();
  show(*g.girag, looks::shed_mesh(9, 11, 5.5f), kit.planks);
  show(*g.arrow2, kit.arrow_sign);
  show(*g.animation, kit.windmill);
  show(*g.cutton, kit.cotton_bushes, kit.field);
  show(*g.whetes, kit.wheat_stook, kit.field);
  show(*g.rice, kit.rice_pond, kit.field);
  GameObject& farm = *g.door->parent();
  // Behind the start, out of the chase view even on a wide phone, its porch to the yard.
  GameObject& house = part(farm, "farmhouse", {-27, 0, -42}, kit.farmhouse);
  house.transform().set_local_rotation(Quat::angle_axis(-90, {0, 1, 0}));
  for (int i = 0; i < 9; ++i) {
    const float a = kPi * (1.15f + 0.7f * i / 8);
    tree(farm, {std::cos(a) * 34, 0, std::sin(a) * 30 - 6}, kit.trees[i % 4]);
  }
}

void dress_cameras(gameplay& g) {
  GameObject& tractor = g.eng->game_object();
  GameObject& out = *g.outcamera;
  Camera& chase = camera(out, Camera::Rig::chase, 2, &tractor);
  chase.gate = g.chase_cam;
  chase.chase = g.chase_cam;
  for (const GameObject* trolley : {g.troli1, g.troli2, g.troli3, g.troli4, g.troli5})
    chase.towed.push_back(trolley->get_component<BoxCollider>());
  Camera& orbit = camera(out, Camera::Rig::orbit, 4, &tractor);
  orbit.gate = g.cam_rotation;
  orbit.chase = g.chase_cam;
  Camera& cab = camera(*g.incamera, Camera::Rig::cab, 3, &tractor);
  cab.offset = looks::kCabEye;
  cab.fov_degrees = kCabFov;
  Camera& map = camera(*g.minimap, Camera::Rig::minimap, 0, &tractor);
  map.distance_m = kMinimapReach;
}

// The two looks of a patch, one for each state of the renderer that FieldPatchLook watches.
struct PatchMeshes {
  PatchLook off, on;
};

// On does not mean the same stage of work for every crop: "whetes" shows stubble when off and
// wheat when on, while "green" shows green wheat when off and its stubble when on. Check the
// pair's direction when adding a tag.
PatchMeshes patch_meshes(std::string_view tag) {
  if (tag == "dirt") return {PatchLook::soil, PatchLook::furrows};
  if (tag == "cutton") return {PatchLook::cotton_stalks, PatchLook::cotton};
  if (tag == "rice") return {PatchLook::stubble, PatchLook::rice};
  if (tag == "whetes") return {PatchLook::stubble, PatchLook::wheat};
  if (tag == "green") return {PatchLook::green_wheat, PatchLook::green_stubble};
  // Any tag not listed above ends up here without an error, so a new crop kind needs its own line
  // to get its own look.
  return {PatchLook::grice, PatchLook::stubble};
}

void dress_patch(GameObject& patch, const CropKind& kind) {
  const auto& kit = look_kit();
  const PatchMeshes meshes = patch_meshes(kind.tag);
  auto& look = patch.add_component<FieldPatchLook>();
  // The crop kind says which renderer carries the patch's state. The cast gives both branches a
  // common pointer type, without which the conditional would not compile.
  look.state = kind.renderer == PatchRenderer::mesh
                   ? static_cast<const Component*>(patch.get_component<MeshRenderer>())
                   : patch.get_component<SpriteRenderer>();
  look.mesh_when_off = kit.patch(meshes.off);
  look.mesh_when_on = kit.patch(meshes.on);
  look.far_when_off = kit.far_colour(meshes.off);
  look.far_when_on = kit.far_colour(meshes.on);
  look.material = kit.field;
  const BoxCollider* box = patch.get_component<BoxCollider>();
  // A collider 2 metres wide gives a scale of 1, one 3 metres wide gives 1.5; a patch without a
  // collider keeps 1.
  look.scale = box ? box->size().x / 2 : 1;
}

/// How far along the route the point nearest (x, z) lies, metres from its start.
float metres_along(const std::vector<GroundPoint>& route, float x, float z) {
  float best = 1e30f, at = 0, run = 0;
  for (std::size_t i = 0; i + 1 < route.size(); ++i) {
    const GroundPoint a = route[i], b = route[i + 1];
    const float dx = b.x - a.x, dz = b.z - a.z, len = std::hypot(dx, dz);
    const float t =
        std::clamp(len > 0 ? ((x - a.x) * dx + (z - a.z) * dz) / (len * len) : 0, 0.0f, 1.0f);
    const float off = std::hypot(a.x + dx * t - x, a.z + dz * t - z);
    if (off < best) {
      best = off;
      at = run + t * len;
    }
    run += len;
  }
  return at;
}

/// Marks `o` on the minimap.
void mark(GameObject& o, MapMark::Kind kind, int order = 0, const Component* gate = nullptr) {
  auto& m = o.add_component<MapMark>();
  m.kind = kind;
  m.order = order;
  m.gate = gate;
}

void dress_block(GameObject& block) {
  const BoxCollider* box = block.get_component<BoxCollider>();
  if (!box) return;
  const Vec3 s = box->size();
  if (block.name().starts_with("reeds")) {
    show(block, looks::reeds_mesh(s.x, s.z, s.y));
    return;
  }
  if (block.name().starts_with("stone_parapet")) {
    show(block, looks::stone_parapet_mesh(s.x, s.z, s.y));
    return;
  }
  if (block.name().starts_with("stone_bridge")) {
    // The arch reaches down to the channel's bed under the deck's top.
    part(block, "arch", {0, s.y, 0},
         looks::stone_arch_mesh(s.x, s.z, LevelLand::kChannelDepth + s.y + 0.06f),
         look_kit().paint);
    return;
  }
  if (block.name().starts_with("bridge_rail")) {
    show(block, looks::fence_mesh(s.x, s.z, s.y));
    return;
  }
  if (block.name().starts_with("bridge")) {
    // The deck's object stands under it; its model's top is at its own origin.
    part(block, "deck", {0, s.y, 0}, looks::deck_mesh(s.x, s.z), look_kit().planks);
    return;
  }
  const float thin = std::min(s.x, s.z), long_side = std::max(s.x, s.z);
  if (thin <= 2.5f && long_side >= 4 * thin)
    show(block, looks::fence_mesh(s.x, s.z, s.y));
  else if (s.y >= 3 && thin >= 4)
    show(block, looks::shed_mesh(s.x, s.z, s.y), look_kit().planks);
  else
    show(block, looks::hay_stack_mesh(s.x, s.z, s.y), look_kit().straw);
}

/// Whether a tree at (x, z) would stand in the level's way or hide what the player needs.
bool in_the_way(const LevelLayout& layout, const std::vector<GroundBox>& scenery, float x,
                float z) {
  auto near_box = [&](float bx, float bz, float w, float d, float margin) {
    return std::fabs(x - bx) < w / 2 + margin && std::fabs(z - bz) < d / 2 + margin;
  };
  if (x * x + z * z < 32 * 32) return true;                // the farmyard
  if (std::fabs(x) < 36 && z > -52 && z < 0) return true;  // the farmhouse and windmill behind it
  for (std::size_t i = 0; i + 1 < layout.route.size(); ++i) {
    const GroundPoint a = layout.route[i], b = layout.route[i + 1];
    const float dx = b.x - a.x, dz = b.z - a.z, len2 = dx * dx + dz * dz;
    const float t = std::clamp(len2 > 0 ? ((x - a.x) * dx + (z - a.z) * dz) / len2 : 0, 0.0f, 1.0f);
    const float ex = a.x + dx * t - x, ez = a.z + dz * t - z;
    if (ex * ex + ez * ez < 22 * 22) return true;
  }
  if (layout.finish &&
      near_box(layout.finish->x, layout.finish->z, layout.finish->width, layout.finish->depth, 15))
    return true;
  if (layout.plow &&
      near_box(layout.plow->x, layout.plow->z, layout.plow->width, layout.plow->depth, 12))
    return true;
  for (const FieldGrid& f : layout.fields) {
    const float w = f.cols * f.step, d = f.rows * f.step;
    // The fenced headlands round the field too.
    if (near_box(f.x - f.step / 2 + w / 2, f.z - f.step / 2 + d / 2, w, d, 26)) return true;
  }
  for (const Block& b : layout.blocks)
    if (near_box(b.base.x, b.base.z, b.base.width, b.base.depth, 4)) return true;
  for (const GroundBox& b : scenery)
    if (near_box(b.x, b.z, b.width, b.depth, 0)) return true;
  return false;
}

void plant_trees(const LevelLayout& layout, const LevelGround& ground, GameObject& root) {
  float lo_x = -60, hi_x = 60, lo_z = -40, hi_z = 80;
  auto grow = [&](float x, float z) {
    lo_x = std::min(lo_x, x - 70);
    hi_x = std::max(hi_x, x + 70);
    lo_z = std::min(lo_z, z - 70);
    hi_z = std::max(hi_z, z + 70);
  };
  for (const GroundPoint& p : layout.route) grow(p.x, p.z);
  for (const FieldGrid& f : layout.fields) {
    grow(f.x, f.z);
    grow(f.x + f.cols * f.step, f.z + f.rows * f.step);
  }
  GameObject& grove = root.create_child("trees");
  std::uint32_t seed = 977u * static_cast<std::uint32_t>(layout.level);
  auto random = [&] {
    seed = seed * 1664525u + 1013904223u;
    return ((seed >> 8) & 0xffff) / 65535.0f;
  };
  const auto& kit = look_kit();
  const std::vector<GroundBox> scenery = scenery_areas(layout);
  int planted = 0;
  for (int attempt = 0; attempt < 900 && planted < 160; ++attempt) {
    const float x = lo_x + (hi_x - lo_x) * random(), z = lo_z + (hi_z - lo_z) * random();
    const int variant = static_cast<int>(random() * 4) % 4;
    if (in_the_way(layout, scenery, x, z) || ground.shape->from_channel(x, z) < 3) continue;
    // Its foot a little into the land, so that a slope shows no gap under it.
    tree(grove, {x, ground.height(x, z) - 0.15f, z}, kit.trees[variant])
        .transform()
        .set_local_rotation(Quat::angle_axis(random() * 360, {0, 1, 0}));
    ++planted;
  }
}

}  // namespace

void dress_gameplay(gameplay& g, character& driver, const LevelLayout* playing) {
  // A level brings its own land and sky; without one the farm is flat grass under the noon sun.
  if (playing)
    dress_rain(*playing, g.eng->game_object());
  else
    dress_sky_and_ground();
  dress_tractor(g);
  dress_driver(driver, g.eng->game_object());
  dress_farm(g);
  dress_cameras(g);
}

void dress_level(const LevelLayout& layout, const LevelGround& ground, GameObject& root) {
  const auto& kit = look_kit();
  const GroundShape* land = nullptr;
  if (GameObject* earth = root.find_child("ground")) {
    land = earth->get_component<GroundShape>();
    int piece = 0;
    for (MeshId mesh : looks::ground_meshes(ground.land))
      part(*earth, "land_" + std::to_string(piece++), {}, mesh, kit.grass)
          .get_component<MeshRenderer>()
          ->set_casts_shadow(false);
  }
  for (GameObject* o : root.children()) {
    const std::string& tag = o->tag();
    const BoxCollider* box = o->get_component<BoxCollider>();
    const Vec3 size = box ? box->size() : Vec3{1, 1, 1};
    if (o->get_component<LineRenderer>()) {
      auto& road = o->add_component<RibbonLook>();
      road.material = layout.weather == Weather::rain ? kit.wet_road : kit.road;
      road.ground = land;
      // A stretch of mud, gravel or tarmac lies over the road's dirt.
      if (o->name().starts_with("stretch_")) {
        road.layer = 1;
        road.material = o->name().starts_with("stretch_mud")      ? kit.mud
                        : o->name().starts_with("stretch_gravel") ? kit.gravel
                                                                  : kit.tarmac;
      }
      // The dirt reaches the road's fences, not the route line's own width.
      if (layout.road_width) road.width_m = *layout.road_width;
    } else if (tag == "arrow1" || tag == "checkpoint") {
      const MeshId mesh =
          tag == "arrow1" ? looks::arrow_gate_mesh(size.x) : looks::checkpoint_gate_mesh(size.x);
      // The gate's object already faces along the road; passed, an arrow gate goes and a
      // checkpoint's renderer is switched off, and the minimap marks the next.
      MeshRenderer& shown = show(*o, mesh, kit.marker);
      const Vec3 at = o->transform().position();
      mark(*o, MapMark::Kind::gate, static_cast<int>(metres_along(layout.route, at.x, at.z) * 10),
           tag == "checkpoint" ? &shown : nullptr);
    } else if (tag == "Finish") {
      show(*o, looks::finish_zone_mesh(size.x, size.z), kit.marker).set_casts_shadow(false);
      mark(*o, MapMark::Kind::finish);
    } else if (tag == "Plow") {
      show(*o, looks::plough_zone_mesh(size.x, size.z), kit.marker).set_casts_shadow(false);
      mark(*o, MapMark::Kind::work_zone);
    } else if (box && !box->is_trigger()) {
      dress_block(*o);
    } else if (o->name().starts_with("cattle_grid_")) {
      show(*o,
           looks::cattle_grid_mesh(layout.road_width.value_or(8) - 2 * kFenceThickness, kGridDepth))
          .set_casts_shadow(false);
    } else {
      for (GameObject* patch : o->children())
        if (const CropKind* kind = find_crop_kind(patch->tag())) dress_patch(*patch, *kind);
    }
  }
  plant_trees(layout, ground, root);
  for (std::size_t i = 0; i < layout.ponds.size(); ++i)
    if (GameObject* pond = root.find_child("pond_" + std::to_string(i)))
      show(*pond, looks::pond_mesh(layout.ponds[i].radius), kit.water).set_casts_shadow(false);
  for (std::size_t i = 0; i < ground.waters.size(); ++i)
    part(root, "water_" + std::to_string(i), {}, ground.waters[i],
         layout.streams[i].crossing == CrossingKind::ford ? kit.shallow_water : kit.water)
        .get_component<MeshRenderer>()
        ->set_casts_shadow(false);
  dress_sky(layout, root);
}

}  // namespace furrow::scenes
