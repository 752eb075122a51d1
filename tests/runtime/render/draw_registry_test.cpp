// The draw registry keeps only what is live, in step with the scene graph's events, and a
// patch's state moves between its chunk's lists (and its field's cells) only when its renderer
// switches; the minimap marks the finish, the work zone and only the next gate.

#include "runtime/render/draw_registry.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/looks.h"
#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "runtime/render/camera.h"

namespace furrow::render {
namespace {

struct Yard {
  GameObject* level_a = nullptr;
  GameObject* level_b = nullptr;
  GameObject* tractor = nullptr;
  std::vector<MeshRenderer*> patch_states;
};

/// Two level roots with a field of `per_level` patches each (only the first active), a tractor
/// with a mesh, and a sun.
Yard build(runtime::Runtime& rt, int per_level) {
  Yard y;
  rt.register_scene({1, "yard", [&] {
                       create_object("sun").add_component<Light>();
                       y.tractor = &create_object("tractor");
                       y.tractor->add_component<MeshRenderer>().set_mesh(MeshId{1});
                       for (GameObject** level : {&y.level_a, &y.level_b}) {
                         *level = &create_object("level");
                         GameObject& field = (*level)->create_child("field");
                         for (int i = 0; i < per_level; ++i) {
                           GameObject& patch = field.create_child("patch");
                           patch.transform().set_local_position({2.0f * i, 0, 0});
                           auto& state = patch.add_component<MeshRenderer>();
                           state.set_enabled(false);
                           auto& look = patch.add_component<FieldPatchLook>();
                           look.state = &state;
                           look.mesh_when_off = MeshId{2};
                           look.mesh_when_on = MeshId{3};
                           if (level == &y.level_a) y.patch_states.push_back(&state);
                         }
                       }
                       y.level_b->set_active(false);
                     }});
  rt.load_scene_now(1);
  return y;
}

std::size_t live_in_list(const DrawRegistry& r, int list) {
  std::size_t n = 0;
  for (const auto& chunk : r.chunks()) n += chunk->instances[list].size();
  return n;
}

TEST(DrawRegistry, HoldsOnlyWhatIsLive) {
  runtime::Runtime rt;
  Yard y = build(rt, 40);
  DrawRegistry registry(rt.graph());
  registry.refresh();
  // The hidden level's patches are not there at all; the patches' own renderers are their
  // state, never items.
  EXPECT_EQ(registry.patch_count(), 40u);
  EXPECT_EQ(registry.items().size(), 1u);
  EXPECT_EQ(registry.lights().size(), 1u);

  y.level_b->set_active(true);
  y.level_a->set_active(false);
  EXPECT_EQ(registry.patch_count(), 40u);
  y.tractor->set_active(false);
  registry.refresh();
  EXPECT_TRUE(registry.items().empty());
  y.tractor->get_component<MeshRenderer>()->set_enabled(false);
  y.tractor->set_active(true);
  registry.refresh();
  EXPECT_TRUE(registry.items().empty()) << "a disabled renderer on a live object draws nothing";
  y.tractor->get_component<MeshRenderer>()->set_enabled(true);
  registry.refresh();
  EXPECT_EQ(registry.items().size(), 1u);

  destroy(*y.tractor);
  rt.step_frame();
  registry.refresh();
  EXPECT_TRUE(registry.items().empty()) << "a destroyed object leaves at once";
}

TEST(DrawRegistry, WorkingAPatchMovesItAndMarksOnlyItsChunk) {
  runtime::Runtime rt;
  Yard y = build(rt, 40);
  DrawRegistry registry(rt.graph());
  for (const auto& chunk : registry.chunks()) chunk->changed[0] = chunk->changed[1] = false;

  y.patch_states[3]->set_enabled(true);
  y.patch_states[3]->set_enabled(true);  // no change, no move
  EXPECT_EQ(live_in_list(registry, 1), 1u);
  EXPECT_EQ(live_in_list(registry, 0), 39u);
  int changed = 0;
  for (const auto& chunk : registry.chunks()) changed += chunk->changed[0] || chunk->changed[1];
  EXPECT_EQ(changed, 1) << "40 patches 2 m apart span three chunks; one of them changed";

  // The field's far view follows: the worked patch's cell reads 255, its neighbours 128, and
  // the grid ends where the field does.
  ASSERT_EQ(registry.fields().size(), 1u);
  const FieldCells& first = *registry.fields().front();
  const int col = static_cast<int>((6.0f - first.cells_x) / first.cell_step);
  EXPECT_EQ(first.cells[col], 255);
  EXPECT_EQ(first.cells[col - 1], 128);
  EXPECT_EQ(first.cells[0], 128);
  EXPECT_EQ(first.cells[39], 128);
  EXPECT_EQ(first.cells[40], 0);

  y.patch_states[3]->set_enabled(false);
  EXPECT_EQ(live_in_list(registry, 1), 0u);
  EXPECT_EQ(first.cells[col], 128);
}

TEST(DrawRegistry, ALevelGoingAwayTakesItsChunks) {
  runtime::Runtime rt;
  Yard y = build(rt, 40);
  DrawRegistry registry(rt.graph());
  ASSERT_FALSE(registry.chunks().empty());
  y.level_a->set_active(false);
  EXPECT_TRUE(registry.chunks().empty());
  EXPECT_TRUE(registry.fields().empty());
  EXPECT_EQ(registry.patch_count(), 0u);
}

}  // namespace
}  // namespace furrow::render

