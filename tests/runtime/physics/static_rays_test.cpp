// A ray cast to the statics through their own filing finds what Bullet's ray test over them
// finds: the ground, a solid standing on it, a wall, or nothing.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/physics/bullet_world.h"

namespace furrow::runtime {
namespace {

OrientedBox box_at(Vec3 centre, Vec3 half) {
  return {centre, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, half};
}

struct Ray {
  std::string name;
  Vec3 from, to;
};

TEST(StaticRays, FindWhatBulletsOwnRayTestFinds) {
  BulletWorld world;
  // A shed across two squares of the filing, a fence post, and the level's walls round them.
  const std::vector<StaticSolid> solids = {
      {box_at({15, 1.5f, 4}, {3, 1.5f, 2}), SurfaceKind::wood},
      {box_at({-7, 0.6f, -20}, {0.1f, 0.6f, 0.1f}), SurfaceKind::wood},
  };
  const Bounds area{{-40, 0, -40}, {40, 3, 40}};
  world.set_statics(solids, &area);
  const std::vector<Ray> rays = {
      {"BareGround", {3, 1, 3}, {3, -1, 3}},
      {"ShedRoofEitherSideOfASquaresEdge", {15.5f, 4, 4}, {15.5f, 2, 4}},
      {"ShedRoofFarSide", {17.9f, 4, 5.9f}, {17.9f, 2, 5.9f}},
      {"FencePost", {-7, 2, -20}, {-7, 0, -20}},
      {"AcrossSquaresIntoTheShedsSide", {-10, 1, 4}, {30, 1, 4}},
      {"IntoAWall", {0, 1, 60}, {0, 1, 90}},
      {"ClearAir", {0, 5, 0}, {0, 8, 0}},
  };
  for (const Ray& r : rays) {
    SCOPED_TRACE(r.name);
    const StaticHit mine = world.cast_to_statics(r.from, r.to);
    const btVector3 a(r.from.x, r.from.y, r.from.z), b(r.to.x, r.to.y, r.to.z);
    btCollisionWorld::ClosestRayResultCallback bullets(a, b);
    bullets.m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
    bullets.m_collisionFilterMask = collision_group::kStatic;
    world.world().rayTest(a, b, bullets);
    ASSERT_EQ(mine.object, bullets.m_collisionObject);
    if (!mine.object) continue;
    EXPECT_EQ(mine.fraction, bullets.m_closestHitFraction);
    EXPECT_EQ(mine.point.y, bullets.m_hitPointWorld.y());
    EXPECT_EQ(mine.normal.y, bullets.m_hitNormalWorld.y());
  }
  EXPECT_FALSE(world.cast_to_statics({0, 5, 0}, {0, 8, 0}).object);
  world.set_statics({}, nullptr);
  EXPECT_EQ(world.cast_to_statics({15.5f, 4, 4}, {15.5f, -1, 4}).fraction, 0.8f)
      << "the shed gone, the ray meets the ground";
}

}  // namespace
}  // namespace furrow::runtime
