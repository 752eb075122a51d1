/*
 * Keeps one list of voices and turns it into samples. set_voices matches each request to a voice
 * already there or adds one, and only marks the rest unwanted; play_once adds voices that no later
 * request can touch. Advancing, fading and removing finished voices all happen in mix, while clear
 * empties the list at once. One mutex guards the list and the limiter's readings.
 */
#include "runtime/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime::audio {
namespace {

// Full scale in 2 ms: fast enough for a click's attack, slow enough not to click itself.
constexpr float kRampPerSample = 1.0f / (0.002f * kSampleRate);

// Linear below the knee, then bending smoothly towards full scale.
float limit(float x) {
  constexpr float kKnee = 0.8f;
  const float a = std::abs(x);
  if (a <= kKnee) return x;
  // The bend leaves the knee at slope 1, so there is no corner, and it stays within full scale:
  // 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
  const float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
  return x < 0 ? -bent : bent;
}

}  // namespace

void Mixer::set_voices(std::span<const VoiceRequest> voices) {
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.owned) v.wanted = false;
  for (const VoiceRequest& want : voices) {
    if (!want.clip || want.clip->samples.empty()) continue;
    // A voice still fading out that is asked for again matches here and swells back from where it
    // is, not from the clip's start.
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
      return v.owned && v.want.source == want.source && v.want.start == want.start &&
             v.want.clip == want.clip;
    });
    if (it == voices_.end()) {
      // A restart: the old sound, no longer wanted, fades out while the new one comes in.
      voices_.push_back({want});
      continue;
    }
    it->want = want;
    it->wanted = true;
  }
}

void Mixer::play_once(const Clip* clip, float gain) {
  if (!clip || clip->samples.empty()) return;
  std::lock_guard lock(mutex_);
  voices_.push_back({VoiceRequest{0, 0, clip, gain, 1, false}, 0, 0, true, false});
}

void Mixer::clear() {
  std::lock_guard lock(mutex_);
  voices_.clear();
}

void Mixer::mix(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_) {
    const std::vector<float>& s = v.want.clip->samples;
    const double length = static_cast<double>(s.size());
    const float target = v.wanted ? v.want.gain : 0;
    for (int i = 0; i < frames; ++i) {
      if (v.position >= length) {
        if (!v.want.loop) break;
        // Keeping the overshoot holds the loop in time: at length 100, position 100.5 goes to 0.5.
        v.position = std::fmod(v.position, length);
      }
      v.gain += std::clamp(target - v.gain, -kRampPerSample, kRampPerSample);
      const auto at = static_cast<std::size_t>(v.position);
      const float frac = static_cast<float>(v.position - static_cast<double>(at));
      // After the last sample a loop blends into its first; a one-shot holds its last.
      const std::size_t next = at + 1 < s.size() ? at + 1 : (v.want.loop ? 0 : at);
      const float sample = s[at] + (s[next] - s[at]) * frac;
      out[2 * i] += sample * v.gain;
      out[2 * i + 1] += sample * v.gain;
      v.position += v.want.pitch;
    }
  }
  std::erase_if(voices_, [](const Voice& v) {
    const bool ended =
        !v.want.loop && v.position >= static_cast<double>(v.want.clip->samples.size());
    // The clamp in the ramp lands a fade exactly on 0, so this test catches its end.
    return ended || (!v.wanted && v.gain <= 0);
  });
  for (int i = 0; i < 2 * frames; ++i) {
    const float in = std::abs(out[i]);
    out[i] = limit(out[i]);
    if (in > 0) least_kept_ = std::min(least_kept_, std::abs(out[i]) / in);
    loudest_out_ = std::max(loudest_out_, std::abs(out[i]));
  }
}

float Mixer::deepest_cut_db() const {
  std::lock_guard lock(mutex_);
  return -20 * std::log10(least_kept_);
}

float Mixer::loudest_out() const {
  std::lock_guard lock(mutex_);
  return loudest_out_;
}

std::size_t Mixer::voice_count() const {
  std::lock_guard lock(mutex_);
  return voices_.size();
}

}  // namespace furrow::runtime::audio
