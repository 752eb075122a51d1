#include "app/window_mode.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "app/best_runs.h"
#include "app/build_id.h"
#include "app/data_dir.h"
#include "app/game.h"
#include "app/replay_watch.h"
#include "level/gameplay.h"
#include "platform/components.h"
#include "platform/engine.h"
#include "runtime/audio/sdl_output.h"
#include "runtime/core/runtime.h"
#include "runtime/input/gamepad.h"
#include "runtime/looks/picture_cache.h"
#include "runtime/render/camera.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/resolution_governor.h"
#include "runtime/render/scaled_target.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/ui_view.h"
#include "runtime/render/window.h"
#include "runtime/scenario/replay.h"
#include "runtime/session/game_session.h"
#include "runtime/ui/ui_font.h"
#include "runtime/ui/ui_session.h"
#include "scenes/ui/ui_kit.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "app/web_page.h"
#endif

namespace furrow::app {

namespace {

/// A frame's share of the shaders' warm-up: half a 60 Hz frame.
constexpr double kWarmUpMs = 8;

}  // namespace

/// The window and what draws into it; the views go first, while the window's GL context lives.
struct ScreenshotWindow::Impl {
  std::unique_ptr<render::Window> window;
  std::chrono::nanoseconds ui_time{0};
  long ui_frames = 0;
  render::SceneView scene;
  render::UiView ui;
  /// The world at a share of the window's pixels that holds the frame rate, never fewer than
  /// its points (a phone's CSS pixels); the UI always at the window's own pixels.
  render::ResolutionGovernor resolution;
  render::ScaledTarget world;
  render::CameraRig rig;
  std::unique_ptr<render::DrawRegistry> registry;
  float walk_heading = 0;
  /// Whose ghosts are drawn beside the player; none without.
  const BestRuns* best = nullptr;
  std::int64_t last_real_ns = -1;
  std::int64_t last_draw_ns = -1;
  long drawn_frame = -1;
  /// Where the world's textures are kept between starts.
  looks::PictureCache pictures;
  /// The world's view is made once it is first wanted, after the first picture is up; a reason
  /// here when it could not be.
  bool scene_made = false;
  std::string scene_error;

  static std::unique_ptr<Impl> open(const Options& options, std::string& error,
                                    const looks::PictureCache& pictures = {}) {
    // The window first: the views delete their GL objects when they go, which needs its context
    // (a browser's WebGL has none to forgive it).
    auto window =
        render::Window::open("Furrow", options.width, options.height, options.fullscreen, error);
    if (!window) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->window = std::move(window);
    // A counted run measures frame rates at the window's own pixels.
    impl->resolution.set_adaptive(!options.frames);
    impl->pictures = pictures;
    // The UI alone before the first picture: the world's shaders and textures wait for it.
    if (!impl->ui.init(ui::kUiFontPath, error, pictures)) return nullptr;
    return impl;
  }

  /// Makes the world's view if it is not yet; false (the reason in `scene_error`) where the
  /// driver cannot build it.
  bool make_scene() {
    if (!scene_made && scene_error.empty()) {
      scene_made = scene.init(scene_error, pictures);
      if (!scene_made && scene_error.empty()) scene_error = "the world's view cannot be made";
    }
    return scene_made;
  }

  /// The window's screen, the UI kept clear of its cut-outs.
  ui::Screen screen() const {
    const render::EdgeInsets cut = window->safe_insets();
    return {window->width(), window->height(), {cut.left, cut.top, cut.right, cut.bottom}};
  }

  /// Starts keeping the draw list in step with `rt`'s scenes.
  void watch(runtime::Runtime& rt) {
    registry = std::make_unique<render::DrawRegistry>(rt.graph());
  }