namespace furrow::render {
namespace {

// The minimap marks the finish and the work zone always, and of the gates only the next on the
// way: a passed checkpoint (its renderer off) and a passed arrow gate (gone) are skipped, and
// once every gate is passed none is marked.
TEST(MapMarks, TheFinishTheZoneAndOnlyTheNextGate) {
  runtime::Runtime rt;
  GameObject* arrow = nullptr;
  MeshRenderer* checkpoint = nullptr;
  rt.register_scene({1, "road", [&] {
                       create_object("finish").add_component<MapMark>().kind =
                           MapMark::Kind::finish;
                       create_object("zone").add_component<MapMark>().kind =
                           MapMark::Kind::work_zone;
                       GameObject& c = create_object("checkpoint");
                       checkpoint = &c.add_component<MeshRenderer>();
                       auto& cm = c.add_component<MapMark>();
                       cm.kind = MapMark::Kind::gate;
                       cm.order = 10;
                       cm.gate = checkpoint;
                       arrow = &create_object("arrow");
                       auto& am = arrow->add_component<MapMark>();
                       am.kind = MapMark::Kind::gate;
                       am.order = 20;
                     }});
  rt.load_scene_now(1);
  DrawRegistry registry(rt.graph());
  auto names = [&] {
    registry.refresh();
    std::string out;
    for (const MapMark* m : CameraRig::map_marks(registry)) out += m->game_object().name() + " ";
    return out;
  };
  const std::string all = names();
  EXPECT_NE(all.find("finish"), std::string::npos);
  EXPECT_NE(all.find("zone"), std::string::npos);
  EXPECT_NE(all.find("checkpoint"), std::string::npos);
  EXPECT_EQ(all.find("arrow"), std::string::npos);
  checkpoint->set_enabled(false);
  EXPECT_NE(names().find("arrow"), std::string::npos);
  EXPECT_EQ(names().find("checkpoint"), std::string::npos);
  arrow->set_active(false);
  EXPECT_EQ(names().find("arrow"), std::string::npos);
  EXPECT_EQ(names().find("checkpoint"), std::string::npos);
}

}  // namespace
}  // namespace furrow::render

namespace furrow::render {
namespace {

// The land under a camera: without one it is the plane y = 0 and nothing moves the eye; a hill
// between the eye and what it looks at lifts the eye until the line of sight clears it.
TEST(AboveGround, AHillBetweenTheEyeAndTheTractorLiftsTheEye) {
  runtime::Runtime rt;
  GameObject* land = nullptr;
  rt.register_scene({1, "hill", [&] {
                       land = &create_object("land");
                       HeightField frame;
                       frame.x0 = -50;
                       frame.z0 = -50;
                       frame.step = 1;
                       frame.cols = frame.rows = 101;
                       // A ridge 6 m high across z = -10.
                       land->add_component<GroundShape>().land = std::make_shared<LazyHeightField>(
                           frame,
                           [](float, float z) { return std::max(0.0f, 6 - std::fabs(z + 10)); });
                     }});
  rt.load_scene_now(1);
  DrawRegistry registry(rt.graph());
  registry.refresh();
  EXPECT_NEAR(ground_height(registry, 0, -10), 6, 1e-4f);
  const Vec3 target{0, 1, 0}, eye{0, 4, -20};
  const Vec3 lifted = above_ground(target, eye, registry);
  EXPECT_GT(lifted.y, eye.y);
  // The line now passes over the ridge's top with the clearance.
  const float t = 0.5f;
  EXPECT_GE(target.y + (lifted.y - target.y) * t, 6 + 0.4f - 1e-3f);
  land->set_active(false);
  registry.refresh();
  EXPECT_EQ(ground_height(registry, 0, -10), 0);
  EXPECT_EQ(above_ground(target, eye, registry).y, eye.y);
}

}  // namespace
}  // namespace furrow::render
