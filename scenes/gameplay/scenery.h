#pragma once
// A level's scenery in its scene: the farm gates across its road on their hinges, and every
// solid piece of the rest (houses and garden walls, parked machines, fruit trees, the barn and
// silos) standing on the land with its model, its box and what it is made of, lit windows after
// dark; the barn yard's concrete. Built after the level is dressed, with its own looks.

#include "platform/object.h"
#include "scenes/gameplay/level_ground.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// How near the tractor comes to a farm gate before it swings open, metres, and how long it
/// swings: the tractor at its top speed is still short of the gate when it is open.
inline constexpr float kGateOpensWithin = 14.0f;
inline constexpr float kGateSwingSeconds = 1.0f;

void add_scenery(const LevelLayout& layout, const LevelGround& ground, GameObject& root);

}  // namespace furrow::scenes
