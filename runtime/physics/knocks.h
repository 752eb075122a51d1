#pragma once
// Knocks: what the tractor and its trolley feel when their bodies run into the level's solids.
//
// A solid grips a body sliding along it (Coulomb friction: a body pressed along a fence slows
// hard, a glancing brush costs little) and throws back what runs into it, both as its surface
// says. Bullet combines the two bodies' values by product, so a static body is given its
// surface's value divided by the vehicles' own.
//
// Each step, every contact between a moving body and a solid (not the ground) is summed into
// the impulse Bullet applied over the step, N·s. A knock is a step whose impulse on a body rises
// over kKnockImpulse and to more than twice what the body has felt of late, so that steady
// pressing against a fence is one knock, not one a step; a knock over kHardKnockImpulse is
// hard (about a 7 km/h run straight into a fence; a knock itself, about 1 km/h).

#include <vector>

#include "platform/contact.h"
#include "platform/math.h"

class btCollisionDispatcher;
class btCollisionObject;

namespace furrow::runtime {

/// How a solid grips and throws back a vehicle's body: the contact's friction coefficient and
/// its restitution.
struct SurfaceFeel {
  float friction = 1;
  float bounce = 0;
};
SurfaceFeel surface_feel(SurfaceKind kind);

/// The vehicles' bodies' own friction and restitution; between two vehicles' bodies the
/// product of these holds (a trolley bumping its tractor hardly bounces).
inline constexpr float kVehicleFriction = 0.5f;
inline constexpr float kVehicleBounce = 0.3f;

/// A step's impulse over which a knock is felt, heard and seen, and over which it is hard.
inline constexpr float kKnockImpulse = 1500;
inline constexpr float kHardKnockImpulse = 10000;
/// What a body has felt fades by this much a step: a knock a quarter second after the last is
/// heard again.
inline constexpr float kFeltFade = 0.85f;

struct Knock {
  /// Where the bodies met, world metres.
  Vec3 point;
  float impulse = 0;
  SurfaceKind kind = SurfaceKind::soft;
  /// Which solid: its index among the statics given to the Bullet world, -1 for a wall.
  int solid = -1;
  /// Which body: 0 the tractor, 1 its trolley.
  int body = 0;
  bool hard() const { return impulse >= kHardKnockImpulse; }
  /// 0 at the threshold, 1 at twice a hard knock and beyond: how loud, how much it shakes.
  float strength() const;
};

/// Remembers what each body felt of late, to tell a knock from steady pressing.
class KnockSensor {
 public:
  /// Appends the knocks of the step just taken on `bodies` (the tractor's, the trolley's; null
  /// when absent) to `out`.
  void sense(btCollisionDispatcher& dispatcher, const btCollisionObject* const (&bodies)[2],
             std::vector<Knock>& out);

 private:
  float felt_[2] = {};
};

}  // namespace furrow::runtime
