// [Audio][SoundLibrary] Every sound the scenes can name is made, sane, and loops where it should.

#include "runtime/audio/sound_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace furrow::runtime::audio {
namespace {

class EverySound : public testing::TestWithParam<std::string_view> {};

// The peak and the energy are gathered in one pass over the samples, then judged once the pass is
// done. The null check is an ASSERT because the lines after it dereference the clip.
TEST_P(EverySound, IsMadeWithinFullScaleAndIsNotSilent) {
  SoundLibrary library;
  const Clip* clip = library.find(GetParam());
  ASSERT_NE(clip, nullptr);
  EXPECT_GT(clip->seconds(), 0.02);
  EXPECT_LT(clip->seconds(), 20.0);
  float peak = 0;
  double energy = 0;
  for (float s : clip->samples) {
    // This has to come before the peak: std::max keeps its first argument when the second is NaN,
    // so a NaN sample would slip past the peak limit.
    ASSERT_TRUE(std::isfinite(s));
    peak = std::max(peak, std::abs(s));
    energy += static_cast<double>(s) * s;
  }
  EXPECT_LE(peak, 0.81f) << "headroom for the mix";
  // This is the root mean square, so a single loud click in a long silence does not pass as sound.
  // A steady level of 0.1 gives 0.1.
  EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.01);
}

// Each name becomes the suffix of a test, so names must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Library, EverySound, testing::ValuesIn(SoundLibrary::names()),
                         [](const auto& info) { return std::string(info.param); });

TEST(SoundLibrary, TheSameNameGivesTheSameClipAndAnUnknownNameNone) {
  SoundLibrary library;
  // The pointers are compared, so the second call must return the very same clip, not an equal
  // copy.
  EXPECT_EQ(library.find("horn"), library.find("horn"));
  EXPECT_EQ(library.find("trumpet"), nullptr);
  EXPECT_FALSE(SoundLibrary::has("trumpet"));
  EXPECT_TRUE(SoundLibrary::has("engine"));
}

TEST(SoundLibrary, TheLoopsRunOnFromTheirEndIntoTheirStartWithoutAJump) {
  SoundLibrary library;
  for (const char* name : {"engine", "horn", "farm_ambience", "menu_music", "plough", "cutter",
                           "tyres_gravel", "tyres_grass", "tyres_tarmac", "tyres_dirt", "tyres_mud",
                           "tyres_planks", "tyres_water", "cattle_grid", "brake_squeal",
                           "reverse_beep", "footsteps", "music_trolley", "music_field"}) {
    const Clip& clip = *library.find(name);
    EXPECT_TRUE(clip.seamless_loop) << name;
    // The seam may move no more than the sound itself moves from one sample to the next.
    float steepest = 0;
    for (std::size_t i = 1; i < clip.samples.size(); ++i)
      steepest = std::max(steepest, std::abs(clip.samples[i] - clip.samples[i - 1]));
    // Looping playback steps from the last sample to the first. With a steepest step of 0.05 and a
    // last sample of 0.30, the first must lie between 0.25 and 0.35.
    EXPECT_LE(std::abs(clip.samples.front() - clip.samples.back()), steepest) << name;
  }
}

}  // namespace
}  // namespace furrow::runtime::audio
