#pragma once
// What lies under a point of a level, as its layout has it: its road, its field, or the grass
// around them, and what the tyres roll on there. The sounds of the tyres and of the implement
// follow it.

#include <vector>

#include "scenes/gameplay/level_layout.h"
#include "scenes/gameplay/road_crossings.h"

namespace furrow::scenes {

enum class Ground { grass, road, field };

/// The ground under (x, z) in `level`. A field reaches `margin` metres past its outer patches'
/// edges, so an implement behind the tractor still counts as in it.
Ground ground_under(const LevelLayout& level, float x, float z, float margin = 0);

/// What a tyre rolls on: a road is packed earth but where a stretch of it is gravel, tarmac or
/// mud, a wooden bridge's planks, a ford's water or a cattle grid's bars (a stone bridge carries
/// the road's own); a ploughing field is earth too, a crop's field grass.
enum class Tread { grass, dirt, gravel, tarmac, mud, planks, water, grid };

/// The treads of one level, worked out once from its layout (which it must outlive).
class TreadMap {
 public:
  explicit TreadMap(const LevelLayout& level);
  Tread at(float x, float z) const;

 private:
  const LevelLayout* level_;
  std::vector<RoadCrossing> crossings_;
};

}  // namespace furrow::scenes
