#pragma once
// The runtime that runs the game: the frame loop, clocks, scenes, the main-thread queue, the
// logs and the application settings. One Runtime is current at a time; the free functions of
// platform/services.h act on it. Apps, the scenario runner and tests drive it; the game's
// scripts never see it. Its parts are defined one to a file beside this header: runtime.cpp (the
// frame loop), clocks, scene_registry, settings, logs, app_flags, lookups and field_write.
//
// Frame order (step_frame):
//   1. callbacks posted to the main thread, then what the preference store's writer has to tell
//   2. physics and trigger events (reported by the physics layer or the scenario runner)
//   3. start of scripts that have not started, then update of live scripts, in hierarchy order
//   4. sequences whose waits are over, in the order they were started
//   5. delayed calls that are due, earliest first
//   6. camera follow and rendering (none headless)
//   7. deferred destruction, then a pending scene load
// Survivors of scene loads come first in hierarchy order, then the active scene's roots. Objects
// and scripts added during a step take part from the next frame on.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "runtime/core/field_write.h"
#include "runtime/store/preference_store.h"

namespace furrow::runtime {

class SceneGraph;
class Scheduler;
class MainThreadQueue;

/// One scene in build order. `build` creates its objects with create_object().
struct SceneDef {
  int index;
  std::string name;
  std::function<void()> build;
};

struct RuntimeOptions {
  /// Where the preference store lives; empty keeps it in memory.
  std::filesystem::path data_dir;
  /// Print error log lines to stderr as they are written.
  bool echo_logs = false;
  /// Print debug log lines too (with echo_logs).
  bool echo_debug = false;
  /// Spawn the system's opener for open_url; headless runs only record the address.
  bool launch_urls = false;
  /// Reported instead of the machine's memory size when set.
  std::optional<int> system_memory_mb;
};

/// 1/60 s rounded up to whole nanoseconds, so that N seconds of waiting end on frame 60·N.
inline constexpr std::int64_t kFrame60Ns = 16'666'667;

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The runtime that the platform services act on: the newest one alive; null when none exists.
  static Runtime* current();
  /// The current runtime for the services scripts call; with none, the program stops with a
  /// message (a script cannot run without one).
  static Runtime& running();
  /// Queues `fn` on the current runtime's main thread from any thread; false, dropping it, when
  /// no runtime is there to run it (an SDK answering after the game closed).
  static bool post_to_current(std::function<void()> fn);

  // -- set-up ----------------------------------------------------------------------------------
  void register_scene(SceneDef scene);
  void register_script(const ScriptInfo& info);
  /// The table of a registered script class, or null.
  const ScriptInfo* find_script_class(std::string_view class_name) const;
  /// A field value applied to every script of that class in the bootstrap scene (index 0)
  /// after it is built and before its scripts awake. Fails (false) for an unknown class or
  /// field or a value of the wrong kind.
  bool set_setting(std::string_view class_name, std::string_view field, const FieldValue& value);

  /// Builds and starts scene `build_index` now (awake and on_enable run before this returns).
  /// Used to boot and by `start SCENE`; false for an unknown scene.
  bool load_scene_now(int build_index);
  bool load_scene_now(std::string_view name);
  /// Whether a scene with that name is registered.
  bool has_scene(std::string_view name) const { return scene_by_name(name) != nullptr; }

  // -- running -----------------------------------------------------------------------------------
  /// Runs one whole frame of `frame_ns` real nanoseconds.
  void step_frame(std::int64_t frame_ns = kFrame60Ns);

  /// Where a frame hands over to the physics and presentation layers.
  enum class FrameStep {
    physics,  // after the main-thread queue, before the scripts' updates
    present,  // after the delayed calls, before destruction and scene loads
  };
  /// Runs `fn` at that step of every frame, in the order added. Headless runs add none.
  void add_frame_step(FrameStep step, std::function<void()> fn);
  /// The app goes to the background (true) or returns (false): every live script hears it.
  void set_app_paused(bool paused);
  /// Reports a trigger contact between two objects to the scripts of both. Nothing happens
  /// unless both are active in the hierarchy with an enabled collider and one is a trigger.
  void report_trigger(GameObject& a, GameObject& b, bool enter);

