/*
 * Keeps a map from button to the time it was last noted as shown, fed by the scene graph's events.
 * The listener calls all end in note(), which stamps or erases an entry, and shown_at() only
 * reads. The graph must outlive the clock, whose destructor unregisters from it.
 */
#include "runtime/ui/shown_clock.h"

#include "platform/components.h"
#include "runtime/core/scene_graph.h"

namespace furrow::ui {

ShownClock::ShownClock(runtime::SceneGraph& graph, std::function<std::int64_t()> now_ns)
    : graph_(graph), now_ns_(std::move(now_ns)) {
  graph_.add_listener(*this);
}

ShownClock::~ShownClock() {
  graph_.remove_listener(*this);
}

// Puts the generation in the upper 32 bits and the index in the lower, so handles that differ in
// either get different keys: generation 2, index 5 gives 0x200000005.
std::uint64_t ShownClock::key(const Button& button) const {
  const runtime::Handle<Button> h = graph_.handle_of(button);
  return (std::uint64_t{h.generation} << 32) | h.index;
}

void ShownClock::note(const Button& button, bool shown) {
  // Gone out of sight, it is forgotten: the map holds only what can be seen.
  if (shown)
    shown_[key(button)] = now_ns_();
  else
    shown_.erase(key(button));
}

std::optional<std::int64_t> ShownClock::shown_at(const Button& button) const {
  const auto it = shown_.find(key(button));
  if (it == shown_.end()) return std::nullopt;
  return it->second;
}

void ShownClock::object_activity_changed(GameObject& object, bool active) {
  if (const auto* button = object.get_component<Button>()) note(*button, active);
}

void ShownClock::component_added(Component& component) {
  if (const auto* button = dynamic_cast<const Button*>(&component)) note(*button, true);
}

void ShownClock::component_enabled_changed(Component& component) {
  if (const auto* button = dynamic_cast<const Button*>(&component))
    note(*button, button->enabled() && button->game_object().active_in_hierarchy());
}

}  // namespace furrow::ui
