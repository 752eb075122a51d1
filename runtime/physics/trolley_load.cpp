#include "runtime/physics/trolley_load.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/cargo.h"
#include "platform/components.h"
#include "platform/looks.h"
#include "runtime/physics/bullet_math.h"

namespace furrow::runtime {

namespace {

// A piece still counts as on board this far past the bed's edge and below its top, metres.
constexpr float kBedEdge = 0.25f;
constexpr float kBedBelow = 0.4f;
constexpr float kGravity = 9.81f;

// The tank's water: half its length and width, metres; its swing's natural frequency along
// and across (rad/s, a 5 m by 2.1 m tank 1.8 m deep) and damping (baffles calm it); how far
// its surface may rise at an end or side before it slops out of the hatch, metres; and how
// much it loses a second per metre risen past that.
constexpr float kTankHalfLength = 2.5f, kTankHalfWidth = 1.05f;
constexpr float kSloshAlong = 2.2f, kSloshAcross = 3.8f;
constexpr float kSloshDamping = 0.5f;
constexpr float kFreeboard = 0.7f;
constexpr float kSpillPerMetre = 0.6f;
// A splash from the hatch while it slops, particles a second.
constexpr float kSplashRate = 150;

// A load rides with its trolley, no body of its own in the world, until the trolley is jolted
// (a knock, a jack-knife), sways or brakes harder than this (m/s², the bed's grip would soon
// give), or tilts its bed past this (the cosine of its lean); then every piece is a body of its
// own. A piece that has stood still on the bed this many steps rides again where it stands.
// One that came to rest under a sway past the grip leans on what stopped it (a side, another
// piece): it rides on while the sway keeps pushing it that way, and is loose again once what
// is left of the sway, less the push into its support, is past the grip, or the push grows
// past the one it settled under by as much.
constexpr float kShiftAccel = 2.0f;
constexpr float kLeastUpright = 0.97f;
constexpr float kStillSpeed = 0.05f;
// While the bed's grip holds the sway, a piece creeping slower than this (m/s) is the contacts'
// jitter on a bouncing bed, not a slide: it counts as still.
constexpr float kCreepSpeed = 0.2f;
constexpr int kSettleSteps = 60;
// The trolley's sway is smoothed over a few steps, so that a bump of its springs is no shove.
constexpr float kSwaySmoothing = 0.3f;

// Whether a piece that settled under the sway `held` stays put under `sway` (both in the
// trolley's frame, horizontal).
bool holds(Vec3 held, Vec3 sway) {
  const float leaned = std::hypot(held.x, held.z);
  if (!(leaned > kShiftAccel)) return std::hypot(sway.x, sway.z) <= kShiftAccel;
  const Vec3 into_support = held * (1 / leaned);
  const float push = std::max(0.0f, sway.x * into_support.x + sway.z * into_support.z);
  const Vec3 rest = sway - into_support * push;
  return std::hypot(rest.x, rest.z) <= kShiftAccel && push - leaned <= kShiftAccel;
}

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

/// One step of a damped swing `x` (rate `v`) towards `rest`, natural frequency `w`.
void swing(float& x, float& v, float rest, float w, float dt) {
  v += (-w * w * (x - rest) - 2 * kSloshDamping * w * v) * dt;
  x += v * dt;
}

Vec3 half_of(const BoxCollider& box) {
  const Vec3 s = box.size();
  return {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2};
}

}  // namespace

struct TrolleyLoad::Piece {
  Handle<GameObject> owner;
  btBoxShape shape;
  std::unique_ptr<btRigidBody> body;
  /// The collider's centre in the piece's frame; where the piece rides now and where it rode at
  /// first, in the trolley's frame.
  Vec3 centre;
  Vec3 rest_position, start_position;
  Quat rest_rotation, start_rotation;
  /// Riding with the trolley (no body in the world), and for how many steps it stood still.
  bool riding = true;
  int still_steps = 0;
  /// The trolley's sway when it last came to rest on the bed (none as loaded).
  Vec3 held_sway;
  /// Where its body stood in the trolley's frame after the last step, while loose.
  Vec3 last_local;
  Quat last_rotation;
  explicit Piece(Vec3 half) : shape(to_bt(half)) {}
};

TrolleyLoad::TrolleyLoad(BulletWorld& world, SceneGraph& graph, GameObject& trolley)
    : world_(world), graph_(graph) {
  if (const auto* bed = trolley.get_component<BoxCollider>())
    bed_ = Bed{half_of(*bed), bed->center()};
  for (GameObject* o : trolley.children()) {
    const auto* cargo = o->get_component<Cargo>();
    if (cargo && cargo->kind() == CargoKind::water && o->active_in_hierarchy()) {
      // Assigned, not emplaced: clang takes Water for not default-constructible there, having
      // judged it inside the class that holds the optional.
      water_ = Water();
      water_->hatch = graph.handle_of(*o);
      continue;
    }
    const auto* box = o->get_component<BoxCollider>();
    const auto* mass = o->get_component<Rigidbody>();
    if (!o->get_component<Cargo>() || !box || !mass || !o->active_in_hierarchy() ||
        o->pending_destroy())
      continue;
    auto p = std::make_unique<Piece>(half_of(*box));
    p->owner = graph.handle_of(*o);
    p->centre = box->center();
    p->start_position = p->rest_position = o->transform().local_position();
    p->start_rotation = p->rest_rotation = o->transform().local_rotation();
    btVector3 inertia(0, 0, 0);
    p->shape.calculateLocalInertia(mass->mass(), inertia);
    p->body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass->mass(), nullptr, &p->shape, inertia));
    p->body->setFriction(kCargoFriction);
    pieces_.push_back(std::move(p));
  }
  reload(trolley);
}

