#include "runtime/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/character.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"

namespace furrow::render {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec3 cross(Vec3 a, Vec3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot(Vec3 a, Vec3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec3 normalized(Vec3 v) {
  const float l = v.length();
  return l > 1e-6f ? v * (1.0f / l) : Vec3{0, 0, 1};
}

/// The object's heading on the ground, ignoring any tilt.
Vec3 flat_forward(const GameObject& o) {
  Vec3 f = o.transform().rotation().rotate({0, 0, 1});
  f.y = 0;
  return normalized(f);
}

bool live(const Component& c) {
  return c.enabled() && c.game_object().active_in_hierarchy() && !c.game_object().pending_destroy();
}

}  // namespace

Mat4 multiply(const Mat4& a, const Mat4& b) {
  Mat4 r{};
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a[k * 4 + row] * b[c * 4 + k];
      r[c * 4 + row] = s;
    }
  return r;
}

Mat4 look_at(Vec3 eye, Vec3 target) {
  const Vec3 z = normalized(target - eye);
  Vec3 up{0, 1, 0};
  if (std::fabs(dot(z, up)) > 0.999f) up = {0, 0, 1};
  const Vec3 x = normalized(cross(up, z));
  const Vec3 y = cross(z, x);
  return {x.x, y.x, z.x, 0, x.y,          y.y,          z.y,          0,
          x.z, y.z, z.z, 0, -dot(x, eye), -dot(y, eye), -dot(z, eye), 1};
}

Mat4 perspective(float fov_y_degrees, float aspect, float n, float f) {
  const float t = 1.0f / std::tan(fov_y_degrees * kPi / 360.0f);
  // View space looks down +z; depth maps n..f to -1..1.
  return {t / aspect,           0, 0, 0, 0, t, 0, 0, 0, 0, (f + n) / (f - n), 1, 0, 0,
          -2 * f * n / (f - n), 0};
}

CameraView chase_view(Vec3 at, Vec3 ahead, float distance, float height, float pitch_degrees) {
  const Vec3 eye = at - ahead * distance + Vec3{0, height, 0};
  // Where the pitch's line of sight crosses the vertical through the target, kept on the target,
  // so that a pitch steeper or shallower than the placement allows still frames it. Straight down
  // or beyond means the target's foot, not past the vertical behind it.
  const float pitch = std::clamp(pitch_degrees, -89.0f, 89.0f) * kPi / 180.0f;
  const float crossing = height - distance * std::tan(pitch);
  const float aim =
      std::isfinite(crossing) ? std::clamp(crossing, kChaseAimLow, kChaseAimHigh) : kChaseAimLow;
  return {eye, at + Vec3{0, aim, 0}, false};
}

float heading_of(Vec3 direction) {
  return std::atan2(direction.x, direction.z) * 180.0f / kPi;
}

CameraView choose_camera(const runtime::Runtime& rt, float walk_heading_degrees) {
  const GameObject* vehicle = nullptr;
  const GameObject* walker = nullptr;
  const VehicleCamera* chase = nullptr;
  const GameObject* orbit_eye = nullptr;
  const GameObject* orbit_target = nullptr;
  rt.for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    if (!vehicle)
      if (auto* v = o.get_component<VehicleController>(); v && v->enabled()) vehicle = &o;
    if (!walker && o.get_component<CharacterMovementSettings>()) walker = &o;
    if (!chase)
      if (auto* c = o.get_component<VehicleCamera>(); c && live(*c)) chase = c;
    for (const auto& component : o.components()) {
      auto* script = dynamic_cast<const Script*>(component.get());
      if (!script || orbit_eye || !live(*script)) continue;
      const ScriptInfo& info = script->script_info();
      if (info.class_name != "camrotation") continue;
      // The orbit camera's target is a reflected field, so no game header is needed here.
      if (const FieldInfo* f = info.find_field("target1"); f && f->kind == FieldKind::object) {
        auto* target = *static_cast<GameObject**>(f->address(const_cast<Script*>(script)));
        if (target) {
          orbit_eye = &o;
          orbit_target = target;
        }
      }
    }
  });
  if (orbit_eye)
    return {orbit_eye->transform().position(), orbit_target->transform().position(), false};
  if (chase && vehicle)
    return chase_view(vehicle->transform().position(), flat_forward(*vehicle), chase->distance(),
                      chase->height(), chase->pitch());
  if (chase) {
    // A chase camera with nothing to chase (the menu's showroom) looks the way it points.
    const Transform& t = chase->game_object().transform();
    return {t.position(), t.position() + t.rotation().rotate({0, 0, 10}), false};
  }
  if (walker) {
    const float h = walk_heading_degrees * kPi / 180.0f;
    CameraView view = chase_view(walker->transform().position(), {std::sin(h), 0, std::cos(h)},
                                 7.0f, 3.5f, 15.0f);
    view.on_foot = true;
    return view;
  }
  return {{0, 40, -40}, {0, 0, 0}, false};
}

}  // namespace furrow::render
