// Water as a tractor meets it: driven straight at a pond, it stops at the reeds on its edge,
// out of the water; driven along a road through a ford, it dips into shallow water, is held back
// and comes out the far side, while off the road the ford's channel runs deep behind the fences.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// A straight road north through rolling land, with a ford 5 m wide across it at z = 60.
LevelLayout road_through(bool ford) {
  LevelLayout l;
  l.level = 3;
  l.ground = {7, 1.5f, {}};
  l.road_width = 14;
  l.route = {{0, 10}, {0, 140}};
  l.finish = GroundBox{0, 140, 14, 14};
  if (ford) l.streams.push_back({5, {{-40, 58}, {40, 62}}, CrossingKind::ford});
  return l;
}

TEST(LevelWater, AFordDipsTheRoadIntoShallowWaterWithItsChannelDeepOffTheRoad) {
  const LevelLayout l = road_through(true);
  const LevelGround ground = level_ground(l);
  const LevelLand& land = *ground.shape;
  const std::vector<looks::WaterPoint> water = land.water_line(0);
  auto point_at = [&](float x) {
    return *std::min_element(water.begin(), water.end(), [x](const auto& a, const auto& b) {
      return std::fabs(a.at.x - x) < std::fabs(b.at.x - x);
    });
  };
  auto water_at = [&](float x) { return point_at(x).at.y; };
  const float bed = land.height(0, 60), road = land.surface(0, 60);
  EXPECT_NEAR(road - bed, LevelLand::kFordDip, 0.02f) << "the road dips into the ford";
  EXPECT_GT(water_at(0) - bed, 0.15f) << "a wheel wades";
  EXPECT_LT(water_at(0) - bed, 0.35f) << "but only a hand deep";
  // Off the road, past its fences, the channel is a stream's.
  EXPECT_GT(water_at(20) - land.height(20, 60.5f), 0.45f);
  // The water spans the road's dip, but off the road it fills its channel only, never lying on
  // the grass beside it: the land is below it everywhere it is drawn, but for its edges' tuck
  // under the banks.
  EXPECT_GT(point_at(0).left + point_at(0).right, 5 + 2 * 4.0f);
  for (const float x : {-30.0f, -20.0f, 20.0f, 30.0f}) {
    const looks::WaterPoint p = point_at(x);
    EXPECT_GT(p.left + p.right, 5) << "at x " << x;
    EXPECT_LT(p.left + p.right, 5 + 2 * 2.5f) << "at x " << x;
  }
  const float ux = 80 / std::hypot(80.0f, 4.0f), uz = 4 / std::hypot(80.0f, 4.0f);
  for (const looks::WaterPoint& p : water)
    for (const float side : {p.left - 0.3f, -p.right + 0.3f})
      EXPECT_LT(land.height_on_grid(p.at.x - uz * side, p.at.z + ux * side), p.at.y + 0.01f)
          << "at x " << p.at.x;
  // The ramps in and out are no steeper than a road may be.
  for (float z = 40; z < 80; z += 1) {
    const float rise = std::fabs(land.height(0, z + 1) - land.height(0, z));
    EXPECT_LT(rise, 0.11f) << "at z " << z;
  }
}

TEST(LevelWater, ATractorWadesThroughAFordSlowerThanAlongTheDryRoadAndOut) {
  auto drive = [](bool ford) {
    const LevelLayout l = road_through(ford);
    runtime::Runtime rt;
    runtime::PhysicsWorld world{rt};
    rt.register_scene({0, "road", [&] {
                         GameObject& root = create_object("level");
                         build_level_content(l, level_ground(l), root);
                         GameObject& tractor = create_object("tractor");
                         tractor.transform().set_local_position({0, 0, 30});
                         tractor.add_component<Rigidbody>();
                         auto& body = tractor.add_component<BoxCollider>();
                         body.set_size({3, 3, 5});
                         body.set_center({0, 2.1f, 0});
                         tractor.add_component<VehicleController>().set_engine_running(true);
                       }});
    EXPECT_TRUE(rt.load_scene_now("road"));
    // Half throttle from a standing start; the pace coming out of the water, km/h.
    for (int i = 0; i < 60 * 60; ++i) {
      world.step({.throttle = 0.5f}, 1.0f / 60);
      if (world.tractor_pose()->z > 72) return *world.tractor_speed();
    }
    return 0.0f;
  };
  const float dry = drive(false), wet = drive(true);
  EXPECT_GT(wet, 10) << "through and out";
  EXPECT_LT(wet, dry * 0.85f) << "held back by the water";
}

}  // namespace
}  // namespace furrow::scenes
