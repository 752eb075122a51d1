#include "runtime/physics/physics_world.h"

#include <BulletDynamics/ConstraintSolver/btConeTwistConstraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_set>
#include <vector>

#include "platform/cargo.h"
#include "platform/character.h"
#include "platform/components.h"
#include "platform/contact.h"
#include "platform/ground.h"
#include "platform/implement.h"
#include "platform/looks.h"
#include "platform/math.h"
#include "platform/vehicle.h"
#include "runtime/core/handle.h"
#include "runtime/core/scene_graph.h"
#include "runtime/core/scene_listener.h"
#include "runtime/physics/bullet_math.h"
#include "runtime/physics/bullet_world.h"
#include "runtime/physics/drive_model.h"
#include "runtime/physics/knock_feedback.h"
#include "runtime/physics/knocks.h"
#include "runtime/physics/trigger_contacts.h"
#include "runtime/physics/trolley_load.h"
#include "runtime/physics/walker_body.h"
#include "runtime/physics/wheel_throw.h"
#include "runtime/physics/wheeled_body.h"

namespace furrow::runtime {

/// The tractor and the walker of the scene.
struct Movers {
  GameObject* tractor = nullptr;
  GameObject* walker = nullptr;
};

namespace {

// A stalled window must not fling the tractor across the field in one frame.
constexpr std::int64_t kLongestFrameNs = 250'000'000;
constexpr Vec3 kUp{0, 1, 0};
// A walk to a point ends this close to it.
constexpr float kArrivedMetres = 0.5f;
// A walk to a point is blocked once it made less than this share of its strides for this long.
constexpr float kBlockedProgress = 0.1f;
constexpr int kBlockedSteps = 30;
constexpr float kStandingKmh = 0.05f;
// How far the drawbar lets a trolley turn, pitch and roll against the tractor, radians.
constexpr float kHitchYaw = 70 * kPi / 180;
constexpr float kHitchPitch = 25 * kPi / 180;
constexpr float kHitchRoll = 20 * kPi / 180;
// A trolley swung this far round (degrees) is jack-knifing: its load is thrown loose as it
// swings past.
constexpr float kJackKnifeDeg = 60;
// A lowered implement's draught at speed v is its pull at the top speed times
// kDraughtLinear (v / top) + (1 - kDraughtLinear) (v / top)²: soil and crop resist a slow pass
// too, and a fast one more than in proportion.
constexpr float kDraughtLinear = 0.3f;
// An implement counts as working for this long after it took a patch, seconds.
constexpr float kWorkingHold = 0.3f;

bool inside(const GameObject& object, const GameObject* root) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (o == root) return true;
  return false;
}

bool present(const GameObject* o) {
  return o && o->active_in_hierarchy() && !o->pending_destroy();
}

template <class T>
bool is(const Component& c) {
  return dynamic_cast<const T*>(&c) != nullptr;
}

float heading_of(Quat q) {
  const Vec3 ahead = q.rotate({0, 0, 1});
  return std::atan2(ahead.x, ahead.z) * kDegrees;
}

float wrapped(float degrees) {
  while (degrees > 180) degrees -= 360;
  while (degrees < -180) degrees += 360;
  return degrees;
}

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

/// The first active trolley: an object with a Rigidbody in the tractor's subtree.
GameObject* active_trolley(GameObject& tractor) {
  GameObject* found = nullptr;
  const auto visit = [&](auto& self, GameObject& o) -> void {
    if (found || !present(&o)) return;
    if (&o != &tractor && o.get_component<Rigidbody>() && !o.get_component<Cargo>()) {
      found = &o;
      return;
    }
    for (GameObject* child : o.children()) self(self, *child);
  };
  visit(visit, tractor);
  return found;
}

/// Where the last step put an object, to tell when a script has moved it since.
struct Written {
  Vec3 position;
  Quat rotation;
  bool moved_since(const Transform& tf) const {
    return !(tf.local_position() == position) || !(tf.local_rotation() == rotation);
  }
  static Written of(const Transform& tf) { return {tf.local_position(), tf.local_rotation()}; }
};

struct Pose {
  Vec3 position;
  Quat rotation;
};

/// A body's pose from its object: the ground point and the orientation of the object itself.
Pose pose_of(const GameObject& o) {
  return {o.transform().position(), o.transform().rotation()};
}

Vec3 half_of(const BoxCollider& box) {
  const Vec3 s = box.size();
  return {std::fabs(s.x) / 2, std::fabs(s.y) / 2, std::fabs(s.z) / 2};
}

}  // namespace

struct PhysicsState : SceneListener {
  Runtime& rt;
  DriveTuning tuning;
  BulletWorld bullet;
  TriggerContacts contacts;
  KnockSensor knock_sensor;
  KnockFeedbackPlayer feedback;
  /// The knocks of the frame being stepped.
  std::vector<Knock> knocks;
  /// The trolley's velocity after the last step, to hear its drawbar snap taut, and what it has
  /// felt of late.
  std::optional<Vec3> trolley_was_moving;
  float trolley_felt = 0;
  /// Whether the tractor or its trolley knocked in the step just taken.
  bool knocked = false;