TrolleyLoad::~TrolleyLoad() {
  for (auto& p : pieces_)
    if (!p->riding) world_.world().removeRigidBody(p->body.get());
}

void TrolleyLoad::reload(const GameObject&) {
  if (water_) {
    const Handle<GameObject> hatch = water_->hatch;
    water_ = Water();
    water_->hatch = hatch;
  }
  for (auto& p : pieces_) {
    if (!p->riding) world_.world().removeRigidBody(p->body.get());
    p->riding = true;
    p->still_steps = 0;
    p->rest_position = p->start_position;
    p->rest_rotation = p->start_rotation;
    p->held_sway = {};
  }
  sway_ = {};
  swaying_ = false;
}

void TrolleyLoad::throw_loose(const Transform& t, Vec3 velocity, Vec3 spin, bool every_piece) {
  for (auto& p : pieces_) {
    if (!p->riding || (!every_piece && holds(p->held_sway, sway_))) continue;
    const Quat rotation = t.rotation() * p->rest_rotation;
    const Vec3 at =
        t.position() + t.rotation().rotate(p->rest_position) + rotation.rotate(p->centre);
    p->body->setWorldTransform(to_bt(at, rotation));
    p->body->setInterpolationWorldTransform(p->body->getWorldTransform());
    // Each piece moves as the bed under it did.
    p->body->setLinearVelocity(to_bt(velocity + cross(spin, at - t.position())));
    p->body->setAngularVelocity(to_bt(spin));
    world_.add_vehicle_body(*p->body);
    p->body->activate(true);
    p->riding = false;
    p->still_steps = 0;
    p->last_local = p->rest_position + p->rest_rotation.rotate(p->centre);
    p->last_rotation = p->rest_rotation;
  }
}

void TrolleyLoad::ride(const GameObject& trolley, Vec3 velocity, Vec3 spin, bool jolted, float dt) {
  if (!(dt > 0)) return;
  slosh(velocity, trolley.transform().rotation(), dt);
  const Transform& t = trolley.transform();
  const Quat back = t.rotation().inverse();
  const Vec3 accel = swaying_ ? back.rotate((velocity - last_velocity_) * (1 / dt)) : Vec3{};
  last_velocity_ = velocity;
  swaying_ = true;
  sway_ = sway_ + (Vec3{accel.x, 0, accel.z} - sway_) * kSwaySmoothing;
  if (jolted || t.rotation().rotate({0, 1, 0}).y < kLeastUpright) {
    throw_loose(t, velocity, spin, true);
    return;
  }
  throw_loose(t, velocity, spin, false);
  const Frame frame{t.position(), back};
  for (auto& p : pieces_) {
    if (p->riding || !on_bed(frame, *p)) continue;
    // Still is still on the bed: how far it moved and turned in the trolley's frame since the
    // last step, which a resting contact's velocities (they carry the solver's push) do not say.
    const btTransform& now = p->body->getWorldTransform();
    const Quat rotation = from_bt(now.getRotation());
    const Vec3 local = back.rotate(from_bt(now.getOrigin()) - t.position());
    const Quat local_rotation = back * rotation;
    const Quat turned = local_rotation * p->last_rotation.inverse();
    const float moved = (local - p->last_local).length() / dt;
    const float turn =
        2 * std::sqrt(turned.x * turned.x + turned.y * turned.y + turned.z * turned.z) / dt;
    p->last_local = local;
    p->last_rotation = local_rotation;
    const float still = holds({}, sway_) ? kCreepSpeed : kStillSpeed;
    p->still_steps = moved < still && turn < still ? p->still_steps + 1 : 0;
    if (p->still_steps < kSettleSteps) continue;
    // Settled: it rides again where it stands.
    p->rest_rotation = local_rotation;
    p->rest_position = local - local_rotation.rotate(p->centre);
    world_.world().removeRigidBody(p->body.get());
    p->riding = true;
    p->held_sway = sway_;
  }
}

