// The frame loop and the parts the runtime owns; the frame order is documented in runtime.h.

#include "runtime/core/runtime.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "runtime/core/main_thread_queue.h"
#include "runtime/core/scene_graph.h"
#include "runtime/core/scheduler.h"

namespace furrow::runtime {

namespace {
// Read from SDK threads by post_to_main_thread, so it is atomic; `g_handover` keeps a post from
// reaching a runtime that is being made or is going away.
std::atomic<Runtime*> g_current = nullptr;
std::mutex g_handover;
}  // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  auto sink = [this](std::string_view message) { log_error(message); };
  prefs_ = options_.data_dir.empty() ? PreferenceStore::in_memory(sink)
                                     : PreferenceStore::open(options_.data_dir, sink);
  queue_ = std::make_unique<MainThreadQueue>();
  scheduler_ = std::make_unique<Scheduler>();
  graph_ = std::make_unique<SceneGraph>(*scheduler_);
  // Current only once whole: another thread may post the moment it is.
  std::lock_guard lock(g_handover);
  previous_ = g_current.exchange(this);
}

Runtime::~Runtime() {
  // Scripts go before the scheduler that holds their sequences.
  graph_.reset();
  scheduler_.reset();
  // A runtime made inside another (a test's own) hands the services back to the outer one.
  std::lock_guard lock(g_handover);
  Runtime* self = this;
  g_current.compare_exchange_strong(self, previous_);
}

Runtime* Runtime::current() {
  return g_current;
}

Runtime& Runtime::running() {
  Runtime* rt = g_current;
  if (!rt) {
    // Only scripts call the services, and scripts run inside a frame: a fault in the caller.
    std::fputs("furrow: a game service was called with no runtime running\n", stderr);
    std::abort();
  }
  return *rt;
}

bool Runtime::post_to_current(std::function<void()> fn) {
  std::lock_guard lock(g_handover);
  Runtime* rt = g_current;
  if (!rt) return false;
  rt->queue_->post(std::move(fn));
  return true;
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
  prefs_->tell_news();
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
  // A phone may end a game it sent to the background without a word: its saves go to disk first.
  if (paused) prefs_->flush();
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

}  // namespace furrow::runtime