  /// The live land's stretches of their own grip, and whether it rains on it.
  std::shared_ptr<const std::vector<GroundPatch>> patches;
  bool wet = false;

  /// Set by the scene's change events; acted on at the next step.
  bool refile = true;
  bool refresh_solids = true;

  // What the last filing found, by handle: it resolves to null once the object is gone.
  Handle<GameObject> tractor_handle, walker_handle, rig_handle;
  std::vector<Handle<BoxCollider>> solids;
  /// The tractor's solid parts, and those of them its body carries now.
  std::vector<Handle<SolidPart>> tractor_parts;
  std::vector<std::pair<Vec3, Vec3>> carried_parts;
  /// The solids placed in the Bullet world, by their index there.
  std::vector<Handle<BoxCollider>> placed;
  /// The gates on their hinges.
  std::vector<Handle<GateHinge>> hinges;
  std::unordered_set<std::uint64_t> filed;
  /// The static solids among them: only their changes move the obstacles.
  std::unordered_set<std::uint64_t> obstacles;
  // The same, resolved at the start of each step and used only within it.
  GameObject* tractor = nullptr;
  GameObject* walker = nullptr;
  GameObject* walker_rig = nullptr;

  /// The tractor's components a step reads, looked up once rather than by type every step (the
  /// tractor carries dozens). An object's components are only ever added to, so the same tractor
  /// with as many components still has these.
  struct TractorKit {
    Handle<GameObject> of;
    std::size_t count = 0;
    std::vector<VehicleController*> controllers;
    const BoxCollider* box = nullptr;
    const Rigidbody* rigid = nullptr;
    ImplementDraught* draught = nullptr;
    KnockFeedback* feedback = nullptr;
    WheelSpray* spray = nullptr;
  };
  TractorKit kit_;

  struct Tractor {
    Handle<GameObject> owner;
    std::unique_ptr<WheeledBody> body;
    Written written;
  };
  std::optional<Tractor> tractor_body;
  DriveState drive;

  struct Trolley {
    Handle<GameObject> owner;
    std::unique_ptr<WheeledBody> body;
    std::unique_ptr<btConeTwistConstraint> hitch;
    Written written;
    float mass_kg = 0;
    std::unique_ptr<TrolleyLoad> load;
    /// Swung past a jack-knife after the last step: folding is the jolt, not staying folded.
    bool jack_knifed = false;
  };
  std::optional<Trolley> trolley_body;
  GameObject* trolley = nullptr;

  struct Walker {
    Handle<GameObject> owner;
    std::unique_ptr<WalkerBody> body;
    Written written;
    float target_x = 0, target_z = 0;
    bool has_target = false;
    bool blocked = false;
    int slow_steps = 0;
  };
  std::optional<Walker> walker_body;

  float working_left = 0;

  std::int64_t last_game_ns = -1;
  std::int64_t owed_ns = 0;

  PhysicsState(Runtime& r, const DriveTuning& t) : rt(r), tuning(t) {}

  SceneGraph& graph() { return rt.graph(); }
  static std::uint64_t key(Handle<BoxCollider> h) {
    return (static_cast<std::uint64_t>(h.index) << 32) | h.generation;
  }

  /// The present tractor's kit.
  const TractorKit& kit() {
    if (kit_.of == tractor_handle && kit_.count == tractor->components().size()) return kit_;
    kit_ = TractorKit();
    kit_.of = tractor_handle;
    kit_.count = tractor->components().size();
    for (const auto& component : tractor->components())
      if (auto* vc = dynamic_cast<VehicleController*>(component.get()))
        kit_.controllers.push_back(vc);
    kit_.box = tractor->get_component<BoxCollider>();
    kit_.rigid = tractor->get_component<Rigidbody>();
    kit_.draught = tractor->get_component<ImplementDraught>();
    kit_.feedback = tractor->get_component<KnockFeedback>();
    kit_.spray = tractor->get_component<WheelSpray>();
    return kit_;
  }

  void drop_trolley() {
    if (!trolley_body) return;
    if (trolley_body->hitch) bullet.world().removeConstraint(trolley_body->hitch.get());
    trolley_body.reset();
  }

  // -- scene events -------------------------------------------------------------------------------

  void object_activity_changed(GameObject& o, bool) override {
    if (o.get_component<GroundShape>()) refresh_solids = true;
    const auto* box = o.get_component<BoxCollider>();
    if (!box) return;
    const std::uint64_t k = key(graph().handle_of(*box));
    // A box that came up unfiled: a new scene, or an object made since the last filing.
    if (!filed.contains(k)) refile = true;
    if (obstacles.contains(k)) refresh_solids = true;
  }

  void component_added(Component&) override { refile = true; }

