// A gate on its hinges: shut and solid while what it is shut while is shown, swinging open and
// letting the tractor through once that is hidden.
#include <gtest/gtest.h>

#include "platform/contact.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/physics_world.h"
#include "tests/runtime/physics/test_tractor.h"

namespace furrow::runtime {
namespace {

// The tractor at the origin facing +z, and a 10 m leaf across its way 12 m ahead, hinged on
// the left.
void build() {
  test_tractor();
  GameObject& door = create_object("door");
  GameObject& hinge = create_object("hinge");
  hinge.transform().set_local_position({-5, 0, 12});
  auto& h = hinge.add_component<GateHinge>();
  h.shut_while = &door;
  h.open_degrees = -100;
  GameObject& leaf = hinge.create_child("leaf");
  leaf.transform().set_local_position({5, 0, 0});
  leaf.add_component<BoxCollider>().set_size({10, 1.6f, 0.2f});
  GameObject& far = create_object("far");
  far.transform().set_local_position({0, 0, 200});
  far.add_component<BoxCollider>().set_trigger(true);
}

TEST(Gate, ShutItHoldsTheTractorHiddenItsDoorSwingsItOpen) {
  Runtime rt;
  PhysicsWorld world{rt};
  rt.register_scene({0, "yard", build});
  rt.load_scene_now("yard");
  const auto run = [&](float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) world.step({.throttle = 1}, 1.0f / 60);
  };
  run(8);
  EXPECT_LT(world.tractor_pose()->z, 10) << "the shut gate stops it";
  const auto& hinge = *rt.find_path("hinge")->get_component<GateHinge>();
  EXPECT_EQ(hinge.opened(), 0);

  rt.find_path("door")->set_active(false);
  run(0.3f);
  EXPECT_GT(hinge.opened(), 0);
  EXPECT_LT(hinge.opened(), 1) << "it swings, it does not vanish";
  run(6);
  EXPECT_EQ(hinge.opened(), 1);
  EXPECT_FALSE(rt.find_path("hinge/leaf")->get_component<BoxCollider>()->enabled());
  EXPECT_GT(world.tractor_pose()->z, 20) << "through the open gate";
  const Vec3 tip = rt.find_path("hinge")->transform().rotation().rotate({10, 0, 0});
  EXPECT_GT(tip.z, 9) << "swung away from the tractor, into the field";
}

}  // namespace
}  // namespace furrow::runtime
