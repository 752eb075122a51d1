#pragma once
// The object tree of the active scene and of the objects that survive scene loads, and the
// calls of the script hooks that follow from changes to it.
//
// Order of hooks within one change: objects parent first, then children in child order; on one
// object, scripts in the order they were added; awake before on_enable. Starts run at the next
// update step in the order the scripts went live. Structural changes during a walk are safe:
// the update walk uses a list rebuilt only between frames, destruction waits for the sweep at the
// end of the frame, and added objects and scripts join the walk from the next frame.

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine.h"
#include "runtime/core/handle.h"
#include "runtime/core/scene_listener.h"

namespace furrow::runtime {

class Scheduler;

struct Scene {
  int index = -1;
  std::string name;
  /// Owns every object of the scene, in creation order.
  std::vector<std::unique_ptr<GameObject>> objects;
  /// Top-level objects in hierarchy order.
  std::vector<GameObject*> roots;
};

class SceneGraph {
 public:
  explicit SceneGraph(Scheduler& scheduler);
  ~SceneGraph();

  /// Starts building a new scene: create() puts objects there and no hook runs until
  /// finish_scene().
  void begin_scene(int index, std::string name);
  /// The scene being built, or null.
  Scene* building() { return building_.get(); }
  /// Discards the active scene (on_disable of its live scripts, then its objects), makes the
  /// built scene active and runs awake and on_enable of its active scripts.
  void finish_scene();
  /// How many scenes have been made active so far.
  long scenes_made() const { return scenes_made_; }

  Scene* active() const { return active_.get(); }
  Scene& survivors() { return survivors_; }

  GameObject& create(std::string name, GameObject* parent);
  void request_destroy(GameObject& object);
  /// Destroys what was asked for during the frame.
  void sweep_destroyed();

  /// Runs pending starts, then update of every live script, in hierarchy order.
  void run_starts_and_updates();
  void app_paused(bool paused);

  /// Every object in hierarchy order: survivors first, then the active scene.
  template <class F>
  void for_each_object(F&& fn) const {
    for (GameObject* root : survivors_.roots) walk(*root, fn);
    if (active_)
      for (GameObject* root : active_->roots) walk(*root, fn);
  }

  /// Handles for holding an object or component across frames; they resolve to null once it
  /// is destroyed (at the sweep, or with its scene).
  Handle<GameObject> handle_of(const GameObject& object) const {
    return object_slots_.handle<GameObject>(object.slot_);
  }
  template <class T>
  requires std::is_base_of_v<Component, T> Handle<T> handle_of(const T& component)
  const { return component_slots_.handle<T>(component.slot_); }
  GameObject* resolve(Handle<GameObject> h) const { return object_slots_.resolve(h); }
  template <class T>
  requires std::is_base_of_v<Component, T> T* resolve(Handle<T> h) const {
    return component_slots_.resolve(h);
  }

  /// Frees the handle slots of a dying object and of its components.
  void release(GameObject& object);
  /// Subscribes to the change events; the listener first hears every object now active, as
  /// if it had just come up. It must unsubscribe before it goes.
  void add_listener(SceneListener& listener);
  void remove_listener(SceneListener& listener);

  // Called by GameObject, Component and Script.
  void component_enabled_changed(Component& component);
  void set_active(GameObject& object, bool active);
  void attach(GameObject& object, std::unique_ptr<Component> component);
  void script_enabled_changed(Script& script);
  void make_survivor(GameObject& object);

 private:
  template <class F>
  static void walk(GameObject& object, F& fn) {
    fn(object);
    for (std::size_t i = 0; i < object.children_.size(); ++i) walk(*object.children_[i], fn);
  }
  /// Recomputes the object's activity in the hierarchy and runs the hooks of every change.
  void propagate(GameObject& object);
  void go_live(Script& script);
  void go_dormant(Script& script);
  void rebuild_update_list();
  void forget_scripts_of(GameObject& object);
  /// Moves the subtree's ownership from one scene's pool to another's.
  void move_subtree(GameObject& object, Scene& from, Scene& to);
  void discard(Scene& scene);

  void tell_activity(GameObject& object, bool active);

  Scheduler& scheduler_;
  // Before the scenes: their objects release their slots as they go.
  SlotTable<GameObject> object_slots_;
  SlotTable<Component> component_slots_;
  std::vector<SceneListener*> listeners_;
  Scene survivors_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> building_;
  std::vector<Script*> update_list_;
  bool update_list_dirty_ = true;
  long scenes_made_ = 0;
  std::vector<Script*> pending_start_;
  std::vector<GameObject*> pending_destroy_;
  /// Asked to survive while their scene was being built; moved once it is live.
  std::vector<GameObject*> deferred_survivors_;
};

}  // namespace furrow::runtime
