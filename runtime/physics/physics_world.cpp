#include "runtime/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/character.h"
#include "platform/components.h"
#include "platform/vehicle.h"
#include "runtime/core/scene_graph.h"
#include "runtime/physics/drive_model.h"
#include "runtime/physics/oriented_box.h"
#include "runtime/physics/trigger_grid.h"

namespace furrow::runtime {

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
// A stalled window must not fling the tractor across the field in one step.
constexpr float kLongestStep = 0.25f;
constexpr float kDegrees = 180.0f / 3.14159265358979f;
constexpr Vec3 kUp{0, 1, 0};
// A walk to a point ends this close to it.
constexpr float kArrivedMetres = 0.5f;
// How far the front wheels turn at full steer.
constexpr float kWheelLockDegrees = 30.0f;

bool usable(const BoxCollider& box) {
  const GameObject& o = box.game_object();
  return box.enabled() && o.active_in_hierarchy() && !o.pending_destroy();
}

Quat normalized(Quat q) {
  const float n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  if (!(n > 0)) return {};
  return {q.w / n, q.x / n, q.y / n, q.z / n};
}

void collect_boxes(GameObject& root, const GameObject* skip, std::vector<BoxCollider*>& out) {
  if (&root == skip) return;
  for (const auto& component : root.components())
    if (auto* box = dynamic_cast<BoxCollider*>(component.get())) out.push_back(box);
  for (GameObject* child : root.children()) collect_boxes(*child, skip, out);
}

bool inside(const GameObject& object, const GameObject* root) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

struct Movers {
  GameObject* tractor = nullptr;
  GameObject* walker = nullptr;
};

Movers find_movers(const Runtime& rt) {
  Movers m;
  rt.for_each_object([&](GameObject& o) {
    if (o.pending_destroy()) return;
    if (!m.tractor && o.get_component<VehicleController>() && o.get_component<Rigidbody>())
      m.tractor = &o;
    if (!m.walker && o.get_component<CharacterMovementSettings>()) m.walker = &o;
  });
  return m;
}

float heading_of(const Transform& tf) {
  const Vec3 ahead = tf.rotation().rotate({0, 0, 1});
  return std::atan2(ahead.x, ahead.z) * kDegrees;
}

struct SceneKey {
  const Scene* active = nullptr;
  std::size_t active_objects = 0;
  std::size_t survivor_objects = 0;
  friend bool operator==(const SceneKey&, const SceneKey&) = default;
};

struct Contact {
  BoxCollider* mover;
  BoxCollider* other;
  friend bool operator==(const Contact&, const Contact&) = default;
};

}  // namespace

struct PhysicsState {
  SceneKey key;
  GameObject* tractor = nullptr;
  GameObject* walker = nullptr;
  /// What walking moves: the walker's top-level object, or the walker itself when that object
  /// would be the tractor's.
  GameObject* walker_rig = nullptr;
  DriveState drive;
  /// Box colliders carried by the tractor (group 0) and by the walker's rig (group 1).
  std::vector<BoxCollider*> movers[2];
  std::vector<BoxCollider*> statics;
  std::vector<OrientedBox> static_shapes;
  TriggerGrid grid;
  std::vector<Contact> held;
  std::vector<Contact> now;
  std::vector<std::size_t> candidates;

  bool known(const BoxCollider* box) const {
    for (const auto& group : movers)
      if (std::find(group.begin(), group.end(), box) != group.end()) return true;
    return std::find(statics.begin(), statics.end(), box) != statics.end();
  }
};

PhysicsWorld::PhysicsWorld(Runtime& rt) : rt_(rt), world_(std::make_unique<PhysicsState>()) {}

PhysicsWorld::~PhysicsWorld() = default;

std::size_t PhysicsWorld::static_trigger_count() const {
  return world_->statics.size();
}

std::size_t PhysicsWorld::contact_count() const {
  return world_->held.size();
}

std::optional<GroundPose> PhysicsWorld::tractor_pose() const {
  const GameObject* t = find_movers(rt_).tractor;
  if (!t) return std::nullopt;
  const Vec3 at = t->transform().position();
  return GroundPose{at.x, at.z, heading_of(t->transform())};
}

std::optional<GroundPose> PhysicsWorld::driver_pose() const {
  const GameObject* walker = find_movers(rt_).walker;
  if (!walker) return std::nullopt;
  const Vec3 at = walker->transform().position();
  return GroundPose{at.x, at.z, heading_of(walker->transform())};
}

