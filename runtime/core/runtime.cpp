#include "runtime/core/runtime.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "runtime/core/main_thread_queue.h"
#include "runtime/core/scene_graph.h"
#include "runtime/core/scheduler.h"
#include "runtime/core/system.h"

namespace furrow::runtime {

namespace {
// Read from SDK threads by post_to_main_thread, so it is atomic.
std::atomic<Runtime*> g_current = nullptr;
}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  previous_ = g_current.exchange(this);
  auto sink = [this](std::string_view message) { log_error(message); };
  prefs_ = options_.data_dir.empty() ? PreferenceStore::in_memory(sink)
                                     : PreferenceStore::open(options_.data_dir, sink);
  queue_ = std::make_unique<MainThreadQueue>();
  scheduler_ = std::make_unique<Scheduler>();
  graph_ = std::make_unique<SceneGraph>(*scheduler_);
}

Runtime::~Runtime() {
  // Scripts go before the scheduler that holds their sequences.
  graph_.reset();
  scheduler_.reset();
  // A runtime made inside another (a test's own) hands the services back to the outer one.
  Runtime* self = this;
  g_current.compare_exchange_strong(self, previous_);
}

Runtime* Runtime::current() {
  return g_current;
}

void Runtime::register_scene(SceneDef scene) {
  scenes_.push_back(std::move(scene));
}

void Runtime::register_script(const ScriptInfo& info) {
  if (!find_script_class(info.class_name)) script_classes_.push_back(&info);
}

const ScriptInfo* Runtime::find_script_class(std::string_view class_name) const {
  for (const ScriptInfo* info : script_classes_)
    if (info->class_name == class_name) return info;
  return nullptr;
}

bool Runtime::set_setting(std::string_view class_name, std::string_view field,
                          const FieldValue& value) {
  const ScriptInfo* info = find_script_class(class_name);
  const FieldInfo* f = info ? info->find_field(field) : nullptr;
  if (!f || f->is_static) return false;
  // Check the kind now, so that a bad setting is refused before anything is built.
  const bool fits = std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        switch (f->kind) {
          case FieldKind::integer:
            return std::is_same_v<V, int>;
          case FieldKind::number:
            return std::is_same_v<V, int> || std::is_same_v<V, float>;
          case FieldKind::boolean:
            return std::is_same_v<V, bool>;
          case FieldKind::text:
            return std::is_same_v<V, std::string>;
          case FieldKind::text_list:
            return std::is_same_v<V, StringList>;
          default:
            return false;
        }
      },
      value);
  if (!fits) return false;
  settings_.push_back({std::string(class_name), std::string(field), value});
  return true;
}

