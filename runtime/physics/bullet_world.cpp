#include "runtime/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include "platform/math.h"
#include "runtime/physics/bullet_math.h"
#include "runtime/physics/ground_field.h"
#include "runtime/physics/knocks.h"

namespace furrow::runtime {

namespace {

// Walls stand this far outside the level's content, this high and this thick.
constexpr float kWallMargin = 30.0f;
constexpr float kWallHeight = 3.0f;
constexpr float kWallThickness = 2.0f;

// Bullet's pools, sized to a level's need: a drive touches a few manifolds at a time (3 at most
// on any level) and a few hundred broadphase pairs near the tractor (under 300). Bullet's
// defaults, 4096 of each, keep over 4 MB resident for nothing; a pool that runs out takes more
// from the heap.
constexpr int kManifoldPool = 64;
constexpr int kAlgorithmPool = 512;

btDefaultCollisionConstructionInfo pool_sizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
  return info;
}

constexpr int kStaticMask = btBroadphaseProxy::AllFilter;
constexpr int kVehicleMask =
    collision_group::kStatic | collision_group::kVehicle | collision_group::kCharacter;

// The walker keeps itself out of solids (its controller steps back out of them), but no body
// answers a contact with it: the tractor rolls on when it meets the driver, who is moved aside.
class Dispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;
  bool needsResponse(const btCollisionObject* a, const btCollisionObject* b) override {
    if ((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_CHARACTER_OBJECT)
      return false;
    return btCollisionDispatcher::needsResponse(a, b);
  }
};

}  // namespace

struct BulletWorld::Static {
  btBoxShape shape;
  btRigidBody body;
  Static(const StaticSolid& solid, const btTransform& at, int index)
      : shape(to_bt(solid.box.half)),
        body(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &shape)) {
    body.setWorldTransform(at);
    const SurfaceFeel feel = surface_feel(solid.kind);
    body.setFriction(feel.friction / kVehicleFriction);
    body.setRestitution(feel.bounce / kVehicleBounce);
    body.setUserIndex(index);
    body.setUserIndex2(static_cast<int>(solid.kind));
  }
};

BulletWorld::BulletWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(pool_sizes())),
      dispatcher_(std::make_unique<Dispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      ghost_pairs_(std::make_unique<btGhostPairCallback>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(),
                                                       solver_.get(), config_.get())),
      ground_shape_(std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0)) {
  broadphase_->getOverlappingPairCache()->setInternalGhostPairCallback(ghost_pairs_.get());
  world_->setGravity(btVector3(0, -kGravity, 0));
  // Only what moves has its bounds worked out again each step: the thousands of fence pieces,
  // sheds and walls never move once made (a fence's lean is drawn, its body stays), and their
  // bounds are taken when they are added. What does move is awake: the vehicles never sleep,
  // and whatever wakes a sleeping body (a contact, a teleport's activate) wakes it first.
  world_->setForceUpdateAllAabbs(false);
  add_ground(btTransform::getIdentity());
}

void BulletWorld::add_ground(const btTransform& at) {
  ground_ = std::make_unique<btRigidBody>(
      btRigidBody::btRigidBodyConstructionInfo(0, nullptr, ground_shape_.get()));
  ground_->setWorldTransform(at);
  ground_->setFriction(0.8f);
  ground_->setUserIndex(kGroundIndex);
  world_->addRigidBody(ground_.get(), collision_group::kStatic, kStaticMask);
}

void BulletWorld::set_ground(std::shared_ptr<const HeightField> field) {
  if (field == field_) return;
  world_->removeRigidBody(ground_.get());
  ground_.reset();
  field_ = std::move(field);
  if (!field_ || field_->cols < 2 || field_->rows < 2) {
    field_.reset();
    ground_shape_ = std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0);
    add_ground(btTransform::getIdentity());
    return;
  }
  auto shape = std::make_unique<GroundField>(*field_);
  const btVector3 centre = shape->centre();
  ground_shape_ = std::move(shape);
  add_ground(btTransform(btQuaternion::getIdentity(), centre));
}

BulletWorld::~BulletWorld() {
  for (auto& s : statics_) world_->removeRigidBody(&s->body);
  world_->removeRigidBody(ground_.get());
}

void BulletWorld::step() {
  // No sub-stepping of Bullet's own: the caller counts the fixed steps in game time.
  world_->stepSimulation(kPhysicsStep, 0, kPhysicsStep);
}

void BulletWorld::add_static(const StaticSolid& solid, int index) {
  const OrientedBox& box = solid.box;
  btMatrix3x3 basis(box.axis[0].x, box.axis[1].x, box.axis[2].x, box.axis[0].y, box.axis[1].y,
                    box.axis[2].y, box.axis[0].z, box.axis[1].z, box.axis[2].z);
  auto s = std::make_unique<Static>(solid, btTransform(basis, to_bt(box.center)), index);
  world_->addRigidBody(&s->body, collision_group::kStatic, kStaticMask);
  statics_.push_back(std::move(s));
}

void BulletWorld::set_statics(const std::vector<StaticSolid>& solids, const Bounds* area) {
  for (auto& s : statics_) world_->removeRigidBody(&s->body);
  statics_.clear();
  for (std::size_t i = 0; i < solids.size(); ++i) add_static(solids[i], static_cast<int>(i));
  if (!area) return;
  const float x0 = area->min.x - kWallMargin, x1 = area->max.x + kWallMargin;
  const float z0 = area->min.z - kWallMargin, z1 = area->max.z + kWallMargin;
  const float t = kWallThickness / 2, h = kWallHeight / 2;
  const float cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
  const float hx = (x1 - x0) / 2 + kWallThickness, hz = (z1 - z0) / 2 + kWallThickness;
  const auto wall = [this](Vec3 center, Vec3 half) {
    add_static({{center, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, half}, SurfaceKind::soft}, -1);
  };
  wall({cx, h, z0 - t}, {hx, h, t});
  wall({cx, h, z1 + t}, {hx, h, t});
  wall({x0 - t, h, cz}, {t, h, hz});
  wall({x1 + t, h, cz}, {t, h, hz});
}

float BulletWorld::ground_height(float x, float z) const {
  const btVector3 from(x, 1000, z), to(x, -1000, z);
  struct GroundOnly : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    const btCollisionObject* ground = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return proxy->m_clientObject == ground;
    }
  } hit(from, to);
  hit.ground = ground_.get();
  world_->rayTest(from, to, hit);
  return hit.hasHit() ? hit.m_hitPointWorld.y() : 0.0f;
}

void BulletWorld::add_vehicle_body(btRigidBody& body) {
  world_->addRigidBody(&body, collision_group::kVehicle, kVehicleMask);
}

}  // namespace furrow::runtime
