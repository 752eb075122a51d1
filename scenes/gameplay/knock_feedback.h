#pragma once
// What a knock gives back to the player in the level scene: the tractor's KnockFeedback with a
// sound and a burst of debris for each surface, the drawbar's clank, and the shake of the chase
// and cab views.

#include "level/gameplay.h"

namespace furrow::scenes {

/// After the cameras and the level's sounds are made.
void add_knock_feedback(gameplay& g);

}  // namespace furrow::scenes
