#pragma once
// The one input of the tractor and of the driver on foot. Every source fills this same struct:
// the window's keyboard and gamepad, the on-screen driving buttons and steering wheel, the
// scenario runner's `drive` and `walk`, and an autopilot. The physics step reads it once per
// frame; what the game's scripts see comes out of the physics (the vehicle controller's speed,
// the walker's position), never out of this struct.

namespace furrow::runtime {

struct PlayerInput {
  // -- the tractor (ignored while the driver is on foot) --------------------------------------
  /// -1 full reverse .. 1 full throttle ahead; the engine must be running for it to pull.
  float throttle = 0;
  /// -1 full left .. 1 full right.
  float steer = 0;
  /// 0 .. 1 of the brakes' full force.
  float brake = 0;

  // -- the driver on foot (only while the walker is active) -----------------------------------
  /// The walker's wish, in the camera's frame: x to the right, z ahead, each -1 .. 1.
  float walk_x = 0;
  float walk_z = 0;
  bool run = false;
  /// Instead of walk_x/walk_z: head for the world point (target_x, target_z) and stop within
  /// half a metre of it (a scenario's `walk X Z`).
  bool walk_to_target = false;
  float target_x = 0;
  float target_z = 0;

  // -- the view (the chase camera; no part of the drive) --------------------------------------
  /// Looking around the rig: -1 .. 1 of the fastest turn, x to the right, y up (the right stick).
  float look_x = 0;
  float look_y = 0;
};

}  // namespace furrow::runtime
