// Cost of the preference store to the game. Run on the device's real storage: on a RAM
// file system (tmpfs) a sync costs nothing and the figures mean nothing. TMPDIR picks the place.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/store/preference_store.h"

namespace {
namespace fs = std::filesystem;
using furrow::runtime::PreferenceStore;

class BenchDir {
 public:
  BenchDir()
      : path_(fs::temp_directory_path() / ("furrow-store-bench-" + std::to_string(::getpid()))) {
    fs::remove_all(path_);
  }
  ~BenchDir() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

PreferenceStore::ErrorSink fail_on_error(benchmark::State& state) {
  return [&state](std::string_view message) { state.SkipWithError(std::string(message).c_str()); };
}

// Per-call timings, as median and 99th percentile: a sync's cost has a long tail (log
// checkpoints, device queues).
void report_percentiles(benchmark::State& state, std::vector<double>& micros) {
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

// Times each coin update as the game makes it. With `until_on_disk` the time runs until the save
// is on the disk (set_int, then flush: one durable transaction on the writer's thread), else
// only what set_int costs the game's thread. `spaced` waits, untimed, for each save to reach the
// disk before the next, so the writer is asleep when it comes, as with the game's occasional
// saves; else they come back to back, the writer busy on the disk.
void time_saves(benchmark::State& state, bool until_on_disk, bool spaced) {
  const BenchDir dir;
  auto store = PreferenceStore::open(dir.path(), fail_on_error(state));
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store->set_int("coins", coins += 1000);
    if (until_on_disk) store->flush();
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    if (spaced && !until_on_disk) {
      state.PauseTiming();
      store->flush();
      state.ResumeTiming();
    }
  }
  store->flush();
  report_percentiles(state, micros);
}

// /0 spaced, /1 back to back.
void BM_SaveOnTheGamesThread(benchmark::State& state) {
  time_saves(state, false, state.range(0) == 0);
}
BENCHMARK(BM_SaveOnTheGamesThread)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void BM_SaveReachesTheDisk(benchmark::State& state) {
  time_saves(state, true, true);
}
BENCHMARK(BM_SaveReachesTheDisk)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// App start: open, quick check, read every key and refresh the good copy.
void BM_OpenWithGoodCopyRefresh(benchmark::State& state) {
  const BenchDir dir;
  {
    auto store = PreferenceStore::open(dir.path(), fail_on_error(state));
    for (const char* key : {"coins", "levels", "bus2", "bus3", "bus4", "bus5", "Control"}) {
      store->set_int(key, 1);
    }
  }
  for (auto _ : state) {
    auto store = PreferenceStore::open(dir.path(), fail_on_error(state));
    benchmark::DoNotOptimize(store->get_int("coins"));
  }
}
BENCHMARK(BM_OpenWithGoodCopyRefresh)->Unit(benchmark::kMillisecond);

}  // namespace