  void component_enabled_changed(Component& c) override {
    if (dynamic_cast<const GroundShape*>(&c)) refresh_solids = true;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&c);
        box && obstacles.contains(key(graph().handle_of(*box))))
      refresh_solids = true;
  }

  // -- filing the scene ---------------------------------------------------------------------------

  void file_scene() {
    refile = false;
    refresh_solids = true;
    const Movers m = find_movers(rt);
    tractor = m.tractor;
    walker = m.walker;
    walker_rig = walker;
    if (walker) {
      GameObject* top = walker;
      while (top->parent()) top = top->parent();
      if (!inside(*top, tractor) && !(tractor && inside(*tractor, top))) walker_rig = top;
    }
    tractor_handle = tractor ? graph().handle_of(*tractor) : Handle<GameObject>{};
    walker_handle = walker ? graph().handle_of(*walker) : Handle<GameObject>{};
    rig_handle = walker_rig ? graph().handle_of(*walker_rig) : Handle<GameObject>{};

    std::vector<MoverBox> movers;
    std::vector<BoxCollider*> triggers;
    solids.clear();
    filed.clear();
    obstacles.clear();
    const auto file = [&](BoxCollider& box) {
      filed.insert(key(graph().handle_of(box)));
      return graph().handle_of(box);
    };
    // Which body a box of the tractor's subtree belongs to: its trolley's, or the tractor's.
    tractor_parts.clear();
    const auto carried = [&](auto& self, GameObject& o, GameObject* body) -> void {
      // A trolley's load meets no triggers: a dropped sack is no tractor in the finish.
      if (&o == walker_rig || o.get_component<Cargo>()) return;
      if (&o != tractor && o.get_component<Rigidbody>()) body = &o;
      if (const auto* part = o.get_component<SolidPart>(); part && body == tractor)
        tractor_parts.push_back(graph().handle_of(*part));
      for (const auto& component : o.components())
        if (auto* box = dynamic_cast<BoxCollider*>(component.get()))
          movers.push_back({file(*box), graph().handle_of(box->is_trigger() ? o : *body), 0});
      for (GameObject* child : o.children()) self(self, *child, body);
    };
    if (tractor) carried(carried, *tractor, tractor);
    hinges.clear();
    rt.for_each_object([&](GameObject& o) {
      if (auto* hinge = o.get_component<GateHinge>()) hinges.push_back(graph().handle_of(*hinge));
      if (inside(o, tractor)) return;
      const bool walking = inside(o, walker_rig);
      for (const auto& component : o.components()) {
        auto* box = dynamic_cast<BoxCollider*>(component.get());
        if (!box) continue;
        if (walking) {
          movers.push_back({file(*box), graph().handle_of(o), 1});
        } else if (box->is_trigger()) {
          file(*box);
          triggers.push_back(box);
        } else {
          solids.push_back(file(*box));
          obstacles.insert(key(solids.back()));
        }
      }
    });
    contacts.rebuild(graph(), std::move(movers), triggers);
  }

  // The obstacles that take part now, and the walls round them and the level's triggers.
  void place_solids() {
    refresh_solids = false;
    std::vector<StaticSolid> boxes;
    placed.clear();
    Bounds area{{std::numeric_limits<float>::max(), 0, std::numeric_limits<float>::max()},
                {std::numeric_limits<float>::lowest(), 0, std::numeric_limits<float>::lowest()}};
    bool any = false;
    const auto grow = [&](const Bounds& b) {
      area.min.x = std::min(area.min.x, b.min.x);
      area.min.z = std::min(area.min.z, b.min.z);
      area.max.x = std::max(area.max.x, b.max.x);
      area.max.z = std::max(area.max.z, b.max.z);
      any = true;
    };
    for (Handle<BoxCollider> h : solids) {
      const BoxCollider* box = graph().resolve(h);
      if (!box || !usable(*box)) continue;
      // An obstacle stands on its object's origin, as its model does.
      OrientedBox standing = OrientedBox::of(*box);
      standing.center = standing.center + standing.axis[1] * standing.half.y;
      const auto* surface = box->game_object().get_component<ContactSurface>();
      boxes.push_back({standing, surface ? surface->kind() : SurfaceKind::soft});
      placed.push_back(h);
      grow(standing.bounds());
    }
    std::shared_ptr<const HeightField> land;
    patches.reset();
    wet = false;
    rt.for_each_object([&](GameObject& o) {
      if (!o.active_in_hierarchy() || o.pending_destroy()) return;
      if (const auto* ground = o.get_component<GroundShape>();
          ground && ground->enabled() && ground->land && !land) {
        land = ground->land->field();
        patches = ground->patches;
        wet = ground->wet;
      }
      if (inside(o, tractor) || inside(o, walker_rig)) return;
      if (const auto* box = o.get_component<BoxCollider>();
          box && box->is_trigger() && usable(*box))
        grow(OrientedBox::of(*box).bounds());
    });
    // With no content at all there is no level to wall in.
    if (tractor && any) {
      const Vec3 p = tractor->transform().position();
      grow({p, p});
    }
    bullet.set_statics(boxes, any ? &area : nullptr);
    bullet.set_ground(std::move(land));
  }

  // -- bodies follow the scene --------------------------------------------------------------------

  void sync_tractor() {
    if (tractor_body && !(tractor_body->owner == tractor_handle && present(tractor))) {
      drop_trolley();
      tractor_body.reset();
    }
    if (!present(tractor)) return;
    const auto* box = kit().box;
    const bool kinematic = kit().rigid->is_kinematic();
    const Pose at = pose_of(*tractor);
    bool moved = false;
    if (!tractor_body) {
      const BodySpec spec = tractor_spec(tuning, box ? box->center() : Vec3{0, 1.5f, 0},
                                         box ? half_of(*box) : Vec3{1.5f, 1.5f, 2.5f});
      tractor_body =
          Tractor{tractor_handle,
                  std::make_unique<WheeledBody>(bullet, spec, tuning, at.position, at.rotation),
                  Written::of(tractor->transform())};
      drive = {};
      moved = true;
      carried_parts.clear();
    } else if (tractor_body->written.moved_since(tractor->transform())) {
      tractor_body->body->teleport(at.position, at.rotation);
      tractor_body->written = Written::of(tractor->transform());
      moved = true;
    }
    tractor_body->body->set_frozen(kinematic);
    // What the tractor carries changes with the level's work: the folded plough, then the
    // working one.
    std::vector<std::pair<Vec3, Vec3>> parts;
    for (Handle<SolidPart> h : tractor_parts) {
      const SolidPart* part = graph().resolve(h);
      if (!part || !part->enabled() || !present(&part->game_object())) continue;
      const GameObject& o = part->game_object();
      const auto* box = o.get_component<BoxCollider>();
      if (!box || !box->enabled() || box->is_trigger()) continue;
      // Up the objects' own placings to the tractor's frame: the same every step it rides.
      Vec3 centre = box->center();
      for (const GameObject* up = &o; up && up != tractor; up = up->parent())
        centre = up->transform().local_rotation().rotate(centre) + up->transform().local_position();
      parts.push_back({centre, half_of(*box)});
    }
    if (parts != carried_parts) {
      tractor_body->body->set_parts(parts);
      carried_parts = std::move(parts);
    }
    sync_trolley(moved, kinematic);
  }

  void sync_trolley(bool tractor_moved, bool frozen) {
    trolley = active_trolley(*tractor);
    const Handle<GameObject> owner = trolley ? graph().handle_of(*trolley) : Handle<GameObject>{};
    if (trolley_body && trolley_body->owner != owner) drop_trolley();
    if (!trolley) return;
    const Pose at = pose_of(*trolley);
    if (!trolley_body) {
      const auto* box = trolley->get_component<BoxCollider>();
      const Rigidbody& rigid = *trolley->get_component<Rigidbody>();
      const float mass = std::max(rigid.mass(), 1.0f);
      BodySpec spec = trolley_spec(mass, rigid.wheels(), box ? box->center() : Vec3{0, 1, 0},
                                   box ? half_of(*box) : Vec3{1, 0.5f, 2});
      // Its sides: the solid boxes of its children that are not its load.
      for (const GameObject* side : trolley->children())
        if (const auto* b = side->get_component<BoxCollider>();
            b && !b->is_trigger() && !side->get_component<Cargo>() && side->active_in_hierarchy())
          spec.sides.push_back({side->transform().local_position() + b->center(), half_of(*b)});
      trolley_body = Trolley{
          owner,   std::make_unique<WheeledBody>(bullet, spec, tuning, at.position, at.rotation),
          nullptr, Written::of(trolley->transform()),
          mass,    std::make_unique<TrolleyLoad>(bullet, graph(), *trolley)};
      hitch();
      trolley_was_moving.reset();
    } else if (tractor_moved || trolley_body->written.moved_since(trolley->transform())) {
      trolley_body->body->teleport(at.position, at.rotation);
      trolley_body->written = Written::of(trolley->transform());
      trolley_body->load->reload(*trolley);
      trolley_was_moving.reset();
    }
    trolley_body->body->set_frozen(frozen);
    trolley_body->load->set_frozen(frozen);
  }

  // The ball joint at the drawbar: the trolley's parent object's origin, as things stand now. It
  // swings freely within a cone: the trolley turns up to kHitchYaw either way (a jack-knife
  // stops there, and pulling ahead straightens it again), pitches and rolls a little.
  void hitch() {
    const GameObject* ball = trolley->parent();
    const Vec3 at = (ball ? ball : trolley)->transform().position();
    btRigidBody& a = tractor_body->body->body();
    btRigidBody& b = trolley_body->body->body();
    const btVector3 world_at = to_bt(at);
    // The joint's own x axis points back along the drawbar, its y up: the bodies' -z and y.
    const btQuaternion back(btVector3(0, 1, 0), kPi / 2);
    const btTransform in_a(back, a.getWorldTransform().inverse() * world_at);
    const btTransform in_b(back, b.getWorldTransform().inverse() * world_at);
    trolley_body->hitch = std::make_unique<btConeTwistConstraint>(a, b, in_a, in_b);
    // Swing about the joint's z (the bodies' x: pitch), about its y (yaw), twist about x (roll).
    trolley_body->hitch->setLimit(kHitchPitch, kHitchYaw, kHitchRoll);
    // Tractor and trolley still collide where the cone allows them to meet.
    bullet.world().addConstraint(trolley_body->hitch.get(), false);
  }

  void sync_walker() {
    if (walker_body && !(walker_body->owner == walker_handle && present(walker)))
      walker_body.reset();
    if (!present(walker)) return;
    const Vec3 feet = walker->transform().position();
    if (!walker_body) {
      walker_body = Walker{walker_handle, std::make_unique<WalkerBody>(bullet, feet),
                           Written::of(walker_rig->transform())};
    } else if (walker_body->written.moved_since(walker_rig->transform())) {
      walker_body->body->teleport(feet);
      walker_body->written = Written::of(walker_rig->transform());
    }
  }

  void sync() {
    tractor = graph().resolve(tractor_handle);
    walker = graph().resolve(walker_handle);
    walker_rig = graph().resolve(rig_handle);
    if ((tractor_handle && !tractor) || (walker_handle && !walker) || (rig_handle && !walker_rig))
      refile = true;
    if (refile) file_scene();
    if (refresh_solids) place_solids();
    trolley = nullptr;
    sync_tractor();
    if (!trolley) drop_trolley();
    sync_walker();
  }

  // -- one fixed step -----------------------------------------------------------------------------

  void drive_tractor(const PlayerInput& input) {
    if (!tractor_body) return;
    const bool frozen = tractor_body->body->frozen();
    bool engine = false;
    for (const VehicleController* vc : kit().controllers) engine = engine || vc->engine_running();
    const PlayerInput idle;
    const PlayerInput& in = walker_body || frozen ? idle : input;
    WheeledBody& body = *tractor_body->body;
    DriveCommand command =
        control_drive(drive, in, engine, body.forward_speed(), kPhysicsStep, tuning);
    if (!frozen) {
      drag_implement(command, body.forward_speed());
      body.apply(command);
    }
    // The front wheels show the steering the driver holds; the sounds follow gears and brakes.
    for (VehicleController* vc : kit().controllers) {
      vc->set_steer_degrees(command.steer_deg);
      vc->set_gear(drive.gear);
      vc->set_braking(frozen ? 0 : command.driver_brake);
    }
    if (trolley_body && !trolley_body->body->frozen()) {
      // A trolley's wheels roll freely: only the rolling resistance of its own weight.
      trolley_body->body->apply(
          {0, tuning.rolling_resistance * kGravity * trolley_body->mass_kg / 4, 0});
    }
    if (patches) {
      const auto grip = [&](float x, float z) { return GroundShape::grip_at(*patches, x, z); };
      if (!frozen) tractor_body->body->grip_ground(grip);
      if (trolley_body && !trolley_body->body->frozen()) trolley_body->body->grip_ground(grip);
    }
  }

  // A lowered implement drags as its draught says: against the engine's pull while it pulls, as
  // a brake while the tractor rolls on without throttle.
  void drag_implement(DriveCommand& command, float forward_speed) {
    auto* draught = kit().draught;
    if (!draught) return;
    float drag = 0;
    if (draught->lowered() && present(draught->implement) && draught->top_kmh > 0) {
      const float x = std::fabs(forward_speed) * 3.6f / draught->top_kmh;
      // Under throttle only the free front wheels roll against their share of the resistance.
      const float at_top = full_throttle_pull_n(draught->top_kmh, tuning) -
                           tuning.rolling_resistance * kGravity * tuning.mass_kg / 2;
      drag = std::max(at_top, 0.0f) * (kDraughtLinear * x + (1 - kDraughtLinear) * x * x);
    }
    const float pull = 2 * std::fabs(command.engine_force_n);
    draught->set_labour(pull > 0 ? std::min(drag / pull, 1.0f) : 0.0f);
    if (drag == 0) return;
    if (command.engine_force_n != 0)
      command.engine_force_n -= std::copysign(drag / 2, forward_speed);
    else
      command.brake_force_n += drag / 4;
  }

  // After the step's contacts: whether the implement took a patch a moment ago, and its spray.
  void note_work() {
    auto* draught = tractor_body ? kit().draught : nullptr;
    if (!draught) return;
    bool took = false;
    for (const TriggerContacts::Entry& e : contacts.entries()) {
      const BoxCollider* mover = graph().resolve(e.mover);
      const BoxCollider* patch = graph().resolve(e.other);
      took = took || (mover && patch && &mover->game_object() == draught->implement &&
                      patch->game_object().get_component<FieldPatchLook>());
    }
    working_left =
        took && draught->lowered() ? kWorkingHold : std::max(working_left - kPhysicsStep, 0.0f);
    draught->set_working(working_left > 0);
    if (draught->spray)
      draught->spray->rate_per_second = draught->working() ? draught->spray_rate : 0;
  }

  void walk(const PlayerInput& input, float heading) {
    if (!walker_body) return;
    Walker& w = *walker_body;
    const auto* moves = walker->get_component<CharacterMovementSettings>();
    const float speed = input.run ? moves->running_speed() : moves->walking_speed();
    const Vec3 feet = w.body->feet();
    Vec3 dir;
    float stride = speed * kPhysicsStep;
    if (input.walk_to_target) {
      if (!w.has_target || w.target_x != input.target_x || w.target_z != input.target_z) {
        w.has_target = true;
        w.blocked = false;
        w.slow_steps = 0;
        w.target_x = input.target_x;
        w.target_z = input.target_z;
      }
      const Vec3 to{input.target_x - feet.x, 0, input.target_z - feet.z};
      const float distance = to.length();
      if (w.blocked || !std::isfinite(distance) || distance <= kArrivedMetres) {
        w.body->set_velocity({});
        return;
      }
      dir = to * (1 / distance);
      stride = std::min(stride, distance);
    } else {
      w.has_target = false;
      float x = std::isfinite(input.walk_x) ? input.walk_x : 0.0f;
      float z = std::isfinite(input.walk_z) ? input.walk_z : 0.0f;
      const float wish = std::sqrt(x * x + z * z);
      if (!(wish > 1e-4f)) {
        w.body->set_velocity({});
        return;
      }
      if (wish > 1) {
        x /= wish;
        z /= wish;
      }
      dir = Quat::angle_axis(heading, kUp).rotate({x, 0, z});
    }
    w.body->set_velocity(dir * (stride / kPhysicsStep));
    walker->transform().set_rotation(Quat::angle_axis(std::atan2(dir.x, dir.z) * kDegrees, kUp));
  }

  // After the step: whether a walk to a point is blocked.
  void note_walk_progress(Vec3 before, const PlayerInput& input) {
    Walker& w = *walker_body;
    if (!input.walk_to_target || w.blocked) return;
    const Vec3 after = w.body->feet();
    const Vec3 moved{after.x - before.x, 0, after.z - before.z};
    const auto* moves = walker->get_component<CharacterMovementSettings>();
    const float stride = moves->walking_speed() * kPhysicsStep;
    w.slow_steps = moved.length() < kBlockedProgress * stride ? w.slow_steps + 1 : 0;
    if (w.slow_steps >= kBlockedSteps) w.blocked = true;
  }

  void set_load_on_board(float share) {
    for (VehicleController* vc : kit().controllers) vc->set_load_on_board(share);
  }

  void write_back() {
    // With no trolley there is nothing to lose.
    if (tractor_body && !trolley_body) set_load_on_board(1);
    if (tractor_body) {
      Transform& tf = tractor->transform();
      tf.set_position(tractor_body->body->position());
      tf.set_rotation(tractor_body->body->rotation());
      tractor_body->written = Written::of(tf);
      float kmh = std::fabs(tractor_body->body->forward_speed()) * 3.6f;
      // What the springs still settle is no speed: a standing tractor reads 0.
      if (kmh < kStandingKmh || tractor_body->body->frozen()) kmh = 0;
      for (VehicleController* vc : kit().controllers) vc->set_physics_speed(kmh);
    }
    if (trolley_body) {
      Transform& tf = trolley->transform();
      tf.set_position(trolley_body->body->position());
      tf.set_rotation(trolley_body->body->rotation());
      trolley_body->written = Written::of(tf);
      if (!trolley_body->body->frozen()) {
        const btRigidBody& b = trolley_body->body->body();
        const float hitch =
            wrapped(heading_of(tf.rotation()) - heading_of(tractor->transform().rotation()));
        const bool folding = std::fabs(hitch) > kJackKnifeDeg && !trolley_body->jack_knifed;
        trolley_body->jack_knifed = std::fabs(hitch) > kJackKnifeDeg;
        trolley_body->load->ride(*trolley, from_bt(b.getLinearVelocity()),
                                 from_bt(b.getAngularVelocity()), knocked || folding, kPhysicsStep);
      }
      trolley_body->load->write_back(*trolley);
      // At the finish the trolley stands frozen: what was on board then is what was delivered.
      if (!trolley_body->body->frozen())
        set_load_on_board(trolley_body->load->share_on_board(*trolley));
    }
    if (walker_body) {
      // The rig carries the walker: move it by what the walker's feet moved.
      const Vec3 offset = walker->transform().position() - walker_rig->transform().position();
      walker_rig->transform().set_position(walker_body->body->feet() - offset);
      walker_body->written = Written::of(walker_rig->transform());
    }
  }

  void sense_knocks() {
    const std::size_t first = knocks.size();
    const btCollisionObject* const bodies[2] = {
        tractor_body ? &tractor_body->body->body() : nullptr,
        trolley_body ? &trolley_body->body->body() : nullptr};
    knock_sensor.sense(bullet.dispatcher(), bodies, knocks);
    auto* said = tractor_body ? kit().feedback : nullptr;
    bool trolley_knocked = false;
    for (std::size_t i = first; i < knocks.size(); ++i) {
      const Knock& k = knocks[i];
      trolley_knocked = trolley_knocked || k.body == 1;
      BoxCollider* solid = k.solid >= 0 && static_cast<std::size_t>(k.solid) < placed.size()
                               ? graph().resolve(placed[static_cast<std::size_t>(k.solid)])
                               : nullptr;
      feedback.knock(said, k, solid ? &solid->game_object() : nullptr);
      if (!k.hard()) continue;
      for (VehicleController* vc : kit().controllers) vc->add_hard_knock();
    }
    knocked = knocks.size() > first;
    sense_clank(said, trolley_knocked);
    if (said) feedback.settle(*said, kPhysicsStep);
    throw_from_wheels(said);
  }

  // What the tractor's wheels throw up where they roll, and the view shaken by rough ground.
  void throw_from_wheels(KnockFeedback* said) {
    auto* spray = tractor_body ? kit().spray : nullptr;
    if (!spray) return;
    WheeledBody& body = *tractor_body->body;
    const auto wheels = body.frozen() ? std::vector<std::optional<Vec3>>{} : body.ground_contacts();
    runtime::throw_from_wheels(*spray, said, wheels, {patches.get(), wet}, body.forward_speed(),
                               body.rotation());
  }

  // The drawbar snaps taut when the trolley's speed is jerked in one step (pulling away hard, a
  // jack-knife reaching its stop, the tractor stopped dead), not when the trolley itself knocks.
  void sense_clank(KnockFeedback* said, bool trolley_knocked) {
    if (!trolley_body || trolley_body->body->frozen()) {
      trolley_was_moving.reset();
      return;
    }
    const Vec3 v = from_bt(trolley_body->body->body().getLinearVelocity());
    float jerk = 0;
    if (trolley_was_moving) {
      const Vec3 dv = v - *trolley_was_moving;
      jerk = trolley_body->mass_kg * std::hypot(dv.x, dv.z);
    }
    if (!trolley_knocked && jerk >= kClankImpulse && jerk > 2 * trolley_felt)
      feedback.clank(said, jerk);
    trolley_felt = std::max(trolley_felt * kFeltFade, jerk);
    trolley_was_moving = v;
  }

  /// Whether the tractor stands within `hinge`'s reach of its leaf as the leaf hangs shut: from
  /// the hinge to twice the leaf's middle.
  bool tractor_near(const GateHinge& hinge) {
    const GameObject* t = graph().resolve(tractor_handle);
    if (!present(t)) return false;
    const GameObject& o = hinge.game_object();
    for (const GameObject* leaf : o.children()) {
      if (!leaf->get_component<BoxCollider>()) continue;
      const Vec3 a = o.transform().position();
      const Quat shut = o.parent() ? o.parent()->transform().rotation() *
                                         Quat::angle_axis(hinge.shut_heading, kUp)
                                   : Quat::angle_axis(hinge.shut_heading, kUp);
      const Vec3 reach = shut.rotate(leaf->transform().local_position() * 2);
      const Vec3 p = t->transform().position() - a;
      const float len2 = reach.x * reach.x + reach.z * reach.z;
      const float s = len2 > 0 ? std::clamp((p.x * reach.x + p.z * reach.z) / len2, 0.0f, 1.0f) : 0;
      return std::hypot(p.x - reach.x * s, p.z - reach.z * s) <= hinge.opens_within_m;
    }
    return false;
  }

  // A gate swings open once what it is shut while is hidden, or for good once the tractor came
  // near a gate on the way; its leaves are solid only shut.
  void swing_gates() {
    for (Handle<GateHinge> h : hinges) {
      GateHinge* hinge = graph().resolve(h);
      if (!hinge || !present(&hinge->game_object())) continue;
      const float step = hinge->seconds > 0 ? kPhysicsStep / hinge->seconds : 1.0f;
      if (hinge->opens_within_m > 0 && !hinge->came_near() && tractor_near(*hinge))
        hinge->set_came_near();
      const bool shut =
          hinge->opens_within_m > 0 ? !hinge->came_near() : present(hinge->shut_while);
      const float want = shut ? 0.0f : 1.0f;
      const float was = hinge->opened();
      const float now = std::clamp(want, was - step, was + step);
      if (now == was) continue;
      hinge->set_opened(now);
      GameObject& o = hinge->game_object();
      o.transform().set_local_rotation(
          Quat::angle_axis(hinge->shut_heading + now * hinge->open_degrees, kUp));
      for (GameObject* leaf : o.children())
        if (auto* box = leaf->get_component<BoxCollider>()) box->set_enabled(now == 0);
    }
  }

  void fixed_step(const PlayerInput& input, float heading) {
    swing_gates();
    sync();
    drive_tractor(input);
    walk(input, heading);
    const Vec3 before = walker_body ? walker_body->body->feet() : Vec3{};
    bullet.step();
    if (walker_body) note_walk_progress(before, input);
    sense_knocks();
    write_back();
    contacts.update(rt);
    note_work();
  }
};

