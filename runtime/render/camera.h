#pragma once
// Where the player looks from. The live Camera components (platform/looks.h) say which rigs
// there are; the one of highest priority is the view: the chase camera behind the tractor with
// damping, the cab, the end view's orbit about the tractor, the menu's showcase, or a follow
// view of the driver on foot. The game's camera objects are read, never moved, so a windowed
// run plays exactly like a headless one. No view ends inside the ground or a solid box, save for
// the moment's jolt of a knock's shake.

#include <array>
#include <vector>

#include "platform/looks.h"
#include "platform/math.h"
#include "runtime/core/handle.h"

namespace furrow::render {

class DrawRegistry;

/// Column-major, as GL takes it.
using Mat4 = std::array<float, 16>;

Mat4 multiply(const Mat4& a, const Mat4& b);
/// The game's frame is left-handed (x right, y up, z ahead); so is this view.
/// The inverse of `m`; `m` itself when it has none.
Mat4 inverse(const Mat4& m);
Mat4 look_at(Vec3 eye, Vec3 target, Vec3 up = {0, 1, 0});
Mat4 perspective(float fov_y_degrees, float aspect, float near_plane, float far_plane);
/// A box of view space: x in -half_w..half_w, y in -half_h..half_h, z (ahead) in near..far.
Mat4 orthographic(float half_w, float half_h, float near_plane, float far_plane);

struct CameraView {
  Vec3 eye;
  Vec3 target;
  /// Whether it follows the driver on foot.
  bool on_foot = false;
  /// The frame the keys and the stick walk the driver in, degrees (heading_of): on foot the
  /// heading the view looks along before walls or the land move its eye, so that the first view
  /// turned towards the tractor keeps its frame; in a vehicle the heading it looks along.
  float walk_frame = 0;
  float fov_degrees = 55;
  float near_plane = 0.3f;
  /// Whether the eye sits among what it looks at (the cab over the bonnet): shadows there are
  /// filtered wider, since one texel of the sun's map spans many pixels.
  bool close_up = false;
};

/// The chase view: `distance` behind `at` along the ground direction `ahead`, `height` above it,
/// looking at the target itself. The pitch tips the view down only as far as that keeps the
/// target in the middle of the picture: the view aims where the pitch's line of sight would cross
/// the vertical through `at`, held between kChaseAimLow and kChaseAimHigh above it. The trolley
/// levels' steep pitches (25 to 35 degrees from 30 m back and 10 m up) would cross metres below
/// the ground and leave the tractor at the top of the frame; they aim kChaseAimLow above it. The
/// field levels' pitch fits its placement and is kept exactly.
inline constexpr float kChaseAimLow = 0.25f;
inline constexpr float kChaseAimHigh = 1.5f;
CameraView chase_view(Vec3 at, Vec3 ahead, float distance, float height, float pitch_degrees);

/// Degrees about the vertical of a direction on the ground, positive from ahead (+z) towards the
/// right (+x).
float heading_of(Vec3 direction);

/// A solid box in the world: the centre, the half sizes along its own axes, its turn.
struct SolidBox {
  Vec3 centre;
  Vec3 half;
  Quat turn;
};

/// `eye` pulled towards `target` so that the line between them stays out of every box and the
/// eye stays `clearance` above the ground and off the walls.
Vec3 clear_of_walls(Vec3 target, Vec3 eye, const std::vector<SolidBox>& walls,
                    float clearance = 0.4f);

/// How far `p` is from `box`, 0 inside.
float distance_to_box(Vec3 p, const SolidBox& box);

/// An orbit about `at` looking at `look`: its eye keeps `reach` from what it keeps out of, and
/// turns no nearer `at` on the ground than `min_radius`.
struct OrbitPlace {
  Vec3 at, look;
  float reach, min_radius;
};

/// `offset`, the orbit's eye from `at`, raised as little and then brought in on the ground as
/// little as it takes for the eye to keep the reach from every box in `keep_outs` all the way
/// round, where `walls` leave it (clear_of_walls); failing that, the place that comes least
/// near. Rising, it keeps its distance from `look` while the ground leaves room for it, and
/// stands at the least distance on the ground where it does not.
Vec3 orbit_clear_of(const OrbitPlace& place, Vec3 offset, const std::vector<SolidBox>& keep_outs,
                    const std::vector<SolidBox>& walls);

/// The height of the land at (x, z): the registry's first live land, else the plane y = 0.
float ground_height(const DrawRegistry& registry, float x, float z);

/// `eye` raised so that it stands `clearance` above the land and the line from it to `target`
/// does not dip into a rise of the land between them.
Vec3 above_ground(Vec3 target, Vec3 eye, const DrawRegistry& registry, float clearance = 0.4f);

/// The player's view from frame to frame: it remembers what damping, the orbit, the chase
/// camera's swing round a reversing rig and the player's look around need.
class CameraRig {
 public:
  /// The view for this frame, `dt` real seconds after the last, for a picture `aspect` wide
  /// over its height. The driver on foot is seen from behind along `walk_heading_degrees`, a
  /// fixed frame, so that turning to walk sideways does not swing the view and the keys with it;
  /// where the level puts the driver down, the first view looks past him towards the tractor,
  /// kFacingAside degrees to its left so that he does not hide it. The view's walk_frame is the
  /// frame to pass back on the next frame.
  CameraView update(const DrawRegistry& registry, float dt, float walk_heading_degrees,
                    float aspect = 16.0f / 9.0f);
  /// The player looks around the chase view (a drag on the screen, the right stick): degrees
  /// round the rig, positive to the right, and up or down. The view eases back kLookHold
  /// seconds after the last look.
  void look(float yaw_degrees, float pitch_degrees);
  /// While set, the view turns slowly round what the game's camera follows, whichever camera
  /// the game shows (watching a run again: its orbit view on demand).
  void set_orbiting(bool orbiting) { orbiting_ = orbiting; }
  static constexpr float kOrbitDegreesPerSecond = 15;
  static constexpr float kLookHold = 1.5f;
  static constexpr float kFacingAside = 25;
  /// The end view's eye stays this far, metres, from what the view keeps out of.
  static constexpr float kKeepOutReach = 6;
  /// The live minimap camera, or null.
  static const Camera* minimap(const DrawRegistry& registry);
  /// What the minimap marks now: every live mark but the gates, and of those the next.
  static std::vector<const MapMark*> map_marks(const DrawRegistry& registry);

 private:
  /// Jolts the view by the camera's knock shake, if any.
  void shake(const Camera& camera, float dt, CameraView& view);
  CameraView chase(const Camera& camera, bool switched, float dt, float aspect,
                   const std::vector<SolidBox>& walls);

  const Camera* current_ = nullptr;
  CameraView last_;
  float shake_clock_ = 0;
  bool have_last_ = false;
  Vec3 smoothed_ahead_{0, 0, 1};
  Vec3 last_at_;
  float bearing_ = 0;
  float distance_ = 0;
  float rise_ = 0;
  bool reversing_ = false;
  float look_yaw_ = 0, look_pitch_ = 0, look_idle_ = 0;
  /// The follow camera that last turned towards what it faces.
  runtime::Handle<Camera> faced_;
  Vec3 orbit_offset_;
  Quat orbit_start_;
  bool orbiting_ = false;
  float orbit_degrees_ = 0;
};

}  // namespace furrow::render
