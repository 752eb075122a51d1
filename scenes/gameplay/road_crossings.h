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
  CrossingKind kind = CrossingKind::wooden_bridge;
};

/// A bridge's deck reaches this far past the channel's banks, which reach this far from the
/// water.
inline constexpr float kDeckPastBanks = 1.5f;
inline constexpr float kBankReach = 2.5f;

/// A narrow bridge's deck is this wide, its rails on it 5.2 m apart: room for the widest trolley
/// with a metre to spare on either side. The road's fences close in to it over this much road
/// either way.
inline constexpr float kNarrowDeck = 5.8f;
inline constexpr float kNarrowingRun = 10;

/// Every place the route crosses a stream or a ford, in the streams' order.
std::vector<RoadCrossing> road_crossings(const LevelLayout& level);
/// How long a bridge over `c` is, along the road, from one end of its deck to the other; for a
/// ford, how far its water reaches along the road.
float bridge_length(const RoadCrossing& c);
/// How wide a bridge's deck is on a road `road_width` wide.
float bridge_width(const RoadCrossing& c, float road_width);

}  // namespace furrow::scenes
