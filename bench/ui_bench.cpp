// The UI's main-thread cost per frame on its busiest screen: the level HUD of a field level (its
// thousands of patches in the scene) with a finger on the accelerator, laid out with the ad
// overlay for a 2400x1080 phone. Target: at most 0.3 ms of CPU per frame. Also the one-off cost
// of drawing the sprite atlas when the window opens.

#include <benchmark/benchmark.h>

#include "level/character.h"
#include "level/gameplay.h"
#include "runtime/core/runtime.h"
#include "runtime/ui/sprite_atlas.h"
#include "runtime/ui/ui_session.h"
#include "scenes/scenes.h"

namespace furrow {
namespace {

void BM_LevelHudFrame(benchmark::State& state) {
  runtime::Runtime rt;
  rt.register_scene({3, "gameplay", &scenes::build_gameplay});
  std::vector<const ScriptInfo*> classes;
  scenes::gameplay_scripts(classes);
  for (const ScriptInfo* info : classes) rt.register_script(*info);
  mainmanu_statics::levelno = static_cast<int>(state.range(0));
  rt.load_scene_now("gameplay");
  auto* driver = static_cast<character*>(rt.find_script("character"));
  driver->entr_exit_btn();
  rt.step_frame();
  ui::UiSession session(rt);
  session.set_screen({2400, 1080, {}});
  session.finger_down(1, 0.935f * 2400, 0.82f * 1080);
  for (auto _ : state) benchmark::DoNotOptimize(session.refresh().size());
}
BENCHMARK(BM_LevelHudFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMicrosecond);

// Drawing every sprite of the atlas, once when the window opens.
void BM_DrawSpriteAtlas(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ui::SpriteAtlas().pixels().data());
}
BENCHMARK(BM_DrawSpriteAtlas)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow
