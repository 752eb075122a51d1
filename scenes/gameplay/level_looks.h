#pragma once
// How the level scene looks: models and materials on the renderers the scene builders made, the
// moving parts, the lights, the cameras and the effects. Applied after the scene's objects are
// built; it adds only looks (and objects that carry nothing but looks), never game behaviour.

#include "level/character.h"
#include "level/gameplay.h"
#include "platform/engine.h"
#include "scenes/gameplay/level_ground.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// The tractor with its implements and trolleys, the driver, the farm, the cameras and the
/// effects; the level `playing` brings its own land and sky (and its rain), without one the farm
/// is flat grass under the noon sun.
void dress_gameplay(gameplay& game, character& driver, const LevelLayout* playing);

/// One level's content under `root`, as build_level_content made it from `layout`: the land, the
/// road lying on it, the gates and zones, the field's patches, the obstacles, trees around it
/// all, and its sky.
void dress_level(const LevelLayout& layout, const LevelGround& ground, GameObject& root);

}  // namespace furrow::scenes
