#pragma once
// A field level's gate: two leaves across the gap in the field's fence where the plough zone
// is, hung on hinges at its posts. They stand shut and solid while the farm's `door` is shown
// and swing open into the field once it is hidden (the tractor reached the plough zone, whose
// near edge lies before them).

#include "platform/object.h"
#include "scenes/gameplay/level_ground.h"
#include "scenes/gameplay/level_layout.h"

namespace furrow::scenes {

void add_field_gate(const LevelLayout& layout, const LevelGround& ground, GameObject& root,
                    const GameObject& door);

}  // namespace furrow::scenes
