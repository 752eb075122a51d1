/*
 * Turns changes to a tree of objects into script hooks and listener events, over three pools: the
 * survivors, the active scene and the scene being built. Activity changes pass through
 * propagate(), which works down from the changed object, wakes or silences its scripts and queues
 * first starts for run_starts_and_updates(). Changes to a scene being built run no hooks until
 * finish_scene() makes it active and propagates from its roots. Destruction takes two steps:
 * request_destroy() marks a subtree, and sweep_destroyed() runs its last hooks and frees it.
 */
#include "runtime/core/scene_graph.h"

#include <algorithm>
#include <unordered_set>

#include "runtime/core/scheduler.h"

namespace furrow::runtime {

SceneGraph::SceneGraph(Scheduler& scheduler) : scheduler_(scheduler) {
  survivors_.name = "survivors";
}

SceneGraph::~SceneGraph() = default;

void SceneGraph::begin_scene(int index, std::string name) {
  building_ = std::make_unique<Scene>();
  building_->index = index;
  building_->name = std::move(name);
}

void SceneGraph::finish_scene() {
  // building_ is still set here, so a parentless object made by an on_disable hook lands in the
  // new scene and wakes with it below.
  if (active_) discard(*active_);
  active_ = std::move(building_);
  ++scenes_made_;
  update_list_dirty_ = true;
  // Copy: a hook may create top-level objects, which then join live on their own.
  const std::vector<GameObject*> roots = active_->roots;
  for (GameObject* root : roots) propagate(*root);
  // Has to follow the move out of building_: while that was set, make_survivor() would only defer
  // these objects again.
  std::vector<GameObject*> deferred;
  deferred.swap(deferred_survivors_);
  for (GameObject* object : deferred) make_survivor(*object);
}

void SceneGraph::discard(Scene& scene) {
  for (GameObject* root : scene.roots) {
    // With its own flag off, propagate() runs on_disable down the tree while all the scene's
    // objects still exist.
    root->active_self_ = false;
    propagate(*root);
  }
  for (auto& object : scene.objects) forget_scripts_of(*object);
  // These are raw pointers; one left behind would have the next sweep touch a freed object.
  std::erase_if(pending_destroy_, [&](GameObject* o) { return o->scene_ == &scene; });
  scene.roots.clear();
  scene.objects.clear();
  update_list_dirty_ = true;
}

GameObject& SceneGraph::create(std::string name, GameObject* parent) {
  // A child follows its parent's pool even while another scene is being built.
  Scene* scene = parent ? parent->scene_ : (building_ ? building_.get() : active_.get());
  if (!scene) {
    // Nothing loaded yet: such objects live with the survivors.
    scene = &survivors_;
  }
  auto owned = std::unique_ptr<GameObject>(new GameObject(this, scene, std::move(name), parent));
  GameObject& object = *owned;
  // A child made under a doomed object goes with it.
  object.pending_destroy_ = parent && parent->pending_destroy_;
  object.slot_ = object_slots_.add(&object);
  scene->objects.push_back(std::move(owned));
  if (parent)
    parent->children_.push_back(&object);
  else
    scene->roots.push_back(&object);
  if (scene != building_.get()) {
    object.active_in_hierarchy_ = !parent || parent->active_in_hierarchy_;
    if (object.active_in_hierarchy_) tell_activity(object, true);
  }
  update_list_dirty_ = true;
  return object;
}

void SceneGraph::set_active(GameObject& object, bool active) {
  if (object.active_self_ == active) return;
  object.active_self_ = active;
  if (object.scene_ == building_.get()) return;  // hooks wait for finish_scene()
  // Under an inactive parent this changes nothing yet; the flag is kept and counts once the parent
  // comes up.
  propagate(object);
}

void SceneGraph::propagate(GameObject& object) {
  const bool parent_active = !object.parent_ || object.parent_->active_in_hierarchy_;
  const bool now = object.active_self_ && parent_active && !object.destroyed_;
  // Children depend on this result and their own state, so an unchanged result ends the walk here.
  if (now == object.active_in_hierarchy_) return;
  // Stored before any hook runs, so a hook that switches this object again is compared with the
  // new state.
  object.active_in_hierarchy_ = now;
  tell_activity(object, now);
  // By index: a hook may add components to this very object.
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    auto* script = dynamic_cast<Script*>(object.components_[i].get());
    if (!script) continue;
    // An earlier script's hook may have switched the object off again; the remaining scripts must
    // then stay asleep.
    if (now && object.active_in_hierarchy_) {
      if (!script->awoken_) {
        script->awoken_ = true;
        script->awake();
      }
      // Checked afresh because awake() may disable the script or deactivate the object.
      if (script->enabled() && object.active_in_hierarchy_) go_live(*script);
    } else if (!now) {
      go_dormant(*script);
    }
  }
  // Comes after the on_disable hooks, so a sequence started by one of them is ended too.
  if (!now) scheduler_.cancel_sequences(object);
  const std::vector<GameObject*> children = object.children_;
  for (GameObject* child : children) propagate(*child);
}

