#pragma once
// A level's hour and weather as the player sees them: the sun (or the moon) at its height and
// in its colour, the sky, the ambient light, the fog, and the rain falling round the tractor.

#include "platform/engine.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

/// The level's sun and its sky and air (an Atmosphere) on a child "sky" of `root`: live only
/// while the level is.
void dress_sky(const LevelLayout& layout, GameObject& root);

/// Rain falling round `tractor` when the level's weather is rain.
void dress_rain(const LevelLayout& layout, GameObject& tractor);

}  // namespace furrow::scenes