  /// The view of this frame, the rig moved on by the real time since the last and turned by
  /// the drag on empty screen since then (a drag across the whole window turns it half round).
  render::CameraView follow(const runtime::Runtime& rt, ui::UiSession& session) {
    const ui::Vec2 drag = session.take_look_drag();
    const float w = static_cast<float>(std::max(window->width(), 1)),
                h = static_cast<float>(std::max(window->height(), 1));
    if (drag.x != 0 || drag.y != 0) rig.look(-drag.x / w * 180, drag.y / h * 90);
    const float real_dt =
        last_real_ns < 0 ? 0.0f : static_cast<float>(rt.real_ns() - last_real_ns) * 1e-9f;
    last_real_ns = rt.real_ns();
    registry->refresh();
    const render::CameraView view =
        rig.update(*registry, real_dt, walk_heading,
                   static_cast<float>(window->width()) / std::max(window->height(), 1));
    // On foot the keys keep the frame the driver last saw from the cab, or the one the level's
    // first view turned to.
    walk_heading = view.walk_frame;
    return view;
  }

  render::CameraView draw(const runtime::Runtime& rt, ui::UiSession& session) {
    const int w = window->width(), h = window->height();
    const float real_dt =
        last_draw_ns < 0 ? 0.0f : static_cast<float>(rt.real_ns() - last_draw_ns) * 1e-9f;
    last_draw_ns = rt.real_ns();
    const render::CameraView view = follow(rt, session);
    // The UI's own main-thread cost (layout and quads), apart from the GL driver's.
    const auto ui_started = std::chrono::steady_clock::now();
    ui.build(session.refresh(), session.touches());
    ui_time += std::chrono::steady_clock::now() - ui_started;
    ++ui_frames;
    // A menu's backdrop hides the world: it is not drawn behind it.
    if (!ui.hides_world(w, h) && make_scene()) {
      resolution.set_lowest(1 / window->pixels_per_point());
      resolution.frame(real_dt);
      const render::FrameTarget target =
          world.begin(w, h, window->safe_insets(), resolution.scale(), window->world_samples(),
                      window->window_samples());
      std::vector<render::Ghost> ghosts;
      if (best)
        for (const GhostBody& g : best->ghosts())
          ghosts.push_back(
              {g.root, g.at, g.turn, g.opacity, g.rolled_m, g.steer_degrees, g.leave_out});
      scene.set_ghosts(std::move(ghosts));
      scene.draw(*registry, view, rt.last_game_dt(), static_cast<float>(rt.game_ns() * 1e-9),
                 target);
      world.finish();
    } else if (ui_frames > 1 && make_scene()) {
      // While a screen hides the world (the launch picture and the splash first), once its first
      // picture is up, the world's shaders are compiled a few at a time, so that none waits for
      // the level.
      scene.warm_up({0, w, h, {}}, kWarmUpMs);
      ui.warm_up(w, h);
    }
    ui.draw(w, h);
    return view;
  }
};

std::unique_ptr<ScreenshotWindow> ScreenshotWindow::open(const Options& options,
                                                         std::string& error) {
  auto impl = Impl::open(options, error);
  if (!impl) return nullptr;
  return std::make_unique<ScreenshotWindow>(std::move(impl));
}

ScreenshotWindow::ScreenshotWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
ScreenshotWindow::~ScreenshotWindow() = default;

ui::Screen ScreenshotWindow::screen() const {
  return impl_->screen();
}

void ScreenshotWindow::follow(runtime::Runtime& rt, ui::UiSession& session) {
  if (!impl_->registry) impl_->watch(rt);
  impl_->follow(rt, session);
}

void ScreenshotWindow::show_ghosts_of(const BestRuns* best) {
  impl_->best = best;
}

bool ScreenshotWindow::save(runtime::Runtime& rt, ui::UiSession& session, const std::string& path,
                            std::string& error) {
  if (!impl_->registry) impl_->watch(rt);
  // A scenario runs without drawing: the picture shows the moment as a player would see it
  // after a while there, with the dust and sparks already flying.
  if (rt.frame_count() != impl_->drawn_frame) {
    impl_->registry->refresh();
    impl_->scene.settle(*impl_->registry, 2.0f);
  }
  impl_->drawn_frame = rt.frame_count();
  // A kept picture shows the world at the window's own pixels.
  impl_->resolution.set_adaptive(false);
  session.set_screen(impl_->screen());
  impl_->draw(rt, session);
  if (!impl_->scene_error.empty()) {
    error = impl_->scene_error;
    return false;
  }
  return impl_->window->save_png(path, error);
}

namespace {

/// A line over a watched run saying what it is and what a click does; made again after each
/// scene the run loads.
void label_watch(runtime::Runtime& watched) {
  using scenes::kit::At;
  if (watched.find_path("watching_replay")) return;
  GameObject& top = create_object("watching_replay");
  scenes::kit::fill(top);
  // Low between the steering arrows and the pedals, which the watched run still shows.
  GameObject& card = scenes::kit::card(top, "card", At::bottom, {0, -36}, {600, 60});
  scenes::kit::text(card, "line", "Replay - click: another view - Esc: back", At::centre, {0, 0},
                    {570, 52}, 26);
}

/// The game playing in the window: everything one frame of the loop needs, so that the desktop's
/// loop and the browser's frame callback run the same frame.
struct WindowPlay {
  using Clock = std::chrono::steady_clock;
  enum class Tick { idle, drawn, over };

