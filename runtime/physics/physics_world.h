#pragma once
// The physics step of a windowed run, in a kinematic first version: it drives the tractor and
// walks the driver on foot from the player's input, and turns box overlaps into the trigger
// entries and exits that the game's scripts hear.
//
// Who moves:
// - The tractor is the first object in hierarchy order that carries a VehicleController and a
//   Rigidbody. While its body is kinematic (the level is won) it stands still at speed 0.
//   Otherwise, with the engine running, throttle drives it along its heading (+z of its
//   rotation) up to 30 km/h ahead or 10 km/h in reverse; the brake, or no throttle, slows it;
//   steering turns it in proportion to the distance it rolls. With the engine off it rolls to a
//   stop. Every VehicleController on it reads the speed in km/h, never negative.
// - The walker is the first object that carries CharacterMovementSettings. While it is active
//   in the hierarchy it walks at its walking speed (running speed with `run`) and the tractor
//   gets no driving input. walk_x/walk_z are taken in the frame of the walk heading: with the
//   heading at 0, +z ahead and +x to the right in world space; set_walk_heading turns it with
//   the camera. With walk_to_target it heads for that world point instead and stops within half
//   a metre of it. What moves is the walker's top-level object (the rig that climbing out puts at
//   the spawn point), so the two never drift apart; the walker turns to face where it goes.
// - Time is game time, so a time scale of 0 stops everything, triggers included.
//
// Triggers: a contact needs a solid box (not a trigger) on a mover and a trigger box: a static
// one anywhere in the scene, or one carried by the other mover (the tractor's entry zone meets
// the walker). Two triggers never meet, so the entry zone does not touch the field patches, and
// only the tractor's own box reports the tractor's contacts. Static trigger boxes are filed in
// a uniform grid once per scene load; static boxes are assumed not to move. Each contact that
// begins is reported as an entry, each that ends as an exit. A contact whose object went
// inactive, was destroyed or whose collider was disabled is forgotten without an exit: hiding
// the walker as the driver climbs in leaves the entry zone's flag set, and a harvested patch
// (its collider off) does not report the tractor leaving it.
//
// Wiring: rt.add_frame_step(Runtime::FrameStep::physics, [&] { world.step(input); }).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "runtime/core/runtime.h"
#include "runtime/input/player_input.h"

namespace furrow::runtime {

/// What the step keeps between frames; its own file's business.
struct PhysicsState;

/// Where something stands on the ground: world x and z in metres, and its heading in degrees,
/// 0 along +z and growing to the right (towards +x).
struct GroundPose {
  float x = 0, z = 0;
  float heading = 0;
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// One step over the game time of the frame just begun.
  void step(const PlayerInput& input);
  /// One step over `dt_seconds` of game time; long steps are cut into frames of at most 1/60 s
  /// so that a fast tractor touches every patch it crosses (at most a quarter second a step).
  void step(const PlayerInput& input, float dt_seconds);

  /// The walker's frame: degrees about the vertical, positive turning ahead towards the right.
  void set_walk_heading(float degrees) { walk_heading_ = degrees; }

  /// The tractor and the walking driver as they stand now; nullopt when the scene has none.
  std::optional<GroundPose> tractor_pose() const;
  std::optional<GroundPose> driver_pose() const;
  /// What the tractor's vehicle controller reports, in km/h.
  std::optional<float> tractor_speed() const;
  /// The hitch angle in degrees between the tractor and its trolley, positive when the trolley
  /// swings out to the tractor's right; 0 without a trolley.
  float trolley_angle() const;
  /// A hash of every moving body's position, orientation and velocity: two runs fed the same
  /// input give the same value.
  std::uint64_t state_hash() const;

  /// Static trigger boxes filed for the current scene, and contacts now held (for tests and
  /// benchmarks).
  std::size_t static_trigger_count() const;
  std::size_t contact_count() const;

 private:
  void frame(const PlayerInput& input, float dt);

  Runtime& rt_;
  std::unique_ptr<PhysicsState> world_;
  float walk_heading_ = 0;
};

}  // namespace furrow::runtime
