#pragma once
// Turns a level's layout into scene objects under its root: the route line and its markers and
// finish zone, or the "Plow" zone and the patch fields, and the obstacles, all standing on the
// level's land, and the land itself (a GroundShape on the root's child "ground"). Returns the
// level's goal as the scene's plan tells it to the runtime.

#include "platform/engine.h"
#include "platform/level_plan.h"
#include "scenes/gameplay/level_ground.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

LevelPlan::Goal build_level_content(const LevelLayout& layout, const LevelGround& ground,
                                    GameObject& root);

}  // namespace furrow::scenes
