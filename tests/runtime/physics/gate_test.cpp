// A gate on its hinges: shut and solid while what it is shut while is shown, swinging open and
// letting the tractor through once that is hidden; a gate on the way, opening for good as the
// tractor comes near, whichever way it stands.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/contact.h"
#include "platform/math.h"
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

// A road gate of two 5 m leaves across the tractor's way, 30 m ahead along `heading` (degrees,
// +z towards +x), hinged at the road's sides and turned with it; the tractor faces along it.
void road_gate(float heading) {
  GameObject& tractor = test_tractor();
  tractor.transform().set_local_rotation(Quat::angle_axis(heading, {0, 1, 0}));
  const float c = std::cos(heading * kPi / 180), s = std::sin(heading * kPi / 180);
  for (const float side : {-1.0f, 1.0f}) {
    GameObject& hinge = create_object(side < 0 ? "left" : "right");
    // 30 m ahead, 5 m to the side: ahead is (s, c), the right (c, -s).
    hinge.transform().set_local_position({30 * s + 5 * side * c, 0, 30 * c - 5 * side * s});
    hinge.transform().set_local_rotation(Quat::angle_axis(heading, {0, 1, 0}));
    auto& h = hinge.add_component<GateHinge>();
    h.opens_within_m = 14;
    h.shut_heading = heading;
    h.open_degrees = side < 0 ? -88 : 88;
    h.seconds = 1;
    GameObject& leaf = hinge.create_child("leaf");
    leaf.transform().set_local_position({-side * 2.5f, 0, 0});
    leaf.add_component<BoxCollider>().set_size({5, 1.6f, 0.2f});
  }
}

TEST(Gate, AGateOnTheWayOpensAsTheTractorComesAndStaysOpen) {
  for (const float heading : {0.0f, 90.0f, -135.0f}) {
    SCOPED_TRACE(heading);
    Runtime rt;
    PhysicsWorld world{rt};
    rt.register_scene({0, "road", [heading] { road_gate(heading); }});
    rt.load_scene_now("road");
    const auto& left = *rt.find_path("left")->get_component<GateHinge>();
    const auto& right = *rt.find_path("right")->get_component<GateHinge>();
    const auto ahead = [&] {
      const auto pose = *world.tractor_pose();
      return pose.x * std::sin(heading * kPi / 180) + pose.z * std::cos(heading * kPi / 180);
    };
    // Standing 30 m off, the gate stays shut.
    for (int i = 0; i < 120; ++i) world.step({}, 1.0f / 60);
    EXPECT_EQ(left.opened(), 0);
    EXPECT_TRUE(rt.find_path("left/leaf")->get_component<BoxCollider>()->enabled());
    // At full throttle it opens before the tractor's nose is there, and nothing stops it.
    float opened_at = -1;
    for (int i = 0; i < 60 * 20 && ahead() < 50; ++i) {
      world.step({.throttle = 1}, 1.0f / 60);
      if (opened_at < 0 && left.opened() == 1 && right.opened() == 1) opened_at = ahead();
    }
    EXPECT_GT(opened_at, 0);
    EXPECT_LT(opened_at, 30 - 3) << "fully open while the tractor is still short of it";
    EXPECT_GE(ahead(), 50) << "through the gate";
    // Gone by, it stays open, its leaves swung ahead to lie along the road's sides.
    for (int i = 0; i < 240; ++i) world.step({.throttle = -1}, 1.0f / 60);
    EXPECT_EQ(left.opened(), 1);
    EXPECT_FALSE(rt.find_path("right/leaf")->get_component<BoxCollider>()->enabled());
    const Vec3 tip = rt.find_path("left")->transform().rotation().rotate({5, 0, 0});
    EXPECT_NEAR(tip.x * std::sin(heading * kPi / 180) + tip.z * std::cos(heading * kPi / 180), 5,
                0.1f);
  }
}

}  // namespace
}  // namespace furrow::runtime
