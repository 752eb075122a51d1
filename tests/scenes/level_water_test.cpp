// Water as a tractor meets it: driven straight at a pond, it stops at the reeds on its edge,
// out of the water.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/physics/physics_world.h"
#include "scenes/gameplay/level_content.h"

namespace furrow::scenes {
namespace {

TEST(LevelWater, ATractorDrivenAtAPondStopsAtItsEdge) {
  LevelLayout pond;
  pond.level = 2;
  pond.ground = {3, 2, {}};
  pond.ponds.push_back({0, 40, 8});
  runtime::Runtime rt;
  runtime::PhysicsWorld world{rt};
  rt.register_scene({0, "pond", [&] {
                       GameObject& root = create_object("level");
                       build_level_content(pond, level_ground(pond), root);
                       GameObject& tractor = create_object("tractor");
                       tractor.add_component<Rigidbody>();
                       auto& body = tractor.add_component<BoxCollider>();
                       body.set_size({3, 3, 5});
                       body.set_center({0, 2.1f, 0});
                       tractor.add_component<VehicleController>().set_engine_running(true);
                     }});
  ASSERT_TRUE(rt.load_scene_now("pond"));
  float nearest = 1e9f;
  for (int i = 0; i < 20 * 60; ++i) {
    world.step({.throttle = 1}, 1.0f / 60);
    nearest = std::min(nearest, 40 - world.tractor_pose()->z);
  }
  // The tractor's nose is 2.5 m ahead of its middle; the water's edge 8 m from the pond's.
  EXPECT_GT(nearest - 2.5f, 8) << "out of the water";
  EXPECT_LT(nearest - 2.5f, 8 + 2.5f) << "up against the reeds at the edge";
  EXPECT_LT(*world.tractor_speed(), 1) << "and stopped there";
}

}  // namespace
}  // namespace furrow::scenes