void SceneGraph::go_live(Script& script) {
  if (script.live_) return;
  script.live_ = true;
  // Off and on again before the first start queues the script twice; started_ makes the second
  // entry a no-op.
  if (!script.started_) pending_start_.push_back(&script);
  script.on_enable();
}

void SceneGraph::go_dormant(Script& script) {
  if (!script.live_) return;
  script.live_ = false;
  script.on_disable();
}

void SceneGraph::script_enabled_changed(Script& script) {
  GameObject& object = script.game_object();
  // Nothing is lost by returning: propagate() reads enabled() when the object comes up.
  if (object.scene_ == building_.get() || !object.active_in_hierarchy_) return;
  if (script.enabled())
    go_live(script);
  else
    go_dormant(script);
}

void SceneGraph::attach(GameObject& object, std::unique_ptr<Component> component) {
  component->owner_ = &object;
  component->slot_ = component_slots_.add(component.get());
  Component& ref = *component;
  object.components_.push_back(std::move(component));
  update_list_dirty_ = true;
  if (object.scene_ != building_.get() && object.active_in_hierarchy_)
    for (SceneListener* l : listeners_) l->component_added(ref);
  auto* script = dynamic_cast<Script*>(&ref);
  if (!script || object.scene_ == building_.get() || !object.active_in_hierarchy_) return;
  // Set before the call: a propagate() already walking this object reaches the new script too and
  // must not wake it twice.
  script->awoken_ = true;
  script->awake();
  if (script->enabled() && object.active_in_hierarchy_) go_live(*script);
}

void SceneGraph::add_listener(SceneListener& listener) {
  listeners_.push_back(&listener);
  // Objects still being built are not visited; the listener hears of them when finish_scene()
  // propagates.
  for_each_object([&](GameObject& object) {
    if (object.active_in_hierarchy_) listener.object_activity_changed(object, true);
  });
}

void SceneGraph::remove_listener(SceneListener& listener) {
  std::erase(listeners_, &listener);
}

void SceneGraph::tell_activity(GameObject& object, bool active) {
  for (SceneListener* l : listeners_) l->object_activity_changed(object, active);
}

void SceneGraph::component_enabled_changed(Component& component) {
  for (SceneListener* l : listeners_) l->component_enabled_changed(component);
}

void SceneGraph::release(GameObject& object) {
  object_slots_.remove(object.slot_);
  for (const auto& component : object.components_) component_slots_.remove(component->slot_);
}

void SceneGraph::make_survivor(GameObject& object) {
  if (object.scene_ == &survivors_) return;
  if (object.scene_ == building_.get()) {
    deferred_survivors_.push_back(&object);
    return;
  }
  Scene& from = *object.scene_;
  if (object.parent_) {
    auto& siblings = object.parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), &object));
    object.parent_ = nullptr;
    // Without a parent only its own flag counts, so an object held down by an inactive parent
    // comes up here.
    propagate(object);
  } else {
    from.roots.erase(std::find(from.roots.begin(), from.roots.end(), &object));
  }
  survivors_.roots.push_back(&object);
  move_subtree(object, from, survivors_);
  update_list_dirty_ = true;
}

