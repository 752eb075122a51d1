#pragma once
// Where a trolley level's road crosses its streams: each place the route meets a stream's line,
// with the way the road runs there and how long the bridge over it reaches. The bridges are
// built there, and the tyres drum on their planks there.

#include <vector>

#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

struct RoadCrossing {
  GroundPoint at;
  /// The route's direction there, a unit vector in x and z.
  float dx = 0, dz = 0;
  float stream_width = 0;
  /// The sine of the angle between road and stream: a slanting crossing is longer.
  float sine = 1;
  /// Metres along the route from its first point.
  float along = 0;
};

/// A bridge's deck reaches this far past the channel's banks, which reach this far from the
/// water.
inline constexpr float kDeckPastBanks = 1.5f;
inline constexpr float kBankReach = 2.5f;

/// Every place the route crosses a stream, in the streams' order.
std::vector<RoadCrossing> road_crossings(const LevelLayout& level);
/// How long a bridge over `c` is, along the road, from one end of its deck to the other.
float bridge_length(const RoadCrossing& c);

}  // namespace furrow::scenes
