#pragma once
// Plays a WheelSpray (platform/wheel_spray.h) for one physics step from the wheels on the ground.

#include <optional>
#include <vector>

#include "platform/contact.h"
#include "platform/ground.h"
#include "platform/wheel_spray.h"

namespace furrow::runtime {

/// What lies under the wheels: the live land's patches (or none) and whether it is raining.
struct GroundUnderWheels {
  const std::vector<GroundPatch>* patches = nullptr;
  bool wet = false;
};

/// `wheels` are where the tractor's wheels touch the ground (none for one in the air);
/// `speed_mps` its pace (either way) and `facing` its rotation. Stopped, or frozen (pass no
/// wheels), nothing flies.
void throw_from_wheels(WheelSpray& spray, KnockFeedback* feedback,
                       const std::vector<std::optional<Vec3>>& wheels,
                       const GroundUnderWheels& ground, float speed_mps, Quat facing);

}  // namespace furrow::runtime