  WindowPlay(const Options& opts, std::unique_ptr<ScreenshotWindow::Impl> v,
             runtime::RuntimeOptions runtime_options)
      : options(opts),
        view(std::move(v)),
        data_dir(runtime_options.data_dir),
        consent_file(runtime_options.data_dir / "consent"),
        game(session_config(opts, consent_file, std::move(runtime_options), mixer)),
        rt(game.runtime()),
        session(game.ui()),
        consent_kept(!consent_config(opts, consent_file).form_required),
        recorder(game, build_id(), view->screen().width, view->screen().height),
        best_runs(game, data_dir, recorder) {
    // The services as this window sets them up, so that its replay plays with the same.
    recorder.note(std::string("consent required ") + (consent_kept ? "false" : "true"), true);
    recorder.note("consent asks_person true", true);
    recorder.note("ads show_seconds " + std::to_string(ad_config().show_seconds), true);
    view->watch(rt);
    register_game(rt);
    // The keys and the pads as this display refresh read them, beside the on-screen controls.
    game.input().add_source([this] { return keys; });
    game.input().add_source([this] { return pad_ask; });

    session.set_screen(view->screen());
#ifdef __EMSCRIPTEN__
    attach_web_page(rt, session);
#endif

    view->best = &best_runs;
#ifndef __EMSCRIPTEN__
    // A browser owns the loop: a watch that runs frames of its own would stall the page.
    rt.on_watch_run([this] { watch_asked = true; });
#endif
    rt.add_frame_step(runtime::Runtime::FrameStep::present, [this] {
      best_runs.frame();
      // The right stick turns the view round the rig, a whole push this fast.
      const runtime::PlayerInput& in = game.input().frame();
      const float dt = rt.last_real_dt();
      if (in.look_x != 0 || in.look_y != 0)
        view->rig.look(in.look_x * kStickDegreesPerSecond * dt,
                       in.look_y * kStickDegreesPerSecond * dt / 2);
      if (draw_this_frame) view->draw(rt, session);
      // On foot the keys walk in the frame the driver last saw.
      game.physics().set_walk_heading(view->walk_heading);
    });
  }

  static runtime::SessionConfig session_config(const Options& options,
                                               const std::filesystem::path& consent_file,
                                               runtime::RuntimeOptions runtime_options,
                                               runtime::audio::Mixer& mixer) {
    runtime::SessionConfig config;
    config.runtime = std::move(runtime_options);
    config.ads = ad_config();
    config.consent = consent_config(options, consent_file);
    config.mixer = &mixer;
    return config;
  }

  // The consent form waits for the player's answer, once per data directory: the answer is
  // kept beside the progress, apart from the game's keys. A counted run answers nothing.
  static consentsim::ConsentConfig consent_config(const Options& options,
                                                  const std::filesystem::path& file) {
    consentsim::ConsentConfig config;
    config.ask_person = true;
    config.form_required = !options.frames && !std::filesystem::exists(file);
    return config;
  }

  // A player closes full-screen ads with their close button; the network only closes one that
  // is left up for a minute.
  static adsim::Config ad_config() {
    adsim::Config ads;
    ads.show_seconds = 60;
    return ads;
  }

