// Costs of the physics step: one frame of the tractor circling over a field while every other
// level's patches wait inactive in the same grid, the same over 10,000 synthetic trigger boxes,
// the first step after a level load, which files the scene's trigger boxes, and whole frames of
// a field level and a trolley level while driving. Target: a step within a few microseconds,
// however many patches the scene holds; a level frame within 0.1 ms. The sweep workload has its
// own program, sweep_bench.cpp.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "level/gameplay.h"
#include "platform/character.h"
#include "platform/engine.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "runtime/physics/physics_world.h"
#include "scenes/scenes.h"

namespace furrow {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Full throttle with a little steer: a circle of about 24 m radius at 30 km/h.
const runtime::PlayerInput kCircling{.throttle = 1, .steer = 0.3f};

void register_level_scene(runtime::Runtime& rt) {
  rt.register_scene({3, "gameplay", &scenes::build_gameplay});
  std::vector<const ScriptInfo*> classes;
  scenes::gameplay_scripts(classes);
  for (const ScriptInfo* info : classes) rt.register_script(*info);
}

// Level 9's green field (2,070 patches) shown, the driver in the cab, the engine running and
// the tractor standing in the middle of the field.
void start_field_level(runtime::Runtime& rt) {
  mainmanu_statics::levelno = 9;
  rt.load_scene_now("gameplay");
  rt.step_frame();
  rt.find_path("mola/characterr")->set_active(false);
  GameObject& tractor = *rt.find_path("tractor");
  tractor.get_component<VehicleController>()->set_engine_running(true);
  tractor.transform().set_position({0, 0, 77});
}

void report(benchmark::State& state, const runtime::PhysicsWorld& world, long contacts) {
  state.counters["static_triggers"] = static_cast<double>(world.static_trigger_count());
  state.counters["contacts"] =
      benchmark::Counter(static_cast<double>(contacts), benchmark::Counter::kAvgIterations);
}

// Steps a tractor circling among the loaded scene's triggers; the first step files the boxes.
void time_steps(benchmark::State& state, runtime::Runtime& rt) {
  runtime::PhysicsWorld world(rt);
  world.step(kCircling, kFrame);
  long contacts = 0;
  for (auto _ : state) {
    world.step(kCircling, kFrame);
    contacts += static_cast<long>(world.contact_count());
  }
  report(state, world, contacts);
}

void BM_StepOverGameplayField(benchmark::State& state) {
  runtime::Runtime rt;
  register_level_scene(rt);
  start_field_level(rt);
  time_steps(state, rt);
}
BENCHMARK(BM_StepOverGameplayField)->Unit(benchmark::kMicrosecond);

void build_synthetic_field() {
  GameObject& tractor = create_object("tractor");
  tractor.add_component<Rigidbody>();
  tractor.add_component<BoxCollider>().set_size({3, 3, 5});
  tractor.add_component<VehicleController>().set_engine_running(true);
  tractor.transform().set_local_position({100, 0, 100});
  GameObject& field = create_object("field");
  for (int row = 0; row < 100; ++row)
    for (int col = 0; col < 100; ++col) {
      GameObject& patch = field.create_child("patch_" + std::to_string(row * 100 + col));
      patch.set_tag("green");
      patch.transform().set_local_position({col * 2.0f, 0, row * 2.0f});
      auto& box = patch.add_component<BoxCollider>();
      box.set_trigger(true);
      box.set_size({2, 1, 2});
    }
}

void BM_StepOver10000Triggers(benchmark::State& state) {
  runtime::Runtime rt;
  rt.register_scene({0, "field", &build_synthetic_field});
  rt.load_scene_now(0);
  time_steps(state, rt);
}
BENCHMARK(BM_StepOver10000Triggers)->Unit(benchmark::kMicrosecond);

// The load itself is not timed: only the step that finds the tractor and files the boxes.
void BM_FirstStepAfterLevelLoad(benchmark::State& state) {
  runtime::Runtime rt;
  register_level_scene(rt);
  runtime::PhysicsWorld world(rt);
  for (auto _ : state) {
    state.PauseTiming();
    start_field_level(rt);
    state.ResumeTiming();
    world.step(kCircling, kFrame);
  }
  report(state, world, 0);
}
BENCHMARK(BM_FirstStepAfterLevelLoad)->Unit(benchmark::kMillisecond);

// One whole frame of the level scene (physics, triggers, scripts; no drawing) with the driver in
// the cab and the tractor circling: over the field with the implement lowered, or on a trolley
// level with the trolley in tow. Target: at most 0.1 ms of CPU. With `awake_only`, only the
// frames that begin with pieces of the load loose are timed (manual time), and every ten seconds
// the rig is put back at its start with its load on the bed, to be shifted again.
void time_level_frames(benchmark::State& state, int level, int trolley, Vec3 start, float steer = 1,
                       bool awake_only = false) {
  runtime::Runtime rt;
  register_level_scene(rt);
  mainmanu_statics::levelno = level;
  mainmanu_statics::tralinum = trolley;
  gameplay_statics::craw_count = 1;
  rt.load_scene_now("gameplay");
  runtime::PhysicsWorld world(rt);
  // Full lock at about 12 km/h: a circle of some ten metres that stays clear of the fences.
  rt.add_frame_step(runtime::Runtime::FrameStep::physics, [&] {
    const float kmh = world.tractor_speed().value_or(0);
    world.step({.throttle = kmh < 12 ? 0.6f : 0.0f, .steer = steer});
  });
  // Put where it circles before its bodies are made, so that its trolley's load starts on the
  // bed there.
  GameObject& tractor = *rt.find_path("tractor");
  tractor.transform().set_position(start);
  rt.step_frame();
  rt.find_path("mola/characterr")->set_active(false);
  tractor.get_component<VehicleController>()->set_engine_running(true);
  if (GameObject* implement = rt.find_path("tractor/kara2");
      implement && level != 1 && trolley == 0)
    implement->set_active(true);
  const Quat facing = tractor.transform().rotation();
  // The trolley straight behind, as it stood at the start.
  GameObject* trolley_object = nullptr;
  for (std::vector<GameObject*> open(tractor.children().begin(), tractor.children().end());
       !open.empty() && !trolley_object;) {
    GameObject* o = open.back();
    open.pop_back();
    if (o->get_component<Rigidbody>() && o->active_in_hierarchy()) trolley_object = o;
    for (GameObject* child : o->children()) open.push_back(child);
  }
  const Vec3 trolley_at = trolley_object ? trolley_object->transform().local_position() : Vec3{};
  const Quat trolley_facing =
      trolley_object ? trolley_object->transform().local_rotation() : Quat{};
  for (int i = 0; i < 120; ++i) rt.step_frame();
  double kmh = 0;
  double loose = 0;
  constexpr int kCycleFrames = 600;
  int cycle = 0;
  for (auto _ : state) {
    for (;;) {
      const bool awake = world.loose_load_pieces() > 0;
      const auto begun = std::chrono::steady_clock::now();
      rt.step_frame();
      if (!awake_only) break;
      if (++cycle == kCycleFrames) {
        cycle = 0;
        tractor.transform().set_position(start);
        tractor.transform().set_rotation(facing);
        if (trolley_object) {
          trolley_object->transform().set_local_position(trolley_at);
          trolley_object->transform().set_local_rotation(trolley_facing);
        }
      }
      if (!awake) continue;
      state.SetIterationTime(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count());
      break;
    }
    kmh += *world.tractor_speed();
    loose += static_cast<double>(world.loose_load_pieces());
  }
  state.counters["static_triggers"] = static_cast<double>(world.static_trigger_count());
  state.counters["mean_km_h"] = benchmark::Counter(kmh, benchmark::Counter::kAvgIterations);
  // How many pieces of the load were bodies of their own, on average: what the frame paid for.
  state.counters["loose_pieces"] = benchmark::Counter(loose, benchmark::Counter::kAvgIterations);
  gameplay_statics::craw_count = 0;
}

void BM_FieldLevelFrame(benchmark::State& state) {
  time_level_frames(state, 2, 0, {0, 0, 50});
}
BENCHMARK(BM_FieldLevelFrame)->Unit(benchmark::kMicrosecond);

void BM_TrolleyLevelFrame(benchmark::State& state) {
  time_level_frames(state, 3, 2, {0, 0, 0});
}
BENCHMARK(BM_TrolleyLevelFrame)->Unit(benchmark::kMicrosecond);

// The hay wagon's full load, twelve loose bales on its bed: in the full-lock turn (shifted by the
// turn and the jack-knife, then at rest against what stopped it), and riding with the wagon in a
// gentler one (steer 0.5).
void BM_LoadedTrolleyLevelFrame(benchmark::State& state) {
  time_level_frames(state, 3, 3, {0, 0, 0}, static_cast<float>(state.range(0)) / 10);
}
BENCHMARK(BM_LoadedTrolleyLevelFrame)->Arg(10)->Arg(5)->Unit(benchmark::kMicrosecond);

// Only the frames with the load awake, shifted by the full-lock turn and the jack-knife: the
// tipper's eight crates (2) and the hay wagon's twelve bales (3).
void BM_AwakeLoadFrame(benchmark::State& state) {
  time_level_frames(state, 3, static_cast<int>(state.range(0)), {0, 0, 0}, 1, true);
}
BENCHMARK(BM_AwakeLoadFrame)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
