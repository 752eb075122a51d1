#include "runtime/render/camera.h"

#include <algorithm>
#include <cmath>

#include "platform/contact.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/vehicle.h"
#include "runtime/render/chase_framing.h"
#include "runtime/render/draw_registry.h"

namespace furrow::render {

namespace {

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

}  // namespace

// The product applies b first, then a. Column c, row r sits at index c * 4 + r.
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

Mat4 inverse(const Mat4& m) {
  // Cofactor expansion; enough for a few inverses a frame.
  Mat4 inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] -
           m[8] * m[7] * m[14] - m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] -
            m[8] * m[6] * m[13] - m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] -
           m[9] * m[3] * m[14] - m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  if (std::fabs(det) < 1e-12f) return m;
  for (float& v : inv) v /= det;
  return inv;
}

Mat4 look_at(Vec3 eye, Vec3 target, Vec3 up) {
  const Vec3 z = normalized(target - eye);
  // Looking within about 2.6 degrees of the up axis would leave the cross product below almost
  // zero, so another up is chosen. Looking straight down then puts +z at the top of the picture.
  if (std::fabs(dot(z, normalized(up))) > 0.999f)
    up = std::fabs(z.y) > 0.9f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
  const Vec3 x = normalized(cross(up, z));
  const Vec3 y = cross(z, x);
  return {x.x, y.x, z.x, 0, x.y,          y.y,          z.y,          0,
          x.z, y.z, z.z, 0, -dot(x, eye), -dot(y, eye), -dot(z, eye), 1};
}

Mat4 orthographic(float hw, float hh, float n, float f) {
  return {1 / hw, 0, 0, 0, 0, 1 / hh, 0, 0, 0, 0, 2 / (f - n), 0, 0, 0, -(f + n) / (f - n), 1};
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
  // 10 m back and 3 m up at 15 degrees crosses at about 0.32 m, which is kept; 30 m back and 10 m
  // up at 30 degrees crosses near -7.3 m and is held to kChaseAimLow.
  const float crossing = height - distance * std::tan(pitch);
  const float aim =
      std::isfinite(crossing) ? std::clamp(crossing, kChaseAimLow, kChaseAimHigh) : kChaseAimLow;
  CameraView view;
  view.eye = eye;
  view.target = at + Vec3{0, aim, 0};
  return view;
}

float heading_of(Vec3 direction) {
  return std::atan2(direction.x, direction.z) * 180.0f / kPi;
}

Vec3 clear_of_walls(Vec3 target, Vec3 eye, const std::vector<SolidBox>& walls, float clearance) {
  eye.y = std::max(eye.y, clearance);
  const Vec3 ray = eye - target;
  const float length = ray.length();
  if (length < 1e-4f) return eye;
  float nearest = 1;
  for (const SolidBox& w : walls) {
    // The segment in the box's own frame, grown by the clearance, against the slabs.
    const Quat back = w.turn.inverse();
    const Vec3 o = back.rotate(target - w.centre), d = back.rotate(ray);
    const float lo[3] = {-w.half.x - clearance, -w.half.y - clearance, -w.half.z - clearance};
    const float hi[3] = {w.half.x + clearance, w.half.y + clearance, w.half.z + clearance};
    const float os[3] = {o.x, o.y, o.z}, ds[3] = {d.x, d.y, d.z};
    float enter = 0, leave = 1;
    bool inside_start = true;
    for (int a = 0; a < 3 && enter <= leave; ++a) {
      if (os[a] < lo[a] || os[a] > hi[a]) inside_start = false;
      if (std::fabs(ds[a]) < 1e-9f) {
        if (os[a] < lo[a] || os[a] > hi[a]) enter = 2;
        continue;
      }
      float t0 = (lo[a] - os[a]) / ds[a], t1 = (hi[a] - os[a]) / ds[a];
      if (t0 > t1) std::swap(t0, t1);
      enter = std::max(enter, t0);
      leave = std::min(leave, t1);
    }
    // A box around the target itself (its own shed) cannot hide it; the others can.
    if (!inside_start && enter <= leave && enter < nearest) nearest = enter;
  }
  Vec3 out = target + ray * nearest;
  out.y = std::max(out.y, clearance);
  return out;
}

float distance_to_box(Vec3 p, const SolidBox& box) {
  const Vec3 l = box.turn.inverse().rotate(p - box.centre);
  return Vec3{std::max(std::fabs(l.x) - box.half.x, 0.0f),
              std::max(std::fabs(l.y) - box.half.y, 0.0f),
              std::max(std::fabs(l.z) - box.half.z, 0.0f)}
      .length();
}

