/*
 * Reads the connected SDL game controllers and merges them into one PlayerInput. Each read() first
 * brings the list of open pads up to date, then maps each pad on its own through pad_input() and
 * combines the results, so the dead zone applies per pad.
 */
#include "runtime/input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#include "runtime/input/gamepad_mapping.h"
#include "runtime/input/input_hub.h"

namespace furrow::runtime {

struct Gamepads::Impl {
  bool ready = false;
  std::vector<SDL_GameController*> pads;

  void pick_up() {
    std::erase_if(pads, [](SDL_GameController* pad) {
      if (SDL_GameControllerGetAttached(pad)) return false;
      SDL_GameControllerClose(pad);
      return true;
    });
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
      if (!SDL_IsGameController(i)) continue;
      // Device indices shift as pads come and go; the instance id stays with one connection, so it
      // tells whether this pad is already open. Opening it again would list it twice.
      const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
      const bool open = std::any_of(pads.begin(), pads.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
      });
      if (open) continue;
      if (SDL_GameController* pad = SDL_GameControllerOpen(i)) pads.push_back(pad);
    }
  }
};

Gamepads::Gamepads() : impl_(std::make_unique<Impl>()) {
  // Without the subsystem (no joystick support on the machine) the game plays on without pads.
  impl_->ready = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

Gamepads::~Gamepads() {
  for (SDL_GameController* pad : impl_->pads) SDL_GameControllerClose(pad);
  // Pads are closed before the subsystem goes, and only a successful init is paired with a quit.
  if (impl_->ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

PlayerInput Gamepads::read() {
  if (!impl_->ready) return {};
  impl_->pick_up();
  const auto axis = [](SDL_GameController* pad, SDL_GameControllerAxis a) {
    // SDL axes run from -32768 to 32767, so the lowest value lands just below -1; pad_input()
    // clamps it.
    return static_cast<float>(SDL_GameControllerGetAxis(pad, a)) / 32767.0f;
  };
  std::vector<PlayerInput> asks;
  for (SDL_GameController* pad : impl_->pads) {
    PadState s;
    s.left_x = axis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    s.left_y = axis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    s.right_x = axis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
    s.right_y = axis(pad, SDL_CONTROLLER_AXIS_RIGHTY);
    s.left_trigger = axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    s.right_trigger = axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    s.button_a = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_A) != 0;
    s.button_b = SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_B) != 0;
    asks.push_back(pad_input(s));
  }
  return combine(asks);
}

}  // namespace furrow::runtime
