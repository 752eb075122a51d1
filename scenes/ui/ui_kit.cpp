/*
 * Builds and restyles interface elements for the layout code. The helpers fetch the rectangle or
 * look they need through ensure, which adds the component only when it is absent, so several can
 * be applied to one object in turn and a later call overwrites just the fields it sets. The
 * helpers that make a new child create it first and then run it through place and look; the others
 * change an object that already exists.
 */
#include "scenes/ui/ui_kit.h"

namespace furrow::scenes::kit {

namespace {

// Fractions of the parent's rectangle, with y growing downwards: bottom_right is {1, 1}.
Vec2 fraction(At at) {
  switch (at) {
    case At::top_left:
      return {0, 0};
    case At::top:
      return {0.5f, 0};
    case At::top_right:
      return {1, 0};
    case At::left:
      return {0, 0.5f};
    case At::centre:
      return {0.5f, 0.5f};
    case At::right:
      return {1, 0.5f};
    case At::bottom_left:
      return {0, 1};
    case At::bottom:
      return {0.5f, 1};
    case At::bottom_right:
      return {1, 1};
  }
  // Reached only by a value outside the enumeration, which is treated as the centre.
  return {0.5f, 0.5f};
}

template <class T>
T& ensure(GameObject& o) {
  if (T* existing = o.get_component<T>()) return *existing;
  return o.add_component<T>();
}

}  // namespace

ui::UiRect& place(GameObject& o, At at, Vec2 offset, Vec2 size) {
  auto& r = ensure<ui::UiRect>(o);
  // With both anchors on one point, size is the element's own size. The pivot shares that point,
  // so At::bottom with offset {0, -60} leaves the element's lower edge 60 units above the
  // parent's.
  r.anchor_min = r.anchor_max = r.pivot = fraction(at);
  r.position = offset;
  r.size = size;
  return r;
}

ui::UiRect& fill(GameObject& o, float margin) {
  auto& r = ensure<ui::UiRect>(o);
  r.anchor_min = {0, 0};
  r.anchor_max = {1, 1};
  r.pivot = {0.5f, 0.5f};
  r.position = {};
  // The anchors span the parent, so size is a difference from the parent's size: a margin of 10
  // gives -20, taking 10 off each side.
  r.size = {-2 * margin, -2 * margin};
  return r;
}

ui::UiRect& backdrop(GameObject& o) {
  auto& r = fill(o);
  // A plain colour, should it be drawn with the rounded panel sprite.
  look(o).slice = 2;
  r.full_bleed = true;
  r.catches_touch = true;
  return r;
}

ui::UiStyle& look(GameObject& o) {
  // A reference into the component, so callers change the element by assigning through it; a copy
  // would lose the change.
  return ensure<ui::UiLook>(o).style;
}

void button_face(GameObject& button, At at, Vec2 offset, Vec2 size, Colour colour, float text_size,
                 std::string_view icon) {
  place(button, at, offset, size);
  ui::UiStyle& s = look(button);
  s.plate = "button";
  s.plate_tint = colour;
  s.slice = 26;
  s.text_size = text_size;
  if (!icon.empty()) {
    ensure<Image>(button).set_sprite({std::string(icon)});
    s.inset = 0.22f;
    s.align = ui::Align::left;
  }
  if (GameObject* label = button.find_child("label")) {
    look(*label).text_size = text_size;
    // Clear of the face's rounded ends, so that a long label shrinks to fit with a margin
    // rather than touching the edge; beside an icon it takes the room right of the icon.
    const float pad = kLabelPad * size.y;
    auto& r = fill(*label);
    // The pivot is on the right edge, so the width is taken off at the left once the label has
    // moved in by pad. At height 100 pad is 22: without an icon the width shrinks by 44, leaving
    // 22 at each end; with one it shrinks by 102, leaving 80 at the left for the icon.
    r.pivot = {1, 0.5f};
    r.position = {-pad, 0};
    r.size = {icon.empty() ? -2 * pad : -0.8f * size.y - pad, 0};
  }
}

// Leaves the rectangle alone, so the caller positions and sizes the button separately.
void round_button(GameObject& button, Colour colour, std::string_view icon) {
  ui::UiStyle& s = look(button);
  s.plate = "circle";
  s.plate_tint = colour;
  s.inset = 0.24f;
  ensure<Image>(button).set_sprite({std::string(icon)});
}

GameObject& text(GameObject& parent, std::string name, std::string value, At at, Vec2 offset,
                 Vec2 size, float text_size) {
  GameObject& o = parent.create_child(std::move(name));
  o.add_component<Text>().set_text(std::move(value));
  place(o, at, offset, size);
  look(o).text_size = text_size;
  return o;
}

GameObject& picture(GameObject& parent, std::string name, std::string sprite, At at, Vec2 offset,
                    Vec2 size, Colour tint) {
  GameObject& o = parent.create_child(std::move(name));
  o.add_component<Image>().set_sprite({std::move(sprite)});
  place(o, at, offset, size);
  look(o).tint = tint;
  return o;
}

GameObject& card(GameObject& parent, std::string name, At at, Vec2 offset, Vec2 size,
                 Colour colour) {
  GameObject& o = picture(parent, std::move(name), "panel", at, offset, size, colour);
  look(o).slice = 30;
  // Behind whatever its panel already holds.
  o.get_component<ui::UiRect>()->layer = -1;
  return o;
}

}  // namespace furrow::scenes::kit