Vec3 orbit_clear_of(const OrbitPlace& place, Vec3 offset, const std::vector<SolidBox>& keep_outs,
                    const std::vector<SolidBox>& walls) {
  const float start = std::hypot(offset.x, offset.z);
  if (start < 1e-3f || keep_outs.empty()) return offset;
  const float heading = std::atan2(offset.x, offset.z);
  const float look_height = place.look.y - place.at.y;
  const float reach_out = std::hypot(start, offset.y - look_height);
  // Only the walls within the widest circle can stand in the eye's way.
  std::vector<SolidBox> near_walls;
  for (const SolidBox& w : walls)
    if (std::hypot(w.centre.x - place.at.x, w.centre.z - place.at.z) < reach_out + w.half.length())
      near_walls.push_back(w);
  // How near the eye comes to what it keeps out of, all the way round at this distance on the
  // ground and this height, where the walls leave it: a look every metre of the way.
  auto nearest = [&](float radius, float height) {
    const int turns = std::max(24, static_cast<int>(std::ceil(2 * kPi * radius)));
    float out = 1e9f;
    for (int i = 0; i < turns; ++i) {
      const float h = heading + 2 * kPi * i / turns;
      const Vec3 eye = place.at + Vec3{std::sin(h) * radius, height, std::cos(h) * radius};
      const Vec3 seen = clear_of_walls(place.look, eye, near_walls);
      for (const SolidBox& box : keep_outs) out = std::min(out, distance_to_box(seen, box));
    }
    return out;
  };
  // The lowest rise, then the distance nearest the first, that keeps the reach, in metre steps;
  // failing that, the place that comes least near. Rising, the eye keeps its distance from what
  // it looks at, so that the tractor looks as large; on the ground it only comes nearer.
  constexpr float kStep = 1;
  constexpr int kRises = 8;
  Vec3 best = offset;
  float best_nearest = nearest(start, offset.y);
  for (int rise = 0; rise <= kRises && best_nearest < place.reach; ++rise) {
    const float height = offset.y + rise * kStep, over = height - look_height;
    const float widest =
        std::max(std::sqrt(std::max(reach_out * reach_out - over * over, 0.0f)), place.min_radius);
    for (float r = widest; r >= place.min_radius && best_nearest < place.reach; r -= kStep) {
      const float d = nearest(r, height);
      if (d > best_nearest) {
        best = {offset.x * r / start, height, offset.z * r / start};
        best_nearest = d;
      }
    }
  }
  return best;
}

