#pragma once
// When each button came into sight: the real time at which its object last became active in
// the hierarchy (its panel opened, its scene came up) or its Button was last enabled. The touch
// router asks it so that a tap meant for the screen before a change does not land on what the
// change showed in the same place.

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "runtime/core/scene_listener.h"

namespace furrow {
class Button;
}

namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::ui {

class ShownClock : public runtime::SceneListener {
 public:
  /// Listens to `graph` until it goes; `now_ns` reads the real time.
  ShownClock(runtime::SceneGraph& graph, std::function<std::int64_t()> now_ns);
  ~ShownClock() override;
  ShownClock(const ShownClock&) = delete;
  ShownClock& operator=(const ShownClock&) = delete;

  /// Real time in nanoseconds at which `button` last came into sight; nothing for a button
  /// that is not in sight.
  std::optional<std::int64_t> shown_at(const Button& button) const;

  void object_activity_changed(GameObject& object, bool active) override;
  void component_added(Component& component) override;
  void component_enabled_changed(Component& component) override;

 private:
  std::uint64_t key(const Button& button) const;
  void note(const Button& button, bool shown);
  runtime::SceneGraph& graph_;
  std::function<std::int64_t()> now_ns_;
  std::unordered_map<std::uint64_t, std::int64_t> shown_;
};

}  // namespace furrow::ui
