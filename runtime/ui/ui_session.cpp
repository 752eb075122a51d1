/*
 * Holds the one list of nodes that drawing, touches and the layout checks share. refresh()
 * rebuilds it from the scene, then appends the save notice and the services' overlay, so that
 * later parts lie on top. A finger going down and the queries refresh first, to meet the scene as
 * it is now; moves and lifts go straight to the router, which works from its own finger records.
 */
#include "runtime/ui/ui_session.h"

#include "platform/engine.h"
#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "runtime/store/preference_store.h"

namespace furrow::ui {

// The router's clock reads `rt` on each call, so `rt` must outlive the session.
UiSession::UiSession(runtime::Runtime& rt)
    : rt_(rt),
      tops_(rt.graph()),
      overlay_(rt.graph()),
      router_(rt.graph(), [&rt] { return rt.real_ns(); }) {}

void UiSession::set_screen(const Screen& screen) {
  screen_ = screen;
}

const std::vector<UiNode>& UiSession::refresh() {
  // Replaces the whole list: pointers to nodes from an earlier refresh are no longer valid.
  nodes_ = layout_ui(tops_.in_order(), screen_);
  // The start-up scenes (build indices 0 and 1) pass too quickly to read a notice in.
  save_notice_.add_to(nodes_, screen_, rt_.prefs().unsaved_causes(), rt_.real_ns(),
                      rt_.active_scene_index() >= 2);
  // Taken after the save notice is added, so the notice does not count as overlay in
  // check_layout().
  overlay_start_ = nodes_.size();
  banners_end_ = overlay_.add_to(nodes_, screen_, rt_.real_ns());
  return nodes_;
}

void UiSession::step_overlay() {
  // The nodes are thrown away; the call is made for what it updates in the overlay. nodes_ and its
  // two indices stay as they were.
  std::vector<UiNode> scratch;
  overlay_.add_to(scratch, screen_, rt_.real_ns());
}

void UiSession::finger_down(int id, float x, float y) {
  refresh();
  // The ads sit over the game: whatever they cover is out of reach, and only their own buttons
  // take a press.
  if (router_.down(id, x, y, nodes_) && on_press_) on_press_();
}

void UiSession::finger_move(int id, float x, float y) {
  router_.move(id, x, y);
}

void UiSession::finger_up(int id) {
  router_.up(id);
}

std::optional<Vec2> UiSession::find_button(std::string_view operation) {
  refresh();
  // The first match in draw order is taken, even if something covers it.
  for (const UiNode& n : nodes_) {
    if (n.button && describe_button(n.button) == operation)
      return Vec2{n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2};
  }
  return std::nullopt;
}

namespace {

std::string name_of(const UiNode& n) {
  if (n.button) return describe_button(n.button);
  return n.object ? n.object->name() : "an ad";
}

std::string where(const Rect& r) {
  return "(" + std::to_string(static_cast<int>(r.x)) + "," + std::to_string(static_cast<int>(r.y)) +
         " " + std::to_string(static_cast<int>(r.w)) + "x" + std::to_string(static_cast<int>(r.h)) +
         ")";
}

}  // namespace

// Banners are checked first, against the screen and each other, then the reachable elements. The
// first fault found ends the check.
std::string UiSession::check_layout() {
  refresh();
  const Rect safe = screen_.safe_area();
  // The buttons a player can reach: a touch on their middle lands on them.
  std::vector<const UiNode*> reachable;
  for (const UiNode& n : nodes_) {
    // Disabled buttons are checked too, since they take up space and catch touches.
    if (!n.button && !n.control && !n.disabled) continue;
    const UiHit hit = hit_test(nodes_, n.rect.x + n.rect.w / 2, n.rect.y + n.rect.h / 2);
    // Comparing addresses works because hit_test() returns a pointer into this same list.
    if (hit.node == &n) reachable.push_back(&n);
  }
  // Half a pixel of tolerance for fractional positions: with the safe edge at 1280, a right side
  // at 1280.4 passes and one at 1281 does not.
  constexpr float kSlack = 0.5f;
  const auto off_screen = [&](const Rect& r) {
    return r.x < safe.x - kSlack || r.y < safe.y - kSlack || r.x + r.w > safe.x + safe.w + kSlack ||
           r.y + r.h > safe.y + safe.h + kSlack;
  };
  for (std::size_t i = overlay_start_; i < banners_end_; ++i) {
    const Rect& r = nodes_[i].rect;
    if (off_screen(r)) return "a banner " + where(r) + " is off the screen";
    // Looking only at earlier banners tests each pair once.
    for (std::size_t j = overlay_start_; j < i; ++j)
      if (nodes_[j].rect.overlaps(r))
        return "a banner " + where(nodes_[j].rect) + " overlaps a banner " + where(r);
  }
  for (const UiNode* n : reachable) {
    const Rect& r = n->rect;
    if (off_screen(r)) return name_of(*n) + " " + where(r) + " is off the screen";
    // The overlay's own buttons are drawn over its banners.
    const bool in_overlay = n >= nodes_.data() + overlay_start_;
    for (std::size_t i = overlay_start_; i < banners_end_ && !in_overlay; ++i)
      if (nodes_[i].rect.overlaps(r))
        return name_of(*n) + " " + where(r) + " is under a banner " + where(nodes_[i].rect);
    for (const UiNode* m : reachable)
      if (m < n && m->rect.overlaps(r))
        return name_of(*m) + " " + where(m->rect) + " overlaps " + name_of(*n) + " " + where(r);
  }
  return "ok";
}

bool UiSession::settling_at(float x, float y) {
  refresh();
  const UiHit hit = hit_test(nodes_, x, y);
  // Mirrors down(): a control takes the finger ahead of a button and does not wait to settle.
  return hit.button && !hit.control && router_.settling(*hit.button);
}

std::string UiSession::ui_at(float x, float y) {
  refresh();
  const UiHit hit = hit_test(nodes_, x, y);
  return describe_button(hit.button);
}

}  // namespace furrow::ui
