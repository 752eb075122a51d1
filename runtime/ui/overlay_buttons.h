#pragma once
// The simulated services' own buttons on the ad overlay: the full-screen test ad's Close
// (`adsim.close`, which collects a rewarded video's reward) and the consent form's choices
// (`consentsim.consent`, `consentsim.decline`). They are real buttons on objects that survive
// scene loads, made the first time the overlay shows one, so that the one hit test, a press
// shown on screen, `ui at`, `finger tap` and `ui check` treat them as any other button. A button
// is active only while the overlay shows it, so nothing reaches a choice that is not on screen.

#include <array>
#include <cstddef>

#include "runtime/core/handle.h"

namespace furrow {
class Button;
class GameObject;
}  // namespace furrow
namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::ui {

enum class OverlayButton : std::size_t { close, consent, decline };

class OverlayButtons {
 public:
  explicit OverlayButtons(runtime::SceneGraph& graph) : graph_(graph) {}

  /// Starts a layout: every button counts as hidden until shown again.
  void begin() { shown_ = {}; }
  /// The button for `which`, shown in this layout; null while no scene is up to hold it.
  Button* show(OverlayButton which);
  /// Ends a layout: the buttons not shown in it are made inactive.
  void end();

 private:
  static constexpr std::size_t kCount = 3;
  Button* find(OverlayButton which) const;
  void make();
  runtime::SceneGraph& graph_;
  std::array<runtime::Handle<Button>, kCount> buttons_{};
  std::array<bool, kCount> shown_{};
};

}  // namespace furrow::ui
