#include "scenes/gameplay/ground_under.h"

#include <cmath>

namespace furrow::scenes {
namespace {

// Within half the road's width of its centre line: beside a stretch of it, or round a bend.
// The road ends square at its first and last points, where its fences begin and end.
bool on_road(const LevelLayout& level, float x, float z) {
  if (!level.road_width) return false;
  const float half = *level.road_width / 2;
  const std::vector<GroundPoint>& route = level.route;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float span = dx * dx + dz * dz;
    if (span <= 0) continue;
    const float t = ((x - a.x) * dx + (z - a.z) * dz) / span;
    if (t >= 0 && t <= 1 && std::abs((x - a.x) * dz - (z - a.z) * dx) / std::sqrt(span) <= half)
      return true;
    if (i + 1 < route.size() && std::hypot(x - b.x, z - b.z) <= half) return true;
  }
  return false;
}

bool in_field(const FieldGrid& grid, float x, float z, float margin) {
  const float reach = grid.step / 2 + margin;
  return x >= grid.x - reach &&
         x <= grid.x + grid.step * static_cast<float>(grid.cols - 1) + reach &&
         z >= grid.z - reach && z <= grid.z + grid.step * static_cast<float>(grid.rows - 1) + reach;
}

}  // namespace

Ground ground_under(const LevelLayout& level, float x, float z, float margin) {
  for (const FieldGrid& grid : level.fields)
    if (in_field(grid, x, z, margin)) return Ground::field;
  return on_road(level, x, z) ? Ground::road : Ground::grass;
}

}  // namespace furrow::scenes
