// [Audio] Every sound of a level at once: the engine flat out, the horn held, tyres, brakes,
// beeper, plough, cutter, footsteps, music and ambience looping, every one-shot fired again and
// again over them. No sample clips, and the limiter takes at most 3 dB off the mix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/sound_library.h"
#include "runtime/core/audio_sources.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

class LevelMix : public LevelScene {};

TEST_F(LevelMix, EverythingAtOnceNeitherClipsNorIsCutByMoreThanThreeDecibels) {
  load(3, 5);
  runtime::audio::SoundLibrary library;
  std::vector<runtime::audio::VoiceRequest> voices;
  for (const AudioSource* source : runtime::live_audio_sources()) {
    const runtime::audio::Clip* clip = library.find(source->clip());
    ASSERT_NE(clip, nullptr) << source->game_object().name();
    // An engine flat out: its loudest and highest; every followed sound at its fullest.
    const float pitch = source->engine() ? 2.55f : source->pitch();
    voices.push_back({source->id(), 1, clip, source->volume(), pitch, source->loop()});
  }
  ASSERT_FALSE(voices.empty());

  runtime::audio::Mixer mixer;
  std::vector<float> out(2 * 512);
  constexpr int kBuffers = 16 * runtime::audio::kSampleRate / 512;
  for (int b = 0; b < kBuffers; ++b) {
    // Each one-shot starts again every 1.7 s, offset by its place, so their attacks meet the
    // loops' peaks in many ways.
    for (std::size_t i = 0; i < voices.size(); ++i) {
      const int period = runtime::audio::kSampleRate * 17 / 10 / 512;
      if (!voices[i].loop && (b + static_cast<int>(i) * 23) % period == 0) ++voices[i].start;
    }
    mixer.set_voices(voices);
    mixer.mix(out.data(), 512);
  }
  std::printf("level mix: %zu sources, limiter's deepest cut %.2f dB, loudest sample %.3f\n",
              voices.size(), mixer.deepest_cut_db(), mixer.loudest_out());
  RecordProperty("limiter_cut_db", std::to_string(mixer.deepest_cut_db()));
  EXPECT_LT(mixer.loudest_out(), 1.0f);
  EXPECT_LE(mixer.deepest_cut_db(), 3.0f);
}

}  // namespace
}  // namespace furrow::testing
