/*
 * Flattens the scene's UI tree into a list of nodes in draw order, and finds what a touch hits by
 * reading that list backwards. layout_ui() works out the screen's measures once, skips elements
 * hidden by a group above them, and hands the rest to visit(), which goes depth first and passes
 * down the rectangle that children are placed in. Nothing is kept between calls. The nodes point
 * at live objects, looks, buttons and controls, so a list is good only as long as those are.
 */
#include "runtime/ui/ui_layout.h"

#include <algorithm>

#include "platform/engine.h"

namespace furrow::ui {

float Screen::scale() const {
  const int short_side = std::min(width, height);
  // A window with no area gets a scale of 1 rather than 0.
  if (short_side <= 0) return 1.0f;
  // 1280x720 gives min(1, 1.33) = 1, and the same window upright, 720x1280, gives min(1, 0.75) =
  // 0.75.
  return std::min(static_cast<float>(short_side) / kReferenceShortSide,
                  static_cast<float>(width) / kReferenceNarrowestWidth);
}

namespace {

struct Frame {
  Rect screen;
  Rect safe;
  float scale;
};

Rect place(const UiRect& r, const Rect& parent, float s) {
  const float ax0 = parent.x + r.anchor_min.x * parent.w,
              ax1 = parent.x + r.anchor_max.x * parent.w;
  const float ay0 = parent.y + r.anchor_min.y * parent.h,
              ay1 = parent.y + r.anchor_max.y * parent.h;
  // The size is added to the span between the anchors. In a parent 1000 wide with pivot 0.5, both
  // anchors at 0.5 and size 200 give a width of 200 at x 400, while anchors 0 and 1 with size -40
  // give 960 at x 20.
  const float w = ax1 - ax0 + r.size.x * s, h = ay1 - ay0 + r.size.y * s;
  return {ax0 + (ax1 - ax0) * r.pivot.x + r.position.x * s - w * r.pivot.x,
          ay0 + (ay1 - ay0) * r.pivot.y + r.position.y * s - h * r.pivot.y, w, h};
}

Rect intersection(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that do not meet give a zero size, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Scales about the centre: a width of 100 at x 0, grown by 1.2, becomes 120 at x -10.
Rect grown(const Rect& r, float factor) {
  const float w = r.w * factor, h = r.h * factor;
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

void visit(const GameObject& o, const Rect* parent, const Frame& f, std::vector<UiNode>& out) {
  if (!o.active_in_hierarchy() || o.pending_destroy()) return;
  const auto* rect = o.get_component<UiRect>();
  // Most of a level is leaves with no UI (its field patches): one look and on.
  if (!rect && o.children().empty()) return;
  const auto* readout = o.get_component<UiReadout>();
  // Returning here hides the children as well.
  if (readout && readout->shown && !readout->shown()) return;
  // An object without an enabled UiRect adds no node and passes its parent's rectangle on to its
  // children.
  const Rect* inner = parent;
  Rect own;
  Rect content;
  if (const UiRect* r = rect; r && r->enabled()) {
    // With no parent rectangle, an outermost element is placed in the safe area.
    own = place(*r, r->full_bleed ? f.screen : (parent ? *parent : f.safe), f.scale);
    if (readout && readout->offset) {
      const Vec2 by = readout->offset();
      // Moved before the children are visited, so they move along with it.
      own.x += by.x * f.scale;
      own.y += by.y * f.scale;
    }
    const float grow = readout && readout->scale ? std::max(0.0f, readout->scale()) : 1.0f;
    // Children are anchored in the grown rectangle, but their own sizes still use f.scale.
    if (grow != 1) own = grown(own, grow);
    // A backdrop covers the notch; what is laid out on it keeps clear, as elements at the top do.
    content = r->full_bleed ? intersection(own, f.safe) : own;
    inner = &content;
    UiNode n;
    n.object = &o;
    n.rect = own;
    n.scale = f.scale * grow;
    if (const auto* look = o.get_component<UiLook>()) n.look = &look->style;
    n.rotation = r->rotation;
    n.catches_touch = r->catches_touch;
    if (const auto* image = o.get_component<Image>(); image && image->enabled())
      n.sprite = image->sprite().name;
    if (const auto* text = o.get_component<Text>(); text && text->enabled()) n.text = text->text();
    if (const auto* slider = o.get_component<Slider>(); slider && slider->enabled()) {
      // An empty range shows an empty slider instead of dividing by zero.
      const float span = slider->max_value() - slider->min_value();
      n.fill = span > 0 ? (slider->value() - slider->min_value()) / span : 0.0f;
    }
    if (auto* button = o.get_component<Button>()) {
      // Set for a disabled button too, so that a tap on it does not fall through to what lies
      // beneath.
      n.catches_touch = true;
      if (button->interactable())
        n.button = button;
      else
        n.disabled = true;
    }
    if (const auto* control = o.get_component<UiDriveControl>(); control && control->enabled())
      n.control = control;
    // Readouts come last because their live values replace those taken from the components above.
    if (readout && readout->text) n.text = readout->text();
    if (readout && readout->sprite) n.sprite = readout->sprite();
    if (readout && readout->rotation) n.rotation = readout->rotation();
    if (readout && readout->fill) n.fill = std::clamp(readout->fill(), 0.0f, 1.0f);
    // Pushed before its children, so they are drawn over it and are hit first.
    out.push_back(std::move(n));
  }
  const auto children = o.children();
  const auto layer = [](const GameObject* c) {
    const auto* r = c->get_component<UiRect>();
    return r ? r->layer : 0;
  };
  // The usual case, every layer 0, keeps hierarchy order and needs no sorted copy.
  if (std::none_of(children.begin(), children.end(),
                   [&](const GameObject* c) { return layer(c); })) {
    for (const GameObject* child : children) visit(*child, inner, f, out);
    return;
  }
  std::vector<const GameObject*> ordered(children.begin(), children.end());
  // Stable, so siblings on the same layer keep their hierarchy order. A layer orders an element
  // among its siblings, not across the whole screen.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const GameObject* a, const GameObject* b) { return layer(a) < layer(b); });
  for (const GameObject* child : ordered) visit(*child, inner, f, out);
}

}  // namespace

std::vector<UiNode> layout_ui(const std::vector<const GameObject*>& tops, const Screen& screen) {
  const Frame f{{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)},
                screen.safe_area(),
                screen.scale()};
  std::vector<UiNode> out;
  for (const GameObject* top : tops) {
    // A group above the element may hide it (the driving buttons of the other control mode).
    bool hidden = false;
    // visit() looks at an element and what is below it, so readouts higher up have to be asked
    // here.
    for (const GameObject* p = top->parent(); p && !hidden; p = p->parent())
      if (const auto* r = p->get_component<UiReadout>(); r && r->shown && !r->shown())
        hidden = true;
    if (!hidden) visit(*top, nullptr, f, out);
  }
  return out;
}

UiHit hit_test(const std::vector<UiNode>& nodes, float x, float y) {
  // Last drawn is topmost, so the first match from the end wins.
  for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
    if (!(it->catches_touch || it->control) || !it->rect.contains(x, y)) continue;
    // The node points into `nodes`, so the hit must not outlive that list or a change to it.
    return {it->button, it->control, &*it};
  }
  return {};
}

std::string describe_button(const Button* button) {
  if (!button) return "none";
  const std::vector<std::string> names = button->bound_operations();
  return names.empty() ? "none" : names.front();
}

}  // namespace furrow::ui
