// The audio thread's work for one 512-frame buffer (10.7 ms at 48 kHz) with the voices of a busy
// level: engine, ambience, horn, a jingle, and clicks, each at its own pitch.

#include <benchmark/benchmark.h>

#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/sound_library.h"

namespace furrow::runtime::audio {
namespace {

void BM_MixOneBuffer(benchmark::State& state) {
  SoundLibrary library;
  Mixer mixer;
  const char* clips[] = {"engine",     "farm_ambience", "horn", "level_complete",
                         "menu_music", "engine_start",  "coin", "arm"};
  std::vector<VoiceRequest> voices;
  for (int i = 0; i < state.range(0); ++i)
    voices.push_back({static_cast<unsigned long long>(i + 1), 1, library.find(clips[i % 8]), 0.5f,
                      1.0f + 0.13f * static_cast<float>(i), true});
  mixer.set_voices(voices);
  std::vector<float> out(2 * 512);
  for (auto _ : state) {
    mixer.mix(out.data(), 512);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixOneBuffer)->Arg(1)->Arg(6)->Arg(16);

}  // namespace
}  // namespace furrow::runtime::audio
