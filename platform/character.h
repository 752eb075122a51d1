#pragma once
// What the game writes to the third-person character package: its movement speeds. Walking,
// its animation and camera sit behind this; the game only activates, deactivates and moves the
// character's object.

#include "platform/object.h"

namespace furrow {

/// Speeds of the walking character, in metres per second.
class CharacterMovementSettings : public Component {
 public:
  float walking_speed() const { return walking_; }
  void set_walking_speed(float s) { walking_ = s; }
  float running_speed() const { return running_; }
  void set_running_speed(float s) { running_ = s; }

 private:
  float walking_ = 2, running_ = 4;
};

}  // namespace furrow
