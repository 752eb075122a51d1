#pragma once
// Change events of the scene graph, for backends (the renderer) that keep their own data in step
// instead of walking every object each frame.
//
// When each is called:
//   object_activity_changed  right after an object's activity in the hierarchy changed, also
//                            for objects made live, a scene coming up or going (every object of
//                            a discarded scene that was active hears false before it goes) and
//                            destruction; an object that was never active is never reported.
//   component_added          a component joined an object that is active in the hierarchy.
//   component_enabled_changed  a component's enabled flag changed (any object).
// Listeners must not change the scene from these calls.

namespace furrow {
class GameObject;
class Component;
}  // namespace furrow

namespace furrow::runtime {

class SceneListener {
 public:
  virtual ~SceneListener() = default;
  virtual void object_activity_changed(GameObject& object, bool active) = 0;
  virtual void component_added(Component& component) = 0;
  virtual void component_enabled_changed(Component& component) = 0;
};

}  // namespace furrow::runtime
