#pragma once
// The overlay over all of the game's UI where the simulated services show themselves to the
// player: the ad network's test ads and the consent service's form. Each service contributes
// its part through an OverlayContributor that the UI session is given; the UI knows none of
// them. Layers are laid out in order, every contributor's part of one layer before the next
// layer: banners, then dialogs (the consent form), then full-screen ads over everything.
//
// The contributors' buttons are real buttons on objects that survive scene loads, made the
// first time the overlay shows one, so that the one hit test, a press shown on screen, `ui at`,
// `finger tap` and `ui check` treat them as any other button. A button is active only while the
// overlay shows it, so nothing reaches a choice that is not on screen.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/handle.h"
#include "runtime/ui/ui_layout.h"

namespace furrow {
class Script;
}  // namespace furrow
namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::ui {

enum class OverlayLayer { banners, dialogs, full_screen };

/// A style for an overlay's element: its tint, its text's size and colour and effect, and its
/// nine-slice border.
UiStyle overlay_style(Colour tint, float text_size, Colour text, TextEffect effect,
                      float slice = 0);

class ServiceOverlay;

/// One layout of the overlay, as a contributor adds its part to it.
class OverlayCanvas {
 public:
  const Screen& screen() const { return screen_; }
  /// The real time of this layout.
  std::int64_t real_ns() const { return real_ns_; }
  /// Appends an element at `rect` drawn in `look`, which must outlive the layout: `sprite` under
  /// `text`, taking the touches it covers when `catches_touch`, pressing `button` if not null.
  UiNode& add(Rect rect, const UiStyle& look, std::string sprite, std::string text, Button* button,
              bool catches_touch);
  /// The contributor's button `index` (in the order it made them), shown in this layout; null
  /// while no scene is up to hold it.
  Button* button(std::size_t index);

 private:
  friend class ServiceOverlay;
  OverlayCanvas(ServiceOverlay& overlay, std::vector<UiNode>& nodes, const Screen& screen,
                std::int64_t real_ns)
      : overlay_(overlay), nodes_(nodes), screen_(screen), real_ns_(real_ns) {}
  ServiceOverlay& overlay_;
  std::vector<UiNode>& nodes_;
  const Screen& screen_;
  std::int64_t real_ns_;
  std::size_t contributor_ = 0;
};

/// Makes a contributor's buttons on the overlay's own object.
class OverlayButtonMaker {
 public:
  /// The overlay's object, which survives scene loads: where the contributor's scripts go.
  GameObject& root() const { return root_; }
  /// A button on a child `name` of the root, hidden until shown, whose click runs `operation`
  /// of `target`; numbered in the order made.
  void add(std::string name, Script& target, std::string_view operation);

 private:
  friend class ServiceOverlay;
  OverlayButtonMaker(runtime::SceneGraph& graph, GameObject& root,
                     std::vector<runtime::Handle<Button>>& buttons)
      : graph_(graph), root_(root), buttons_(buttons) {}
  runtime::SceneGraph& graph_;
  GameObject& root_;
  std::vector<runtime::Handle<Button>>& buttons_;
};

/// A simulated service's part of the overlay.
class OverlayContributor {
 public:
  virtual ~OverlayContributor() = default;
  /// Adds what the service shows in `layer` now.
  virtual void add_to(OverlayLayer layer, OverlayCanvas& canvas) = 0;
  /// Makes its buttons, with the scripts whose operations they run.
  virtual void make_buttons(OverlayButtonMaker& make) = 0;
};

class ServiceOverlay {
 public:
  /// Its buttons live in `graph`.
  explicit ServiceOverlay(runtime::SceneGraph& graph) : graph_(graph) {}

  /// Adds a service's part, laid out after those added before it in each layer; it must
  /// outlive the overlay.
  void add(OverlayContributor& contributor);

  /// Appends the overlay's nodes, the banners first; returns how many nodes were there before
  /// the first node that is not a banner.
  std::size_t add_to(std::vector<UiNode>& nodes, const Screen& screen, std::int64_t real_ns);

 private:
  friend class OverlayCanvas;
  struct Part {
    OverlayContributor* contributor;
    std::vector<runtime::Handle<Button>> buttons;
    std::vector<bool> shown;
  };
  Button* show(std::size_t part, std::size_t index);
  /// Makes the overlay's object and every contributor's buttons anew.
  void make();

  runtime::SceneGraph& graph_;
  std::vector<Part> parts_;
};

}  // namespace furrow::ui