  // The draw list listens to the runtime's scenes, and the runtime goes before the view.
  ~WindowPlay() {
    view->registry.reset();
  }
  WindowPlay(const WindowPlay&) = delete;
  WindowPlay& operator=(const WindowPlay&) = delete;

  /// Reads the input, runs the frames due since the last tick and shows the last one drawn.
  Tick tick() {
    render::WindowInput in = view->window->poll();
    // Escape and closing the window quit as the game's own quit does.
    if (in.quit) rt.request_quit();
    // The game's own rules decide what the background means (the app-open ad on return); the
    // frames keep running either way.
    for (const bool background : in.background) {
      recorder.note(background ? "background" : "foreground");
      rt.set_app_paused(background);
    }
    keys = in.player;
    pad_ask = pads.read();
    if (in.keep_replay) keep_replay();
    // A touch lands on the screen it was aimed at: those made before the window was resized or
    // turned on the layout the player saw, the rest on the new one.
    const auto land = [this](const render::PointerEvent& p) {
      using Phase = render::PointerEvent::Phase;
      note_finger(p);
      if (p.phase == Phase::down) session.finger_down(p.id, p.x, p.y);
      if (p.phase == Phase::move) session.finger_move(p.id, p.x, p.y);
      if (p.phase == Phase::up) session.finger_up(p.id);
    };
    for (std::size_t i = 0; i < in.before_resize; ++i) land(in.pointer[i]);
    session.set_screen(view->screen());
    for (std::size_t i = in.before_resize; i < in.pointer.size(); ++i) land(in.pointer[i]);
    if (rt.quit_requested()) return Tick::over;

    int steps = 1;
    if (!options.frames) {
      const auto now = Clock::now();
      // After a stall (a debugger, a dragged window, a hidden tab) the game skips ahead instead
      // of racing.
      behind = std::min<std::chrono::nanoseconds>(behind + (now - last), frame * 8);
      last = now;
      steps = static_cast<int>(behind / frame);
      behind -= frame * steps;
    }
    if (steps == 0) return Tick::idle;
    for (int i = 0; i < steps; ++i) {
      draw_this_frame = i + 1 == steps;
      rt.step_frame(runtime::kFrame60Ns);
    }
    ++drawn;
    if (!consent_kept && game.consent().consented()) {
      std::ofstream(consent_file) << (*game.consent().consented() ? "consented\n" : "declined\n");
      consent_kept = true;
#ifdef __EMSCRIPTEN__
      tell_page_files_saved();
#endif
    }
    if (std::exchange(watch_asked, false)) watch();
    if (!view->scene_error.empty()) return Tick::over;
    if (options.frames && rt.frame_count() >= *options.frames) return Tick::over;
    view->window->present();
    // The sound device can take a tenth of a second to open: it opens behind the first picture.
    if (!speakers_tried) {
      speakers_tried = true;
      std::string error;
      speakers = runtime::audio::SdlOutput::open(mixer, error);
      if (!speakers) std::cerr << "furrow: " << error << "; playing without sound\n";
    }
    return rt.quit_requested() ? Tick::over : Tick::drawn;
  }

  /// Writes the run so far as a replay in the data folder's replays/, named by the moment, and
  /// says where: the file a player attaches to a bug report, which plays the run again headless.
  /// It holds the level being played from its start where that plays alike, else the whole run.
  void keep_replay() {
    const std::time_t now = std::time(nullptr);
    char stamp[32] = "run";
    if (std::tm local{}; localtime_r(&now, &local))
      std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::filesystem::path folder = data_dir / "replays";
    const std::filesystem::path file = folder / (std::string("bug-") + stamp + ".replay");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (ec || !scenario::write_file_atomically(file, best_runs.run_so_far().to_text(), error)) {
      rt.log_error("Could not keep the run's replay: " +
                   (ec ? "cannot make " + folder.string() + ": " + ec.message() : error));
      return;
    }
    rt.log_error("The run's replay is kept in " + file.string() +
                 ": attach it to a bug report; furrow --headless --replay FILE plays it again.");
  }

