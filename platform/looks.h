#pragma once
// How the world looks, as data the scene builders set and the renderer reads: lights, cameras,
// the patches of a field, particle emitters and the moving parts of models. Headless runs keep
// these components without drawing them. The renderer reads only components like these (and
// transforms, renderers, the vehicle camera and the animator), never tags, names or scripts.
//
// A component here takes part while it is enabled and its object is active in the hierarchy;
// a `gate` component, where there is one, must be enabled too.

#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/components.h"
#include "platform/math.h"
#include "platform/object.h"

namespace furrow {

class KnockFeedback;
class VehicleController;
class VehicleCamera;

/// Linear RGB, 0..1 per channel (more for lights brighter than white).
struct Colour {
  float r = 1, g = 1, b = 1;
};

/// A light. The sun shines along its object's +z and throws shadows; a spot light shines
/// along its object's +z from its object's position, fading out at `range_m`.
class Light : public Component {
 public:
  enum class Kind { sun, spot };
  Kind kind = Kind::sun;
  Colour colour;
  float intensity = 1;
  float range_m = 30;
  /// Half the cone's opening, in degrees.
  float spot_half_angle_degrees = 30;
};

/// The sky and the air of the place its object belongs to, at its hour and in its weather: the
/// first live one is the sky of every view; without one the farm has its clear noon sky.
class Atmosphere : public Component {
 public:
  /// The sky overhead and at the horizon, which is also the colour of the fog.
  Colour zenith{0.18f, 0.38f, 0.78f};
  Colour horizon{0.62f, 0.75f, 0.88f};
  /// Light from the sky above and thrown back by the ground below, on every surface.
  Colour sky_ambient{0.34f, 0.40f, 0.50f};
  Colour ground_ambient{0.16f, 0.14f, 0.10f};
  /// How quickly the air hides what is far: fully at about 2 / density metres.
  float fog_density = 1.0f / 420;
  /// The sun's (or the moon's) disc in the sky and the glow round it.
  Colour disc{1.0f, 0.85f, 0.6f};
  float glow = 0.25f;
  /// Stars overhead, 0 to 1 (a clear night).
  float stars = 0;
  /// Rain, 0 to 1: drops run down the glass of a view from the cab.
  float rain = 0;
};

/// Where a view is taken from. Of the live cameras, the one with the highest priority is the
/// player's view; a minimap camera instead draws a top-down view into its corner of the screen.
class Camera : public Component {
 public:
  enum class Rig {
    /// Follows `target` from behind with damping, at the distance, height and pitch of `chase`;
    /// with something `towed`, frames the rig at that pitch within that reach.
    chase,
    /// Sits at `offset` in `target`'s frame and looks ahead along it.
    cab,
    /// Starts behind `target` at `chase`'s distance and height (else where the previous view
    /// was) and turns about it as its own object's orientation turns (the end view's orbit
    /// rotates the object).
    orbit,
    /// Looks at `target` from the horizontal and vertical orbit angles of `chase`, at
    /// `distance_m`.
    showcase,
    /// Follows `target` on foot from behind, along the heading the window keeps; the first
    /// time it is the view, it looks past `target` towards `facing`, if set.
    follow,
    /// Straight down on `target`, `distance_m` to the top and bottom edges, north up, in its
    /// viewport.
    minimap,
  };
  Rig rig = Rig::chase;
  int priority = 0;
  const GameObject* target = nullptr;
  /// Live only while this one is enabled too (a vehicle camera, the orbit script).
  const Component* gate = nullptr;
  const VehicleCamera* chase = nullptr;
  /// For a follow camera: what the driver is put down to walk to (the tractor).
  const GameObject* facing = nullptr;
  /// Shakes the view as a knock on the tractor says (chase and cab views).
  const KnockFeedback* shake = nullptr;
  /// For a chase camera: the boxes of what `target` may tow. The live ones are framed with the
  /// target's own box collider, the view beside them rather than behind them.
  std::vector<const BoxCollider*> towed;
  Vec3 offset;
  float distance_m = 10;
  float fov_degrees = 55;
  /// The minimap's rectangle, `viewport_x` from the screen's left edge (or its right edge with
  /// `from_right`) and `viewport_y` from its top, in the UI's reference pixels (a short side of
  /// 720), so that it keeps its place among the HUD's controls at any size.
  float viewport_x = 24, viewport_y = 20, viewport_width = 216, viewport_height = 216;
  bool from_right = true;
};

/// One patch of a field: it shows `mesh_when_off` while `state` is disabled and
/// `mesh_when_on` while it is enabled, so working a patch (switching its renderer) changes its
/// look. Patches under one parent are drawn together.
class FieldPatchLook : public Component {
 public:
  const Component* state = nullptr;
  MeshId mesh_when_off;
  MeshId mesh_when_on;
  /// What the patch reads as from afar, over its soil, in each state.
  Colour far_when_off{1, 1, 1};
  Colour far_when_on{1, 1, 1};
  MaterialId material;
  float scale = 1;
};

/// Sprays billboard particles from its object while live.
class ParticleEmitter : public Component {
 public:
  float rate_per_second = 20;
  float lifetime_seconds = 1.5f;
  Colour colour{0.6f, 0.5f, 0.35f};
  /// A second colour each particle may take instead, chosen at random (confetti).
  Colour colour_alt{0.6f, 0.5f, 0.35f};
  float start_size_m = 0.6f;
  float end_size_m = 2.0f;
  /// Starting velocity in the object's frame, and how much it scatters, m/s.
  Vec3 velocity{0, 1, 0};
  float spread = 1;
  /// Metres per second squared, downward positive.
  float gravity = 0;
  /// 0 = see-through smoke, 1 = solid.
  float opacity = 0.5f;
};

/// A part that an animator moves between two poses, easing over `seconds`: lowered after the
/// animator's `lower` parameter was last set, else raised. Raised, it is turned by
/// `raised_degrees` about its local x axis and lifted by `raised_lift_m`; lowered, by
/// `lowered_degrees` and not lifted.
class AnimatorPose : public Component {
 public:
  const Animator* animator = nullptr;
  std::string lower = "down";
  std::string raise = "up";
  float raised_degrees = 0;
  float lowered_degrees = 20;
  float raised_lift_m = 0;
  float seconds = 1;
};

/// A wheel of `vehicle` that rolls with the ground under it and, when `steers`, turns with
/// its steering; it rolls about its local x axis.
class WheelLook : public Component {
 public:
  const VehicleController* vehicle = nullptr;
  /// The object whose travel the wheel rolls with (the vehicle's or a trolley's).
  const GameObject* carrier = nullptr;
  float radius_m = 0.5f;
  bool steers = false;
};

/// A cab's dial needle or steering wheel: turns about its local z axis by `degrees_per_unit`
/// for each unit of what it shows of `vehicle` (its speed in km/h, or its front wheels' steering
/// in degrees), at most `max_degrees` either way.
class DialLook : public Component {
 public:
  enum class Shows { speed, steering };
  const VehicleController* vehicle = nullptr;
  Shows shows = Shows::speed;
  float degrees_per_unit = 1;
  float max_degrees = 270;
};

/// A limb that swings about its local x axis as `body` walks: `amplitude_degrees` either way,
/// one full swing per `stride_m` travelled, `phase` (0..1) apart from its partners.
class LimbSwing : public Component {
 public:
  const GameObject* body = nullptr;
  float amplitude_degrees = 30;
  float stride_m = 1.6f;
  float phase = 0;
};

class GroundShape;

/// A place the minimap marks, at its object: the finish, the zone where the implement is set
/// down, a gate on the way. Of the gates only the next is marked: the live one of lowest `order`
/// whose `gate` (the gate's own renderer, switched off once it is passed), if any, is enabled. A
/// mark beyond the map's edge is drawn on the edge, towards where it lies.
class MapMark : public Component {
 public:
  enum class Kind { finish, work_zone, gate };
  Kind kind = Kind::finish;
  int order = 0;
  const Component* gate = nullptr;
};

/// Thin things nothing collides with that the view's eye still keeps its distance from, or they
/// would fill the picture (a finish zone's corner posts and flags): boxes in the object's own
/// frame, unturned, each its centre and full size.
class SightKeepOut : public Component {
 public:
  struct Box {
    Vec3 centre, size;
  };
  std::vector<Box> boxes;
};

/// Draws the line renderer on the same object as a ribbon lying on the ground in `material`,
/// and in the minimap: on `ground`'s land when set (a road over hills), else on y = 0.
class RibbonLook : public Component {
 public:
  MaterialId material;
  const GroundShape* ground = nullptr;
  /// Ribbons on ribbons: a higher layer lies above a lower one (a road's gravel on its dirt).
  int layer = 0;
  /// Metres of ribbon per repeat of the material's texture.
  float texture_length_m = 16;
  /// Drawn this wide, metres, when above 0 (a road as wide as its fences); else as wide as the
  /// line.
  float width_m = 0;
};

}  // namespace furrow
