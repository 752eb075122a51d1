#pragma once
// The UI as one player meets it on one screen: lays out the live scenes and the simulated
// services' overlay (service_overlay.h) each frame, routes fingers (mouse, touch, scenario)
// through the one hit test, and hands the held driving controls to the player's input. The
// window and the scenario runner each keep one.
//
// Each frame: refresh() after the frame's scene changes and before drawing, so that a tap made
// before the frame shows its button pressed in that very frame.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ui/save_notice.h"
#include "runtime/ui/service_overlay.h"
#include "runtime/ui/touch_router.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_tops.h"

namespace furrow::runtime {
class Runtime;
}

namespace furrow::ui {

class UiSession {
 public:
  explicit UiSession(runtime::Runtime& rt);
  /// Runs each time a finger presses a button: where the click sound plays.
  void on_press(std::function<void()> fn) { on_press_ = std::move(fn); }

  /// Adds a simulated service's part of the overlay over the game (its test ads, its dialog);
  /// `contributor` must outlive the session.
  void add_overlay(OverlayContributor& contributor) { overlay_.add(contributor); }

  /// Takes effect at the next layout (a refresh, a finger, a check).
  void set_screen(const Screen& screen);
  const Screen& screen() const { return screen_; }

  /// Lays out the UI and the services' overlay anew; returns what to draw.
  const std::vector<UiNode>& refresh();
  const std::vector<UiNode>& nodes() const { return nodes_; }
  /// Brings the overlay's buttons in step with what it shows now (a close button once its
  /// countdown ends), for runs that do not lay out every frame: when they came into sight
  /// decides when they take a press.
  void step_overlay();

  /// Fingers at window pixels; `id` tells fingers apart (0 for the mouse).
  void finger_down(int id, float x, float y);
  void finger_move(int id, float x, float y);
  void finger_up(int id);

  /// "CLASS.OPERATION" of the button a touch at that pixel would press, or "none".
  std::string ui_at(float x, float y);
  /// Whether the button a touch at that pixel would press came into sight too lately to take
  /// the press.
  bool settling_at(float x, float y);
  /// The middle of the shown button bound to CLASS.OPERATION, or nothing.
  std::optional<Vec2> find_button(std::string_view operation);
  /// "ok", or the first fault of the banners and the buttons a player can reach now: two
  /// banners that overlap, a banner or a button off the screen or its safe area, two buttons
  /// that overlap, one that a banner covers.
  std::string check_layout();

  const TouchRouter& touches() const { return router_; }
  /// The drag on empty screen since the last take, in pixels: the view's look around.
  Vec2 take_look_drag() { return router_.take_look(); }
  /// Advances the wheel's spring by the real time of the last frame.
  void tick(float dt) { router_.tick(dt); }

 private:
  runtime::Runtime& rt_;
  UiTops tops_;
  Screen screen_;
  std::vector<UiNode> nodes_;
  /// The overlay's nodes start here; its banners end at banners_end_.
  std::size_t overlay_start_ = 0;
  std::size_t banners_end_ = 0;
  SaveNotice save_notice_;
  ServiceOverlay overlay_;
  TouchRouter router_;
  std::function<void()> on_press_;
};

}  // namespace furrow::ui
