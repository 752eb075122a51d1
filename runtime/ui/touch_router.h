#pragma once
// Fingers on the UI: mouse, touch and the scenario's fingers all come here, under one set of
// rules:
// - A finger that goes down on a button presses it and, lifted on it, clicks it. Slid off it
//   first, it clicks nothing: the button hears its release (the horn stops) and the finger
//   holds nothing more until it lifts.
// - A button takes no press whose finger went down within kSettleSeconds of the change that
//   showed it (a panel opening, a scene coming up, a shop button swapped): the second tap of a
//   quick double tap was meant for the screen before. Nor does a finger that went down off it
//   press it by sliding on.
// - A finger on a pedal or an arrow holds it while the finger is on it, so one thumb can steer
//   while the other accelerates, and lets go when it slides off (and holds again if it comes
//   back). The steering wheel and the walking stick follow their finger wherever it goes: the
//   wheel turns with the finger about its centre and springs back when let go; the stick
//   follows the finger within its ring.
// - A finger that goes down where the UI shows nothing drags the view round (take_look()).

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "runtime/core/handle.h"
#include "runtime/input/player_input.h"
#include "runtime/ui/shown_clock.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::ui {

class TouchRouter {
 public:
  /// Held buttons and controls are kept by handle in `graph`, so one that goes is let go;
  /// `now_ns` reads the real time, which the settling rule counts in.
  TouchRouter(runtime::SceneGraph& graph, std::function<std::int64_t()> now_ns)
      : graph_(graph), now_ns_(now_ns), shown_(graph, now_ns) {}

  /// How long a button that just came into sight takes no press, in seconds.
  static constexpr double kSettleSeconds = 0.3;

  /// The wheel turns at most this far each way, in degrees.
  static constexpr float kWheelLock = 120;
  /// How fast a released wheel comes back to the middle, in degrees per second.
  static constexpr float kWheelReturn = 360;

  /// Finger `id` goes down at a pixel of the screen that `nodes` was laid out for; true when it
  /// pressed a button.
  bool down(int id, float x, float y, const std::vector<UiNode>& nodes);
  /// A finger that slides off its button lets it go without a click.
  void move(int id, float x, float y);
  /// Releases the finger's button, with its click, unless it went meanwhile.
  void up(int id);
  /// Lets go of everything without releasing buttons: the scene they lived in is gone.
  void forget_all();
  /// Advances the wheel's spring by `dt` seconds of real time.
  void tick(float dt);

  /// Whether `button` came into sight too lately to take a press now.
  bool settling(const Button& button) const;
  bool is_held(const Button* button) const;
  bool is_held(const UiDriveControl* control) const;
  /// What the held controls ask of the tractor and of the driver on foot: the brake pedal is
  /// the throttle's reverse (it brakes, then backs up), the stick at its rim runs.
  runtime::PlayerInput drive() const;
  /// The wheel's turn in degrees, clockwise.
  float wheel_angle() const { return wheel_; }
  /// The stick knob's offset from its centre, as a fraction of its ring's radius (y down).
  Vec2 stick() const;
  bool holds_drive_control() const;
  /// How far the fingers that went down on empty screen dragged since the last take, in
  /// pixels (x right, y down): the view's look around.
  Vec2 take_look();

 private:
  struct Finger {
    int id = 0;
    runtime::Handle<Button> button;
    runtime::Handle<UiDriveControl> control;
    std::optional<DriveControl> kind;
    Rect rect;
    float x = 0, y = 0;
    float grab_angle = 0;  // the finger's last angle about the wheel's centre
    bool looks = false;    // down on empty screen: its drag looks around
  };
  Finger* find(int id);
  /// A pedal or an arrow counts only while its finger is on it.
  static bool holds(const Finger& f);
  runtime::SceneGraph& graph_;
  std::function<std::int64_t()> now_ns_;
  ShownClock shown_;
  std::vector<Finger> fingers_;
  float wheel_ = 0;
  Vec2 look_;
};

}  // namespace furrow::ui
