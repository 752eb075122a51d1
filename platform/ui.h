#pragma once
// The retained UI: components that scene builders hang on the objects that carry the game's
// Image, Text, Slider and Button, saying where each sits on screen and how it looks. Only
// objects with a UiRect are drawn and touched; an object without one passes its parent's
// rectangle on to its children, so UI may sit under any object (the driver's controls hang
// under the walking character and hide with it).
//
// Units: reference units of a screen whose short side is 720; a screen with a short side of
// 1080 pixels shows one reference unit as 1.5 pixels, whatever its aspect. Offsets grow right
// and down from the top-left corner, like window pixels.
//
// Draw order is hierarchy order (survivors of scene loads first); the hit test walks the same
// list backwards, so what is drawn on top takes the touch.

#include <functional>
#include <string>

#include "platform/object.h"

namespace furrow::ui {

struct Vec2 {
  float x = 0, y = 0;
};

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;
};

/// Where an element sits in its parent's rectangle. Its rectangle spans the anchors' span plus
/// `size`; `position` moves its pivot away from the anchors' pivot point. Anchors both at the
/// same point give a fixed-size element pinned there; anchors at 0 and 1 stretch it.
class UiRect : public Component {
 public:
  Vec2 anchor_min{0.5f, 0.5f};  // fractions of the parent rectangle, 0 0 = top left
  Vec2 anchor_max{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};  // fractions of this rectangle
  Vec2 position;           // reference units
  Vec2 size;               // reference units, added to the anchors' span
  /// Laid out on the whole screen rather than inside the safe area (backdrops, full-screen art);
  /// its children are laid out inside the safe area all the same.
  bool full_bleed = false;
  /// A panel's backdrop: a touch on it stops here, so nothing that it covers can be pressed.
  bool catches_touch = false;
  /// Turns the drawn picture about its centre, in degrees clockwise; touches ignore it.
  float rotation = 0;
  /// Among its siblings, a lower layer is drawn first (a card behind the buttons that were
  /// made before it); equal layers keep the hierarchy order.
  int layer = 0;
};

enum class Align { left, centre, right };
enum class TextEffect { none, outline, shadow };

/// How an element looks. Sprites are white or coloured art from the generated atlas; `tint`
/// multiplies them, so one white rounded panel gives every coloured button.
struct UiStyle {
  /// A picture drawn under the sprite, filling the rectangle (a button's face behind its icon).
  std::string plate;
  Colour plate_tint;
  /// The sprite's margin inside the rectangle when a plate is under it, as a fraction of the
  /// shorter side.
  float inset = 0.18f;
  Colour tint;
  /// Nine-slice border in reference units: corners keep their shape, edges and middle stretch.
  /// 0 stretches the whole sprite.
  float slice = 0;
  /// Text inside the element's rectangle, height in reference units.
  float text_size = 30;
  Colour text_colour;
  Align align = Align::centre;
  TextEffect effect = TextEffect::outline;
  Colour effect_colour{0.05f, 0.08f, 0.05f, 0.85f};
  /// A slider's filled part, drawn over its track (the element's sprite and tint).
  Colour fill{0.35f, 0.8f, 0.25f, 1};
};

class UiLook : public Component {
 public:
  UiStyle style;
};

/// Values the UI reads every frame from the live game (speed, goal, pointer angle), set by scene
/// builders as small functions over objects of the same scene.
class UiReadout : public Component {
 public:
  /// Replaces the element's text.
  std::function<std::string()> text;
  /// Replaces the element's sprite: an icon that follows a state (the door button's in or out).
  std::function<std::string()> sprite;
  /// Replaces the element's rotation, in degrees clockwise.
  std::function<float()> rotation;
  /// Replaces a slider's filled fraction (0..1), for bars that show time rather than a value.
  std::function<float()> fill;
  /// Grows the element about its centre by this factor, its text and children with it (1 = as
  /// laid out): a star that pops up.
  std::function<float()> scale;
  /// Moves the element and everything under it from where it is laid out, in reference units
  /// (down is positive): a card that makes room for what shows above it.
  std::function<Vec2()> offset;
  /// While false, the element and everything under it is neither drawn nor touched.
  std::function<bool()> shown;
};

/// A driving or walking control that a finger holds, read into the player's input.
enum class DriveControl { steer_left, steer_right, accelerator, brake, wheel, walk_stick };

class UiDriveControl : public Component {
 public:
  DriveControl kind = DriveControl::accelerator;
};

}  // namespace furrow::ui