namespace {

/// What the view keeps out of, in the world.
std::vector<SolidBox> keep_outs_of(const DrawRegistry& registry) {
  std::vector<SolidBox> out;
  for (const SightKeepOut* keep : registry.keep_outs()) {
    if (!keep->enabled()) continue;
    const Transform& t = keep->game_object().transform();
    for (const SightKeepOut::Box& b : keep->boxes)
      out.push_back({t.position() + t.rotation().rotate(b.centre), b.size * 0.5f, t.rotation()});
  }
  return out;
}

// A camera without a gate counts as open. The target must be set, because update dereferences it
// unchecked.
bool live(const Camera& c) {
  return c.enabled() && (!c.gate || c.gate->enabled()) && c.target;
}

bool carried_by(const GameObject& o, const GameObject* carrier) {
  for (const GameObject* p = &o; p; p = p->parent())
    if (p == carrier) return true;
  return false;
}

std::vector<SolidBox> walls_around(const DrawRegistry& registry, const GameObject* target) {
  std::vector<SolidBox> out;
  const GameObject* top = target;
  while (top && top->parent()) top = top->parent();
  for (const BoxCollider* box : registry.walls()) {
    const GameObject& o = box->game_object();
    if (!box->enabled() || carried_by(o, top)) continue;
    const Quat turn = o.transform().rotation();
    const Vec3 size = box->size();
    // Boxes stand on their object's origin, as the models do.
    out.push_back({o.transform().position() + turn.rotate(box->center() + Vec3{0, size.y / 2, 0}),
                   size * 0.5f, turn});
  }
  return out;
}

float smoothing(float rate, float dt) {
  // Depends on elapsed time, not on frame count: within the clamp, two steps of dt close the gap
  // as far as one of 2 * dt. Rate 3 at 1/60 s gives about 0.049.
  return 1 - std::exp(-rate * std::clamp(dt, 0.0f, 0.25f));
}

/// `a - b` in degrees, wrapped into -180..180.
float angle_between(float a, float b) {
  return std::remainder(a - b, 360.0f);
}

// With a trolley on the hitch the eye stands this many degrees to the tractor's left of straight
// behind, and swings further out by this share of the hitch angle when the trolley's tail
// swings towards it, so that the trolley never stands between the eye and the tractor.
constexpr float kSideBearing = -60;
constexpr float kHitchFollow = 0.6f;
// How fast the eye swings round the rig, and the ground speed, m/s, that counts as reversing
// or as driving ahead again.
constexpr float kSwingRate = 1.5f;
constexpr float kReversingSpeed = 0.7f;
// How much steeper the eye may look down to see over what stands in the way, degrees, and how
// fast it rises and settles.
constexpr float kRiseSteps[] = {0, 8, 16, 24, 32};
constexpr float kRiseRate = 3;
// The end view's eye turns no nearer the tractor than this on the ground, metres, whatever it
// keeps out of: nearer, the tractor would overfill the picture.
constexpr float kOrbitNearest = 6;
// Where on the tractor the end view looks.
constexpr Vec3 kOrbitLook{0, 1.2f, 0};
// A look around reaches this far up and down, degrees.
constexpr float kLookPitchLow = -15, kLookPitchHigh = 40;

bool live(const BoxCollider& box) {
  return box.enabled() && box.game_object().active_in_hierarchy();
}

/// A dynamic body's box, centred on its collider's centre, as the physics has it.
SolidBox body_box(const BoxCollider& box) {
  const Transform& t = box.game_object().transform();
  return {t.position() + t.rotation().rotate(box.center()), box.size() * 0.5f, t.rotation()};
}

/// `eye` turned about the vertical through `target` by `yaw` degrees and raised by `pitch`.
Vec3 orbit_about(Vec3 target, Vec3 eye, float yaw, float pitch) {
  const Vec3 d = eye - target;
  const float r = d.length();
  if (r < 1e-4f) return eye;
  const float flat = std::hypot(d.x, d.z);
  const float heading = std::atan2(d.x, d.z) + yaw * kPi / 180;
  const float tilt = std::clamp(std::atan2(d.y, flat) + pitch * kPi / 180, -0.2f, 1.4f);
  return target + Vec3{std::sin(heading) * std::cos(tilt), std::sin(tilt),
                       std::cos(heading) * std::cos(tilt)} *
                      r;
}

}  // namespace

void CameraRig::shake(const Camera& camera, float dt, CameraView& view) {
  shake_clock_ += std::clamp(dt, 0.0f, 0.25f);
  const float amount = camera.shake ? camera.shake->shake() : 0.0f;
  if (!(amount > 0)) return;
  // Three unrelated wobbles, so the view jolts rather than swings; the cab's eye moves less.
  const float reach = amount * amount * (camera.rig == Camera::Rig::cab ? 0.06f : 0.22f);
  const float t = shake_clock_;
  const Vec3 jolt{std::sin(t * 71.0f), std::sin(t * 89.0f + 1.3f),
                  std::sin(t * 53.0f + 2.1f) * 0.5f};
  view.eye = view.eye + jolt * reach;
  view.target = view.target + jolt * (reach * 0.5f);
}

void CameraRig::look(float yaw_degrees, float pitch_degrees) {
  look_yaw_ = std::remainder(look_yaw_ + yaw_degrees, 360.0f);
  look_pitch_ = std::clamp(look_pitch_ + pitch_degrees, kLookPitchLow, kLookPitchHigh);
  look_idle_ = 0;
}

