// Costs of the level scene: building it with all twenty levels' content, and one frame of a
// field level being harvested. Targets: a build within 30 ms and 80 MB resident for the whole
// process, a frame within 0.2 ms of CPU.

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/process_memory.h"
#include "level/character.h"
#include "level/gameplay.h"
#include "platform/vehicle.h"
#include "runtime/core/runtime.h"
#include "scenes/scenes.h"

namespace furrow {
namespace {

using bench::status_mb;

void register_level_scene(runtime::Runtime& rt) {
  rt.register_scene({3, "gameplay", &scenes::build_gameplay});
  std::vector<const ScriptInfo*> classes;
  scenes::gameplay_scripts(classes);
  for (const ScriptInfo* info : classes) rt.register_script(*info);
}

// Each load discards the scene before and builds the next one, as a restart does.
void BM_BuildLevelScene(benchmark::State& state) {
  runtime::Runtime rt;
  register_level_scene(rt);
  mainmanu_statics::levelno = 9;
  for (auto _ : state) rt.load_scene_now("gameplay");
  long objects = 0;
  rt.for_each_object([&](GameObject&) { ++objects; });
  state.counters["objects"] = static_cast<double>(objects);
  state.counters["rss_MB"] = status_mb("VmRSS");
  state.counters["peak_rss_MB"] = status_mb("VmHWM");
}
BENCHMARK(BM_BuildLevelScene)->Unit(benchmark::kMillisecond);

// A level's first frame after its load: the setup shows the largest field (2,070 patches) and
// every script of the scene starts.
void BM_LoadAndStartFieldLevel(benchmark::State& state) {
  runtime::Runtime rt;
  register_level_scene(rt);
  mainmanu_statics::levelno = 9;
  for (auto _ : state) {
    rt.load_scene_now("gameplay");
    rt.step_frame();
  }
}
BENCHMARK(BM_LoadAndStartFieldLevel)->Unit(benchmark::kMillisecond);

// The largest field, engine running, arm lowered, the tractor on the move: every frame runs the
// level's updates (enter/exit control and dust) over a scene of some 9,000 patches.
void BM_FieldLevelFrame(benchmark::State& state) {
  runtime::Runtime rt;
  register_level_scene(rt);
  mainmanu_statics::levelno = 9;
  rt.load_scene_now("gameplay");
  rt.step_frame();
  auto& driver = *static_cast<character*>(rt.find_script("character"));
  auto& game = *static_cast<gameplay*>(rt.find_script("gameplay"));
  driver.entr_exit_btn();
  game.start_engine();
  game.craw_button();
  VehicleController::set_speed_override(8.0f);
  rt.step_frame();
  for (auto _ : state) rt.step_frame();
  VehicleController::set_speed_override(std::nullopt);
  gameplay_statics::craw_count = 0;
}
BENCHMARK(BM_FieldLevelFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace furrow
