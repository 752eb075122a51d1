#pragma once
// Turns a level's layout into scene objects under its root: the route line and its markers and
// finish zone, or the "Plow" zone and the patch fields, and the obstacles.

#include "platform/engine.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

void build_level_content(const LevelLayout& layout, GameObject& root);

}  // namespace furrow::scenes