CameraView CameraRig::chase(const Camera& camera, bool switched, float dt, float aspect,
                            const std::vector<SolidBox>& walls) {
  const GameObject& target = *camera.target;
  const Vec3 at = target.transform().position();
  const Vec3 ahead = flat_forward(target);
  smoothed_ahead_ =
      switched ? ahead : normalized(smoothed_ahead_ + (ahead - smoothed_ahead_) * smoothing(3, dt));
  if (!switched && dt > 0) {
    const float along = dot(at - last_at_, ahead) / std::max(dt, 1e-3f);
    if (along < -kReversingSpeed) reversing_ = true;
    if (along > kReversingSpeed) reversing_ = false;
  }
  if (switched) reversing_ = false;
  last_at_ = at;
  look_idle_ += dt;
  if (look_idle_ > kLookHold) {
    look_yaw_ -= look_yaw_ * smoothing(2.5f, dt);
    look_pitch_ -= look_pitch_ * smoothing(2.5f, dt);
  }

  const VehicleCamera* vc = camera.chase;
  const float distance = vc ? vc->distance() : 10, height = vc ? vc->height() : 3,
              pitch = vc ? vc->pitch() : 15;
  std::vector<SolidBox> towed;
  for (const BoxCollider* box : camera.towed)
    if (box && live(*box)) towed.push_back(body_box(*box));
  const BoxCollider* body = target.get_component<BoxCollider>();
  if (towed.empty() || !body) {
    CameraView view = chase_view(at, smoothed_ahead_, distance, height, pitch);
    view.eye = orbit_about(view.target, view.eye, look_yaw_, look_pitch_);
    view.fov_degrees = camera.fov_degrees;
    return view;
  }

  // The trolley's tail swings out to the side its hitch angle says; reversing, the eye comes
  // round to the front on the same side, so that the player sees where the trolley goes.
  const float hitch =
      angle_between(heading_of(towed.front().turn.rotate({0, 0, 1})), heading_of(ahead));
  const float side = kSideBearing - kHitchFollow * hitch;
  const float goal = reversing_ ? -180 - side : side;
  bearing_ = switched ? goal : bearing_ + angle_between(goal, bearing_) * smoothing(kSwingRate, dt);

  RigFraming framing;
  framing.bearing_degrees = bearing_ + look_yaw_;
  framing.max_distance = std::hypot(distance, height);
  framing.aspect = aspect;
  framing.fov_degrees = camera.fov_degrees;
  const SolidBox tractor = body_box(*body);
  auto frame = [&](float rise) {
    framing.pitch_degrees = pitch + look_pitch_ + rise;
    return frame_rig(tractor, smoothed_ahead_, towed, framing);
  };
  // A hay stack or a shed between the eye and the rig: the eye rises over it, as far as the
  // lowest of a few steps that clears the line of sight, rather than closing in on the trolley.
  float needed = 0;
  for (const float rise : kRiseSteps) {
    needed = rise;
    const CameraView v = frame(rise);
    if ((clear_of_walls(v.target, v.eye, walls) - v.eye).length() < 0.01f) break;
  }
  rise_ = switched ? needed : rise_ + (needed - rise_) * smoothing(kRiseRate, dt);
  CameraView view = frame(rise_);
  // The eye backs off at once when the rig needs more room and closes in gently.
  const Vec3 out = view.eye - view.target;
  const float fitted = out.length();
  distance_ = switched
                  ? fitted
                  : distance_ + (fitted - distance_) * smoothing(fitted > distance_ ? 8 : 1.5f, dt);
  view.eye = view.target + out * (distance_ / std::max(fitted, 1e-4f));
  return view;
}

float ground_height(const DrawRegistry& registry, float x, float z) {
  for (const GroundShape* g : registry.grounds())
    if (g->land) return g->land->field()->height_at(x, z);
  return 0;
}

Vec3 above_ground(Vec3 target, Vec3 eye, const DrawRegistry& registry, float clearance) {
  if (registry.grounds().empty()) return eye;
  // The sight line sampled between the eye and the target; where it would pass under the land
  // plus the clearance, the eye rises by as much as lifts the line clear there.
  constexpr int kSamples = 8;
  float lift = 0;
  for (int i = 0; i < kSamples; ++i) {
    const float t = 1 - static_cast<float>(i) / kSamples;  // 1 at the eye
    const Vec3 p = target + (eye - target) * t;
    const float under = ground_height(registry, p.x, p.z) + clearance - p.y;
    if (under > 0) lift = std::max(lift, under / t);
  }
  return eye + Vec3{0, lift, 0};
}

const Camera* CameraRig::minimap(const DrawRegistry& registry) {
  for (const Camera* c : registry.cameras())
    if (c->rig == Camera::Rig::minimap && live(*c)) return c;
  return nullptr;
}

std::vector<const MapMark*> CameraRig::map_marks(const DrawRegistry& registry) {
  std::vector<const MapMark*> out;
  const MapMark* next_gate = nullptr;
  for (const MapMark* m : registry.marks()) {
    if (m->kind != MapMark::Kind::gate) {
      out.push_back(m);
    } else if ((!m->gate || m->gate->enabled()) && (!next_gate || m->order < next_gate->order)) {
      next_gate = m;
    }
  }
  if (next_gate) out.push_back(next_gate);
  return out;
}

