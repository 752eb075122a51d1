/*
 * Turns the keys held now into a PlayerInput by way of one table, which key_bindings() also hands
 * out, so a list of keys drawn from it agrees with what key_input() reads.
 */
#include "runtime/input/keyboard_mapping.h"

namespace furrow::runtime {

namespace {

constexpr KeyBinding kBindings[] = {
    {Key::up, KeyControl::ahead},        {Key::w, KeyControl::ahead},
    {Key::down, KeyControl::back},       {Key::s, KeyControl::back},
    {Key::right, KeyControl::right},     {Key::d, KeyControl::right},
    {Key::left, KeyControl::left},       {Key::a, KeyControl::left},
    {Key::space, KeyControl::brake},     {Key::left_shift, KeyControl::run},
    {Key::right_shift, KeyControl::run},
};

}  // namespace

std::span<const KeyBinding> key_bindings() {
  return kBindings;
}

PlayerInput key_input(const std::function<bool(Key)>& held) {
  // One slot per KeyControl, indexed by the enum's value: a seventh control needs a seventh slot
  // here.
  bool on[6] = {};
  for (const KeyBinding& b : kBindings)
    if (held(b.key)) on[static_cast<int>(b.control)] = true;
  const auto value = [&on](KeyControl c) { return on[static_cast<int>(c)] ? 1.0f : 0.0f; };
  PlayerInput in;
  // Ahead and back held together give 1 - 1 = 0. Tractor and walker get the same ask, since this
  // code does not know which of them is active.
  in.throttle = in.walk_z = value(KeyControl::ahead) - value(KeyControl::back);
  in.steer = in.walk_x = value(KeyControl::right) - value(KeyControl::left);
  in.brake = value(KeyControl::brake);
  in.run = on[static_cast<int>(KeyControl::run)];
  return in;
}

}  // namespace furrow::runtime
