#pragma once
// The outermost UI elements of the live scenes (objects with a UiRect and none above them), in
// hierarchy order, kept in step from the scene graph's change events, so that laying out the UI
// never walks the thousands of field patches beside it. Held by handle: an element that goes
// drops out of the list.

#include <vector>

#include "runtime/core/handle.h"
#include "runtime/core/scene_listener.h"

namespace furrow {
class GameObject;
}
namespace furrow::runtime {
class SceneGraph;
}

namespace furrow::ui {

class UiTops : public runtime::SceneListener {
 public:
  /// Subscribes to `graph` and takes in what is live now.
  explicit UiTops(runtime::SceneGraph& graph);
  ~UiTops() override;
  UiTops(const UiTops&) = delete;
  UiTops& operator=(const UiTops&) = delete;

  /// The outermost elements that have been active, in hierarchy order (some may be inactive now).
  const std::vector<const GameObject*>& in_order();

  void object_activity_changed(GameObject& object, bool active) override;
  void component_added(Component& component) override;
  void component_enabled_changed(Component&) override {}

 private:
  void take(const GameObject& object);
  runtime::SceneGraph& graph_;
  std::vector<runtime::Handle<GameObject>> handles_;
  std::vector<const GameObject*> ordered_;
  bool dirty_ = true;
};

}  // namespace furrow::ui