void SceneGraph::move_subtree(GameObject& object, Scene& from, Scene& to) {
  auto it = std::find_if(from.objects.begin(), from.objects.end(),
                         [&](const auto& p) { return p.get() == &object; });
  // Only the owning pointer changes pools; the object keeps its address, so raw pointers to it
  // stay valid. The two pools must differ, or push_back could invalidate the iterator.
  to.objects.push_back(std::move(*it));
  from.objects.erase(it);
  object.scene_ = &to;
  for (GameObject* child : object.children_) move_subtree(*child, from, to);
}

void SceneGraph::request_destroy(GameObject& object) {
  if (object.pending_destroy_) return;
  // The whole subtree is doomed from now on: no update, trigger or press reaches any of it.
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->pending_destroy_ = true;
    stack.insert(stack.end(), o->children_.begin(), o->children_.end());
  }
  // Only the top is listed, as the sweep walks down from it. If a child was asked for before its
  // parent, both are listed.
  pending_destroy_.push_back(&object);
}

void SceneGraph::forget_scripts_of(GameObject& object) {
  for (auto& component : object.components_)
    if (auto* script = dynamic_cast<Script*>(component.get())) {
      scheduler_.forget(*script);
      std::erase(pending_start_, script);
    }
}

void SceneGraph::sweep_destroyed() {
  if (pending_destroy_.empty()) return;
  std::vector<GameObject*> doomed;
  // Requests made by the on_disable hooks below collect in the emptied member and wait for the
  // next sweep.
  doomed.swap(pending_destroy_);
  std::unordered_set<const GameObject*> gone;
  for (GameObject* object : doomed) {
    object->destroyed_ = true;
    propagate(*object);  // on_disable of its live scripts
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      // Collected after propagate(), so children added by its hooks are included. Nothing is freed
      // yet, because later hooks may still reach these objects.
      gone.insert(o);
      forget_scripts_of(*o);
      for (GameObject* child : o->children_) stack.push_back(child);
    }
    Scene& scene = *object->scene_;
    if (object->parent_)
      std::erase(object->parent_->children_, object);
    else
      std::erase(scene.roots, object);
  }
  for (Scene* scene : {&survivors_, active_.get(), building_.get()})
    if (scene)
      std::erase_if(scene->objects, [&](const auto& p) { return gone.count(p.get()) != 0; });
  // update_list_ still points at freed scripts; the flag forces a rebuild before the next walk.
  update_list_dirty_ = true;
}

void SceneGraph::rebuild_update_list() {
  update_list_.clear();
  for_each_object([this](GameObject& object) {
    // Dormant scripts are listed too and skipped during the walk, so enabling or disabling needs
    // no rebuild.
    for (const auto& component : object.components_)
      if (auto* script = dynamic_cast<Script*>(component.get())) update_list_.push_back(script);
  });
  update_list_dirty_ = false;
}

void SceneGraph::run_starts_and_updates() {
  std::vector<Script*> starting;
  starting.swap(pending_start_);
  for (Script* script : starting) {
    // A script that went dormant is dropped without being marked started, so go_live() queues it
    // again when it returns.
    if (script->started_ || !script->live_ || script->game_object().pending_destroy_) continue;
    script->started_ = true;
    script->start();
  }
  // Scripts added by a start() above get into this list, but started_ keeps them from updating
  // before their own start next frame.
  if (update_list_dirty_) rebuild_update_list();
  // The list stays as it is during the walk: destruction is deferred and additions set the
  // dirty flag, to be picked up next frame.
  for (Script* script : update_list_)
    if (script->live_ && script->started_ && !script->game_object().pending_destroy_)
      script->update();
}

void SceneGraph::app_paused(bool paused) {
  std::vector<Script*> live;
  for_each_object([&](GameObject& object) {
    for (const auto& component : object.components_)
      if (auto* script = dynamic_cast<Script*>(component.get()); script && script->live_)
        live.push_back(script);
  });
  // Hooks run from a copy, as they may change the tree; one may also silence a later script, hence
  // the second check.
  for (Script* script : live)
    if (script->live_) script->on_application_pause(paused);
}

}  // namespace furrow::runtime
