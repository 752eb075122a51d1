#include "runtime/physics/bullet_world.h"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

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

// The statics are filed for rays on squares of the ground this wide, metres.
constexpr float kStaticCell = 16.0f;

int cell_of(float v) {
  return static_cast<int>(std::floor(v / kStaticCell));
}

std::uint64_t cell_key(int x, int z) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
         static_cast<std::uint32_t>(z);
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
  if (area) add_walls(*area);
  file_statics();
}

void BulletWorld::file_statics() {
  cells_.clear();
  bounds_.clear();
  looked_.assign(statics_.size(), 0);
  rays_ = 0;
  for (std::size_t i = 0; i < statics_.size(); ++i) {
    btVector3 lo, hi;
    statics_[i]->body.getCollisionShape()->getAabb(statics_[i]->body.getWorldTransform(), lo, hi);
    bounds_.push_back({from_bt(lo), from_bt(hi)});
    for (int x = cell_of(lo.x()); x <= cell_of(hi.x()); ++x)
      for (int z = cell_of(lo.z()); z <= cell_of(hi.z()); ++z)
        cells_[cell_key(x, z)].push_back(static_cast<std::uint32_t>(i));
  }
}

StaticHit BulletWorld::cast_to_statics(Vec3 from, Vec3 to) {
  const btVector3 a = to_bt(from), b = to_bt(to);
  btCollisionWorld::ClosestRayResultCallback hit(a, b);
  const btTransform from_at(btQuaternion::getIdentity(), a), to_at(btQuaternion::getIdentity(), b);
  const auto test = [&](btCollisionObject& o) {
    btCollisionWorld::rayTestSingle(from_at, to_at, &o, o.getCollisionShape(),
                                    o.getWorldTransform(), hit);
  };
  test(*ground_);
  if (++rays_ == 0) std::fill(looked_.begin(), looked_.end(), 0);
  const Vec3 lo{std::min(from.x, to.x), std::min(from.y, to.y), std::min(from.z, to.z)};
  const Vec3 hi{std::max(from.x, to.x), std::max(from.y, to.y), std::max(from.z, to.z)};
  // A static whose bounds the ray's own do not meet cannot be hit.
  const auto apart = [&](const Bounds& b) {
    return b.max.x < lo.x || b.min.x > hi.x || b.max.y < lo.y || b.min.y > hi.y || b.max.z < lo.z ||
           b.min.z > hi.z;
  };
  for (int x = cell_of(lo.x); x <= cell_of(hi.x); ++x)
    for (int z = cell_of(lo.z); z <= cell_of(hi.z); ++z) {
      const auto cell = cells_.find(cell_key(x, z));
      if (cell == cells_.end()) continue;
      for (std::uint32_t i : cell->second) {
        if (looked_[i] == rays_) continue;
        looked_[i] = rays_;
        if (!apart(bounds_[i])) test(statics_[i]->body);
      }
    }
  if (!hit.hasHit()) return {};
  return {hit.m_collisionObject, from_bt(hit.m_hitPointWorld), from_bt(hit.m_hitNormalWorld),
          hit.m_closestHitFraction};
}

void BulletWorld::add_walls(const Bounds& area) {
  const float x0 = area.min.x - kWallMargin, x1 = area.max.x + kWallMargin;
  const float z0 = area.min.z - kWallMargin, z1 = area.max.z + kWallMargin;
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