  // -- state for tests and the runner -----------------------------------------------------------
  SceneGraph& graph();
  Scheduler& scheduler();
  MainThreadQueue& main_queue();
  PreferenceStore& prefs();

  std::int64_t game_ns() const;
  std::int64_t real_ns() const;
  long frame_count() const;
  float time_scale() const;
  void set_time_scale(float scale);
  float last_game_dt() const;
  float last_real_dt() const;
  float master_volume() const;
  void set_master_volume(float volume);

  int active_scene_index() const;
  std::string active_scene_name() const;
  /// The scene that a load asked for during this frame, if any.
  std::optional<int> pending_scene() const;
  void request_load(int build_index);
  void request_load(std::string_view name);

  const std::vector<std::string>& debug_log() const { return debug_log_; }
  const std::vector<std::string>& error_log() const { return error_log_; }
  void log_debug(std::string_view line);
  void log_error(std::string_view line);

  int target_frame_rate() const { return target_fps_; }
  void set_target_frame_rate(int fps) { target_fps_ = fps; }
  bool screen_never_sleeps() const { return never_sleep_; }
  void set_screen_never_sleep(bool never) { never_sleep_ = never; }
  bool quit_requested() const { return quit_; }
  void request_quit() { quit_ = true; }
  const std::string& opened_url() const { return opened_url_; }
  void open_url(std::string_view url);
  int system_memory_mb() const;
  /// Who hears that a level was won (platform/services.h runs::level_won): a front end that
  /// keeps best runs. One listener; none by default.
  using LevelWon = std::function<void(int level, int trolley, double seconds)>;
  void on_level_won(LevelWon fn) { level_won_ = std::move(fn); }
  void level_won(int level, int trolley, double seconds) {
    if (level_won_) level_won_(level, trolley, seconds);
  }
  /// Who plays the run again to watch (platform/services.h runs::watch); none by default.
  void on_watch_run(std::function<void()> fn) { watch_run_ = std::move(fn); }
  bool can_watch_run() const { return static_cast<bool>(watch_run_); }
  void watch_run() {
    if (watch_run_) watch_run_();
  }
  void set_system_memory_mb(std::optional<int> mb) { options_.system_memory_mb = mb; }

  // -- lookups -----------------------------------------------------------------------------------
  /// Live objects in hierarchy order (survivors first).
  void for_each_object(const std::function<void(GameObject&)>& fn) const;
  /// The first script of that class whose object is not being destroyed, in hierarchy order;
  /// scripts on inactive objects count (a panel's script is reachable while it is hidden).
  Script* find_script(std::string_view class_name) const;
  /// An object by a path of names from a scene root ("levelno2/field/patch_12"), or null.
  GameObject* find_path(std::string_view path) const;
  /// The k-th object active in the hierarchy with that tag (from 0), or null.
  GameObject* find_with_tag(std::string_view tag, int k = 0) const;

 private:
  bool build_scene(const SceneDef& def);
  const SceneDef* scene_by_index(int index) const;
  const SceneDef* scene_by_name(std::string_view name) const;
  void apply_settings();

  RuntimeOptions options_;
  LevelWon level_won_;
  std::function<void()> watch_run_;
  Runtime* previous_ = nullptr;
  std::vector<std::string> debug_log_;
  std::vector<std::string> error_log_;
  std::unique_ptr<PreferenceStore> prefs_;
  std::unique_ptr<MainThreadQueue> queue_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneGraph> graph_;
  std::vector<SceneDef> scenes_;
  std::vector<const ScriptInfo*> script_classes_;
  struct Setting {
    std::string class_name;
    std::string field;
    FieldValue value;
  };
  std::vector<Setting> settings_;
  std::optional<int> pending_scene_;
  std::vector<std::function<void()>> physics_steps_;
  std::vector<std::function<void()>> present_steps_;

  std::int64_t game_ns_ = 0;
  std::int64_t real_ns_ = 0;
  long frames_ = 0;
  float time_scale_ = 1;
  float last_game_dt_ = 0;
  float last_real_dt_ = 0;
  float master_volume_ = 1;
  int target_fps_ = -1;
  bool never_sleep_ = false;
  bool quit_ = false;
  std::string opened_url_;
};

}  // namespace furrow::runtime
