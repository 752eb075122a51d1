/*
 * Finds where the legs of the route cut the pieces of each stream's line, seen from above, then
 * sizes the deck or the ford's water from the stream's width and the slant stored with the
 * crossing.
 */
#include "scenes/gameplay/road_crossings.h"

#include <algorithm>
#include <cmath>

#include "scenes/gameplay/level_ground.h"
#include "scenes/gameplay/level_obstacles.h"

namespace furrow::scenes {

std::vector<RoadCrossing> road_crossings(const LevelLayout& l) {
  std::vector<RoadCrossing> out;
  for (const Stream& s : l.streams) {
    float along = 0;
    for (std::size_t i = 1; i < l.route.size(); ++i) {
      const GroundPoint a = l.route[i - 1], b = l.route[i];
      const float rx = b.x - a.x, rz = b.z - a.z;
      const float rl = std::hypot(rx, rz);
      for (std::size_t k = 1; k < s.line.size(); ++k) {
        const GroundPoint c = s.line[k - 1], d = s.line[k];
        const float sx = d.x - c.x, sz = d.z - c.z;
        const float den = rx * sz - rz * sx;
        // Zero for parallel pieces and for a piece of no length, so the divisions by rl and sl
        // below never meet a zero.
        if (std::fabs(den) < 1e-6f) continue;
        const float t = ((c.x - a.x) * sz - (c.z - a.z) * sx) / den;
        const float u = ((c.x - a.x) * rz - (c.z - a.z) * rx) / den;
        if (t < 0 || t > 1 || u < 0 || u > 1) continue;
        const float sl = std::hypot(sx, sz);
        // The sine is held at 0.5 or more, so a slant under 30 degrees at most doubles the span.
        out.push_back({{a.x + rx * t, a.z + rz * t},
                       rx / rl,
                       rz / rl,
                       s.width,
                       std::max(0.5f, std::fabs(den) / (rl * sl)),
                       along + rl * t,
                       s.crossing});
      }
      along += rl;
    }
  }
  return out;
}

float bridge_length(const RoadCrossing& c) {
  if (c.kind == CrossingKind::ford) return (c.stream_width + 2 * LevelLand::kFordWet) / c.sine;
  // A 4 m stream met squarely gives 9 + 3 = 12 m; at sine 0.5, 18 + 3 = 21 m.
  return (c.stream_width + 2 * kBankReach) / c.sine + 2 * kDeckPastBanks;
}

float bridge_width(const RoadCrossing& c, float road_width) {
  // Fences stand centred on the road's edges, so this leaves half a fence's thickness clear on
  // either side.
  return c.kind == CrossingKind::narrow_bridge ? kNarrowDeck : road_width - 2 * kFenceThickness;
}

}  // namespace furrow::scenes
