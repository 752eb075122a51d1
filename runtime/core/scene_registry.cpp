// What the game registers with the runtime: its scenes in build order and its script classes;
// loading a scene now or at the end of the frame.

#include "runtime/core/runtime.h"

#include <string>

#include "runtime/core/scene_graph.h"

namespace furrow::runtime {

// Indices and names are not checked for duplicates; lookups return the first match. Adding a scene
// may move the vector, so a SceneDef pointer from a lookup holds only until the next registration.
void Runtime::register_scene(SceneDef scene) {
  scenes_.push_back(std::move(scene));
}

// The first registration of a class name wins. Only the address is kept, so `info` must outlive
// the runtime.
void Runtime::register_script(const ScriptInfo& info) {
  if (!find_script_class(info.class_name)) script_classes_.push_back(&info);
}

const ScriptInfo* Runtime::find_script_class(std::string_view class_name) const {
  for (const ScriptInfo* info : script_classes_)
    if (info->class_name == class_name) return info;
  return nullptr;
}

const SceneDef* Runtime::scene_by_index(int index) const {
  for (const SceneDef& s : scenes_)
    if (s.index == index) return &s;
  return nullptr;
}

const SceneDef* Runtime::scene_by_name(std::string_view name) const {
  for (const SceneDef& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}

bool Runtime::build_scene(const SceneDef& def) {
  graph_->begin_scene(def.index, def.name);
  def.build();
  // Settings need the built scripts to exist and must be in place before finish_scene() runs
  // awake.
  if (def.index == 0) apply_settings();
  graph_->finish_scene();
  return true;
}

bool Runtime::load_scene_now(int build_index) {
  const SceneDef* def = scene_by_index(build_index);
  return def && build_scene(*def);
}

bool Runtime::load_scene_now(std::string_view name) {
  const SceneDef* def = scene_by_name(name);
  return def && build_scene(*def);
}

// An unknown index is logged and leaves an earlier request standing. Otherwise the last request
// wins: asking for 2 and then 1 in one frame leaves 1 pending.
void Runtime::request_load(int build_index) {
  if (!scene_by_index(build_index)) {
    log_error("no scene with build index " + std::to_string(build_index));
    return;
  }
  pending_scene_ = build_index;
}

void Runtime::request_load(std::string_view name) {
  const SceneDef* def = scene_by_name(name);
  if (!def) {
    log_error("no scene named \"" + std::string(name) + "\"");
    return;
  }
  pending_scene_ = def->index;
}

std::optional<int> Runtime::pending_scene() const {
  return pending_scene_;
}

// Gives -1 before any scene is active. During a build it still reports the old scene.
int Runtime::active_scene_index() const {
  const Scene* scene = graph_->active();
  return scene ? scene->index : -1;
}

std::string Runtime::active_scene_name() const {
  const Scene* scene = graph_->active();
  return scene ? scene->name : std::string();
}

}  // namespace furrow::runtime
