// What recording a replay costs a frame: the input hub's gather with and without the recorder
// watching it, the input changing every frame (an autopilot's steering: the worst case, one
// record a frame).

#include <benchmark/benchmark.h>

#include <optional>
#include <sstream>

#include "runtime/scenario/replay.h"
#include "runtime/scenario/runner.h"
#include "runtime/session/game_session.h"

namespace furrow {
namespace {

void BM_GatherInput(benchmark::State& state) {
  const bool recording = state.range(0) != 0;
  runtime::GameSession session({});
  std::ostringstream out, err;
  scenario::Runner runner(session.runtime(), out, err);
  std::optional<scenario::ReplayRecorder> recorder;
  if (recording) {
    recorder.emplace(session, "bench", 1280, 720);
    recorder->watch(runner);
  }
  float steer = 0;
  session.input().add_source([&steer] {
    steer = steer > 0.9f ? -1.0f : steer + 0.001f;
    return runtime::PlayerInput{.throttle = 1, .steer = steer};
  });
  for (auto _ : state) benchmark::DoNotOptimize(session.input().gather());
  state.SetLabel(recording ? "recording" : "not recording");
}
BENCHMARK(BM_GatherInput)->Arg(0)->Arg(1)->Iterations(2'000'000);

}  // namespace
}  // namespace furrow
