#pragma once
// How a best run's ghost moves its own wheels, read from its kept poses alone: how far each body
// has rolled along its heading since the run's start (its wheels turn by that), and how far the
// tractor's front wheels are steered (the turn its path makes per metre, over a wheelbase, as a
// bicycle steers), smoothed over a moment either side so that a pose's small jitter does not
// twitch them. Nothing of the live rig enters: the ghost's wheels follow the ghost.

#include <span>
#include <vector>

#include "runtime/scenario/replay.h"

namespace furrow::scenario {

struct GhostWheels {
  /// Metres rolled since the run's start, forward positive: the tractor's and the trolley's.
  float tractor_m = 0, trolley_m = 0;
  /// The front wheels' steering, degrees, positive turning left as the body turns about +y.
  float steer_degrees = 0;
};

/// One entry a pose of `poses`, for a tractor whose axles stand `wheelbase_m` apart.
std::vector<GhostWheels> ghost_wheels(std::span<const GhostPose> poses, float wheelbase_m);

}  // namespace furrow::scenario
