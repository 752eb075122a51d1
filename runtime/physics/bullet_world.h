#pragma once
// The Bullet world of a scene: a discrete dynamics world stepped in fixed 1/60 s steps, the
// ground (the plane y = 0, or a level's height field), walls round the level's area and the
// solid static boxes (fences, sheds, hay stacks).
// The tractor, its trolley and the walker are made on it by their own classes.
//
// Collision groups: static things collide with everything; the vehicles' bodies with each other,
// the statics and the walker; the walker (a ghost object) with statics and vehicle bodies. Wheel
// rays see only statics, so a wheel never rolls on the trolley or the walker.
//
// A solid grips and throws back a vehicle's body as its surface says (knocks.h): each static
// body carries its index among the solids (Bullet's user index; -1 for a wall, kGroundIndex
// for the ground) and its surface kind (the second user index), so that a contact names what
// it touched.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/contact.h"
#include "platform/ground.h"
#include "runtime/core/runtime.h"
#include "runtime/physics/oriented_box.h"

class btBroadphaseInterface;
class btCollisionObject;
class btCollisionDispatcher;
class btCollisionShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btGhostPairCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTransform;

namespace furrow::runtime {

/// The simulation's fixed step: one frame at 60 frames a second, in the game clock's whole
/// nanoseconds and in seconds.
inline constexpr std::int64_t kPhysicsStepNs = kFrame60Ns;
inline constexpr float kPhysicsStep =
    static_cast<float>(static_cast<double>(kPhysicsStepNs) * 1e-9);
static_assert(kPhysicsStep == 1.0f / 60.0f);

namespace collision_group {
// Bullet's own: 1 default, 2 static, 4 kinematic, 32 character.
inline constexpr int kStatic = 2;
inline constexpr int kCharacter = 32;
inline constexpr int kVehicle = 64;
}  // namespace collision_group

/// Where a ray first meets a static thing: what, where, its surface's normal and how far along.
struct StaticHit {
  const btCollisionObject* object = nullptr;
  Vec3 point, normal;
  float fraction = 1;
};

/// The ground's user index: no obstacle.
inline constexpr int kGroundIndex = -2;

/// A solid static box and what it is made of.
struct StaticSolid {
  OrientedBox box;
  SurfaceKind kind = SurfaceKind::soft;
};

class BulletWorld {
 public:
  BulletWorld();
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  btDiscreteDynamicsWorld& world() { return *world_; }
  btCollisionDispatcher& dispatcher() { return *dispatcher_; }

  /// One fixed step.
  void step();

  /// Replaces the solid static boxes, and the walls round `area` (grown by a margin); with no
  /// area there are no walls.
  void set_statics(const std::vector<StaticSolid>& solids, const Bounds* area);
  std::size_t static_count() const { return statics_.size(); }

  /// Makes `field` the ground (kept alive while it is), or the plane y = 0 again with null.
  /// The same field again changes nothing.
  void set_ground(std::shared_ptr<const HeightField> field);
  /// The height of the ground under world (x, z), as a wheel's ray finds it, whatever stands on
  /// it.
  float ground_height(float x, float z) const;

  /// The first static thing (the ground, a solid, a wall) on the ray from `from` to `to`, as
  /// Bullet's ray test over the statics finds it, but looking only at those filed near the ray
  /// (a wheel's ray is short, and a level holds thousands of fence pieces).
  StaticHit cast_to_statics(Vec3 from, Vec3 to);

  /// Adds a body of a moving thing with the vehicles' collision group.
  void add_vehicle_body(btRigidBody& body);

 private:
  struct Static;
  void add_static(const StaticSolid& solid, int index);
  void add_ground(const btTransform& at);
  void add_walls(const Bounds& area);
  void file_statics();

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btGhostPairCallback> ghost_pairs_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btCollisionShape> ground_shape_;
  std::unique_ptr<btRigidBody> ground_;
  std::shared_ptr<const HeightField> field_;
  std::vector<std::unique_ptr<Static>> statics_;
  /// The statics by the square of the ground they stand over (kStaticCell metres a side), by
  /// their index; the bounds of each, and the last ray that looked at it.
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> cells_;
  std::vector<Bounds> bounds_;
  std::vector<std::uint32_t> looked_;
  std::uint32_t rays_ = 0;
};

}  // namespace furrow::runtime
