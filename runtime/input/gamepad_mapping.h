#pragma once
// How a gamepad drives: the right trigger is the throttle, the left trigger reverses (it brakes
// first while rolling ahead, as the throttle against the way of travel does), the left stick
// steers and walks, B (the right face button) brakes, A (the lower one) runs. Sticks have a dead
// zone so that a pad lying on the desk does not creep.

#include "runtime/input/player_input.h"

namespace furrow::runtime {

/// A pad's controls in SDL's game-controller layout, scaled: sticks -1 .. 1 (y positive down,
/// as SDL has it), triggers 0 .. 1.
struct PadState {
  float left_x = 0, left_y = 0;
  float left_trigger = 0, right_trigger = 0;
  bool button_a = false, button_b = false;
  float right_x = 0, right_y = 0;
};

/// Stick travel inside this counts as none; beyond it the range is stretched back to 0 .. 1.
inline constexpr float kPadDeadZone = 0.15f;

PlayerInput pad_input(const PadState& pad);

}  // namespace furrow::runtime
