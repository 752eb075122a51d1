/*
 * Keeps track of the outermost UI elements without searching the scenes each frame. Scene graph
 * events bring in candidates through take() and set dirty_; in_order() then drops dead handles,
 * sorts the rest and keeps the result until something changes again. Handles are what is
 * remembered between events, because an object may be destroyed at any time, while the plain
 * pointers in ordered_ are checked through those handles at each call.
 */
#include "runtime/ui/ui_tops.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/ui.h"
#include "runtime/core/scene_graph.h"

namespace furrow::ui {

namespace {

bool is_top(const GameObject& o) {
  if (!o.get_component<UiRect>()) return false;
  // Looks through the whole chain, since plain groups without a UiRect may stand between an
  // element and the one that encloses it.
  for (const GameObject* p = o.parent(); p; p = p->parent())
    if (p->get_component<UiRect>()) return false;
  return true;
}

/// Where an object stands in hierarchy order: survivors' roots before the active scene's, then
/// the index among its siblings at every level.
std::vector<std::size_t> order_key(runtime::SceneGraph& graph, const GameObject& o) {
  // Collected from the object up to its root and reversed at the end, so that comparing two keys
  // decides at the highest level where they differ. The third child of the active scene's second
  // root collects 2, 1, 1 and ends as {1, 1, 2}; one under a survivor starts with 0 and sorts
  // before it.
  std::vector<std::size_t> key;
  const GameObject* at = &o;
  for (; at->parent(); at = at->parent()) {
    const auto siblings = at->parent()->children();
    key.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), at) -
                                           siblings.begin()));
  }
  const auto index_in = [at](const std::vector<GameObject*>& roots) {
    return static_cast<std::size_t>(std::find(roots.begin(), roots.end(), at) - roots.begin());
  };
  const std::vector<GameObject*>& survivors = graph.survivors().roots;
  const std::size_t s = index_in(survivors);
  // A root that is not found yields the list's size, which means it belongs to the active scene.
  if (s < survivors.size()) {
    key.push_back(s);
    key.push_back(0);
  } else {
    key.push_back(graph.active() ? index_in(graph.active()->roots) : 0);
    key.push_back(1);
  }
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

UiTops::UiTops(runtime::SceneGraph& graph) : graph_(graph) {
  // The graph must outlive this object, whose destructor calls it to end the listening.
  graph_.add_listener(*this);
}

UiTops::~UiTops() {
  graph_.remove_listener(*this);
}

void UiTops::take(const GameObject& object) {
  if (!is_top(object)) return;
  const runtime::Handle<GameObject> h = graph_.handle_of(object);
  // An object can be reported more than once, by its activity and by its component; a second entry
  // would lay it out twice.
  if (std::find(handles_.begin(), handles_.end(), h) != handles_.end()) return;
  handles_.push_back(h);
  dirty_ = true;
}

void UiTops::object_activity_changed(GameObject& object, bool active) {
  if (active) take(object);
  // A scene going away: its elements drop out at the next ordering, once their handles die.
  if (!active && object.get_component<UiRect>()) dirty_ = true;
}

void UiTops::component_added(Component& component) {
  // Taken even if the object is inactive, since layout skips it until it is shown.
  if (dynamic_cast<UiRect*>(&component)) take(component.game_object());
}

const std::vector<const GameObject*>& UiTops::in_order() {
  // An element destroyed since the last ordering must not be handed out.
  for (const runtime::Handle<GameObject> h : handles_)
    if (!graph_.resolve(h) || graph_.resolve(h)->pending_destroy()) dirty_ = true;
  if (!dirty_) return ordered_;
  // Must come before the keys are built, because the loop below dereferences every handle it
  // resolves.
  std::erase_if(handles_, [this](runtime::Handle<GameObject> h) {
    const GameObject* o = graph_.resolve(h);
    return !o || o->pending_destroy();
  });
  std::vector<std::pair<std::vector<std::size_t>, const GameObject*>> keyed;
  for (const runtime::Handle<GameObject> h : handles_) {
    const GameObject* o = graph_.resolve(h);
    keyed.emplace_back(order_key(graph_, *o), o);
  }
  std::sort(keyed.begin(), keyed.end());
  ordered_.clear();
  for (const auto& [key, o] : keyed) ordered_.push_back(o);
  dirty_ = false;
  // The reference stays the same, but its contents are rebuilt by a later call, so callers should
  // not keep pointers from it across scene changes.
  return ordered_;
}

}  // namespace furrow::ui
