#pragma once
// Scene objects, their transform and the component base.
//
// A scene is a tree of GameObjects. Each object has a name, a tag, its own active flag and an
// ordered list of children; it is active in the hierarchy when it and all its ancestors are
// active. Components hang off an object; the object owns them.
//
// Activation takes effect at once: the on_enable/on_disable hooks of the scripts below the object
// run inside set_active, parent before children, in child order. Destruction is deferred to the
// end of the frame. References inside one scene are plain pointers; the scene owns its objects.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace furrow {

class GameObject;
class Script;
namespace runtime {
class SceneGraph;
struct Scene;
}  // namespace runtime

/// Position and orientation of an object, relative to its parent.
class Transform {
 public:
  /// World-space position.
  Vec3 position() const;
  void set_position(Vec3 world);
  /// World-space orientation.
  Quat rotation() const;
  void set_rotation(Quat world);

  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) { local_position_ = p; }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) { local_rotation_ = q; }

  /// Turns the object (position and orientation) about the world axis through `point`.
  void rotate_around(Vec3 point, Vec3 axis, float degrees);

  GameObject& game_object() const { return *owner_; }

 private:
  friend class GameObject;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  GameObject* owner_;
  Vec3 local_position_;
  Quat local_rotation_;
};

/// Base of everything that hangs off a GameObject. Enabled by default.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& game_object() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  /// For scripts this runs on_enable/on_disable at once when the object is active.
  void set_enabled(bool enabled);

 protected:
  /// Called by set_enabled after the flag changed.
  virtual void enabled_changed() {}

 private:
  friend class GameObject;
  friend class runtime::SceneGraph;
  GameObject* owner_ = nullptr;
  std::uint32_t slot_ = 0;  // the runtime's handle slot
  bool enabled_ = true;
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  /// Runs the enable/disable hooks of the whole subtree before it returns.
  void set_active(bool active);

  GameObject* parent() const { return parent_; }
  std::span<GameObject* const> children() const { return children_; }
  std::size_t child_count() const { return children_.size(); }
  GameObject& child(std::size_t i) const { return *children_[i]; }
  /// The direct child with that name, or null.
  GameObject* find_child(std::string_view name) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  /// Creates a child at the end of the child list; it starts active.
  GameObject& create_child(std::string name);

  /// Adds a component. On a live, active object a script's awake and on_enable run at once.
  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    attach(std::move(owned));
    return ref;
  }

  /// The first component of type T on this object, or null.
  template <class T>
  T* get_component() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  /// The first component of type T on this object, then on its descendants depth-first in
  /// child order; inactive descendants are skipped.
  template <class T>
  T* get_component_in_children() const {
    if (auto* t = get_component<T>()) return t;
    for (GameObject* child : children_)
      if (child->active_in_hierarchy_)
        if (auto* t = child->get_component_in_children<T>()) return t;
    return nullptr;
  }

  std::span<const std::unique_ptr<Component>> components() const { return components_; }

  /// Keeps this object (moved to the top level) and its subtree when another scene loads.
  void dont_destroy_on_load();
  bool survives_loads() const { return survives_loads_; }

  /// True once destroy() has been asked for it or an ancestor; it goes at the end of the frame.
  bool pending_destroy() const { return pending_destroy_; }

 private:
  friend class runtime::SceneGraph;
  friend class Component;
  GameObject(runtime::SceneGraph* graph, runtime::Scene* scene, std::string name,
             GameObject* parent);
  void attach(std::unique_ptr<Component> component);

  runtime::SceneGraph* graph_;
  runtime::Scene* scene_;
  std::uint32_t slot_ = 0;  // the runtime's handle slot
  std::string name_;
  std::string tag_;
  GameObject* parent_;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{this};
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool survives_loads_ = false;
  bool pending_destroy_ = false;
  bool destroyed_ = false;
};

/// Creates a top-level object in the scene being built, or in the active scene.
GameObject& create_object(std::string name);

/// Destroys the object and its subtree at the end of the frame (on_disable runs then).
void destroy(GameObject& object);

}  // namespace furrow
