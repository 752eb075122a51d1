// Costs of the frame loop and of scene loads.

#include <benchmark/benchmark.h>

#include "runtime/core/runtime.h"

namespace furrow {
namespace {

class Idle : public Script {
 public:
  static const ScriptInfo& info() {
    static const ScriptInfo table = ScriptInfoBuilder<Idle>("Idle").build();
    return table;
  }
  const ScriptInfo& script_info() const override { return info(); }
  void update() override {}
};

// One frame with N live scripts whose update does nothing: the dispatch cost per script.
void BM_UpdateDispatch(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  runtime::Runtime rt;
  rt.register_scene({0, "bench", [count] {
                       for (int i = 0; i < count; ++i) create_object("o").add_component<Idle>();
                     }});
  rt.load_scene_now(0);
  rt.step_frame();  // starts
  for (auto _ : state) rt.step_frame();
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["ns_per_script"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * count,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10'000);

// Building a scene of N objects with one component each and discarding it again.
void BM_BuildAndDiscardScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  runtime::Runtime rt;
  rt.register_scene({0, "big", [count] {
                       for (int i = 0; i < count; ++i)
                         create_object("patch").add_component<BoxCollider>();
                     }});
  rt.register_scene({1, "empty", [] {}});
  for (auto _ : state) {
    rt.load_scene_now(0);
    rt.load_scene_now(1);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildAndDiscardScene)->Arg(20'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace furrow
