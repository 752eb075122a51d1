// A frame's plan draws what the view sees, each model once for all its copies: things behind
// the camera or past the far plane are dropped, copies of one model in one material share a
// draw, and a field's chunks out of view are left out. Models of hidden things are never built.

#include "runtime/render/frame_plan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>

#include "platform/look_kit.h"
#include "platform/looks.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "runtime/looks/asset_registry.h"

namespace furrow::render {
namespace {

struct Case {
  const char* name;
  Vec3 at;
  bool seen;
};

// The camera stands at the origin looking along +z with a 60 degree view out to 500 m.
Mat4 view_from_origin() {
  return multiply(perspective(60, 16.0f / 9, 0.3f, 500), look_at({0, 2, 0}, {0, 2, 10}));
}

/// Trees of the first kind standing at `places`, in a loaded scene with its draw list.
struct Grove {
  runtime::Runtime rt;
  std::vector<GameObject*> trees;
  std::unique_ptr<DrawRegistry> registry;
  explicit Grove(std::initializer_list<Vec3> places) {
    rt.register_scene({1, "grove", [&] {
                         for (const Vec3& at : places) {
                           GameObject& o = create_object("tree");
                           o.transform().set_local_position(at);
                           o.add_component<MeshRenderer>().set_mesh(looks::look_kit().trees[0]);
                           trees.push_back(&o);
                         }
                       }});
    rt.load_scene_now(1);
    registry = std::make_unique<DrawRegistry>(rt.graph());
    registry->refresh();
  }
};

FramePlan plan_from_origin(DrawRegistry& registry) {
  registry.refresh();
  FramePlanner planner;
  FramePlan plan;
  planner.collect(registry, view_from_origin(), nullptr, plan);
  return plan;
}

class PlanCulling : public ::testing::TestWithParam<Case> {};

TEST_P(PlanCulling, DrawsOnlyWhatTheViewSees) {
  const Case& c = GetParam();
  runtime::Runtime rt;
  rt.register_scene({1, "one", [&] {
                       GameObject& o = create_object("tree");
                       o.transform().set_local_position(c.at);
                       o.add_component<MeshRenderer>().set_mesh(looks::look_kit().trees[0]);
                     }});
  rt.load_scene_now(1);
  DrawRegistry registry(rt.graph());
  const FramePlan plan = plan_from_origin(registry);
  EXPECT_EQ(plan.opaque.size(), c.seen ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Views, PlanCulling,
                         ::testing::Values(Case{"ahead", {0, 0, 40}, true},
                                           Case{"behind", {0, 0, -40}, false},
                                           Case{"far_left", {-200, 0, 40}, false},
                                           // Its trunk just outside the view's left edge
                                           // (41 m out at 40 m ahead), its crown inside.
                                           Case{"crown_at_the_edge", {-43, 0, 40}, true},
                                           Case{"past_the_far_plane", {0, 0, 600}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FramePlan, CopiesOfOneModelShareADrawAndOtherMaterialsGetTheirOwn) {
  runtime::Runtime rt;
  rt.register_scene({1, "grove", [&] {
                       const auto& kit = looks::look_kit();
                       for (int i = 0; i < 30; ++i) {
                         GameObject& o = create_object("tree");
                         o.transform().set_local_position({i * 3.0f - 45, 0, 60});
                         auto& r = o.add_component<MeshRenderer>();
                         r.set_mesh(kit.trees[i % 2]);
                         r.set_material(i < 20 ? kit.paint : kit.glass);
                       }
                     }});
  rt.load_scene_now(1);
  DrawRegistry registry(rt.graph());
  const FramePlan plan = plan_from_origin(registry);
  // Two models in plain paint, and the same two see-through: four draws for thirty trees.
  ASSERT_EQ(plan.opaque.size(), 2u);
  ASSERT_EQ(plan.transparent.size(), 2u);
  std::size_t copies = 0;
  for (const DrawRange& r : plan.opaque) copies += r.count;
  for (const DrawRange& r : plan.transparent) copies += r.count;
  EXPECT_EQ(copies, 30u);
  EXPECT_EQ(plan.instances.size(), 30u * 16);
}

// A stand-in may have its own further off; stand-ins set in a ring still end.
TEST(AssetRegistry, FollowsStandInsOutwards) {
  auto& assets = looks::AssetRegistry::get();
  auto mesh = [&] { return assets.add_mesh([] { return looks::MeshData{}; }); };
  const MeshId near = mesh(), middle = mesh(), far = mesh(), ring_a = mesh(), ring_b = mesh();
  assets.set_distant(near, middle, 10);
  assets.set_distant(middle, far, 20);
  assets.set_distant(ring_a, ring_b, 1);
  assets.set_distant(ring_b, ring_a, 1);
  EXPECT_EQ(assets.shown_at(near, 5), near);
  EXPECT_EQ(assets.shown_at(near, 15), middle);
  EXPECT_EQ(assets.shown_at(near, 25), far);
  EXPECT_EQ(assets.shown_at(far, 1000), far);
  const MeshId ring = assets.shown_at(ring_a, 50);
  EXPECT_TRUE(ring == ring_a || ring == ring_b);
}

// A field's chunks come nearest first, so that the crop near the eye hides what stands behind
// it before that is drawn; the patches are laid out far to near.
TEST(FramePlan, ListsPatchChunksNearestFirst) {
  runtime::Runtime rt;
  rt.register_scene({1, "field", [&] {
                       GameObject& field = create_object("field");
                       for (int i = 30; i >= 0; --i) {
                         GameObject& patch = field.create_child("patch");
                         patch.transform().set_local_position({(i % 3) * 9.0f - 9, 0, 4.0f * i});
                         auto& look = patch.add_component<FieldPatchLook>();
                         look.state = &patch.add_component<MeshRenderer>();
                         look.mesh_when_off = looks::look_kit().patches[0];
                         look.mesh_when_on = looks::look_kit().patches[1];
                       }
                     }});
  rt.load_scene_now(1);
  DrawRegistry registry(rt.graph());
  const FramePlan plan = plan_from_origin(registry);
  ASSERT_GT(plan.chunks.size(), 5u);
  auto distance = [](const PatchChunk* c) { return ((c->low + c->high) * 0.5f).length(); };
  for (std::size_t i = 1; i < plan.chunks.size(); ++i)
    EXPECT_LE(distance(plan.chunks[i - 1]), distance(plan.chunks[i]) + 0.01f) << i;
}

// A tree far off is drawn, and throws its shadow, as its distant stand-in; one near as itself,
// until it moves: what moves throws its shadow afresh each frame, as its stand-in.
TEST(FramePlan, FarTreesAreDrawnAsTheirStandIns) {
  const auto& kit = looks::look_kit();
  const MeshId stand_in = looks::AssetRegistry::get().distant(kit.trees[0]).mesh;
  ASSERT_NE(stand_in, kit.trees[0]);
  Grove row({{0, 0, 20}, {0, 0, 200}});
  // The sun's box takes in both trees.
  const Mat4 sun = multiply(orthographic(300, 300, 1, 600), look_at({0, 300, 100}, {0, 0, 100}));
  FramePlanner planner;
  FramePlan plan;
  planner.collect(*row.registry, view_from_origin(), &sun, plan);
  planner.collect(*row.registry, view_from_origin(), &sun, plan);
  for (const auto* ranges : {&plan.opaque, &plan.still_shadow}) {
    ASSERT_EQ(ranges->size(), 2u);
    for (const DrawRange& r : *ranges) {
      EXPECT_EQ(r.count, 1u);
      EXPECT_TRUE(r.mesh == kit.trees[0] || r.mesh == stand_in);
    }
    EXPECT_NE((*ranges)[0].mesh, (*ranges)[1].mesh);
  }
  row.trees[0]->transform().set_local_position({1, 0, 20});
  planner.collect(*row.registry, view_from_origin(), &sun, plan);
  ASSERT_EQ(plan.shadow.size(), 1u);
  EXPECT_EQ(plan.shadow[0].mesh, stand_in);
}

// What throws a shadow and stands still goes to the sun's kept map, whose key holds while
// nothing there moves; what moved is drawn afresh each frame.
TEST(FramePlan, StillCastersKeepTheirShadowMapUntilOneMoves) {
  Grove pair({{-5, 0, 30}, {5, 0, 30}});
  DrawRegistry& registry = *pair.registry;
  const Mat4 view_proj = view_from_origin();
  const Mat4 sun = multiply(orthographic(60, 60, 1, 600), look_at({0, 300, 30}, {0, 0, 30}));
  FramePlanner planner;
  FramePlan plan;
  auto casters = [](const std::vector<DrawRange>& ranges) {
    std::size_t n = 0;
    for (const DrawRange& r : ranges) n += r.count;
    return n;
  };
  planner.collect(registry, view_proj, &sun, plan);
  EXPECT_EQ(casters(plan.shadow), 2u);  // never seen before: drawn afresh
  planner.collect(registry, view_proj, &sun, plan);
  EXPECT_EQ(casters(plan.still_shadow), 2u);
  EXPECT_EQ(casters(plan.shadow), 0u);
  EXPECT_TRUE(plan.moving_footprint.empty());
  const std::uint64_t key = plan.still_shadow_key;
  planner.collect(registry, view_proj, &sun, plan);
  EXPECT_EQ(plan.still_shadow_key, key);
  pair.trees[1]->transform().set_local_position({5, 0, 32});
  planner.collect(registry, view_proj, &sun, plan);
  EXPECT_EQ(casters(plan.shadow), 1u);
  EXPECT_EQ(casters(plan.still_shadow), 1u);
  EXPECT_NE(plan.still_shadow_key, key);
  // Only the moved tree's part of the map changes: a few metres of the 120 across, about it.
  const FramePlan::Footprint& f = plan.moving_footprint;
  ASSERT_FALSE(f.empty());
  for (int axis = 0; axis < 2; ++axis) {
    EXPECT_LT(f.high[axis] - f.low[axis], 0.15f) << axis;
    EXPECT_GT(f.high[axis] - f.low[axis], 0.02f) << axis;
  }
  const float u = sun[0] * 5 + sun[8] * 32 + sun[12], v = sun[1] * 5 + sun[9] * 32 + sun[13];
  EXPECT_TRUE(f.low[0] < u * 0.5f + 0.5f && u * 0.5f + 0.5f < f.high[0]);
  EXPECT_TRUE(f.low[1] < v * 0.5f + 0.5f && v * 0.5f + 0.5f < f.high[1]);
}

// The level scene holds all twenty levels' fences and sheds, each its own model; only the shown
// level's may take memory.
TEST(FramePlan, BuildsTheModelsOfWhatIsShownOnly) {
  const looks::AssetRegistry& assets = looks::AssetRegistry::get();
  runtime::Runtime rt;
  rt.register_scene({1, "two levels", [&] {
                       GameObject& shown = create_object("shown");
                       shown.transform().set_local_position({0, 0, 40});
                       shown.add_component<MeshRenderer>().set_mesh(looks::fence_mesh(1, 31.5f, 1));
                       GameObject& hidden = create_object("hidden");
                       hidden.transform().set_local_position({0, 0, 50});
                       hidden.add_component<MeshRenderer>().set_mesh(
                           looks::fence_mesh(1, 32.5f, 1));
                       hidden.set_active(false);
                     }});
  rt.load_scene_now(1);
  const std::size_t built = assets.built_count();
  DrawRegistry registry(rt.graph());
  const FramePlan plan = plan_from_origin(registry);
  ASSERT_EQ(plan.opaque.size(), 1u);
  EXPECT_EQ(assets.built_count(), built + 1);
  // Read again, it is the same model, not built a second time.
  plan_from_origin(registry);
  EXPECT_EQ(assets.built_count(), built + 1);
  EXPECT_FALSE(assets.mesh(looks::fence_mesh(1, 31.5f, 1)).vertices.empty());
}

/// A steered wheel on a rig, and an implement the rig carries, in a loaded scene.
struct Rig {
  runtime::Runtime rt;
  GameObject* body = nullptr;
  GameObject* implement = nullptr;
  VehicleController* drive = nullptr;
  std::unique_ptr<DrawRegistry> registry;
  Rig() {
    rt.register_scene({1, "rig", [&] {
                         const auto& kit = looks::look_kit();
                         body = &create_object("rig");
                         body->transform().set_local_position({0, 0, 20});
                         drive = &body->add_component<VehicleController>();
                         GameObject& wheel = body->create_child("wheel");
                         wheel.transform().set_local_position({1, 0.5f, 1.5f});
                         wheel.add_component<MeshRenderer>().set_mesh(kit.front_wheel);
                         auto& look = wheel.add_component<WheelLook>();
                         look.vehicle = drive;
                         look.carrier = body;
                         look.radius_m = 0.5f;
                         look.steers = true;
                         implement = &body->create_child("plough");
                         implement->add_component<MeshRenderer>().set_mesh(kit.plough_working);
                       }});
    rt.load_scene_now(1);
    registry = std::make_unique<DrawRegistry>(rt.graph());
    registry->refresh();
  }
};

/// The turn part of the only model drawn in `ranges`.
std::array<float, 9> only_turn(const FramePlan& plan, const std::vector<DrawRange>& ranges) {
  std::array<float, 9> turn{};
  EXPECT_EQ(ranges.size(), 1u);
  if (ranges.size() != 1 || ranges[0].count != 1) return turn;
  const float* m = &plan.instances[ranges[0].first * 16];
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) turn[static_cast<std::size_t>(c * 3 + r)] = m[c * 4 + r];
  return turn;
}

void expect_turn_near(const std::array<float, 9>& a, const std::array<float, 9>& b, bool near) {
  float most = 0;
  for (std::size_t i = 0; i < 9; ++i) most = std::max(most, std::fabs(a[i] - b[i]));
  if (near)
    EXPECT_LT(most, 1e-4f);
  else
    EXPECT_GT(most, 0.1f);
}

// A ghost's wheels roll and steer as the ghost went, never as the player's do, and it leaves out
// what the live rig carries: a player standing still beside a driving ghost keeps their wheels
// still, and a player driving beside a standing ghost does not turn the ghost's.
TEST(FramePlan, AGhostsWheelsFollowItsOwnTravel) {
  Rig rig;
  FramePlanner planner;
  FramePlan plan;
  const GameObject* carried[] = {rig.implement};
  Ghost ghost{rig.body, {6, 0, 30}, Quat::angle_axis(30, {0, 1, 0}), 0.45f, 0, 0, carried};
  auto frame = [&] {
    planner.advance(*rig.registry, 1.0f / 60);
    rig.registry->refresh();
    planner.collect(*rig.registry, view_from_origin(), nullptr, plan, std::span(&ghost, 1));
  };
  frame();
  frame();
  // The implement shows on the live rig alone; the ghost is its wheel.
  ASSERT_EQ(plan.opaque.size(), 2u);
  const auto live_before = [&] {
    FramePlan live;
    FramePlanner still;
    still.advance(*rig.registry, 0);
    rig.registry->refresh();
    still.collect(*rig.registry, view_from_origin(), nullptr, live);
    for (const DrawRange& r : live.opaque)
      if (r.mesh == looks::look_kit().front_wheel) return only_turn(live, {r});
    return std::array<float, 9>{};
  }();
  const auto ghost_before = only_turn(plan, plan.transparent);

  // The ghost drives a metre and steers; the player stands.
  ghost.rolled_m = 1;
  ghost.steer_degrees = 20;
  frame();
  expect_turn_near(only_turn(plan, plan.transparent), ghost_before, false);
  const auto ghost_driven = only_turn(plan, plan.transparent);
  for (const DrawRange& r : plan.opaque)
    if (r.mesh == looks::look_kit().front_wheel)
      expect_turn_near(only_turn(plan, {r}), live_before, true);

  // The player drives two metres and steers the other way; the ghost stands.
  rig.body->transform().set_local_position({0, 0, 22});
  rig.drive->set_steer_degrees(-25);
  frame();
  expect_turn_near(only_turn(plan, plan.transparent), ghost_driven, true);
  for (const DrawRange& r : plan.opaque)
    if (r.mesh == looks::look_kit().front_wheel)
      expect_turn_near(only_turn(plan, {r}), live_before, false);
}

}  // namespace
}  // namespace furrow::render
