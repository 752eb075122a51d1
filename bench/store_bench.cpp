// Cost of the preference store on the main thread. Run on the device's real storage: on a RAM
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

// One coin update as the game makes it: a durable transaction. Median and 99th percentile come
// from per-write timings, since a sync's cost has a long tail (log checkpoints, device queues).
void BM_DurableWrite(benchmark::State& state) {
  const BenchDir dir;
  auto store = PreferenceStore::open(dir.path(), fail_on_error(state));
  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(state.max_iterations));
  int coins = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    store->set_int("coins", coins += 1000);
    micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(micros.begin(), micros.end());
  state.counters["median_us"] = micros[micros.size() / 2];
  state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_DurableWrite)->Iterations(2000)->Unit(benchmark::kMicrosecond);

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
