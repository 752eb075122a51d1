#pragma once
// Mixes the voices that the main thread asks for into the output, on the audio device's thread.
//
// The main thread hands over the whole set of wanted voices once a frame (set_voices); the audio
// thread reads it under a short lock for each buffer. Every change of loudness, a start and a
// stop is ramped over a couple of milliseconds, so nothing clicks; the sum goes through a soft
// limiter instead of clipping. Clips are resampled by linear interpolation for their pitch.

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

#include "runtime/audio/clip.h"

namespace furrow::runtime::audio {

/// One source heard now, as the main thread wants it.
struct VoiceRequest {
  /// The source; a voice keeps its place in the clip from one frame to the next.
  unsigned long long source = 0;
  /// The source's count of starts: a new value plays the clip again from the beginning.
  unsigned start = 0;
  const Clip* clip = nullptr;
  /// Volume times master volume, 0..1.
  float gain = 1;
  /// Playback speed, 1 = as made.
  float pitch = 1;
  bool loop = false;
};

class Mixer {
 public:
  /// Main thread: the voices to be heard from now on. A voice left out fades out and goes.
  void set_voices(std::span<const VoiceRequest> voices);
  /// Main thread: a sound that belongs to no source (a button's click), played once.
  void play_once(const Clip* clip, float gain);

  /// Main thread: drops every voice at once, without a fade. Whoever owns the clips calls it
  /// before they go, so the audio thread never reads a freed clip.
  void clear();

  /// Audio thread: writes `frames` interleaved stereo frames.
  void mix(float* out, int frames);

  /// Voices now sounding or fading (for tests).
  std::size_t voice_count() const;
  /// The most the limiter took off any sample so far, in dB (0: it never bent the mix), and
  /// the loudest sample it let out; for tests and benches of the whole mix.
  float deepest_cut_db() const;
  float loudest_out() const;

 private:
  struct Voice {
    VoiceRequest want;
    double position = 0;
    float gain = 0;
    bool wanted = true;
    bool owned = true;
  };
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  /// The smallest share of a sample the limiter kept, and the loudest output.
  float least_kept_ = 1;
  float loudest_out_ = 0;
};

}  // namespace furrow::runtime::audio
