// Finding objects and scripts in the live scenes, in hierarchy order.

#include "runtime/core/runtime.h"

#include <vector>

#include "runtime/core/scene_graph.h"

namespace furrow::runtime {

void Runtime::for_each_object(const std::function<void(GameObject&)>& fn) const {
  graph_->for_each_object(fn);
}

Script* Runtime::find_script(std::string_view class_name) const {
  Script* found = nullptr;
  graph_->for_each_object([&](GameObject& object) {
    // The walk cannot be stopped from here, so later objects are skipped once a match is found.
    // Inactive objects and disabled scripts still count.
    if (found || object.pending_destroy()) return;
    for (const auto& component : object.components())
      if (auto* s = dynamic_cast<Script*>(component.get());
          s && s->script_info().class_name == class_name) {
        found = s;
        return;
      }
  });
  return found;
}

GameObject* Runtime::find_path(std::string_view path) const {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  // Using <= keeps the last part: "A/B" gives "A" with start 2, then "B" with start 4, which ends
  // the loop. An empty path gives one empty part and is rejected below, as is a leading slash.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  if (parts.empty() || parts.front().empty()) return nullptr;
  GameObject* found = nullptr;
  auto search_roots = [&](const std::vector<GameObject*>& roots) {
    for (GameObject* root : roots) {
      if (found) return;
      if (root->name() != parts.front() || root->pending_destroy()) continue;
      GameObject* at = root;
      // Takes the first child of each name without backtracking; if the path breaks off, the next
      // root of the same name is tried.
      for (std::size_t i = 1; at && i < parts.size(); ++i) at = at->find_child(parts[i]);
      if (at) found = at;
    }
  };
  // The active scene is searched first, so its objects win over survivors with the same path.
  if (const Scene* scene = graph_->active()) search_roots(scene->roots);
  search_roots(graph_->survivors().roots);
  return found;
}

GameObject* Runtime::find_with_tag(std::string_view tag, int k) const {
  GameObject* found = nullptr;
  int seen = 0;
  graph_->for_each_object([&](GameObject& object) {
    if (found || !object.active_in_hierarchy() || object.pending_destroy() || object.tag() != tag)
      return;
    // Counts matches from 0, so k = 1 returns the second active object with the tag; too large or
    // negative a k gives null.
    if (seen++ == k) found = &object;
  });
  return found;
}

}  // namespace furrow::runtime
