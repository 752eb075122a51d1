// The engine-wide services of platform/services.h, acting on the current runtime.

#include "platform/services.h"

#include "runtime/core/runtime.h"

namespace furrow {

namespace {
// Looked up on every call and never kept, so the functions below act on whichever runtime
// running() returns at that moment.
runtime::Runtime& rt() {
  return runtime::Runtime::running();
}
}  // namespace

namespace time {
// The step of the game clock; unscaled_delta_time() gives that of the real clock.
float delta_time() {
  return rt().last_game_dt();
}
float unscaled_delta_time() {
  return rt().last_real_dt();
}
float time_scale() {
  return rt().time_scale();
}
void set_time_scale(float scale) {
  rt().set_time_scale(scale);
}
double game_time() {
  // Nanoseconds to seconds: 2500000000 becomes 2.5. The result is a double because a float would
  // move in steps of 1/64 s once past 131072 s.
  return rt().game_ns() * 1e-9;
}
double real_time() {
  return rt().real_ns() * 1e-9;
}
long frame_count() {
  return rt().frame_count();
}
}  // namespace time

namespace audio {
float master_volume() {
  return rt().master_volume();
}
void set_master_volume(float volume) {
  rt().set_master_volume(volume);
}
}  // namespace audio

namespace scenes {
void load(std::string_view name) {
  rt().request_load(name);
}
void load(int build_index) {
  rt().request_load(build_index);
}
// Makes the same request as load(int) and returns nothing to wait on, so a caller cannot follow
// its progress from here.
void load_async(int build_index) {
  rt().request_load(build_index);
}
int active_index() {
  return rt().active_scene_index();
}
std::string active_name() {
  return rt().active_scene_name();
}
}  // namespace scenes

namespace prefs {
int get_int(std::string_view key) {
  return rt().prefs().get_int(key);
}
void set_int(std::string_view key, int value) {
  rt().prefs().set_int(key, value);
}
}  // namespace prefs

namespace debug {
void log(std::string_view line) {
  rt().log_debug(line);
}
void log_error(std::string_view line) {
  rt().log_error(line);
}
}  // namespace debug

namespace application {
void set_target_frame_rate(int fps) {
  rt().set_target_frame_rate(fps);
}
int target_frame_rate() {
  return rt().target_frame_rate();
}
void set_screen_never_sleep(bool never) {
  rt().set_screen_never_sleep(never);
}
bool screen_never_sleeps() {
  return rt().screen_never_sleeps();
}
void quit() {
  rt().request_quit();
}
void open_url(std::string_view url) {
  rt().open_url(url);
}
int system_memory_mb() {
  return rt().system_memory_mb();
}
}  // namespace application

namespace runs {
void level_won(int level, int trolley, double seconds) {
  rt().level_won(level, trolley, seconds);
}
// watch() passes its request on without asking this first, so a caller that depends on the answer
// has to ask.
bool can_watch() {
  return rt().can_watch_run();
}
void watch() {
  rt().watch_run();
}
}  // namespace runs

void post_to_main_thread(std::function<void()> fn) {
  // The one call here that bypasses rt(), using a static function instead. Moving fn hands its
  // captured state on without another copy.
  runtime::Runtime::post_to_current(std::move(fn));
}

}  // namespace furrow
