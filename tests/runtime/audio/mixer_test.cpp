// [Audio][Mixer] What the speakers get from the voices the main thread asks for.

#include "runtime/audio/mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace furrow::runtime::audio {
namespace {

Clip constant(float value, int samples, bool loop) {
  return {std::vector<float>(static_cast<std::size_t>(samples), value), loop};
}

// Left channel of `frames` mixed frames.
std::vector<float> mix(Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<std::size_t>(2 * frames));
  mixer.mix(out.data(), frames);
  std::vector<float> left;
  for (int i = 0; i < frames; ++i) left.push_back(out[2 * i]);
  return left;
}

TEST(Mixer, AVoiceRampsInToItsGainAndOutWhenNoLongerWanted) {
  Mixer mixer;
  const Clip tone = constant(0.5f, kSampleRate, true);
  // The request points at the clip, so tone must outlive the mixing. Sample 0.5 times gain 0.8
  // gives the 0.4 expected once the start ramp is over, within these 512 frames.
  const VoiceRequest voice{1, 1, &tone, 0.8f, 1, true};
  mixer.set_voices({&voice, 1});
  const std::vector<float> first = mix(mixer, 512);
  EXPECT_LT(first.front(), 0.01f) << "a start must not click";
  EXPECT_NEAR(first.back(), 0.4f, 1e-5f);

  // An empty list asks for no voices, but the old one stays until its fade has been mixed, so the
  // count is checked after the mix.
  mixer.set_voices({});
  const std::vector<float> after = mix(mixer, 512);
  EXPECT_GT(after.front(), 0.3f) << "a stop fades, it does not cut";
  EXPECT_EQ(after.back(), 0.0f);
  EXPECT_EQ(mixer.voice_count(), 0u);
}

TEST(Mixer, PitchSetsThePaceThroughTheClipAndAClipThatEndsGoes) {
  // A clip that rises by one per sample shows where playback stands.
  Clip ramp;
  for (int i = 0; i < 4000; ++i) ramp.samples.push_back(static_cast<float>(i) / 4000);
  Mixer mixer;
  const VoiceRequest voice{1, 1, &ramp, 1, 2, false};
  mixer.set_voices({&voice, 1});
  const std::vector<float> out = mix(mixer, 1000);
  // At pitch 2 frame 999 reads sample 1998. The next 1001 frames bring the total to 2001, or 4002
  // samples, just past the clip's 4000.
  EXPECT_NEAR(out[999], 1998.0f / 4000, 1e-4f);
  mix(mixer, 1001);
  EXPECT_EQ(mixer.voice_count(), 0u) << "played through at twice the speed, it is over";
}

TEST(Mixer, ARestartBeginsTheClipAgainAndTheOldSoundFadesUnderIt) {
  Clip ramp;
  for (int i = 0; i < kSampleRate; ++i) ramp.samples.push_back(static_cast<float>(i) / kSampleRate);
  Mixer mixer;
  VoiceRequest voice{1, 1, &ramp, 1, 1, false};
  mixer.set_voices({&voice, 1});
  mix(mixer, 4800);
  // A changed start in an otherwise equal request means a replay: the new voice and the fading old
  // one count as two until the fade is over, within 480 frames.
  voice.start = 2;
  mixer.set_voices({&voice, 1});
  EXPECT_EQ(mixer.voice_count(), 2u);
  mix(mixer, 480);
  EXPECT_EQ(mixer.voice_count(), 1u);
  const std::vector<float> out = mix(mixer, 1);
  // Sample 480 proves the restart; playing on after the first 4800 frames would give sample 5280.
  EXPECT_NEAR(out[0], 480.0f / kSampleRate, 1e-4f);
}

TEST(Mixer, LoudVoicesTogetherBendBelowFullScaleInsteadOfClipping) {
  Mixer mixer;
  const Clip loud = constant(0.9f, kSampleRate, true);
  const VoiceRequest voices[] = {
      {1, 1, &loud, 1, 1, true}, {2, 1, &loud, 1, 1, true}, {3, 1, &loud, 1, 1, true}};
  // The three sum to 2.7 at full gain. While they ramp in the sum rises, so sorted output shows
  // that the limiting never folds back.
  mixer.set_voices(voices);
  const std::vector<float> out = mix(mixer, 1024);
  EXPECT_LE(out.back(), 1.0f);
  EXPECT_GT(out.back(), 0.95f);
  EXPECT_TRUE(std::is_sorted(out.begin(), out.end())) << "rising input, rising output";
}

TEST(Mixer, AOneOffSoundPlaysBesideTheSourcesAndOutlivesTheirChanges) {
  Mixer mixer;
  const Clip click = constant(0.25f, 2000, false);
  mixer.play_once(&click, 1);
  // An empty list would fade out a requested voice; the one-off is left alone and goes after its
  // 2000 samples, exactly the two mixes.
  mixer.set_voices({});
  const std::vector<float> out = mix(mixer, 1000);
  EXPECT_NEAR(out.back(), 0.25f, 1e-5f);
  mix(mixer, 1000);
  EXPECT_EQ(mixer.voice_count(), 0u);
}

}  // namespace
}  // namespace furrow::runtime::audio
