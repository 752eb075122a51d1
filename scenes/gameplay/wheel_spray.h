#pragma once
// What the tractor's wheels throw up in the level scene: brown clods off mud, white spray in a
// ford and off the puddles in the rain (platform/wheel_spray.h).

#include "level/gameplay.h"

namespace furrow::scenes {

/// After the tractor is made.
void add_wheel_spray(gameplay& g);

}  // namespace furrow::scenes