CameraView CameraRig::update(const DrawRegistry& registry, float dt, float walk_heading,
                             float aspect) {
  const Camera* best = nullptr;
  for (const Camera* c : registry.cameras())
    if (c->rig != Camera::Rig::minimap && live(*c) && (!best || c->priority > best->priority))
      best = c;
  if (!best) {
    have_last_ = false;
    current_ = nullptr;
    last_ = CameraView{};
    last_.eye = {0, 40, -40};
    return last_;
  }
  // A new view, or one not drawn for a while (a screenshot of a later moment), starts where it
  // belongs instead of swinging in from the last one.
  const bool changed = best != current_ || !have_last_;
  const bool switched = changed || dt > 0.25f;
  const GameObject& target = *best->target;
  const Vec3 at = target.transform().position();
  const std::vector<SolidBox> walls =
      best->rig == Camera::Rig::cab ? std::vector<SolidBox>{} : walls_around(registry, &target);
  CameraView view;
  view.fov_degrees = best->fov_degrees;
  switch (best->rig) {
    case Camera::Rig::chase:
      view = chase(*best, switched, dt, aspect, walls);
      break;
    case Camera::Rig::cab: {
      const Quat r = target.transform().rotation();
      view.eye = at + r.rotate(best->offset);
      view.target = view.eye + r.rotate({0, -1.4f, 10});
      view.near_plane = 0.1f;
      view.close_up = true;
      break;
    }
    case Camera::Rig::orbit: {
      const Quat now = best->game_object().transform().rotation();
      if (changed) {
        // Start from where the chase view was, a little closer, never below 3 m; from another
        // view, behind the target at the chase distance.
        const VehicleCamera* vc = best->chase;
        const bool from_chase = have_last_ && current_ && current_->rig == Camera::Rig::chase;
        Vec3 offset = from_chase ? last_.eye - at
                      : vc       ? flat_forward(target) * -vc->distance() + Vec3{0, vc->height(), 0}
                                 : Vec3{0, 8, -20};
        offset = offset * 0.8f;
        offset.y = std::max(offset.y, 3.0f);
        // The finish's corner flags stand round the tractor: the circle the eye turns on keeps
        // clear of them, nearer in or farther out, so that none fills the picture.
        orbit_offset_ = orbit_clear_of({at, at + kOrbitLook, kKeepOutReach, kOrbitNearest}, offset,
                                       keep_outs_of(registry), walls);
        orbit_start_ = now;
      }
      const Quat turned = now * orbit_start_.inverse();
      view.eye = at + turned.rotate(orbit_offset_);
      view.target = at + kOrbitLook;
      break;
    }
    case Camera::Rig::showcase: {
      const VehicleCamera* vc = best->chase;
      const float yaw = (vc ? vc->orbit_x() : 0) * kPi / 180,
                  pitch = (vc ? vc->orbit_y() : 0) * kPi / 180;
      const Vec3 look = at + best->offset;
      view.target = look;
      view.eye = look + Vec3{std::sin(yaw) * std::cos(pitch), std::sin(pitch),
                             std::cos(yaw) * std::cos(pitch)} *
                            best->distance_m;
      break;
    }
    case Camera::Rig::follow: {
      float heading = walk_heading;
      if (best->facing && registry.held(faced_) != best) {
        faced_ = registry.hold(*best);
        heading = heading_of(best->facing->transform().position() - at) - kFacingAside;
      }
      const float h = heading * kPi / 180.0f;
      view = chase_view(at, {std::sin(h), 0, std::cos(h)}, best->distance_m, 3.0f, 15.0f);
      view.fov_degrees = best->fov_degrees;
      view.on_foot = true;
      view.walk_frame = heading;
      break;
    }
    case Camera::Rig::minimap:
      break;
  }
  if (orbiting_ && best->rig != Camera::Rig::minimap) {
    // Round the followed rig from behind it, at the chase camera's distance where it has one.
    orbit_degrees_ += kOrbitDegreesPerSecond * dt;
    const VehicleCamera* vc = best->chase;
    const float h = (heading_of(flat_forward(target)) + orbit_degrees_) * kPi / 180.0f;
    view = chase_view(at, {std::sin(h), 0, std::cos(h)}, vc ? vc->distance() * 0.8f : 16.0f,
                      vc ? std::max(vc->height() * 0.8f, 3.0f) : 6.0f, 15.0f);
    view.fov_degrees = best->fov_degrees;
  } else {
    orbit_degrees_ = 0;
  }
  if (best->rig != Camera::Rig::cab || orbiting_)
    view.eye = above_ground(view.target, clear_of_walls(view.target, view.eye, walls), registry);
  if (!view.on_foot) view.walk_frame = heading_of(view.target - view.eye);
  shake(*best, dt, view);
  current_ = best;
  have_last_ = true;
  return last_ = view;
}

}  // namespace furrow::render
