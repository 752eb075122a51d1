#pragma once
// How the keyboard drives and walks: the arrows or WASD drive and walk (up/W ahead, down/S back,
// right/D right, left/A left), space brakes, either shift runs. Keys are named by where they sit
// (USB HID usage ids, which SDL's scancodes are), so WASD stays under the left hand on any layout.

#include <functional>
#include <span>

#include "runtime/input/player_input.h"

namespace furrow::runtime {

/// The keys the game reads, by their USB HID usage id.
enum class Key : int {
  a = 4,
  d = 7,
  s = 22,
  w = 26,
  space = 44,
  right = 79,
  left = 80,
  down = 81,
  up = 82,
  left_shift = 225,
  right_shift = 229,
};

/// What a key does while it is held.
enum class KeyControl { ahead, back, right, left, brake, run };

struct KeyBinding {
  Key key;
  KeyControl control;
};

/// Every key the game reads and what it does; a control held by two keys counts once.
std::span<const KeyBinding> key_bindings();

/// What the keys held now ask, `held(key)` telling whether a key is down.
PlayerInput key_input(const std::function<bool(Key)>& held);

}  // namespace furrow::runtime