PhysicsWorld::PhysicsWorld(Runtime& rt, const DriveTuning& tuning)
    : rt_(rt), world_(std::make_unique<PhysicsState>(rt, tuning)) {
  rt.graph().add_listener(*world_);
}

PhysicsWorld::~PhysicsWorld() {
  rt_.graph().remove_listener(*world_);
  world_->drop_trolley();
}

std::size_t PhysicsWorld::static_trigger_count() const {
  return world_->contacts.static_count();
}

std::size_t PhysicsWorld::solid_count() const {
  return world_->bullet.static_count();
}

const std::vector<Knock>& PhysicsWorld::knocks() const {
  return world_->knocks;
}

std::size_t PhysicsWorld::loose_load_pieces() const {
  return world_->trolley_body ? world_->trolley_body->load->loose_count() : 0;
}

std::size_t PhysicsWorld::contact_count() const {
  return world_->contacts.contact_count();
}

Movers PhysicsWorld::movers() const {
  // What the last step filed, unless it has gone since; a walk of the scene only then.
  const PhysicsState& w = *world_;
  GameObject* tractor = rt_.graph().resolve(w.tractor_handle);
  GameObject* walker = rt_.graph().resolve(w.walker_handle);
  if (w.refile || (w.tractor_handle && !tractor) || (w.walker_handle && !walker))
    return find_movers(rt_);
  return {tractor, walker};
}

