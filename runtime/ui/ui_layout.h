#pragma once
// Solves the retained UI of the live scenes for one screen: every shown element with a UiRect,
// in draw order, with its rectangle in window pixels and what it shows this frame. The window's
// renderer draws this list, and the one hit test below answers mouse, touch and the scenario's
// fingers alike. No GL here: headless runs lay out the same screens for their checks. UiSession
// finds the outermost elements (UiTops) and lays them out each frame.

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ui.h"

namespace furrow {
class Button;
class GameObject;
}  // namespace furrow

namespace furrow::ui {

/// The reference short side: a screen of this height (in landscape) shows one unit per pixel.
inline constexpr float kReferenceShortSide = 720;
/// The narrowest the screens are laid out for, in reference units across: a 4:3 screen's. A
/// narrower screen (a window stood upright) gets smaller units, so that it is that wide.
inline constexpr float kReferenceNarrowestWidth = 960;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool overlaps(const Rect& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

/// Pixels kept clear of a notch or rounded corners, per edge.
struct Insets {
  float left = 0, top = 0, right = 0, bottom = 0;
};

struct Screen {
  int width = 1280;
  int height = 720;
  Insets safe;
  /// Pixels per reference unit: the short side over the reference's, less on a screen narrower
  /// than 4:3.
  float scale() const;
  /// The screen less its insets.
  Rect safe_area() const {
    return {safe.left, safe.top, std::max(0.0f, width - safe.left - safe.right),
            std::max(0.0f, height - safe.top - safe.bottom)};
  }
};

/// One element to draw, in draw order.
struct UiNode {
  const GameObject* object = nullptr;
  Rect rect;  // window pixels
  float scale = 1;
  const UiStyle* look = nullptr;  // null draws with the defaults
  /// The atlas sprite of its Image, or empty.
  std::string sprite;
  std::string text;
  /// A slider's filled fraction, 0..1; negative when the element is no slider.
  float fill = -1;
  float rotation = 0;
  /// The interactable button it carries, or null.
  Button* button = nullptr;
  /// It carries a button that cannot be pressed now (a locked level): drawn greyed.
  bool disabled = false;
  bool catches_touch = false;
  const UiDriveControl* control = nullptr;
};

/// The shown UI under `tops` (the outermost elements, in hierarchy order), in draw order.
std::vector<UiNode> layout_ui(const std::vector<const GameObject*>& tops, const Screen& screen);

/// What a touch at a pixel reaches: the topmost element that takes touches there.
struct UiHit {
  Button* button = nullptr;
  const UiDriveControl* control = nullptr;
  /// The element that took the touch (its rectangle, for wheels and sticks).
  const UiNode* node = nullptr;
};
UiHit hit_test(const std::vector<UiNode>& nodes, float x, float y);

/// "CLASS.OPERATION" of the first binding of a button, "none" for no button.
std::string describe_button(const Button* button);

}  // namespace furrow::ui