  /// "Watch replay": the level just won played again in the window at its own pace, drawn with a
  /// view of its own, over a scratch store; a click or a tap goes from the chase view to the
  /// cab's and an orbit round the rig, Escape ends it early; the player's game is drawn again where
  /// it was after.
  void watch() {
    const auto [run, from] = best_runs.last_run();
    watch(run, from);
  }
  void watch(const scenario::Replay& run, long from_frame) {
    auto own_registry = std::move(view->registry);
    const render::CameraRig own_rig = view->rig;
    const auto own_times = std::tuple{view->last_real_ns, view->last_draw_ns, view->walk_heading};
    view->best = nullptr;
    view->rig = {};
    view->last_real_ns = view->last_draw_ns = -1;
    Clock::time_point due = Clock::now();
    int view_choice = 0;
    WatchSinks sinks;
    sinks.frame = [&](runtime::GameSession& watched) {
      if (!view->registry)
        view->registry = std::make_unique<render::DrawRegistry>(watched.runtime().graph());
      const render::WindowInput in = view->window->poll();
      if (in.quit) return false;
      // Each click or tap: the chase view, the cab's, an orbit round the rig, and round again.
      for (const render::PointerEvent& p : in.pointer) {
        if (p.phase != render::PointerEvent::Phase::down) continue;
        view_choice = (view_choice + 1) % 3;
        view->rig.set_orbiting(view_choice == 2);
        if (view_choice != 0)
          if (auto* g = static_cast<gameplay*>(watched.runtime().find_script("gameplay")))
            g->camerain_out();
      }
      label_watch(watched.runtime());
      watched.ui().set_screen(view->screen());
      view->draw(watched.runtime(), watched.ui());
      view->window->present();
      due += frame;
      std::this_thread::sleep_until(due);
      return true;
    };
    sinks.ending = [this] { view->registry.reset(); };
    std::string why;
    if (!watch_replay(run, from_frame, sinks, why))
      rt.log_error("Could not watch the run again: " + why);
    view->registry = std::move(own_registry);
    view->rig = own_rig;
    std::tie(view->last_real_ns, view->last_draw_ns, view->walk_heading) = own_times;
    view->best = &best_runs;
    // The game was frozen meanwhile: it goes on from now, not racing to make up the time.
    last = Clock::now();
    behind = {};
    view->draw(rt, session);
  }

  /// Keeps a finger of the window in the replay as finger slot 1 or 2 (the two a replay plays);
  /// a third finger at once is not kept.
  void note_finger(const render::PointerEvent& p) {
    using Phase = render::PointerEvent::Phase;
    auto slot = std::find(finger_ids.begin(), finger_ids.end(), p.id);
    if (slot == finger_ids.end() && p.phase == Phase::down)
      slot = std::find(finger_ids.begin(), finger_ids.end(), std::nullopt);
    if (slot == finger_ids.end()) return;
    *slot = p.phase == Phase::up ? std::nullopt : std::optional<int>(p.id);
    const int number = static_cast<int>(slot - finger_ids.begin()) + 1;
    recorder.note_finger(
        number, p.phase == Phase::down ? 'd' : (p.phase == Phase::move ? 'm' : 'u'), p.x, p.y);
  }

  /// The screenshot and frame rate a counted run asked for, and the replay --record asked for;
  /// the exit status.
  int finish() {
    std::string error;
    int status = 0;
    if (!view->scene_error.empty()) {
      std::cerr << "furrow: " << view->scene_error << '\n';
      return 2;
    }
    if (options.record &&
        !scenario::write_file_atomically(*options.record, recorder.finish().to_text(), error)) {
      std::cerr << "furrow: " << error << '\n';
      status = 1;
    }
    if (options.screenshot &&
        (view->draw(rt, session), !view->window->save_png(*options.screenshot, error))) {
      std::cerr << "furrow: " << error << '\n';
      status = 1;
    }
    if (options.frames) {
      const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
      std::cerr << "furrow: drew " << drawn << " frames in " << seconds << " s ("
                << (seconds > 0 ? drawn / seconds : 0) << " fps), the UI's layout and quads "
                << (view->ui_frames
                        ? std::chrono::duration<double, std::milli>(view->ui_time).count() /
                              view->ui_frames
                        : 0)
                << " ms a frame\n";
    }
    return status;
  }