std::optional<float> PhysicsWorld::tractor_speed() const {
  const GameObject* t = find_movers(rt_).tractor;
  if (!t) return std::nullopt;
  return t->get_component<VehicleController>()->current_speed();
}

float PhysicsWorld::trolley_angle() const {
  // The trolley rides rigidly on the hitch in this kinematic version.
  return 0;
}

std::uint64_t PhysicsWorld::state_hash() const {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](float v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  };
  const Movers m = find_movers(rt_);
  for (const GameObject* o : {m.tractor, m.walker}) {
    if (!o) continue;
    const Vec3 p = o->transform().position();
    const Quat q = o->transform().rotation();
    for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(v);
  }
  mix(world_->drive.speed);
  return h;
}

void PhysicsWorld::step(const PlayerInput& input) {
  step(input, rt_.last_game_dt());
}

void PhysicsWorld::step(const PlayerInput& input, float dt_seconds) {
  if (!(dt_seconds > 0)) return;
  const float dt = std::min(dt_seconds, kLongestStep);
  const int frames = static_cast<int>(std::ceil(dt / kFrameSeconds - 1e-4f));
  for (int i = 0; i < std::max(frames, 1); ++i) frame(input, dt / std::max(frames, 1));
}

namespace {

// Finds the tractor and the walker, and files what carries a box: movers by group, static
// triggers into the grid. Solid static boxes (fences, sheds) make no trigger contact and stay
// out. Contacts survive when both boxes are still there (an object created or destroyed in the
// same scene); a new scene starts with none.
void rebuild(Runtime& rt, PhysicsState& w, const SceneKey& key) {
  const bool same_scene = key.active == w.key.active;
  w.key = key;
  const auto [tractor, walker] = find_movers(rt);
  if (!same_scene || tractor != w.tractor) w.drive = {};
  w.tractor = tractor;
  w.walker = walker;
  w.walker_rig = walker;
  if (walker) {
    GameObject* top = walker;
    while (top->parent()) top = top->parent();
    if (!inside(*top, tractor) && !(tractor && inside(*tractor, top))) w.walker_rig = top;
  }

  for (auto& group : w.movers) group.clear();
  if (tractor) collect_boxes(*tractor, w.walker_rig, w.movers[0]);
  if (w.walker_rig) collect_boxes(*w.walker_rig, nullptr, w.movers[1]);
  w.statics.clear();
  w.static_shapes.clear();
  std::vector<Bounds> bounds;
  rt.for_each_object([&](GameObject& o) {
    if (inside(o, tractor) || inside(o, w.walker_rig)) return;
    for (const auto& component : o.components())
      if (auto* box = dynamic_cast<BoxCollider*>(component.get()); box && box->is_trigger()) {
        w.statics.push_back(box);
        w.static_shapes.push_back(OrientedBox::of(*box));
        bounds.push_back(w.static_shapes.back().bounds());
      }
  });
  w.grid.build(bounds);

  if (!same_scene) {
    w.held.clear();
    return;
  }
  std::erase_if(w.held, [&](const Contact& c) { return !w.known(c.mover) || !w.known(c.other); });
}

void drive_tractor(PhysicsState& w, const PlayerInput& input, float dt) {
  GameObject* t = w.tractor;
  if (!t || !t->active_in_hierarchy() || t->pending_destroy()) return;
  const Rigidbody* body = t->get_component<Rigidbody>();
  const VehicleController* engine = t->get_component<VehicleController>();
  if (body->is_kinematic()) {
    w.drive = {};
  } else {
    const bool on_foot = w.walker && w.walker->active_in_hierarchy();
    const float turn =
        advance_drive(w.drive, on_foot ? PlayerInput{} : input, engine->engine_running(), dt);
    Transform& tf = t->transform();
    if (turn != 0) tf.set_rotation(normalized(Quat::angle_axis(turn, kUp) * tf.rotation()));
    Vec3 ahead = tf.rotation().rotate({0, 0, 1});
    ahead.y = 0;
    const float len = ahead.length();
    if (len > 1e-4f && w.drive.speed != 0)
      tf.set_position(tf.position() + ahead * (w.drive.speed * dt / len));
  }
  // The front wheels show the steering the driver holds; standing still they turn too.
  const bool steering = !body->is_kinematic() && std::isfinite(input.steer) &&
                        !(w.walker && w.walker->active_in_hierarchy());
  const float steer = steering ? std::clamp(input.steer, -1.0f, 1.0f) * kWheelLockDegrees : 0.0f;
  for (const auto& component : t->components())
    if (auto* vc = dynamic_cast<VehicleController*>(component.get())) {
      vc->set_physics_speed(std::fabs(w.drive.speed) * 3.6f);
      vc->set_steer_degrees(steer);
    }
}

void walk(PhysicsState& w, const PlayerInput& input, float heading, float dt) {
  GameObject* walker = w.walker;
  if (!walker || !walker->active_in_hierarchy() || walker->pending_destroy()) return;
  const auto* moves = walker->get_component<CharacterMovementSettings>();
  const float speed = input.run ? moves->running_speed() : moves->walking_speed();
  float stride = speed * dt;
  Vec3 dir;
  if (input.walk_to_target) {
    const Vec3 at = walker->transform().position();
    const Vec3 to{input.target_x - at.x, 0, input.target_z - at.z};
    const float distance = to.length();
    if (!std::isfinite(distance) || distance <= kArrivedMetres) return;
    dir = to * (1 / distance);
    stride = std::min(stride, distance);
  } else {
    float x = std::isfinite(input.walk_x) ? input.walk_x : 0.0f;
    float z = std::isfinite(input.walk_z) ? input.walk_z : 0.0f;
    const float wish = std::sqrt(x * x + z * z);
    if (!(wish > 1e-4f)) return;
    if (wish > 1) {
      x /= wish;
      z /= wish;
    }
    dir = Quat::angle_axis(heading, kUp).rotate({x, 0, z});
  }
  Transform& rig = w.walker_rig->transform();
  rig.set_position(rig.position() + dir * stride);
  walker->transform().set_rotation(Quat::angle_axis(std::atan2(dir.x, dir.z) * kDegrees, kUp));
}

// Contacts as they stand now: each solid mover box against the static triggers under it and
// against the trigger boxes of the other mover.
void find_contacts(PhysicsState& w) {
  w.now.clear();
  for (int g = 0; g < 2; ++g)
    for (BoxCollider* mover : w.movers[g]) {
      if (mover->is_trigger() || !usable(*mover)) continue;
      const OrientedBox shape = OrientedBox::of(*mover);
      w.grid.query(shape.bounds(), w.candidates);
      for (std::size_t i : w.candidates)
        if (w.statics[i]->is_trigger() && usable(*w.statics[i]) &&
            overlap(shape, w.static_shapes[i]))
          w.now.push_back({mover, w.statics[i]});
      for (BoxCollider* zone : w.movers[1 - g])
        if (zone->is_trigger() && usable(*zone) && overlap(shape, OrientedBox::of(*zone)))
          w.now.push_back({mover, zone});
    }
}

}  // namespace

