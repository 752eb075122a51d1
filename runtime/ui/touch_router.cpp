/*
 * Keeps one record per finger that is on something, and answers from those records what is
 * pressed, held or dragged. down() runs the hit test and adds a record, move() updates it, and
 * up() removes it and releases its button. stick(), drive() and the is_held() checks are worked
 * out from the records when asked, while the wheel's turn and the look drag build up across moves
 * until tick() or take_look() brings them down. Buttons and controls are kept as handles and
 * buttons are resolved just before use, because the scene may drop them while a finger is down.
 */
#include "runtime/ui/touch_router.h"

#include <algorithm>
#include <cmath>

#include "platform/components.h"
#include "platform/math.h"
#include "runtime/core/scene_graph.h"

namespace furrow::ui {

namespace {

// Screen y grows downward, so the angle grows clockwise: 0 is right of the centre and 90 is
// straight below it.
float angle_about_centre(const Rect& r, float x, float y) {
  return std::atan2(y - (r.y + r.h / 2), x - (r.x + r.w / 2)) * kDegrees;
}

/// The shortest turn from `from` to `to`, in -180..180 degrees.
float turn_between(float from, float to) {
  // fmod leaves d between -360 and 360, so one correction is enough: from 170 to -170 gives -340,
  // which becomes a turn of 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}

}  // namespace

TouchRouter::Finger* TouchRouter::find(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

// A true result also means that `kind` is set, which drive() relies on when it dereferences it.
bool TouchRouter::holds(const Finger& f) {
  if (!f.kind) return false;
  if (*f.kind == DriveControl::wheel || *f.kind == DriveControl::walk_stick) return true;
  return f.rect.contains(f.x, f.y);
}

bool TouchRouter::settling(const Button& button) const {
  const auto shown_at = shown_.shown_at(button);
  // A button with no recorded time counts as settled.
  return shown_at && static_cast<double>(now_ns_() - *shown_at) * 1e-9 < kSettleSeconds;
}

bool TouchRouter::down(int id, float x, float y, const std::vector<UiNode>& nodes) {
  // A finger that goes down twice without coming up lifted where we could not see it.
  if (find(id)) up(id);
  const UiHit hit = hit_test(nodes, x, y);
  if (!hit.node) {
    // On empty screen: a drag that looks around.
    Finger f;
    f.id = id;
    f.x = x;
    f.y = y;
    f.looks = true;
    fingers_.push_back(f);
    return false;
  }
  // Something that catches touches but offers nothing to press, such as a panel or a disabled
  // button, swallows the finger. No record is kept, so its later moves do not turn the view.
  if (!hit.button && !hit.control) return false;
  // A refused finger leaves no record either, so lifting it clicks nothing. Drive controls skip
  // this wait.
  if (!hit.control && settling(*hit.button)) return false;
  Finger f;
  f.id = id;
  f.x = x;
  f.y = y;
  // The rectangle is copied, so later layouts do not shift what this finger is measured against.
  f.rect = hit.node->rect;
  if (hit.control) {
    f.control = graph_.handle_of(*hit.control);
    f.kind = hit.control->kind;
  }
  if (f.kind == DriveControl::wheel) f.grab_angle = angle_about_centre(f.rect, x, y);
  if (!hit.control) f.button = graph_.handle_of(*hit.button);
  // Recorded before press(), so whatever the press runs already finds the button held.
  fingers_.push_back(f);
  if (!hit.control) hit.button->press();
  return !hit.control;
}

void TouchRouter::move(int id, float x, float y) {
  Finger* f = find(id);
  if (!f) return;
  if (f->looks) {
    // Needs the previous position, so it must come before f->x and f->y are overwritten.
    look_.x += x - f->x;
    look_.y += y - f->y;
  }
  f->x = x;
  f->y = y;
  if (f->kind == DriveControl::wheel) {
    // Step by step, so that a finger going more than half round keeps turning the same way.
    const float angle = angle_about_centre(f->rect, x, y);
    // The grab angle moves on even at the lock, so turning back answers at once: at 110, a turn of
    // 30 stops at 120, and 10 back gives 110.
    wheel_ = std::clamp(wheel_ + turn_between(f->grab_angle, angle), -kWheelLock, kWheelLock);
    f->grab_angle = angle;
  }
  if (f->button && !f->rect.contains(x, y)) {
    const runtime::Handle<Button> button = f->button;
    f->button = {};
    // Let go first: the release may change the scene and call back in here.
    if (Button* b = graph_.resolve(button)) b->cancel();
  }
}

void TouchRouter::up(int id) {
  const auto it =
      std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; });
  if (it == fingers_.end()) return;
  // Copied out first, because erasing the record invalidates `it`.
  const runtime::Handle<Button> button = it->button;
  fingers_.erase(it);
  // Erased first: the release may change the scene and call back in here.
  if (Button* b = graph_.resolve(button)) b->release();
}

void TouchRouter::forget_all() {
  // Later moves and lifts of these fingers find no record and do nothing.
  fingers_.clear();
  wheel_ = 0;
  look_ = {};
}

Vec2 TouchRouter::take_look() {
  const Vec2 drag = look_;
  look_ = {};
  return drag;
}

void TouchRouter::tick(float dt) {
  for (const Finger& f : fingers_)
    if (f.kind == DriveControl::wheel) return;
  const float step = kWheelReturn * dt;
  // The last step lands on zero instead of swinging past it. With a step of 6 degrees, -10 goes to
  // -4 and then to 0.
  wheel_ = std::fabs(wheel_) <= step ? 0.0f : wheel_ - std::copysign(step, wheel_);
}

bool TouchRouter::is_held(const Button* button) const {
  if (!button) return false;
  const runtime::Handle<Button> h = graph_.handle_of(*button);
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [h](const Finger& f) { return f.button == h; });
}

