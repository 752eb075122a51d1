#pragma once
// The small toolkit the game's sounds are made with: a seeded noise source, oscillators,
// envelopes and one-pole filters over a buffer of samples at kSampleRate.
//
// Loops are made periodic by construction: events are added with wrap-around (a note that rings
// past the end continues at the start), and a filter runs twice round a loop so that its state at
// the end matches its state at the start.

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <vector>

#include "runtime/audio/clip.h"

namespace furrow::runtime::audio {

/// The sounds are worked out in double precision.
inline constexpr double kPi = std::numbers::pi;

/// Deterministic noise: the same seed gives the same sound on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
  /// Uniform in -1..1.
  float next();

 private:
  std::uint32_t state_;
};

/// Samples in `seconds` of sound.
int samples_in(double seconds);
/// The time of sample `i`, seconds.
double time_of(std::size_t i);
/// `seconds` of silence to add a sound into: made to loop, or played once.
Clip loop_of(double seconds);
Clip one_shot(double seconds);

/// A plucked or struck tone: harmonics 1..n of `hz` with amplitudes 1/k^rolloff, decaying with
/// time constant `decay_s` after a short attack.
struct Tone {
  double hz = 440;
  double gain = 1;
  int harmonics = 1;
  double rolloff = 1;
  double attack_s = 0.004;
  double decay_s = 0.3;
  double length_s = 1;
};

/// A held note (a brass call, a beeper, a flute): harmonics 1..n of `hz` with amplitudes
/// 1/k^rolloff, rising over `attack_s`, held for `hold_s`, dying away over `release_s`, its pitch
/// swaying by `vibrato_cents` at `vibrato_hz`.
struct Note {
  double hz = 440;
  double gain = 1;
  int harmonics = 1;
  double rolloff = 1;
  double attack_s = 0.01;
  double hold_s = 0.5;
  double release_s = 0.05;
  double vibrato_hz = 0;
  double vibrato_cents = 0;
};

/// Adds `tone` starting at sample `at`; with `wrap` the part past the end continues at the start.
void add_tone(std::vector<float>& out, int at, const Tone& tone, bool wrap = false);
/// Adds `note` starting at sample `at`, wrapping like add_tone.
void add_note(std::vector<float>& out, int at, const Note& note, bool wrap = false);
/// Adds a burst of noise with the given decay, high-passed above `highpass_hz` (0: none).
void add_noise_burst(std::vector<float>& out, int at, Noise& noise, double gain, double decay_s,
                     double length_s, double highpass_hz, bool wrap = false);

/// One-pole low-pass / high-pass at `hz`; `passes_round_loop` > 1 runs a loop round again so its
/// end meets its start.
void low_pass(std::vector<float>& samples, double hz, int passes_round_loop = 1);
void high_pass(std::vector<float>& samples, double hz, int passes_round_loop = 1);

/// `size` samples of noise through the band from `low_hz` (0: no floor) to `high_hz`, the
/// filters run twice round so that it loops.
std::vector<float> band_noise(std::size_t size, Noise& noise, double low_hz, double high_hz);
/// band_noise at full scale, swelling as swell() makes it: wind, the soil's load, a bow wave.
std::vector<float> swelling_band(std::size_t size, Noise& noise, double low_hz, double high_hz,
                                 double floor, double depth, double hz);
/// `count` short bursts of noise at random places of a loop (stones, clods, drops), each of
/// up to `gain`, wrapping round its end.
void scatter(std::vector<float>& out, Noise& noise, int count, double gain, double decay_s,
             double highpass_hz);
/// scatter() into `size` samples of silence, then low-passed at `low_pass_hz` round the loop:
/// grit, clods.
std::vector<float> scattered(std::size_t size, Noise& noise, int count, double gain, double decay_s,
                             double highpass_hz, double low_pass_hz);
/// Scales the sound by `floor` + `depth` x sin(2 pi `hz` t): a swell that repeats `hz` times a
/// second (whole or half hertz keep a loop closed).
void swell(std::vector<float>& samples, double floor, double depth, double hz);

/// Adds `sound`, scaled so that its loudest sample is `peak`, into `out`, sample by sample (as
/// long as the shorter of the two).
void mix_in(std::vector<float>& out, std::vector<float> sound, float peak);

/// Scales so that the loudest sample is `peak`.
void normalise(std::vector<float>& samples, float peak);
/// Linear fade over the first `in_s` and the last `out_s` seconds.
void fade(std::vector<float>& samples, double in_s, double out_s);

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double note_hz(int midi);

/// A small bell: partials of a struck bar, the upper ones fading first.
void add_bell(std::vector<float>& out, int at, double hz, double gain, double decay_s);
/// A dry knock of `hz` and its harmonics, sounding at once and dying over `decay_s`.
Tone knock(double hz, double gain, double decay_s, int harmonics = 1);
/// A plucked string on MIDI note `midi`: harmonics falling away, a quick attack.
Tone pluck(int midi, double gain, double decay_s);

}  // namespace furrow::runtime::audio
