// Costs of drawing what a player sees. Targets: with the level scene's full content built (all
// twenty levels, one shown), planning a frame on the main thread (camera, moving parts, culling,
// grouping) takes at most 1 ms; a field of 20,000 patches costs at most 20% more of it than one
// of 1,000; in a window at 1280x720 under Mesa's llvmpipe a frame takes at most 1/120 s, with at
// most 150 draw calls, and the process stays within 150 MB resident.
//
// The window cases draw the player's real frame: the world, the minimap and the HUD or menu
// over it, at a render scale of 1. Each also reports `floor_share`: its frame rate over the
// machine's floor, the cheapest frame it can draw at the same size (one full-screen quad
// sampling a 1024x1024 mipmapped RGBA8 texture with linear filtering, no blending, then the
// swap), measured once in the same run.
//
// The window benchmarks need a display (run under xvfb-run -s "-screen 0 1280x720x24"); without
// one they report an error and the planning ones still run. Their rss_MB is the process's
// resident memory after the frames, peak_rss_MB its high-water mark so far: run one benchmark
// alone (--benchmark_filter) for its own peak. Most of it is the GL driver's: llvmpipe's code
// (libLLVM alone keeps some 56 MB resident), its shader compiler and each frame's binned
// triangles (some 20 MB in the middle of level 9's field); the game's own heap is some 14 MB.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "bench/process_memory.h"
#include "level/character.h"
#include "level/gameplay.h"
#include "menu/mainmanu.h"
#include "platform/contact.h"
#include "platform/look_kit.h"
#include "platform/looks.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/core/scene_graph.h"
#include "runtime/render/camera.h"
#include "runtime/render/draw_registry.h"
#include "runtime/render/frame_plan.h"
#include "runtime/render/gl_program.h"
#include "runtime/render/scene_view.h"
#include "runtime/render/ui_cache.h"
#include "runtime/render/ui_view.h"
#include "runtime/render/window.h"
#include "runtime/ui/ui_font.h"
#include "runtime/ui/ui_session.h"
#include "scenes/scenes.h"

namespace furrow {
namespace {

using bench::status_mb;

/// The level scene with level `level` shown, the driver in the cab and the engine running.
void start_level(runtime::Runtime& rt, int level, int trolley = 2) {
  rt.register_scene({3, "gameplay", &scenes::build_gameplay});
  std::vector<const ScriptInfo*> classes;
  scenes::gameplay_scripts(classes);
  for (const ScriptInfo* info : classes) rt.register_script(*info);
  mainmanu_statics::levelno = level;
  mainmanu_statics::tralinum = trolley;
  rt.load_scene_now("gameplay");
  rt.step_frame();
  static_cast<character*>(rt.find_script("character"))->entr_exit_btn();
  static_cast<gameplay*>(rt.find_script("gameplay"))->start_engine();
  rt.step_frame();
}

/// One frame's main-thread planning, as SceneView::draw does it before any GL call.
struct Planning {
  render::CameraRig rig;
  render::FramePlanner planner;
  render::FramePlan plan;

