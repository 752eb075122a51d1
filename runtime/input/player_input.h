#pragma once
// What the player asks of the tractor and of the driver on foot this frame, filled by the window's
// input (keyboard, gamepad, the mobile driving buttons) and read by the physics step.

namespace furrow::runtime {

struct PlayerInput {
  /// -1 full reverse .. 1 full throttle.
  float throttle = 0;
  /// -1 full left .. 1 full right.
  float steer = 0;
  bool brake = false;
  /// The walker's wish, in the camera's frame: x to the right, z ahead, each -1 .. 1.
  float walk_x = 0;
  float walk_z = 0;
  bool run = false;
};

}  // namespace furrow::runtime