void PhysicsWorld::frame(const PlayerInput& input, float dt) {
  PhysicsState& w = *world_;
  const Scene* active = rt_.graph().active();
  if (!active) return;
  const SceneKey key{active, active->objects.size(), rt_.graph().survivors().objects.size()};
  if (!(key == w.key)) rebuild(rt_, w, key);

  drive_tractor(w, input, dt);
  walk(w, input, walk_heading_, dt);
  find_contacts(w);

  // Exits first, then entries, each in a fixed order; a script's answer to one report (a patch
  // harvested, an arrow hidden) is seen by the reports after it.
  auto contains = [](const std::vector<Contact>& list, const Contact& c) {
    return std::find(list.begin(), list.end(), c) != list.end();
  };
  const std::vector<Contact> before = std::move(w.held);
  w.held.clear();
  for (const Contact& c : before) {
    if (!usable(*c.mover) || !usable(*c.other)) continue;
    if (contains(w.now, c))
      w.held.push_back(c);
    else
      rt_.report_trigger(c.mover->game_object(), c.other->game_object(), false);
  }
  for (const Contact& c : w.now) {
    if (contains(w.held, c) || !usable(*c.mover) || !usable(*c.other)) continue;
    w.held.push_back(c);
    rt_.report_trigger(c.mover->game_object(), c.other->game_object(), true);
  }
}

}  // namespace furrow::runtime
