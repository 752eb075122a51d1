/*
 * Lays out the overlay's three layers into the UI's node list and keeps its buttons in step. A
 * layout clears the shown flags, then asks the contributors for their nodes; one that asks the
 * canvas for a button gets its flag set and its object activated. What is still unflagged at the
 * end is made inactive, so a contributor must ask again in each layout for a button it wants to
 * keep.
 */
#include "runtime/ui/service_overlay.h"

#include <utility>

#include "platform/components.h"
#include "platform/engine.h"
#include "runtime/core/scene_graph.h"

namespace furrow::ui {

UiStyle overlay_style(Colour tint, float text_size, Colour text, TextEffect effect, float slice) {
  UiStyle l;
  l.tint = tint;
  l.text_size = text_size;
  l.text_colour = text;
  l.effect = effect;
  l.slice = slice;
  return l;
}

// The reference points into the node vector, so it holds only until the next append.
UiNode& OverlayCanvas::add(Rect rect, const UiStyle& look, std::string sprite, std::string text,
                           Button* button, bool catches_touch) {
  UiNode n;
  n.rect = rect;
  n.scale = screen_.scale();
  n.look = &look;
  n.sprite = std::move(sprite);
  n.text = std::move(text);
  n.catches_touch = catches_touch;
  n.button = button;
  nodes_.push_back(std::move(n));
  return nodes_.back();
}

Button* OverlayCanvas::button(std::size_t index) {
  return overlay_.show(contributor_, index);
}

void OverlayButtonMaker::add(std::string name, Script& target, std::string_view operation) {
  GameObject& object = graph_.create(std::move(name), &root_);
  object.set_active(false);
  Button& button = object.add_component<Button>();
  button.bind(Button::Event::click, target, operation);
  // A handle rather than a pointer, so that show() can tell when the button is gone.
  buttons_.push_back(graph_.handle_of(button));
}

void ServiceOverlay::add(OverlayContributor& contributor) {
  parts_.push_back({&contributor, {}, {}});
}

std::size_t ServiceOverlay::add_to(std::vector<UiNode>& nodes, const Screen& screen,
                                   std::int64_t real_ns) {
  // Every button counts as hidden until the layout shows it again.
  for (Part& part : parts_) part.shown.assign(part.buttons.size(), false);
  OverlayCanvas canvas(*this, nodes, screen, real_ns);
  std::size_t banners_end = nodes.size();
  for (OverlayLayer layer :
       {OverlayLayer::banners, OverlayLayer::dialogs, OverlayLayer::full_screen}) {
    // The canvas's own member is the loop variable, so that OverlayCanvas::button() looks among
    // the buttons of the contributor now adding.
    for (canvas.contributor_ = 0; canvas.contributor_ < parts_.size(); ++canvas.contributor_)
      parts_[canvas.contributor_].contributor->add_to(layer, canvas);
    // With 10 nodes there before and 2 banner nodes added, this is 12; with no banners it stays
    // 10.
    if (layer == OverlayLayer::banners) banners_end = nodes.size();
  }
  // The buttons this layout did not show are made inactive.
  for (Part& part : parts_)
    for (std::size_t i = 0; i < part.buttons.size(); ++i) {
      if (i < part.shown.size() && part.shown[i]) continue;
      if (Button* button = graph_.resolve(part.buttons[i])) button->game_object().set_active(false);
    }
  return banners_end;
}

void ServiceOverlay::make() {
  if (!graph_.active() && !graph_.building()) return;
  GameObject& root = graph_.create("simulated_services_overlay", nullptr);
  root.dont_destroy_on_load();
  for (Part& part : parts_) {
    part.buttons.clear();
    OverlayButtonMaker maker(graph_, root, part.buttons);
    part.contributor->make_buttons(maker);
    // This can run in mid-layout, after add_to() has sized the flags. On the first layout they are
    // still empty, so they grow here, or show() would write past their end.
    part.shown.resize(part.buttons.size(), false);
  }
}

Button* ServiceOverlay::show(std::size_t part, std::size_t index) {
  // Made again when gone: a test may have started the scene graph afresh.
  const auto find = [&]() -> Button* {
    const Part& p = parts_[part];
    return index < p.buttons.size() ? graph_.resolve(p.buttons[index]) : nullptr;
  };
  if (!find()) make();
  Button* button = find();
  if (!button) return nullptr;
  parts_[part].shown[index] = true;
  button->game_object().set_active(true);
  return button;
}

}  // namespace furrow::ui
