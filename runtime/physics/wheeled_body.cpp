/*
 * Builds a rigid body carried by Bullet's raycast vehicle from a list of boxes and wheels, and
 * drives it. The spec functions lay out the wheels, and the constructor turns them into a compound
 * shape, a body and a vehicle that the world updates as an action. Before a step, apply sets
 * force, brake and steering, and grip_ground then adjusts tyre friction and adds drag to that
 * brake. After the step the pose, speed and wheel contacts are read back. Freezing takes the
 * vehicle out of the world's actions and makes the body kinematic.
 */
#include "runtime/physics/wheeled_body.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/math.h"
#include "runtime/physics/bullet_math.h"
#include "runtime/physics/knocks.h"

namespace furrow::runtime {

namespace {

// Wheel rays see the ground and the static obstacles only.
class GroundRaycaster : public btVehicleRaycaster {
 public:
  explicit GroundRaycaster(BulletWorld& world) : world_(world) {}
  // A null return means the wheel is in the air, and the result is then left unfilled. The vehicle
  // only tests the returned pointer for null and uses its own fixed body as the ground, so nothing
  // is written through the cast-away const.
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    const StaticHit hit = world_.cast_to_statics(from_bt(from), from_bt(to));
    if (!hit.object) return nullptr;
    result.m_hitPointInWorld = to_bt(hit.point);
    result.m_hitNormalInWorld = to_bt(hit.normal).normalized();
    result.m_distFraction = hit.fraction;
    return const_cast<btCollisionObject*>(hit.object);
  }

 private:
  BulletWorld& world_;
};

}  // namespace

BodySpec tractor_spec(const DriveTuning& t, Vec3 box_center, Vec3 box_half) {
  BodySpec spec{t.mass_kg, box_center, box_half, {}, {}};
  const AxleSpec& front = t.wheels.axles[0];
  const AxleSpec& rear = t.wheels.axles[1];
  // The wheels come out as front left, rear left, front right, rear right, and every per-wheel
  // result keeps this order.
  for (float side : {-1.0f, 1.0f}) {
    spec.wheels.push_back({side * front.half_track_m, front.z_m, front.radius_m, true, false});
    spec.wheels.push_back({side * rear.half_track_m, rear.z_m, rear.radius_m, false, true});
  }
  return spec;
}

BodySpec trolley_spec(float mass_kg, const VehicleSpec& wheels, Vec3 box_center, Vec3 box_half) {
  BodySpec spec{mass_kg, box_center, box_half, {}, {}};
  // Axle by axle, left wheel before right; steered and driven keep their false defaults, so the
  // wheels roll freely.
  for (int i = 0; i < wheels.axle_count; ++i) {
    const AxleSpec& a = wheels.axles[static_cast<std::size_t>(i)];
    for (float side : {-1.0f, 1.0f})
      spec.wheels.push_back({side * a.half_track_m, a.z_m, a.radius_m});
  }
  return spec;
}

// The order of the members matters: the compound points to the boxes, the body to the compound,
// and the vehicle to the body and the raycaster. Destruction runs backwards, so each user goes
// before what it points to. The boxes sit behind unique_ptr so that their addresses hold when a
// vector grows.
struct WheeledBody::Parts {
  btBoxShape box;
  std::vector<std::unique_ptr<btBoxShape>> sides;
  std::vector<std::unique_ptr<btBoxShape>> parts;
  btCompoundShape shape;
  std::unique_ptr<btRigidBody> body;
  GroundRaycaster raycaster;
  btRaycastVehicle::btVehicleTuning tuning;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<WheelSpec> wheels;

  Parts(BulletWorld& world, const BodySpec& spec) : box(to_bt(spec.box_half)), raycaster(world) {}
};

