#pragma once
// What lies under a point of a level, as its layout has it: its road, its field, or the grass
// around them. The sounds of the tyres and of the implement follow it.

#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

enum class Ground { grass, road, field };

/// The ground under (x, z) in `level`. A field reaches `margin` metres past its outer patches'
/// edges, so an implement behind the tractor still counts as in it.
Ground ground_under(const LevelLayout& level, float x, float z, float margin = 0);

}  // namespace furrow::scenes