// A pedal's record stays when its finger slides off, so the handle alone is not enough: holds()
// must agree too.
bool TouchRouter::is_held(const UiDriveControl* control) const {
  if (!control) return false;
  const runtime::Handle<UiDriveControl> h = graph_.handle_of(*control);
  return std::any_of(fingers_.begin(), fingers_.end(),
                     [h](const Finger& f) { return f.control == h && holds(f); });
}

bool TouchRouter::holds_drive_control() const {
  return std::any_of(fingers_.begin(), fingers_.end(), holds);
}

Vec2 TouchRouter::stick() const {
  for (const Finger& f : fingers_) {
    if (f.kind != DriveControl::walk_stick) continue;
    // At least one pixel, so that an empty rectangle does not divide by zero.
    const float radius = std::max(1.0f, std::min(f.rect.w, f.rect.h) / 2);
    Vec2 v{(f.x - (f.rect.x + f.rect.w / 2)) / radius, (f.y - (f.rect.y + f.rect.h / 2)) / radius};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // Beyond the ring only the direction counts: in a ring of radius 100, a finger 300 to the
    // right gives (1, 0), not (3, 0).
    if (length > 1) v = {v.x / length, v.y / length};
    return v;
  }
  return {};
}

runtime::PlayerInput TouchRouter::drive() const {
  runtime::PlayerInput d;
  for (const Finger& f : fingers_) {
    if (!holds(f)) continue;
    switch (*f.kind) {
      case DriveControl::steer_left:
        d.steer -= 1;
        break;
      case DriveControl::steer_right:
        d.steer += 1;
        break;
      case DriveControl::accelerator:
        d.throttle += 1;
        break;
      case DriveControl::brake:
        d.throttle -= 1;
        break;
      case DriveControl::wheel:
      case DriveControl::walk_stick:
        break;
    }
  }
  // Arrows and wheel add up before the clamp: the right arrow with the wheel at 60 of 120 degrees
  // makes 1.5, held to 1.
  d.steer = std::clamp(d.steer + wheel_ / kWheelLock, -1.0f, 1.0f);
  d.throttle = std::clamp(d.throttle, -1.0f, 1.0f);
  const Vec2 s = stick();
  d.walk_x = s.x;
  // The stick's y points down the screen, so pushing it up gives a positive walk_z.
  d.walk_z = -s.y;
  d.run = s.x * s.x + s.y * s.y > 0.9f * 0.9f;
  return d;
}

}  // namespace furrow::ui