WheeledBody::WheeledBody(BulletWorld& world, const BodySpec& spec, const DriveTuning& t,
                         Vec3 position, Quat rotation)
    : world_(world), parts_(std::make_unique<Parts>(world, spec)) {
  Parts& p = *parts_;
  p.wheels = spec.wheels;
  p.shape.addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(spec.box_center)), &p.box);
  btVector3 inertia(0, 0, 0);
  // Bullet takes a compound's inertia from its bounding box, so this is done while the main box is
  // the only child; with the sides already added they would change the result.
  p.shape.calculateLocalInertia(spec.mass_kg, inertia);
  for (const auto& [centre, half] : spec.sides) {
    p.sides.push_back(std::make_unique<btBoxShape>(to_bt(half)));
    p.shape.addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(centre)),
                          p.sides.back().get());
  }
  p.body = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(spec.mass_kg, nullptr, &p.shape, inertia));
  p.body->setWorldTransform(to_bt(position, rotation));
  p.body->setInterpolationWorldTransform(p.body->getWorldTransform());
  // A vehicle never falls asleep: the player may touch the throttle at any moment.
  p.body->setActivationState(DISABLE_DEACTIVATION);
  p.body->setFriction(kVehicleFriction);
  p.body->setRestitution(kVehicleBounce);
  world.add_vehicle_body(*p.body);

  p.tuning.m_suspensionStiffness = t.suspension_stiffness_per_s2;
  p.tuning.m_suspensionCompression = t.damping_compression;
  p.tuning.m_suspensionDamping = t.damping_relaxation;
  p.tuning.m_maxSuspensionTravelCm = t.suspension_travel_m * 100;
  p.tuning.m_frictionSlip = t.tyre_friction;
  // Each spring may push with up to four times the weight of the whole body.
  p.tuning.m_maxSuspensionForce = spec.mass_kg * kGravity * 4;
  p.vehicle = std::make_unique<btRaycastVehicle>(p.tuning, p.body.get(), &p.raycaster);
  p.vehicle->setCoordinateSystem(0, 1, 2);
  // Where each spring sinks at rest, so that the body's origin then sits on the ground.
  const float sink =
      kGravity / (static_cast<float>(spec.wheels.size()) * t.suspension_stiffness_per_s2);
  for (const WheelSpec& w : spec.wheels) {
    // Bullet's spring force is stiffness times compression times body mass, so the mass cancels:
    // four wheels at stiffness 50 sink kGravity / 200, about 0.05 m. With radius 0.5 and rest
    // length 0.4 the spring is fixed at 0.85, shortens to 0.35 at rest, and leaves the wheel's
    // centre at 0.5, touching y = 0.
    const btVector3 connection(w.x, w.radius_m + t.suspension_rest_m - sink, w.z);
    btWheelInfo& info = p.vehicle->addWheel(connection, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            t.suspension_rest_m, w.radius_m, p.tuning, w.steered);
    info.m_rollInfluence = t.roll_influence;
  }
  world.world().addAction(p.vehicle.get());
}

WheeledBody::~WheeledBody() {
  // A frozen body's vehicle has already left the world's actions.
  if (!frozen_) world_.world().removeAction(parts_->vehicle.get());
  world_.world().removeRigidBody(parts_->body.get());
}

void WheeledBody::set_parts(const std::vector<std::pair<Vec3, Vec3>>& parts) {
  Parts& p = *parts_;
  // The compound holds bare pointers, so the old boxes leave it before clear() frees them. The
  // mass and inertia stay as the constructor set them.
  for (const auto& shape : p.parts) p.shape.removeChildShape(shape.get());
  p.parts.clear();
  for (const auto& [centre, half] : parts) {
    p.parts.push_back(std::make_unique<btBoxShape>(to_bt(half)));
    p.shape.addChildShape(btTransform(btQuaternion::getIdentity(), to_bt(centre)),
                          p.parts.back().get());
  }
  // The broadphase learns the new reach now, not at the next step's move.
  world_.world().updateSingleAabb(p.body.get());
}

void WheeledBody::teleport(Vec3 position, Quat rotation) {
  Parts& p = *parts_;
  const btTransform at = to_bt(position, rotation);
  p.body->setWorldTransform(at);
  // Bullet derives a kinematic body's velocity from the gap between this transform and the world
  // one, so both move together; otherwise a frozen body's jump would count as speed.
  p.body->setInterpolationWorldTransform(at);
  p.body->setLinearVelocity(btVector3(0, 0, 0));
  p.body->setAngularVelocity(btVector3(0, 0, 0));
  p.body->clearForces();
  // Springs return to their full rest length, and the wheels are then placed from the new pose;
  // contacts read as none until a step casts the rays again.
  p.vehicle->resetSuspension();
  for (int i = 0; i < p.vehicle->getNumWheels(); ++i) p.vehicle->updateWheelTransform(i, false);
}

