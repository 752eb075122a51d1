#pragma once
// Small helpers for the scenes' layout files: put an element at an anchor, give it a look, add
// a label or an icon. Layout is data in the scenes; these only shorten writing it.

#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/ui.h"

namespace furrow::scenes::kit {

using ui::Colour;
using ui::Vec2;

// The game's palette.
inline constexpr Colour kGreen{0.30f, 0.66f, 0.22f, 1};
inline constexpr Colour kGold{0.98f, 0.72f, 0.16f, 1};
inline constexpr Colour kRed{0.86f, 0.24f, 0.2f, 1};
inline constexpr Colour kBlue{0.22f, 0.5f, 0.86f, 1};
inline constexpr Colour kWood{0.5f, 0.33f, 0.18f, 1};
inline constexpr Colour kCream{1.0f, 0.97f, 0.88f, 1};
inline constexpr Colour kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Colour kCard{0.16f, 0.2f, 0.16f, 0.92f};
inline constexpr Colour kWhite{1, 1, 1, 1};

/// Named anchor points of the parent's rectangle.
enum class At { top_left, top, top_right, left, centre, right, bottom_left, bottom, bottom_right };

/// A fixed-size element with its pivot on `at`, moved by `offset` (reference units).
ui::UiRect& place(GameObject& o, At at, Vec2 offset, Vec2 size);
/// An element covering its parent, inset by `margin` on every side.
ui::UiRect& fill(GameObject& o, float margin = 0);
/// A full-screen backdrop that takes every touch it covers.
ui::UiRect& backdrop(GameObject& o);

ui::UiStyle& look(GameObject& o);

/// A button label's margin at either end, as a fraction of the button's height.
inline constexpr float kLabelPad = 0.22f;

/// Places a button with a coloured face and its "label" child as a white text, with an icon
/// left of the text when given.
void button_face(GameObject& button, At at, Vec2 offset, Vec2 size, Colour colour, float text_size,
                 std::string_view icon = {});
/// A round icon button.
void round_button(GameObject& button, Colour colour, std::string_view icon);

/// A new child showing a text.
GameObject& text(GameObject& parent, std::string name, std::string value, At at, Vec2 offset,
                 Vec2 size, float text_size);
/// A new child showing a sprite.
GameObject& picture(GameObject& parent, std::string name, std::string sprite, At at, Vec2 offset,
                    Vec2 size, Colour tint = kWhite);
/// A rounded card (panel sprite) as a new child, drawn behind its siblings.
GameObject& card(GameObject& parent, std::string name, At at, Vec2 offset, Vec2 size,
                 Colour colour = kCard);

}  // namespace furrow::scenes::kit
