#pragma once
// A sound as the mixer plays it: mono samples in -1..1 at the mixer's rate.

#include <vector>

namespace furrow::runtime::audio {

/// Every clip and the output run at this rate.
inline constexpr int kSampleRate = 48'000;

struct Clip {
  std::vector<float> samples;
  /// Made to loop: its last sample runs on into its first without a click.
  bool seamless_loop = false;

  double seconds() const { return static_cast<double>(samples.size()) / kSampleRate; }
};

}  // namespace furrow::runtime::audio