  void frame(render::DrawRegistry& registry, std::span<const render::Ghost> ghosts = {}) {
    registry.refresh();
    const render::CameraView view = rig.update(registry, 1.0f / 60, 0);
    const render::Mat4 view_proj =
        render::multiply(render::perspective(view.fov_degrees, 16.0f / 9, view.near_plane, 700),
                         render::look_at(view.eye, view.target));
    const render::Mat4 shadow =
        render::multiply(render::orthographic(48, 48, 1, 400),
                         render::look_at(view.target + Vec3{80, 160, -60}, view.target));
    planner.advance(registry, 1.0f / 60);
    planner.collect(registry, view_proj, &shadow, plan, ghosts);
  }
};

void count(benchmark::State& state, const render::DrawRegistry& registry, const Planning& p) {
  state.counters["items"] = static_cast<double>(registry.items().size());
  state.counters["patches"] = static_cast<double>(registry.patch_count());
  state.counters["item_draws"] =
      static_cast<double>(p.plan.opaque.size() + p.plan.transparent.size() + p.plan.shadow.size());
  state.counters["chunks_in_view"] = static_cast<double>(p.plan.chunks.size());
}

void BM_PlanLevelFrame(benchmark::State& state) {
  runtime::Runtime rt;
  start_level(rt, static_cast<int>(state.range(0)));
  render::DrawRegistry registry(rt.graph());
  Planning p;
  for (auto _ : state) p.frame(registry);
  count(state, registry, p);
}
// Level 9 has the largest field, 3 a trolley route.
BENCHMARK(BM_PlanLevelFrame)->Arg(9)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// What a best run's ghost adds to planning a frame: level 3's tractor and trolley drawn again
// beside the player, in view (1), against none (0).
void BM_PlanLevelFrameWithGhost(benchmark::State& state) {
  runtime::Runtime rt;
  start_level(rt, 3);
  render::DrawRegistry registry(rt.graph());
  const gameplay& g = *static_cast<gameplay*>(rt.find_script("gameplay"));
  std::vector<render::Ghost> ghosts;
  for (const GameObject* body : {static_cast<const GameObject*>(&g.game_object()),
                                 static_cast<const GameObject*>(g.troli2)}) {
    const Transform& t = body->transform();
    if (state.range(0) != 0)
      ghosts.push_back({body, t.position() + Vec3{6, 0, 4}, t.rotation(), 0.45f, 3, 10, {}});
  }
  Planning p;
  for (auto _ : state) p.frame(registry, ghosts);
  count(state, registry, p);
  state.SetLabel(ghosts.empty() ? "no ghost" : "ghost");
}
BENCHMARK(BM_PlanLevelFrameWithGhost)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// A square field of `patches` soil patches 2 m apart, the sun, a tractor and a chase camera
/// at its corner looking across it; `states` gets each patch's renderer, whose switch ploughs it.
void build_field(runtime::Runtime& rt, int patches, std::vector<MeshRenderer*>& states) {
  rt.register_scene(
      {1, "field", [&rt, patches, &states] {
         const auto& kit = looks::look_kit();
         create_object("sun").add_component<Light>();
         GameObject& field = create_object("field");
         const int side = static_cast<int>(std::ceil(std::sqrt(patches)));
         for (int i = 0; i < patches; ++i) {
           GameObject& patch = field.create_child("patch");
           patch.transform().set_local_position({(i % side) * 2.0f, 0, (i / side) * 2.0f});
           auto& renderer = patch.add_component<MeshRenderer>();
           renderer.set_enabled(false);
           states.push_back(&renderer);
           auto& look = patch.add_component<FieldPatchLook>();
           look.state = &renderer;
           look.mesh_when_off = kit.patch(looks::PatchLook::soil);
           look.mesh_when_on = kit.patch(looks::PatchLook::furrows);
           look.far_when_off = kit.far_colour(looks::PatchLook::soil);
           look.far_when_on = kit.far_colour(looks::PatchLook::furrows);
           look.material = kit.field;
         }
         GameObject& tractor = create_object("tractor");
         tractor.transform().set_local_position({-4, 0, -4});
         tractor.transform().set_local_rotation(Quat::angle_axis(45, {0, 1, 0}));
         tractor.add_component<MeshRenderer>().set_mesh(kit.tractor_body);
         auto& chase = tractor.add_component<VehicleCamera>();
         chase.set_distance(11.33f);
         chase.set_height(3.88f);
         chase.set_pitch(17.48f);
         auto& camera = tractor.add_component<Camera>();
         camera.target = &tractor;
         camera.chase = &chase;
       }});
  rt.load_scene_now(1);
}

/// One patch ploughed (or unploughed) every frame, as a driven field has it.
struct Plough {
  std::vector<MeshRenderer*>& states;
  std::size_t next = 0;
  void step() {
    states[next]->set_enabled(!states[next]->enabled());
    next = (next + 1) % states.size();
  }
};

void BM_PlanField(benchmark::State& state) {
  runtime::Runtime rt;
  std::vector<MeshRenderer*> states;
  build_field(rt, static_cast<int>(state.range(0)), states);
  render::DrawRegistry registry(rt.graph());
  Planning p;
  Plough plough{states};
  for (auto _ : state) {
    plough.step();
    p.frame(registry);
  }
  count(state, registry, p);
}
BENCHMARK(BM_PlanField)->Arg(1000)->Arg(20000)->Unit(benchmark::kMicrosecond);

/// The window and the view, made once: SDL opens its video only once per process.
struct Screen {
  std::unique_ptr<render::Window> window;
  std::unique_ptr<render::SceneView> view;
  std::unique_ptr<render::UiView> ui;
  std::string error;
  static Screen& get() {
    static Screen screen = [] {
      Screen s;
      // FURROW_BENCH_SAMPLES=N measures N samples a pixel instead of what a player gets.
      const char* samples = std::getenv("FURROW_BENCH_SAMPLES");
      s.window =
          render::Window::open("Furrow bench", 1280, 720, false, s.error,
                               samples ? std::atoi(samples) : render::Window::kAutomaticSamples);
      if (s.window) {
        s.view = std::make_unique<render::SceneView>();
        s.ui = std::make_unique<render::UiView>();
        if (!s.view->init(s.error) || !s.ui->init(ui::kUiFontPath, s.error)) s.view.reset();
      }
      return s;
    }();
    return screen;
  }
};

/// The floor's frame rate at the window's size: one full-screen quad sampling a 1024x1024
/// RGBA8 texture with mipmaps and linear filtering, blending off, then the swap. Measured once.
double floor_fps() {
  static const double fps = [] {
    Screen& screen = Screen::get();
    constexpr const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 position;
out vec2 v_uv;
void main() {
  v_uv = position * 0.5 + 0.5;
  gl_Position = vec4(position, 0, 1);
}
)";
    constexpr const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 v_uv;
out vec4 frag;
void main() { frag = texture(picture, v_uv); }
)";
    std::string error;
    const GLuint program = render::build_program(kVertex, kFragment, error);
    if (!program) return 0.0;
    constexpr int kSide = 1024;
    std::vector<unsigned char> pixels(kSide * kSide * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = static_cast<unsigned char>((i * 2654435761u) >> 24);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    render::DynamicMesh quad({2});
    const std::vector<float> corners{-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    auto frame = [&] {
      glViewport(0, 0, screen.window->width(), screen.window->height());
      glDisable(GL_BLEND);
      glDisable(GL_DEPTH_TEST);
      glUseProgram(program);
      quad.draw(corners);
      screen.window->present();
    };
    for (int i = 0; i < 20; ++i) frame();
    glFinish();
    constexpr int kFrames = 300;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) frame();
    glFinish();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    glDeleteTextures(1, &texture);
    glDeleteProgram(program);
    return kFrames / seconds;
  }();
  return fps;
}

/// The whole process's CPU time so far, every thread's (the software driver's rasterising
/// threads with the main one), in milliseconds: what a frame costs the machine, less swayed by
/// other programs than the wall clock.
double process_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// The calling thread's CPU time so far, in milliseconds: a frame's own work on the main thread
/// (the game, the planning, the driver's compiling and binning), whatever else the machine runs.
double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// Real frames in a 1280x720 window, as the player gets them: plan, shadow map, world, sky,
/// particles, minimap, then the HUD or menu over it and the swap; a menu's opaque backdrop
/// spares the world, as in play. CPU time is the main thread's: planning, the UI's layout, and
/// the GL driver's share that runs on the calling thread; `process_cpu_ms` is every thread's
/// CPU a frame, the driver's rasterising threads included.
void draw_frames(benchmark::State& state, runtime::Runtime& rt, const std::function<void()>& each) {
  Screen& screen = Screen::get();
  if (!screen.view) {
    state.SkipWithError(screen.error.c_str());
    return;
  }
  const double floor = floor_fps();
  render::DrawRegistry registry(rt.graph());
  render::CameraRig rig;
  ui::UiSession session(rt);
  const int w = screen.window->width(), h = screen.window->height();
  session.set_screen({w, h, {}});
  bool world_drawn = false;
  // FURROW_BENCH_WITHOUT_UI=1 leaves the HUD out (a level's frame; a menu's is all UI): the
  // difference is what it costs.
  const bool with_ui = !std::getenv("FURROW_BENCH_WITHOUT_UI");
  auto frame = [&] {
    registry.refresh();
    const render::CameraView v = rig.update(registry, 1.0f / 60, 0);
    if (with_ui) screen.ui->build(session.refresh(), session.touches());
    world_drawn = !with_ui || !screen.ui->hides_world(w, h);
    if (world_drawn) screen.view->draw(registry, v, 1.0f / 60, 0, {0, w, h, {}});
    if (with_ui) screen.ui->draw(w, h);
    screen.window->present();
  };
  // The driver compiles its shader variants on first use; that is start-up, not a frame. The
  // HUD's still parts settle into their kept layer within a second, as they do in play.
  for (int i = 0; i < render::UiCache::kSettleFrames + 10; ++i) frame();
  glFinish();
  double draws = 0, triangles = 0, plan_ms = 0;
  const double cpu_started = process_cpu_ms();
  const auto started = std::chrono::steady_clock::now();
  for (auto _ : state) {
    each();
    frame();
    glFinish();
    if (!world_drawn) continue;
    draws += screen.view->stats().draw_calls;
    triangles += static_cast<double>(screen.view->stats().triangles);
    plan_ms += screen.view->stats().plan_ms;
  }
  const double frames = static_cast<double>(state.iterations());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  state.counters["process_cpu_ms"] = (process_cpu_ms() - cpu_started) / frames;
  state.counters["floor_fps"] = floor;
  state.counters["floor_share"] = floor > 0 && seconds > 0 ? frames / seconds / floor : 0;
  state.counters["draw_calls"] = draws / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["plan_ms"] = plan_ms / frames;
  state.counters["rss_MB"] = status_mb("VmRSS");
  state.counters["peak_rss_MB"] = status_mb("VmHWM");
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  state.counters["samples"] = samples;
}

void BM_DrawLevelFrame(benchmark::State& state) {
  runtime::Runtime rt;
  start_level(rt, static_cast<int>(state.range(0)));
  draw_frames(state, rt, [] {});
}
BENCHMARK(BM_DrawLevelFrame)->Arg(9)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

/// Moves the tractor to the middle of the shown field: its near patches fill the view, the
/// heaviest frame of a field level for the driver's memory. Level 5's cotton, planted closest,
/// is the heaviest field of all.
void park_in_field(runtime::Runtime& rt) {
  Vec3 sum{0, 0, 0};
  int patches = 0;
  rt.for_each_object([&](GameObject& o) {
    if (!o.active_in_hierarchy() || !o.get_component<FieldPatchLook>()) return;
    sum = sum + o.transform().position();
    ++patches;
  });
  if (patches)
    rt.find_script("gameplay")->game_object().transform().set_position(sum * (1.0f / patches));
}

void BM_DrawLevelInField(benchmark::State& state) {
  runtime::Runtime rt;
  start_level(rt, static_cast<int>(state.range(0)));
  park_in_field(rt);
  draw_frames(state, rt, [] {});
}
BENCHMARK(BM_DrawLevelInField)->Arg(9)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The tractor driven straight on at 20 km/h: what moves throws its shadow afresh each frame,
/// and the still casters' map is drawn again each time the sun's box follows it a step. Level
/// 16 has the most on its way (two streams, their bridges, gravel, rain), level 20 is a night in
/// the rain.
void BM_DrawLevelDriving(benchmark::State& state) {
  runtime::Runtime rt;
  start_level(rt, static_cast<int>(state.range(0)));
  Transform& tractor = rt.find_script("gameplay")->game_object().transform();
  draw_frames(state, rt, [&] {
    tractor.set_position(tractor.position() + tractor.rotation().rotate({0, 0, 1}) * (5.6f / 60));
  });
}
BENCHMARK(BM_DrawLevelDriving)
    ->Arg(9)
    ->Arg(3)
    ->Arg(16)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Level 3 with the hay wagon's full load on its bed and splinters flying from a knock by the
/// tractor's nose, as thick as the hardest knock throws them, all the time.
void BM_DrawLoadedKnock(benchmark::State& state) {
  runtime::Runtime rt;
  start_level(rt, 3, 3);
  GameObject& tractor = rt.find_script("gameplay")->game_object();
  auto* splinters = rt.find_path("knock_splinters")->get_component<ParticleEmitter>();
  const auto& feedback = *tractor.get_component<KnockFeedback>();
  splinters->game_object().transform().set_position(
      tractor.transform().position() + tractor.transform().rotation().rotate({-1.5f, 0.6f, 2.5f}));
  splinters->rate_per_second = feedback.burst_rate_most;
  draw_frames(state, rt, [] {});
}
BENCHMARK(BM_DrawLoadedKnock)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawField(benchmark::State& state) {
  runtime::Runtime rt;
  std::vector<MeshRenderer*> states;
  build_field(rt, static_cast<int>(state.range(0)), states);
  Plough plough{states};
  draw_frames(state, rt, [&] { plough.step(); });
}
BENCHMARK(BM_DrawField)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The first ten seconds of level `range(0)` in a view of its own, cold (`range(1)` 0: its
/// shaders built as the frames first ask for them) or warmed up first as the splash does: the
/// tractor drives on, the headlights go on, the view goes into the cab and out again, and then
/// all of that once more (a second time costs nothing new). Reports the median and the worst
/// frame by the wall clock and by the main thread's CPU time (`cpu_`), and the shader programs
/// the frames had to build; FURROW_BENCH_SLOW_FRAMES=1 lists the frames over twice the median. Mesa
/// keeps compiled shaders on disk between runs: run with MESA_SHADER_CACHE_DISABLE=true for a
/// player's first start.
void BM_FirstLevelFrames(benchmark::State& state) {
  Screen& screen = Screen::get();
  if (!screen.view) {
    state.SkipWithError(screen.error.c_str());
    return;
  }
  const int w = screen.window->width(), h = screen.window->height();
  const render::FrameTarget target{0, w, h, {}};
  for (auto _ : state) {
    render::SceneView view;
    std::string error;
    if (!view.init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    double warm_ms = 0;
    if (state.range(1)) {
      const auto started = std::chrono::steady_clock::now();
      screen.ui->warm_up(w, h);
      while (!view.warm_up(target, 8)) screen.window->present();
      glFinish();
      warm_ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
              .count();
    }
    runtime::Runtime rt;
    start_level(rt, static_cast<int>(state.range(0)));
    render::DrawRegistry registry(rt.graph());
    render::CameraRig rig;
    ui::UiSession session(rt);
    session.set_screen({w, h, {}});
    auto* game = static_cast<gameplay*>(rt.find_script("gameplay"));
    Transform& tractor = game->game_object().transform();
    std::vector<double> frame_ms, frame_cpu_ms;
    int built = 0;
    constexpr int kFrames = 600;
    for (int i = 0; i < kFrames; ++i) {
      if (i == 120) game->headlightt();
      if (i == 240 || i == 420) game->camerain_out();
      if (i == 480 || i == 500) game->headlightt();
      if (i == 520 || i == 560) game->camerain_out();
      tractor.set_position(tractor.position() + tractor.rotation().rotate({0, 0, 1}) * (5.6f / 60));
      const auto started = std::chrono::steady_clock::now();
      const double cpu_started = thread_cpu_ms();
      rt.step_frame();
      registry.refresh();
      const render::CameraView v = rig.update(registry, 1.0f / 60, 0);
      screen.ui->build(session.refresh(), session.touches());
      view.draw(registry, v, 1.0f / 60, static_cast<float>(i) / 60, target);
      screen.ui->draw(w, h);
      screen.window->present();
      glFinish();
      frame_cpu_ms.push_back(thread_cpu_ms() - cpu_started);
      frame_ms.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
              .count());
      built += view.stats().programs_built;
    }
    // The wall clock as the player sees it, and the main thread's CPU time, which the other
    // programs on a busy machine sway far less.
    auto report = [&](const std::vector<double>& ms, const std::string& prefix) {
      std::vector<double> sorted = ms;
      std::sort(sorted.begin(), sorted.end());
      const double median = sorted[sorted.size() / 2];
      if (std::getenv("FURROW_BENCH_SLOW_FRAMES"))
        for (int i = 0; i < kFrames; ++i)
          if (ms[i] > 2 * median)
            std::fprintf(stderr, "slow frame %d (%s): %.1f ms\n", i,
                         prefix.empty() ? "wall" : "cpu", ms[i]);
      state.counters[prefix + "median_ms"] = median;
      state.counters[prefix + "worst_ms"] = sorted.back();
      state.counters[prefix + "worst_over_median"] = median > 0 ? sorted.back() / median : 0;
      state.counters[prefix + "frames_over_2x"] = static_cast<double>(
          std::count_if(ms.begin(), ms.end(), [&](double m) { return m > 2 * median; }));
    };
    report(frame_ms, "");
    report(frame_cpu_ms, "cpu_");
    state.counters["warm_up_ms"] = warm_ms;
    state.counters["programs_built"] = built;
    state.counters["peak_rss_MB"] = status_mb("VmHWM");
  }
}
// Level 1, the first; level 3, a trolley route; level 9, the largest field; level 20, a night
// in the rain.
BENCHMARK(BM_FirstLevelFrames)
    ->Args({3, 0})
    ->Args({3, 1})
    ->Args({9, 0})
    ->Args({9, 1})
    ->Args({1, 1})
    ->Args({20, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// The menu scene as it opens; with `shop`, the trolley shop of level 3 over its showroom.
void open_menu(runtime::Runtime& rt, bool shop) {
  for (const scenes::SceneEntry& scene : scenes::all_scenes())
    rt.register_scene({scene.index, scene.name, scene.build});
  for (const ScriptInfo* info : scenes::all_script_classes()) rt.register_script(*info);
  rt.load_scene_now("mainmanu");
  rt.step_frame();
  if (shop) {
    auto* menu = static_cast<mainmanu*>(rt.find_script("mainmanu"));
    menu->play();
    menu->level_button(3);
  }
  for (int i = 0; i < 3; ++i) rt.step_frame();
}

void BM_DrawMenu(benchmark::State& state) {
  runtime::Runtime rt;
  open_menu(rt, state.range(0) != 0);
  draw_frames(state, rt, [&] { rt.step_frame(); });
}
// 0: the main menu, 1: the trolley shop.
BENCHMARK(BM_DrawMenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace furrow