const GameObject* PhysicsWorld::tractor_object() const {
  return movers().tractor;
}

const GameObject* PhysicsWorld::trolley_object() const {
  GameObject* t = movers().tractor;
  return t ? active_trolley(*t) : nullptr;
}

std::optional<GroundPose> PhysicsWorld::tractor_pose() const {
  const GameObject* t = movers().tractor;
  if (!t) return std::nullopt;
  const Vec3 at = t->transform().position();
  return GroundPose{at.x, at.z, heading_of(t->transform().rotation())};
}

std::optional<GroundPose> PhysicsWorld::driver_pose() const {
  const GameObject* walker = movers().walker;
  if (!walker) return std::nullopt;
  const Vec3 at = walker->transform().position();
  return GroundPose{at.x, at.z, heading_of(walker->transform().rotation())};
}

std::vector<Vec3> PhysicsWorld::wheel_centres() const {
  std::vector<Vec3> centres;
  if (world_->tractor_body) centres = world_->tractor_body->body->wheel_centres();
  if (world_->trolley_body)
    for (Vec3 c : world_->trolley_body->body->wheel_centres()) centres.push_back(c);
  return centres;
}

std::optional<float> PhysicsWorld::tractor_speed() const {
  const GameObject* t = movers().tractor;
  if (!t) return std::nullopt;
  return t->get_component<VehicleController>()->current_speed();
}

