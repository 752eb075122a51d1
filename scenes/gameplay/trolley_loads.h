#pragma once
// Each trolley's load, a few pieces of its own kind resting on its bed: sacks on the flatbed,
// crates in the tipper, bales on the hay wagon, water sloshing in the tanker, logs on the timber
// trailer. Dearer trolleys carry more.

#include "platform/object.h"

namespace furrow::scenes {

/// Puts trolley `number`'s load (1 to 5) on `trolley`, whose box collider's top is its bed: each
/// piece a child with Cargo, a box collider, a Rigidbody's mass and its model.
void load_trolley(GameObject& trolley, int number);

}  // namespace furrow::scenes