  const Options options;
  std::unique_ptr<ScreenshotWindow::Impl> view;
  const std::filesystem::path data_dir;
  const std::filesystem::path consent_file;
  // Sound, or silence with a note where the machine has no audio device. The mixer outlives the
  // game, and the speakers go first: they stop pulling from the mixer before the game's audio
  // frees the clips it plays.
  runtime::audio::Mixer mixer;
  runtime::GameSession game;
  runtime::Runtime& rt;
  ui::UiSession& session;
  std::unique_ptr<runtime::audio::SdlOutput> speakers;
  bool speakers_tried = false;
  bool consent_kept;
  // Every window run is recorded as it goes: kept with --record, and what a player saves.
  scenario::ReplayRecorder recorder;
  BestRuns best_runs;
  bool watch_asked = false;
  std::array<std::optional<int>, 2> finger_ids;
  // A whole push of the right stick turns the view this fast.
  static constexpr float kStickDegreesPerSecond = 120;
  // Gamepads drive and walk with the keys, each a source of the game's input.
  runtime::Gamepads pads;
  runtime::PlayerInput keys;
  runtime::PlayerInput pad_ask;
  // Only the last of the frames run for one display refresh is drawn.
  bool draw_this_frame = false;
  long drawn = 0;
  const Clock::time_point started = Clock::now();
  Clock::time_point last = started;
  std::chrono::nanoseconds behind{0};
  const std::chrono::nanoseconds frame{runtime::kFrame60Ns};
};

#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls this once per display refresh until the game is over.
void browser_frame(void* play) {
  auto* p = static_cast<WindowPlay*>(play);
  if (p->tick() != WindowPlay::Tick::over) return;
  emscripten_cancel_main_loop();
  const int status = p->finish();
  delete p;
  emscripten_force_exit(status);
}
#endif

}  // namespace

int run_window(const Options& options) {
  std::string error;
  runtime::RuntimeOptions runtime_options;
  if (options.data_dir) {
    runtime_options.data_dir = *options.data_dir;
  } else {
    const auto dir = default_data_dir(error);
    if (!dir) {
      std::cerr << "furrow: " << error << '\n';
      return 2;
    }
    runtime_options.data_dir = *dir;
  }
  std::error_code ec;
  std::filesystem::create_directories(runtime_options.data_dir, ec);
  if (ec) {
    std::cerr << "furrow: cannot make the data directory " << runtime_options.data_dir << ": "
              << ec.message() << '\n';
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // A page keeps its folder in the browser's storage, copied out after each write: the
  // pictures are drawn afresh instead.
  const looks::PictureCache pictures;
#else
  const looks::PictureCache pictures(runtime_options.data_dir / "pictures", build_stamp());
#endif
  auto view = ScreenshotWindow::Impl::open(options, error, pictures);
  if (!view) {
    std::cerr << "furrow: " << error
              << "\nWithout a display it plays headless scenarios only:\n"
                 "  furrow --headless --scenario FILE [--data-dir DIR]\n"
                 "scripts/play builds the game and plays its demo scenario when there is no "
                 "display.\n";
    return 2;
  }
  runtime_options.echo_logs = true;
  runtime_options.echo_debug = options.verbose;
  // A counted run is a test or a screenshot: it must not open a browser.
  runtime_options.launch_urls = !options.frames;

  auto play = std::make_unique<WindowPlay>(options, std::move(view), std::move(runtime_options));
  if (!play->rt.load_scene_now(0)) {
    std::cerr << "furrow: the bootstrap scene is missing\n";
    return 2;
  }
#ifdef __EMSCRIPTEN__
  // Never returns: the page keeps the game until it is closed.
  emscripten_set_main_loop_arg(browser_frame, play.release(), 0, true);
  return 0;
#else
  for (;;) {
    const WindowPlay::Tick t = play->tick();
    if (t == WindowPlay::Tick::over) break;
    if (t == WindowPlay::Tick::idle) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return play->finish();
#endif
}

}  // namespace furrow::app