void Runtime::apply_settings() {
  Scene* scene = graph_->building();
  if (!scene || settings_.empty()) return;
  for (auto& object : scene->objects)
    for (const auto& component : object->components())
      if (auto* script = dynamic_cast<Script*>(component.get()))
        for (const Setting& s : settings_)
          if (script->script_info().class_name == s.class_name)
            if (const FieldInfo* f = script->script_info().find_field(s.field))
              write_field(*f, script, s.value);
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

int Runtime::active_scene_index() const {
  const Scene* scene = graph_->active();
  return scene ? scene->index : -1;
}

std::string Runtime::active_scene_name() const {
  const Scene* scene = graph_->active();
  return scene ? scene->name : std::string();
}

void Runtime::step_frame(std::int64_t frame_ns) {
  ++frames_;
  const std::int64_t game_step =
      static_cast<std::int64_t>(std::llround(static_cast<double>(frame_ns) * time_scale_));
  real_ns_ += frame_ns;
  game_ns_ += game_step;
  last_real_dt_ = static_cast<float>(frame_ns * 1e-9);
  last_game_dt_ = static_cast<float>(game_step * 1e-9);

  queue_->drain();
  for (auto& fn : physics_steps_) fn();
  graph_->run_starts_and_updates();
  scheduler_->run_sequences(game_ns_, real_ns_);
  scheduler_->run_delayed_calls(game_ns_);
  for (auto& fn : present_steps_) fn();
  graph_->sweep_destroyed();
  if (pending_scene_) {
    const int index = *pending_scene_;
    pending_scene_.reset();
    load_scene_now(index);
  }
}

void Runtime::add_frame_step(FrameStep step, std::function<void()> fn) {
  (step == FrameStep::physics ? physics_steps_ : present_steps_).push_back(std::move(fn));
}

void Runtime::set_app_paused(bool paused) {
  graph_->app_paused(paused);
}

void Runtime::report_trigger(GameObject& a, GameObject& b, bool enter) {
  auto usable = [](GameObject& o) -> Collider* {
    if (!o.active_in_hierarchy() || o.pending_destroy()) return nullptr;
    for (const auto& component : o.components())
      if (auto* c = dynamic_cast<Collider*>(component.get()); c && c->enabled()) return c;
    return nullptr;
  };
  Collider* ca = usable(a);
  Collider* cb = usable(b);
  if (!ca || !cb || (!ca->is_trigger() && !cb->is_trigger())) return;
  auto tell = [enter](GameObject& o, Collider& other) {
    for (std::size_t i = 0; i < o.components().size(); ++i)
      if (auto* s = dynamic_cast<Script*>(o.components()[i].get()); s && s->is_live()) {
        if (enter)
          s->on_trigger_enter(other);
        else
          s->on_trigger_exit(other);
      }
  };
  tell(a, *cb);
  tell(b, *ca);
}

SceneGraph& Runtime::graph() {
  return *graph_;
}
Scheduler& Runtime::scheduler() {
  return *scheduler_;
}
MainThreadQueue& Runtime::main_queue() {
  return *queue_;
}
PreferenceStore& Runtime::prefs() {
  return *prefs_;
}

std::int64_t Runtime::game_ns() const {
  return game_ns_;
}
std::int64_t Runtime::real_ns() const {
  return real_ns_;
}
long Runtime::frame_count() const {
  return frames_;
}
float Runtime::time_scale() const {
  return time_scale_;
}
void Runtime::set_time_scale(float scale) {
  time_scale_ = scale < 0 ? 0 : scale;
}
float Runtime::last_game_dt() const {
  return last_game_dt_;
}
float Runtime::last_real_dt() const {
  return last_real_dt_;
}
float Runtime::master_volume() const {
  return master_volume_;
}
void Runtime::set_master_volume(float volume) {
  master_volume_ = volume < 0 ? 0 : (volume > 1 ? 1 : volume);
}

void Runtime::log_debug(std::string_view line) {
  debug_log_.emplace_back(line);
  if (options_.echo_logs)
    std::fprintf(stderr, "[debug] %.*s\n", static_cast<int>(line.size()), line.data());
}

void Runtime::log_error(std::string_view line) {
  error_log_.emplace_back(line);
  if (options_.echo_logs)
    std::fprintf(stderr, "[error] %.*s\n", static_cast<int>(line.size()), line.data());
}

void Runtime::open_url(std::string_view url) {
  if (!is_web_address(url)) {
    log_error("refused to open \"" + std::string(url) + "\": not an http(s) address");
    return;
  }
  opened_url_ = url;
  if (options_.launch_urls && !launch_opener(url)) log_error("could not start the web browser");
}

int Runtime::system_memory_mb() const {
  return options_.system_memory_mb ? *options_.system_memory_mb : physical_memory_mb();
}

void Runtime::for_each_object(const std::function<void(GameObject&)>& fn) const {
  graph_->for_each_object(fn);
}

Script* Runtime::find_script(std::string_view class_name) const {
  Script* found = nullptr;
  graph_->for_each_object([&](GameObject& object) {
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
      for (std::size_t i = 1; at && i < parts.size(); ++i) at = at->find_child(parts[i]);
      if (at) found = at;
    }
  };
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
    if (seen++ == k) found = &object;
  });
  return found;
}

bool write_field(const FieldInfo& field, Script* instance, const FieldValue& value) {
  if (field.kind == FieldKind::component || !field.address) return false;
  void* at = field.address(instance);
  return std::visit(
      [&](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        if (field.kind == FieldKind::integer && std::is_same_v<V, int>) {
          *static_cast<std::int32_t*>(at) = std::get<int>(value);
        } else if (field.kind == FieldKind::number && std::is_same_v<V, float>) {
          *static_cast<float*>(at) = std::get<float>(value);
        } else if (field.kind == FieldKind::number && std::is_same_v<V, int>) {
          *static_cast<float*>(at) = static_cast<float>(std::get<int>(value));
        } else if (field.kind == FieldKind::boolean && std::is_same_v<V, bool>) {
          *static_cast<bool*>(at) = std::get<bool>(value);
        } else if (field.kind == FieldKind::text && std::is_same_v<V, std::string>) {
          *static_cast<std::string*>(at) = std::get<std::string>(value);
        } else if (field.kind == FieldKind::text_list && std::is_same_v<V, StringList>) {
          *static_cast<StringList*>(at) = std::get<StringList>(value);
        } else {
          return false;
        }
        return true;
      },
      value);
}

}  // namespace furrow::runtime