void TrolleyLoad::set_frozen(bool frozen) {
  for (auto& p : pieces_) {
    if (p->riding) continue;
    btRigidBody& b = *p->body;
    const bool was = b.getCollisionFlags() & btCollisionObject::CF_KINEMATIC_OBJECT;
    if (was == frozen) continue;
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setCollisionFlags(frozen ? b.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT
                               : b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    b.activate(true);
  }
}

void TrolleyLoad::write_back(const GameObject& trolley) {
  const Transform& t = trolley.transform();
  const Quat back = t.rotation().inverse();
  for (auto& p : pieces_) {
    GameObject* o = graph_.resolve(p->owner);
    if (!o) continue;
    if (p->riding) {
      o->transform().set_local_position(p->rest_position);
      o->transform().set_local_rotation(p->rest_rotation);
      continue;
    }
    const btTransform& at = p->body->getWorldTransform();
    const Quat rotation = from_bt(at.getRotation());
    const Vec3 origin = from_bt(at.getOrigin()) - rotation.rotate(p->centre);
    o->transform().set_local_position(back.rotate(origin - t.position()));
    o->transform().set_local_rotation(back * rotation);
  }
}

void TrolleyLoad::slosh(Vec3 velocity, Quat rotation, float dt) {
  if (!water_ || !(dt > 0)) return;
  Water& w = *water_;
  const Vec3 accel = w.moving ? (velocity - w.last_velocity) * (1 / dt) : Vec3{};
  w.last_velocity = velocity;
  w.moving = true;
  // Speeding up, the water stands up at the back: its surface tilts by the acceleration over g.
  const Vec3 a = rotation.inverse().rotate(accel);
  swing(w.along, w.along_rate, -a.z / kGravity * kTankHalfLength, kSloshAlong, dt);
  swing(w.across, w.across_rate, -a.x / kGravity * kTankHalfWidth, kSloshAcross, dt);
  const float over = std::max(std::fabs(w.along), std::fabs(w.across)) - kFreeboard;
  const bool slops = over > 0 && w.share > 0;
  if (slops) w.share = std::max(0.0f, w.share - kSpillPerMetre * over * dt);
  if (GameObject* hatch = graph_.resolve(w.hatch))
    if (auto* splash = hatch->get_component<ParticleEmitter>())
      splash->rate_per_second = slops ? kSplashRate : 0;
}

auto TrolleyLoad::frame_of(const GameObject& trolley) -> Frame {
  const Transform& t = trolley.transform();
  return {t.position(), t.rotation().inverse()};
}

bool TrolleyLoad::on_bed(const Frame& trolley, const Piece& p) const {
  if (p.riding || !bed_) return true;
  const Vec3 half = bed_->half, c = bed_->centre;
  const Vec3 at =
      trolley.back.rotate(from_bt(p.body->getWorldTransform().getOrigin()) - trolley.position);
  return std::fabs(at.x - c.x) <= half.x + kBedEdge && std::fabs(at.z - c.z) <= half.z + kBedEdge &&
         at.y >= c.y + half.y - kBedBelow;
}

std::size_t TrolleyLoad::loose_count() const {
  return static_cast<std::size_t>(
      std::count_if(pieces_.begin(), pieces_.end(), [](const auto& p) { return !p->riding; }));
}

float TrolleyLoad::share_on_board(const GameObject& trolley) const {
  if (water_ && pieces_.empty()) return water_->share;
  if (pieces_.empty()) return 1;
  int on = 0;
  const Frame frame = frame_of(trolley);
  for (const auto& p : pieces_) on += on_bed(frame, *p);
  return static_cast<float>(on) / static_cast<float>(pieces_.size());
}

void TrolleyLoad::hash_into(const std::function<void(float)>& mix) const {
  if (water_)
    for (float v : {water_->along, water_->across, water_->share}) mix(v);
  for (const auto& p : pieces_) {
    if (p->riding) {
      const Quat q = p->rest_rotation;
      for (float v :
           {p->rest_position.x, p->rest_position.y, p->rest_position.z, q.x, q.y, q.z, q.w})
        mix(v);
      continue;
    }
    const btTransform& at = p->body->getWorldTransform();
    const btQuaternion q = at.getRotation();
    for (float v :
         {at.getOrigin().x(), at.getOrigin().y(), at.getOrigin().z(), q.x(), q.y(), q.z(), q.w()})
      mix(v);
  }
}

}  // namespace furrow::runtime
