// [Audio] Every sound of a level at once: the engine flat out, the horn held, tyres, brakes,
// beeper, plough, cutter, footsteps, music and ambience looping, every one-shot fired again and
// again over them. No sample clips, and the limiter takes at most 3 dB off the mix. The tyres
// sound one surface at a time (what the tractor is on), so the mix is made with each of their
// voices in turn, the worst counted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/sound_library.h"
#include "runtime/core/audio_sources.h"
#include "tests/level/level_scene.h"

namespace furrow::testing {
namespace {

class LevelMix : public LevelScene {};

struct Mixed {
  float deepest_cut_db, loudest;
};

// 16 s of `voices`; each one-shot starts again every 1.7 s, offset by its place, so their
// attacks meet the loops' peaks in many ways.
Mixed mix(std::vector<runtime::audio::VoiceRequest> voices) {
  runtime::audio::Mixer mixer;
  std::vector<float> out(2 * 512);
  constexpr int kBuffers = 16 * runtime::audio::kSampleRate / 512;
  for (int b = 0; b < kBuffers; ++b) {
    for (std::size_t i = 0; i < voices.size(); ++i) {
      const int period = runtime::audio::kSampleRate * 17 / 10 / 512;
      if (!voices[i].loop && (b + static_cast<int>(i) * 23) % period == 0) ++voices[i].start;
    }
    mixer.set_voices(voices);
    mixer.mix(out.data(), 512);
  }
  return {mixer.deepest_cut_db(), mixer.loudest_out()};
}

bool under_the_tyres(const AudioSource& source) {
  const std::string& name = source.game_object().name();
  return name.starts_with("tyres_") || name == "cattle_grid_sound";
}

TEST_F(LevelMix, EverythingAtOnceNeitherClipsNorIsCutByMoreThanThreeDecibels) {
  load(3, 5);
  runtime::audio::SoundLibrary library;
  std::vector<runtime::audio::VoiceRequest> voices, tyres;
  for (const AudioSource* source : runtime::live_audio_sources()) {
    const runtime::audio::Clip* clip = library.find(source->clip());
    ASSERT_NE(clip, nullptr) << source->game_object().name();
    // An engine flat out: its loudest and highest; every followed sound at its fullest.
    const float pitch = source->engine() ? 2.55f : source->pitch();
    (under_the_tyres(*source) ? tyres : voices)
        .push_back({source->id(), 1, clip, source->volume(), pitch, source->loop()});
  }
  ASSERT_FALSE(voices.empty());
  ASSERT_FALSE(tyres.empty());

  Mixed worst{0, 0};
  for (const runtime::audio::VoiceRequest& tyre : tyres) {
    std::vector<runtime::audio::VoiceRequest> all = voices;
    all.push_back(tyre);
    const Mixed m = mix(std::move(all));
    worst = {std::max(worst.deepest_cut_db, m.deepest_cut_db), std::max(worst.loudest, m.loudest)};
  }
  std::printf(
      "level mix: %zu sources, one of %zu tyre voices at a time, limiter's deepest cut "
      "%.2f dB, loudest sample %.3f\n",
      voices.size() + 1, tyres.size(), worst.deepest_cut_db, worst.loudest);
  RecordProperty("limiter_cut_db", std::to_string(worst.deepest_cut_db));
  EXPECT_LT(worst.loudest, 1.0f);
  EXPECT_LE(worst.deepest_cut_db, 3.0f);
}

}  // namespace
}  // namespace furrow::testing
