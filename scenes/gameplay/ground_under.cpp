#include "scenes/gameplay/ground_under.h"

#include <cmath>
#include <optional>

#include "scenes/gameplay/level_crossings.h"

namespace furrow::scenes {
namespace {

// Within half the road's width of its centre line: beside a stretch of it, or round a bend.
// The road ends square at its first and last points, where its fences begin and end. Gives how
// far along the route the nearest such place lies.
std::optional<float> along_road(const LevelLayout& level, float x, float z) {
  if (!level.road_width) return std::nullopt;
  const float half = *level.road_width / 2;
  const std::vector<GroundPoint>& route = level.route;
  std::optional<float> along;
  float nearest = half, walked = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const GroundPoint a = route[i - 1], b = route[i];
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float span = dx * dx + dz * dz;
    if (span <= 0) continue;
    const float leg = std::sqrt(span);
    const float t = ((x - a.x) * dx + (z - a.z) * dz) / span;
    const float off = std::abs((x - a.x) * dz - (z - a.z) * dx) / leg;
    if (t >= 0 && t <= 1 && off <= nearest) {
      nearest = off;
      along = walked + t * leg;
    }
    walked += leg;
    if (const float round = std::hypot(x - b.x, z - b.z);
        i + 1 < route.size() && round <= nearest) {
      nearest = round;
      along = walked;
    }
  }
  return along;
}

bool in_field(const FieldGrid& grid, float x, float z, float margin) {
  const float reach = grid.step / 2 + margin;
  return x >= grid.x - reach &&
         x <= grid.x + grid.step * static_cast<float>(grid.cols - 1) + reach &&
         z >= grid.z - reach && z <= grid.z + grid.step * static_cast<float>(grid.rows - 1) + reach;
}

const FieldGrid* field_under(const LevelLayout& level, float x, float z, float margin) {
  for (const FieldGrid& grid : level.fields)
    if (in_field(grid, x, z, margin)) return &grid;
  return nullptr;
}

// By Paving.
constexpr Tread kPavingTreads[] = {Tread::mud, Tread::gravel, Tread::tarmac};

}  // namespace

Ground ground_under(const LevelLayout& level, float x, float z, float margin) {
  if (field_under(level, x, z, margin)) return Ground::field;
  return along_road(level, x, z) ? Ground::road : Ground::grass;
}

TreadMap::TreadMap(const LevelLayout& level) : level_(&level), crossings_(road_crossings(level)) {}

Tread TreadMap::at(float x, float z) const {
  if (const FieldGrid* field = field_under(*level_, x, z, 0))
    return field->tag == "dirt" ? Tread::dirt : Tread::grass;
  const std::optional<float> along = along_road(*level_, x, z);
  if (!along) return Tread::grass;
  for (const float grid : level_->cattle_grids)
    if (std::abs(*along - grid) <= kGridDepth / 2) return Tread::grid;
  for (const RoadCrossing& c : crossings_) {
    if (c.kind == CrossingKind::stone_bridge || std::abs(*along - c.along) > bridge_length(c) / 2)
      continue;
    return c.kind == CrossingKind::ford ? Tread::water : Tread::planks;
  }
  // Where stretches overlap, the last one holds, as its grip does.
  for (auto it = level_->stretches.rbegin(); it != level_->stretches.rend(); ++it)
    if (*along >= it->from && *along <= it->to)
      return kPavingTreads[static_cast<std::size_t>(it->kind)];
  return Tread::dirt;
}

}  // namespace furrow::scenes
