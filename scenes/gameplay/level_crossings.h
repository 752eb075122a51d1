#pragma once
// What stands where a trolley level's road crosses water and where it crosses a cattle grid:
// wooden bridges with solid rails, narrow ones the road's fences close in to, stone arches with
// parapets, fords (the road dips through shallow water that holds the wheels back and that they
// throw up; off the road reeds line its deep banks), and cattle grids whose bars rumble under the
// tyres, a fence ending beside each.

#include <vector>

#include "platform/engine.h"
#include "platform/ground.h"
#include "scenes/gameplay/level_ground.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// Builds them under `root`, and adds the ground's hold on the wheels at fords and grids to
/// `patches`.
void build_crossings(const LevelLayout& layout, const LevelGround& ground, GameObject& root,
                     std::vector<GroundPatch>& patches);

/// How a ford's water holds a wheel back (more the faster: at 20 km/h as a 13% climb would, at
/// walking pace hardly more than its bed), and a cattle grid's bars.
inline constexpr float kFordGrip = 0.8f, kFordDrag = 0.02f, kFordWading = 0.0035f;
inline constexpr float kGridGrip = 0.9f;
/// A cattle grid's bars span the road this deep, metres along it.
inline constexpr float kGridDepth = 2.6f;

}  // namespace furrow::scenes
