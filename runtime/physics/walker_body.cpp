/*
 * Walks a capsule through the Bullet world with a kinematic character controller. The constructor
 * registers the ghost object and its controller with the world, and the destructor takes both out
 * before they are freed. The world's step moves the ghost by the last walk direction set, and the
 * foot point is read back from it. Bullet places a capsule by its centre, so half the height is
 * added going in and taken off coming out.
 */
#include "runtime/physics/walker_body.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletDynamics/Character/btKinematicCharacterController.h>
#include <btBulletDynamicsCommon.h>

#include "platform/math.h"
#include "runtime/physics/bullet_math.h"

namespace furrow::runtime {

namespace {

constexpr int kWalkerMask = collision_group::kStatic | collision_group::kVehicle;

}  // namespace

struct WalkerBody::Parts {
  btCapsuleShape capsule;
  btPairCachingGhostObject ghost;
  btKinematicCharacterController controller;

  // Bullet's capsule height leaves out the round caps: 1.8 m tall with a 0.3 m radius gives 1.2 m.
  // The controller keeps pointers to ghost and capsule, so it is declared after them.
  explicit Parts(const WalkerTuning& t)
      : capsule(t.radius_m, t.height_m - 2 * t.radius_m),
        controller(&ghost, &capsule, t.step_m, btVector3(0, 1, 0)) {}
};

WalkerBody::WalkerBody(BulletWorld& world, Vec3 feet, const WalkerTuning& tuning)
    : world_(world), tuning_(tuning), parts_(std::make_unique<Parts>(tuning)) {
  Parts& p = *parts_;
  p.ghost.setCollisionShape(&p.capsule);
  // It keeps out of solids itself; the world's dispatcher sees that it pushes nothing.
  p.ghost.setCollisionFlags(btCollisionObject::CF_CHARACTER_OBJECT);
  p.controller.setGravity(btVector3(0, -kGravity, 0));
  p.controller.setMaxSlope(tuning.max_slope_deg * kRadians);
  world.world().addCollisionObject(&p.ghost, collision_group::kCharacter, kWalkerMask);
  world.world().addAction(&p.controller);
  teleport(feet);
}

WalkerBody::~WalkerBody() {
  world_.world().removeAction(&parts_->controller);
  world_.world().removeCollisionObject(&parts_->ghost);
}

void WalkerBody::teleport(Vec3 feet) {
  Parts& p = *parts_;
  // Drops the fall speed and the overlaps cached at the old place.
  p.controller.reset(&world_.world());
  p.controller.setWalkDirection(btVector3(0, 0, 0));
  p.controller.warp(to_bt(feet) + btVector3(0, tuning_.height_m / 2, 0));
}

void WalkerBody::set_velocity(Vec3 velocity) {
  // The controller wants the displacement of one step, not a speed: 1.5 m/s at a step of 1/60 s is
  // 0.025 m.
  parts_->controller.setWalkDirection(to_bt(velocity) * kPhysicsStep);
}

Vec3 WalkerBody::feet() const {
  return from_bt(parts_->ghost.getWorldTransform().getOrigin()) - Vec3{0, tuning_.height_m / 2, 0};
}

void WalkerBody::hash_into(const std::function<void(float)>& mix) const {
  const btVector3& at = parts_->ghost.getWorldTransform().getOrigin();
  for (float v : {at.x(), at.y(), at.z()}) mix(v);
}

}  // namespace furrow::runtime
