#pragma once
// The level scene's plan: what its builder tells the runtime about the game being played, so
// that the runtime's own drivers (the scenario's autopilot and its contacts) find the rig and
// the level's goal from data the scene publishes, never from script names, object names or tags.
//
// One plan per scene, on any object of it; the runtime takes the first it meets. Its references
// are the scene's own objects and live as long as the scene.

#include <vector>

#include "platform/object.h"

namespace furrow {

class LevelPlan : public Component {
 public:
  /// One level's goal. A trolley level is driven along its route into its finish zone; a field
  /// level through its plough zone, the field's gate where the implement is handed over, and
  /// then over its fields in lanes.
  struct Goal {
    /// Active in the hierarchy while this level is played.
    const GameObject* root = nullptr;
    /// The route's points in order (a trolley level); its arrows and checkpoints stand on it.
    std::vector<const GameObject*> route;
    /// The zone that ends a trolley level, or null.
    const GameObject* finish = nullptr;
    /// The field's gate (a field level), or null; its box lies across the way in.
    const GameObject* plough_zone = nullptr;
    /// The groups of a field level's patches: each enabled trigger box below a group is a
    /// patch still standing.
    std::vector<const GameObject*> fields;
  };

  /// The tractor's body: what meets the level's zones and patches when driven.
  GameObject* tractor = nullptr;
  /// The driver on foot: what meets the tractor's entry zone when walking.
  GameObject* driver = nullptr;
  /// What the tractor carries beyond its bare body and wheels (its implements, the cab's
  /// inside with its needle and steering wheel): a best run's ghost, which keeps the rig's poses
  /// alone, leaves them out rather than show the live rig's.
  std::vector<const GameObject*> carried;
  std::vector<Goal> levels;

  /// The level being played: the first whose root is active in the hierarchy, or null.
  const Goal* open_level() const {
    for (const Goal& goal : levels)
      if (goal.root && goal.root->active_in_hierarchy() && !goal.root->pending_destroy())
        return &goal;
    return nullptr;
  }
};

}  // namespace furrow
