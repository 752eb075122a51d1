// furrow: the game. In a window it plays in real time; headless it boots the game from the
// bootstrap scene with fixed 1/60 s frames and runs a scenario's commands.

#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "app/best_runs.h"
#include "app/build_id.h"
#include "app/data_dir.h"
#include "app/extensions.h"
#include "app/game.h"
#include "app/options.h"
#include "app/replay_watch.h"
#include "app/window_mode.h"
#include "runtime/core/runtime.h"
#include "runtime/scenario/replay.h"
#include "runtime/scenario/runner.h"
#include "runtime/scenario/ui_scenario.h"
#include "runtime/session/game_session.h"
#include "runtime/ui/ui_layout.h"
#include "runtime/ui/ui_session.h"

namespace {

// Ctrl-C or a kill during a scenario: the run ends at the next frame like a quit, so that the
// store is closed and a temporary data directory removed on the way out.
std::atomic<bool> g_interrupted = false;
static_assert(std::atomic<bool>::is_always_lock_free);
extern "C" void on_interrupt(int) {
  g_interrupted = true;
}

/// The replay in `path`, or nothing with the reason said (status 2).
std::optional<furrow::scenario::Replay> read_replay(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string text, why;
  if (in) {
    // A replay is a few kilobytes a minute of play; past this it is not one.
    constexpr std::size_t kMaxBytes = 64u << 20;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
      text.append(buffer, static_cast<std::size_t>(in.gcount()));
      if (text.size() > kMaxBytes) break;
    }
  }
  if (!in && !in.eof()) {
    std::cerr << "furrow: " << path << ": cannot read the replay\n";
    return std::nullopt;
  }
  auto replay = furrow::scenario::Replay::parse(text, furrow::app::build_id(), why);
  if (!replay) std::cerr << "furrow: " << path << ": cannot replay it: " << why << '\n';
  return replay;
}

/// A scenario run, or with `replay` that run played back.
int run_scenario(furrow::app::Options options) {
  using namespace furrow;
  std::optional<scenario::Replay> replay;
  if (options.replay) {
    replay = read_replay(*options.replay);
    if (!replay) return 2;
    options.width = replay->screen_width;
    options.height = replay->screen_height;
  }
  // Before the temporary directory exists, so that it never outlives an interrupted run.
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
  std::signal(SIGHUP, on_interrupt);
  // Declared before the game, so the store is closed before its directory goes.
  std::optional<app::TempDataDir> temp_dir;
  runtime::RuntimeOptions runtime_options;
  if (options.data_dir) {
    runtime_options.data_dir = *options.data_dir;
  } else {
    std::string error;
    temp_dir = app::TempDataDir::create(error);
    if (!temp_dir) {
      std::cerr << "furrow: " << error << '\n';
      return 2;
    }
    runtime_options.data_dir = temp_dir->path();
  }
  // Log lines go to stderr, so that stdout holds only what the scenario prints and says.
  runtime_options.echo_logs = true;
  runtime_options.echo_debug = options.verbose;

  const std::filesystem::path data_dir = runtime_options.data_dir;
  runtime::SessionConfig config;
  config.runtime = std::move(runtime_options);
  runtime::GameSession game(std::move(config));
  runtime::Runtime& rt = game.runtime();
  app::register_game(rt);

  // A window run opens its window before any frame runs, and after the game, so that the
  // window's draw list (listening to the runtime's scenes) goes first. Without a display the run
  // goes on headless unless a picture was asked for on the command line.
  std::unique_ptr<app::ScreenshotWindow> window;
  if (!options.headless) {
    std::string error;
    window = app::ScreenshotWindow::open(options, error);
    if (!window && options.screenshot) {
      std::cerr << "furrow: " << error << '\n';
      return 2;
    }
    if (!window) std::cerr << "furrow: " << error << "; playing the scenario without it\n";
  }

  rt.add_frame_step(runtime::Runtime::FrameStep::physics, [&rt] {
    if (g_interrupted) rt.request_quit();
  });

  ui::UiSession& session = game.ui();
  // The window's view follows every frame, as it does in play, so that pictures show it eased.
  if (window)
    rt.add_frame_step(runtime::Runtime::FrameStep::present,
                      [&rt, &window, &session] { window->follow(rt, session); });
  session.set_screen(window ? window->screen() : ui::Screen{options.width, options.height, {}});
  // The window is drawn only for a picture: the ad overlay's buttons keep time each frame.
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&session] { session.step_overlay(); });
  scenario::Runner runner(rt, std::cout, std::cerr);
  app::register_extensions(runner, game);
  runner.add_extension(ui::ui_extension(session, [&](const std::string& path, std::string& error) {
    return !window || window->save(rt, session, path, error);
  }));
  // Every run is recorded, as a window's is: kept with --record, and as a level's best run.
  scenario::ReplayRecorder recorder(game, app::build_id(), options.width, options.height);
  recorder.watch(runner);
  app::BestRuns best_runs(game, data_dir, recorder);
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&best_runs] { best_runs.frame(); });
  if (window) window->show_ghosts_of(&best_runs);
  // "Watch replay" plays the run so far again headless, over a scratch store, and says so.
  bool watch_asked = false;
  rt.on_watch_run([&watch_asked] { watch_asked = true; });
  rt.add_frame_step(runtime::Runtime::FrameStep::present, [&] {
    if (!std::exchange(watch_asked, false)) return;
    std::string why;
    const auto [run, from] = best_runs.last_run();
    const auto end = app::watch_replay(run, from, {}, why);
    rt.log_debug(!end ? "Could not watch the run again: " + why
                      : "Watched the run again: " + std::to_string(end->frames) +
                            " frames, to physics hash " + std::to_string(end->hash));
  });
  if (replay) scenario::play_back(game, *replay);
  const int status = replay ? runner.run_text(*options.replay, replay->to_scenario())
                            : runner.run(*options.scenario);
  if (g_interrupted) {
    std::cerr << "furrow: interrupted\n";
    return 130;
  }
  if (replay && status == 0 &&
      (rt.frame_count() != replay->end_frame || game.physics().state_hash() != replay->end_hash)) {
    std::cerr << "furrow: " << *options.replay
              << ": the replay ended elsewhere than the run it was recorded from\n";
    return 1;
  }
  if (options.record && status != 2) {
    std::string error;
    if (!scenario::write_file_atomically(*options.record, recorder.finish().to_text(), error)) {
      std::cerr << "furrow: " << error << '\n';
      return status == 0 ? 1 : status;
    }
  }
  if (window && options.screenshot) {
    std::string error;
    if (!window->save(rt, session, *options.screenshot, error)) {
      std::cerr << "furrow: " << error << '\n';
      return status == 0 ? 1 : status;
    }
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto options = furrow::app::parse_options(argc, argv, error);
  if (!options) {
    std::cerr << "furrow: " << error << "\nTry 'furrow --help'.\n";
    return 2;
  }
  if (options->help) {
    std::cout << furrow::app::usage();
    return 0;
  }
  if (options->version) {
    std::cout << "furrow " << FURROW_VERSION << '\n';
    return 0;
  }
  if (!options->scenario && !options->replay) return furrow::app::run_window(*options);
  return run_scenario(*options);
}
