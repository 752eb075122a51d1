#pragma once
// The gamepads plugged into the machine, through SDL's game-controller layer (which knows the
// layout of most pads from SDL's mapping database; SDL_GAMECONTROLLERCONFIG adds more). Pads
// plugged in or out while the game runs are picked up at the next read.

#include <memory>

#include "runtime/input/player_input.h"

namespace furrow::runtime {

class Gamepads {
 public:
  Gamepads();
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  /// What every pad asks now (gamepad_mapping.h), combined as the input hub combines sources;
  /// nothing without a pad.
  /// Reads the state SDL's event pump last took in.
  PlayerInput read();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace furrow::runtime