std::optional<int> PhysicsWorld::hard_knocks() const {
  const GameObject* t = movers().tractor;
  if (!t) return std::nullopt;
  return t->get_component<VehicleController>()->hard_knocks();
}

std::optional<float> PhysicsWorld::load_on_board() const {
  const GameObject* t = movers().tractor;
  if (!t) return std::nullopt;
  return t->get_component<VehicleController>()->load_on_board();
}

float PhysicsWorld::trolley_angle() const {
  GameObject* t = movers().tractor;
  if (!t) return 0;
  const GameObject* trolley = active_trolley(*t);
  if (!trolley) return 0;
  return wrapped(heading_of(trolley->transform().rotation()) -
                 heading_of(t->transform().rotation()));
}

std::uint64_t PhysicsWorld::state_hash() const {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](float v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211ull;
  };
  const PhysicsState& w = *world_;
  if (w.tractor_body) w.tractor_body->body->hash_into(mix);
  if (w.trolley_body) {
    w.trolley_body->body->hash_into(mix);
    w.trolley_body->load->hash_into(mix);
  }
  if (w.walker_body) w.walker_body->body->hash_into(mix);
  mix(static_cast<float>(w.drive.gear));
  mix(w.drive.steer_deg);
  return h;
}

void PhysicsWorld::renew_for_new_scene() {
  // Every scene starts from a Bullet world of its own: what the scenes before left in it (the
  // broadphase's tree, the order of its pairs) would make the same play end elsewhere, so that
  // a level's replay could not start at the level.
  if (rt_.graph().scenes_made() != scenes_made_) {
    scenes_made_ = rt_.graph().scenes_made();
    const DriveTuning tuning = world_->tuning;
    rt_.graph().remove_listener(*world_);
    world_->drop_trolley();
    world_ = std::make_unique<PhysicsState>(rt_, tuning);
    rt_.graph().add_listener(*world_);
  }
}

