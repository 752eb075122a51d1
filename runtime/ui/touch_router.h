#pragma once
// Fingers on the UI: mouse, touch and the scenario's fingers all come here. A finger that goes
// down on a button presses it and releases it when it comes up, wherever that is; a finger on a
// driving control holds it until it lifts, so one thumb can steer while the other accelerates.
// The steering wheel turns with the finger about its centre and springs back when let go; the
// walking stick follows the finger within its ring.

#include <optional>
#include <vector>

#include "runtime/core/handle.h"
#include "runtime/input/player_input.h"
#include "runtime/ui/ui_layout.h"

namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::ui {

class TouchRouter {
 public:
  /// Held buttons and controls are kept by handle in `graph`, so one that goes is let go.
  explicit TouchRouter(const runtime::SceneGraph& graph) : graph_(graph) {}

  /// The wheel turns at most this far each way, in degrees.
  static constexpr float kWheelLock = 120;
  /// How fast a released wheel comes back to the middle, in degrees per second.
  static constexpr float kWheelReturn = 360;

  /// Finger `id` goes down at a pixel of the screen that `nodes` was laid out for.
  void down(int id, float x, float y, const std::vector<UiNode>& nodes);
  void move(int id, float x, float y);
  /// Releases the finger's button, unless it went meanwhile.
  void up(int id);
  /// Lets go of everything without releasing buttons: the scene they lived in is gone.
  void forget_all();
  /// Advances the wheel's spring by `dt` seconds of real time.
  void tick(float dt);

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

 private:
  struct Finger {
    int id = 0;
    runtime::Handle<Button> button;
    runtime::Handle<UiDriveControl> control;
    std::optional<DriveControl> kind;
    Rect rect;
    float x = 0, y = 0;
    float grab_angle = 0;  // the finger's last angle about the wheel's centre
  };
  Finger* find(int id);
  const runtime::SceneGraph& graph_;
  std::vector<Finger> fingers_;
  float wheel_ = 0;
};

}  // namespace furrow::ui