void WheeledBody::set_frozen(bool frozen) {
  // Repeated calls must stop here, or the vehicle would be added to the world's actions twice and
  // updated twice a step.
  if (frozen == frozen_) return;
  frozen_ = frozen;
  Parts& p = *parts_;
  p.body->setLinearVelocity(btVector3(0, 0, 0));
  p.body->setAngularVelocity(btVector3(0, 0, 0));
  if (frozen) {
    world_.world().removeAction(p.vehicle.get());
    p.body->setCollisionFlags(p.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    p.body->setCollisionFlags(p.body->getCollisionFlags() &
                              ~btCollisionObject::CF_KINEMATIC_OBJECT);
    world_.world().addAction(p.vehicle.get());
  }
}

void WheeledBody::apply(const DriveCommand& c) {
  Parts& p = *parts_;
  for (int i = 0; i < p.vehicle->getNumWheels(); ++i) {
    const WheelSpec& w = p.wheels[static_cast<std::size_t>(i)];
    // Every driven wheel gets the full force, so two wheels at 1000 N push with 2000 N. Bullet
    // uses a wheel's brake only while its engine force is zero.
    p.vehicle->applyEngineForce(w.driven ? c.engine_force_n : 0, i);
    // Bullet's brake is the largest rolling-friction impulse of one step.
    p.vehicle->setBrake(c.brake_force_n * kPhysicsStep, i);
    p.vehicle->setSteeringValue(w.steered ? c.steer_deg * kRadians : 0, i);
  }
}

// Works from the contact points and spring loads of the last step; a wheel in the air has no load
// and so gets no drag. Drag grows with the square of speed: drag 0.1 and wading 0.02 at 5 m/s give
// 0.6 of the wheel's load, 1800 N on a load of 3000 N.
void WheeledBody::grip_ground(const std::function<Grip(float, float)>& grip) {
  Parts& p = *parts_;
  const float speed = forward_speed();
  for (int i = 0; i < p.vehicle->getNumWheels(); ++i) {
    btWheelInfo& w = p.vehicle->getWheelInfo(i);
    const btVector3& at = w.m_raycastInfo.m_contactPointWS;
    const Grip g = grip(at.x(), at.z());
    // Friction is worked out afresh from the tuning, so it does not compound from step to step.
    // The brake below is added to, and relies on apply having overwritten it first.
    w.m_frictionSlip = p.tuning.m_frictionSlip * g.grip;
    // Bullet's brake is the largest rolling-friction impulse of one step.
    w.m_brake += (g.drag + g.wading * speed * speed) * w.m_wheelsSuspensionForce * kPhysicsStep;
  }
}

Vec3 WheeledBody::position() const {
  return from_bt(parts_->body->getWorldTransform().getOrigin());
}

Quat WheeledBody::rotation() const {
  return from_bt(parts_->body->getWorldTransform().getRotation());
}

float WheeledBody::forward_speed() const {
  // Bullet updates this figure when the vehicle is updated in a step: the length of the whole
  // velocity, negative when it points backwards. A frozen body keeps its last value.
  return parts_->vehicle->getCurrentSpeedKmHour() / 3.6f;
}

btRigidBody& WheeledBody::body() {
  return *parts_->body;
}

std::vector<Vec3> WheeledBody::wheel_centres() const {
  std::vector<Vec3> centres;
  // On the body as it stands now: the step set the wheels before it moved the body.
  btRaycastVehicle& v = *parts_->vehicle;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    // This also clears Bullet's contact flag for the wheel, so ground_contacts has to be read
    // before wheel_centres after a step.
    v.updateWheelTransform(i, false);
    centres.push_back(from_bt(v.getWheelTransformWS(i).getOrigin()));
  }
  return centres;
}

std::vector<std::optional<Vec3>> WheeledBody::ground_contacts() const {
  std::vector<std::optional<Vec3>> out;
  const btRaycastVehicle& v = *parts_->vehicle;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    const btWheelInfo& w = v.getWheelInfo(i);
    out.push_back(w.m_raycastInfo.m_isInContact
                      ? std::optional<Vec3>(from_bt(w.m_raycastInfo.m_contactPointWS))
                      : std::nullopt);
  }
  return out;
}

void WheeledBody::hash_into(const std::function<void(float)>& mix) const {
  // Only the rigid body's state is mixed in; spring lengths, wheel turn and steering are not. The
  // order of the values is part of the result.
  const btRigidBody& b = *parts_->body;
  const btTransform& at = b.getWorldTransform();
  const btQuaternion q = at.getRotation();
  for (float v :
       {at.getOrigin().x(), at.getOrigin().y(), at.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
        b.getLinearVelocity().x(), b.getLinearVelocity().y(), b.getLinearVelocity().z(),
        b.getAngularVelocity().x(), b.getAngularVelocity().y(), b.getAngularVelocity().z()})
    mix(v);
}

}  // namespace furrow::runtime
