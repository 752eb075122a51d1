#pragma once
// The physics step of a scene on Bullet: the tractor driven from the player's input, its
// trolley on the hitch, the driver on foot, the level's solid obstacles, and the trigger entries
// and exits that the game's scripts hear.
//
// Who is what:
// - The tractor is the first object in hierarchy order that carries a VehicleController and a
//   Rigidbody: a raycast vehicle (wheeled_body.h, drive_model.h) whose solid shape is its own
//   box collider. While its rigid body is kinematic (the level is won) it stands frozen where it
//   is. Its engine pulls only while a VehicleController on it has the engine running; every
//   VehicleController on it reads the speed in km/h, never negative.
// - A trolley is an object with a Rigidbody inside the tractor's subtree (its mass is the rigid
//   body's): while active it is a wheeled body of its own hitched by a ball joint at its parent
//   object's origin (the drawbar), so it follows, swings and can jack-knife up to 70 degrees,
//   where the drawbar stops it; it freezes with the tractor. Its shape is its box collider and
//   the solid boxes of its children (the sides that hold its load); its Cargo children are its
//   load (trolley_load.h), whose share still on the bed every VehicleController of the tractor
//   reads (1 with no trolley), frozen at the finish.
// - The walker is the first object that carries CharacterMovementSettings: while active in the
//   hierarchy a capsule walks it at its walking speed (running speed with `run`) and the tractor
//   gets no driving input. walk_x/walk_z are taken in the frame of the walk heading (with the
//   heading at 0, +z ahead and +x to the right in world space; set_walk_heading turns it with the
//   camera). With walk_to_target it heads for that world point instead and stops within half a
//   metre of it, or when something blocks it. What moves is the walker's top-level object (the
//   rig that climbing out puts at the spawn point); the walker turns to face where it goes.
// - Every other solid box collider (not a trigger) is a static obstacle standing on its object's
//   origin (as its model does), made of what a ContactSurface on its object says (a plain block
//   without one); walls stand round the level's content, and the ground is the first live
//   GroundShape's height field (platform/ground.h), or the plane y = 0 without one. The tractor and
//   its trolley slide along them with friction and bounce off them; each knock (knocks.h) is kept
//   for the frame, and a hard one is counted on every VehicleController of the tractor.
// - A GateHinge turns its object about the vertical as its gate swings (platform/contact.h);
//   its leaves' colliders are solid only while it is shut.
// Scene objects give the bodies their start; afterwards the bodies write the objects' poses. A
// script that moves one of these objects itself (climbing out moves the rig) puts its body there.
//
// Time is game time, in fixed 1/60 s steps: a time scale of 0 stops everything, triggers
// included, and two runs with the same input give bit-identical states. Contacts are those of
// trigger_contacts.h, found after every step.
//
// The scene graph's change events keep the bodies in step with the scene: structural changes
// refile it, activity and enabled changes refresh the obstacles, and a component about to be
// freed is dropped at once, so that nothing refers to freed memory.
//
// Wiring: rt.add_frame_step(Runtime::FrameStep::physics, [&] { world.step(input); }).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/input/player_input.h"
#include "runtime/physics/drive_model.h"
#include "runtime/physics/knocks.h"

namespace furrow::runtime {

/// What the step keeps between frames; its own file's business.
struct PhysicsState;
struct Movers;

/// Where something stands on the ground: world x and z in metres, and its heading in degrees,
/// 0 along +z and growing to the right (towards +x).
struct GroundPose {
  float x = 0, z = 0;
  float heading = 0;
};

class PhysicsWorld {
 public:
  /// The tractor is built and driven with `tuning` (the game's own by default).
  explicit PhysicsWorld(Runtime& rt, const DriveTuning& tuning = {});
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Steps over the game time of the frame just begun.
  void step(const PlayerInput& input);
  /// Steps over `dt_seconds` of game time; after a stall at most a quarter second is made up.
  void step(const PlayerInput& input, float dt_seconds);

  /// The walker's frame: degrees about the vertical, positive turning ahead towards the right.
  void set_walk_heading(float degrees) { walk_heading_ = degrees; }
  float walk_heading() const { return walk_heading_; }

  /// The tractor's object and its hitched trolley's, as the bodies last posed them; null when
  /// the scene has none (what a ghost of the run is drawn after).
  const GameObject* tractor_object() const;
  const GameObject* trolley_object() const;
  /// The tractor and the walking driver as they stand now; nullopt when the scene has none.
  std::optional<GroundPose> tractor_pose() const;
  std::optional<GroundPose> driver_pose() const;
  /// What the tractor's vehicle controller reports, in km/h.
  std::optional<float> tractor_speed() const;
  /// What the tractor's vehicle controller counts: its hard knocks this level, and the share of
  /// its trolley's load on board (0..1).
  std::optional<int> hard_knocks() const;
  std::optional<float> load_on_board() const;
  /// The hitch angle: the trolley's heading less the tractor's, in degrees from -180 to 180
  /// (negative while the tractor turns right ahead of it); 0 without a trolley.
  float trolley_angle() const;
  /// Where the simulated wheels' centres stand now, in the world: the tractor's, then its
  /// trolley's.
  std::vector<Vec3> wheel_centres() const;
  /// A hash of every moving body's position, orientation and velocity: two runs fed the same
  /// input give the same value.
  std::uint64_t state_hash() const;

  /// The knocks of the frame last stepped, in the order they came.
  const std::vector<Knock>& knocks() const;

  /// Static trigger boxes filed for the current scene, solid static bodies (obstacles and
  /// walls), and contacts now held (for tests and benchmarks).
  std::size_t static_trigger_count() const;
  std::size_t solid_count() const;
  std::size_t contact_count() const;
  /// Pieces of the trolley's load that are bodies of their own now, not riding with it.
  std::size_t loose_load_pieces() const;

 private:
  Movers movers() const;
  /// A fresh state for a scene made since the last step.
  void renew_for_new_scene();

  Runtime& rt_;
  std::unique_ptr<PhysicsState> world_;
  long scenes_made_ = 0;
  float walk_heading_ = 0;
};

}  // namespace furrow::runtime