void PhysicsWorld::step(const PlayerInput& input) {
  renew_for_new_scene();
  PhysicsState& w = *world_;
  const std::int64_t now = rt_.game_ns();
  if (w.last_game_ns < 0 || now < w.last_game_ns)
    w.last_game_ns = now - std::llround(static_cast<double>(rt_.last_game_dt()) * 1e9);
  const std::int64_t dt = now - w.last_game_ns;
  w.last_game_ns = now;
  step(input, static_cast<float>(static_cast<double>(dt) * 1e-9));
}

void PhysicsWorld::step(const PlayerInput& input, float dt_seconds) {
  renew_for_new_scene();
  PhysicsState& w = *world_;
  w.knocks.clear();
  if (!(dt_seconds > 0)) return;
  const std::int64_t dt = std::llround(static_cast<double>(dt_seconds) * 1e9);
  w.owed_ns = std::min(w.owed_ns + dt, kLongestFrameNs);
  // A frame of 1/60 s rounded to whole nanoseconds pays one step exactly.
  while (w.owed_ns + 1 >= kPhysicsStepNs) {
    w.owed_ns = std::max<std::int64_t>(w.owed_ns - kPhysicsStepNs, 0);
    w.fixed_step(input, walk_heading_);
  }
}

}  // namespace furrow::runtime
