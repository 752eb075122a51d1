#pragma once
// Engine-wide services for the game's scripts: time, audio, scenes, the preference store, the
// logs, the application and the main-thread queue. All but post_to_main_thread must be called on
// the main thread.

#include <functional>
#include <string>
#include <string_view>

namespace furrow {

namespace time {
/// Game-time length of the last frame, in seconds (frame time × time scale).
float delta_time();
/// Real length of the last frame, in seconds.
float unscaled_delta_time();
/// 1 = normal, 0 = frozen. Survives scene loads.
float time_scale();
void set_time_scale(float scale);
/// Game and real time since start-up, in seconds.
double game_time();
double real_time();
/// Frames run since start-up.
long frame_count();
}  // namespace time

namespace audio {
/// 1 = full, 0 = mute. Survives scene loads.
float master_volume();
void set_master_volume(float volume);
}  // namespace audio

namespace scenes {
/// These replace the whole current scene at the end of the frame; the last request wins.
/// An unknown name or index is logged as an error and ignored.
void load(std::string_view name);
void load(int build_index);
/// The same as load(build_index); the runtime builds scenes within one frame.
void load_async(int build_index);
int active_index();
std::string active_name();
}  // namespace scenes

namespace prefs {
/// The integer under `key`, 0 when it was never written.
int get_int(std::string_view key);
/// Committed durably before it returns.
void set_int(std::string_view key, int value);
}  // namespace prefs

namespace debug {
void log(std::string_view line);
void log_error(std::string_view line);
}  // namespace debug

namespace application {
void set_target_frame_rate(int fps);
int target_frame_rate();
/// True keeps the screen on for the whole run; false gives the decision back to the system.
void set_screen_never_sleep(bool never);
bool screen_never_sleeps();
/// Ends the run after the current frame.
void quit();
/// Opens a web address in the device's browser.
void open_url(std::string_view url);
/// The device's system memory size in megabytes.
int system_memory_mb();
}  // namespace application

namespace runs {
/// The level was won in `seconds` of game time hauling `trolley` (0 on a field level): a front
/// end that records the run keeps it as the best of that level and trolley when it is faster
/// than the one kept. Nothing happens where no one records.
void level_won(int level, int trolley, double seconds);
/// Whether the run just played can be watched again here (a front end that records it).
bool can_watch();
/// Plays the level just won again to watch, over a scratch copy of the progress, once the
/// frame is over: the player's own progress is as it was when it ends.
void watch();
}  // namespace runs

/// Queues `fn` to run on the main thread at the start of the next frame. Safe from any thread;
/// this is how SDK completions reach the scripts.
void post_to_main_thread(std::function<void()> fn);

}  // namespace furrow
