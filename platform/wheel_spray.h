#pragma once
// What the tractor's wheels throw up as they roll, and the ground's rumble under them: clods off
// a stretch of mud, spray in a ford and off every puddle in the rain (platform/ground.h's
// Thrown), and a cattle grid's bars shaking the view. The physics step moves each wheel's emitter
// of what it throws to where it meets the ground, facing the way the tractor faces, turns it up
// with the pace and the others down, and shakes the view through the tractor's KnockFeedback.

#include <array>

#include "platform/ground.h"
#include "platform/looks.h"
#include "platform/object.h"

namespace furrow {

class WheelSpray : public Component {
 public:
  static constexpr std::size_t kWheels = 4;
  /// By Thrown, then by wheel in the order of the vehicle's spec; nothing's stay null.
  std::array<std::array<ParticleEmitter*, kWheels>, kThrownKinds> emitters{};
  /// Particles a second per wheel for each metre a second of pace, and at most per wheel.
  float rate_per_mps = 9;
  float most_rate = 70;
  /// How hard the roughest ground shakes the view at 5 m/s or faster (0 to 1).
  float rumble_shake = 0.3f;
};

}  // namespace furrow
