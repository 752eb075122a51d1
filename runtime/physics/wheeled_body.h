#pragma once
// A rigid body on wheels, on Bullet's raycast vehicle: the tractor (steered front wheels, driven
// rear wheels) and each trolley (free-rolling wheels). The body's frame is its scene object's:
// +z ahead, +x right, the origin on the ground under the body when it stands at rest, so that
// the scene object's position is where the body touches the ground. Its solid shape is its
// object's box collider.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/ground.h"
#include "platform/math.h"
#include "runtime/physics/bullet_world.h"
#include "runtime/physics/drive_model.h"

class btRigidBody;

namespace furrow::runtime {

struct WheelSpec {
  /// Where the wheel touches the ground at rest, in the body's frame (y is ignored).
  float x = 0, z = 0;
  float radius_m = 0.5f;
  bool steered = false;
  bool driven = false;
};

struct BodySpec {
  float mass_kg = 1000;
  /// The solid box in the body's frame.
  Vec3 box_center;
  Vec3 box_half{0.5f, 0.5f, 0.5f};
  std::vector<WheelSpec> wheels;
  /// More solid boxes of the body, centre and half size in its frame: a trolley's sides that
  /// hold its load (they count for the shape, not for the mass's spread).
  std::vector<std::pair<Vec3, Vec3>> sides;
};

/// The tractor's body and wheels from the tuning, with the box of its collider.
BodySpec tractor_spec(const DriveTuning& tuning, Vec3 box_center, Vec3 box_half);
/// A trolley's, on the free-rolling wheels of `wheels`.
BodySpec trolley_spec(float mass_kg, const VehicleSpec& wheels, Vec3 box_center, Vec3 box_half);

class WheeledBody {
 public:
  /// Makes the body standing at `position` (its ground point) turned by `rotation`.
  WheeledBody(BulletWorld& world, const BodySpec& spec, const DriveTuning& tuning, Vec3 position,
              Quat rotation);
  ~WheeledBody();
  WheeledBody(const WheeledBody&) = delete;
  WheeledBody& operator=(const WheeledBody&) = delete;

  /// Makes `parts` (centre and half size in the body's frame) the solid boxes the body carries
  /// beyond its box and sides, in place of the last ones; like the sides, they count for the
  /// shape, not for the mass's spread.
  void set_parts(const std::vector<std::pair<Vec3, Vec3>>& parts);

  /// Puts the body there at rest.
  void teleport(Vec3 position, Quat rotation);
  /// A frozen body stands where it is and moves no more (the rigid body's kinematic flag).
  void set_frozen(bool frozen);
  bool frozen() const { return frozen_; }

  void apply(const DriveCommand& command);
  /// Each tyre grips, and is held back, as `grip` says of the ground under it now; after apply.
  void grip_ground(const std::function<Grip(float x, float z)>& grip);

  Vec3 position() const;
  Quat rotation() const;
  /// Metres per second along the body's nose; negative backwards.
  float forward_speed() const;
  btRigidBody& body();
  /// Each wheel's centre in the world, in the order of its spec.
  std::vector<Vec3> wheel_centres() const;
  /// Where each wheel touches the ground after the last step, in the order of its spec; none
  /// for a wheel in the air.
  std::vector<std::optional<Vec3>> ground_contacts() const;
  /// Feeds position, orientation and velocities to `mix`.
  void hash_into(const std::function<void(float)>& mix) const;

 private:
  struct Parts;
  BulletWorld& world_;
  std::unique_ptr<Parts> parts_;
  bool frozen_ = false;
};

}  // namespace furrow::runtime
