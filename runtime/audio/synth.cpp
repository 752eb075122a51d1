/*
 * Mixes tones and noise into sample buffers and shapes them with filters, fades and level changes.
 * The add_ functions end in put(), which adds to what is already there and either wraps or drops
 * samples past the end. Filters and normalise() rewrite the buffer, so they affect what was added
 * before them and nothing added later. Noise is passed by reference and advances with each draw,
 * so the order of calls is part of a sound.
 */
#include "runtime/audio/synth.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime::audio {

// Each of the three shift steps can be undone, so a nonzero state never becomes zero. Zero would
// stay zero, which is why the constructor replaces a zero seed.
float Noise::next() {
  // xorshift32: cheap, and the same on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // The divisor is half of 2^32 - 1, so the largest state gives 1.0 and the smallest, 1, gives
  // about -1.
  return static_cast<float>(state_ / 2147483647.5 - 1.0);
}

int samples_in(double seconds) {
  // Rounds rather than truncates, so 1/30 s at 48 kHz gives 1600 even if the product lands just
  // below.
  return static_cast<int>(std::lround(seconds * kSampleRate));
}

double time_of(std::size_t i) {
  return static_cast<double>(i) / kSampleRate;
}

Clip loop_of(double seconds) {
  return {std::vector<float>(static_cast<std::size_t>(samples_in(seconds))), true};
}

Clip one_shot(double seconds) {
  return {std::vector<float>(static_cast<std::size_t>(samples_in(seconds)))};
}

namespace {

// Adds `value` at `index`, wrapping round the buffer or dropping what falls past its end.
void put(std::vector<float>& out, long index, double value, bool wrap) {
  // `index` must not be negative, since % keeps the sign, and n must not be zero, so callers
  // return early on an empty buffer. With n = 48000, index 48010 wraps to 10.
  const long n = static_cast<long>(out.size());
  if (wrap)
    index %= n;
  else if (index >= n)
    return;
  out[static_cast<std::size_t>(index)] += static_cast<float>(value);
}

}  // namespace

void add_tone(std::vector<float>& out, int at, const Tone& tone, bool wrap) {
  if (out.empty()) return;
  const int length = samples_in(tone.length_s);
  const int attack = std::max(1, samples_in(tone.attack_s));
  // Harmonics stop at 90% of half the sample rate; those above half would fold back as false lower
  // pitches.
  const double nyquist = kSampleRate * 0.45;
  for (int i = 0; i < length; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // There is no release: the tone simply stops at length_s, so that should span several decays.
    // Five leave exp(-5), under 1%.
    const double env =
        (i < attack ? static_cast<double>(i) / attack : 1.0) * std::exp(-t / tone.decay_s);
    double v = 0;
    for (int k = 1; k <= tone.harmonics && tone.hz * k < nyquist; ++k)
      v += std::sin(2 * kPi * tone.hz * k * t) / std::pow(k, tone.rolloff);
    put(out, static_cast<long>(at) + i, tone.gain * env * v, wrap);
  }
}

void add_note(std::vector<float>& out, int at, const Note& note, bool wrap) {
  if (out.empty()) return;
  const int attack = std::max(1, samples_in(note.attack_s));
  const int hold_end = attack + samples_in(note.hold_s);
  const int release = std::max(1, samples_in(note.release_s));
  const double nyquist = kSampleRate * 0.45;
  double phase = 0;
  for (int i = 0; i < hold_end + release; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double env = i < attack     ? static_cast<double>(i) / attack
                       : i < hold_end ? 1.0
                                      : 1.0 - static_cast<double>(i - hold_end) / release;
    const double sway = note.vibrato_cents / 1200 * std::sin(2 * kPi * note.vibrato_hz * t);
    // The phase accumulates because the pitch moves. A sway of 12 cents multiplies hz by 2^0.01,
    // turning 440 into about 443.
    phase += 2 * kPi * note.hz * std::pow(2.0, sway) / kSampleRate;
    double v = 0;
    for (int k = 1; k <= note.harmonics && note.hz * k < nyquist; ++k)
      v += std::sin(phase * k) / std::pow(k, note.rolloff);
    put(out, static_cast<long>(at) + i, note.gain * env * v, wrap);
  }
}

void add_noise_burst(std::vector<float>& out, int at, Noise& noise, double gain, double decay_s,
                     double length_s, double highpass_hz, bool wrap) {
  if (out.empty()) return;
  // A buffer of its own, so the high-pass touches the burst and not what `out` already holds.
  std::vector<float> burst(static_cast<std::size_t>(samples_in(length_s)));
  for (std::size_t i = 0; i < burst.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    burst[i] = static_cast<float>(noise.next() * std::exp(-t / decay_s));
  }
  if (highpass_hz > 0) high_pass(burst, highpass_hz);
  for (std::size_t i = 0; i < burst.size(); ++i)
    put(out, static_cast<long>(at + i), gain * burst[i], wrap);
}

namespace {

// Turns a cutoff into the share of the remaining difference the filter closes per sample: 3200 Hz
// at 48 kHz gives about 0.34.
double smoothing(double hz) {
  return 1.0 - std::exp(-2 * kPi * hz / kSampleRate);
}

}  // namespace

void low_pass(std::vector<float>& samples, double hz, int passes_round_loop) {
  const double a = smoothing(hz);
  double y = 0;
  for (int pass = 0; pass < passes_round_loop; ++pass) {
    // Earlier passes only carry the filter's state round. Samples are written in the last one, so
    // the sound is filtered once, starting from the state the loop's end leaves.
    const bool keep = pass + 1 == passes_round_loop;
    for (float& s : samples) {
      y += a * (s - y);
      if (keep) s = static_cast<float>(y);
    }
  }
}

void high_pass(std::vector<float>& samples, double hz, int passes_round_loop) {
  const double a = smoothing(hz);
  double low = 0;
  for (int pass = 0; pass < passes_round_loop; ++pass) {
    const bool keep = pass + 1 == passes_round_loop;
    for (float& s : samples) {
      low += a * (s - low);
      if (keep) s = static_cast<float>(s - low);
    }
  }
}

void normalise(std::vector<float>& samples, float peak) {
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest <= 0) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

void fade(std::vector<float>& samples, double in_s, double out_s) {
  const int n = static_cast<int>(samples.size());
  // Capped to the buffer, so on a short clip the two fades overlap and multiply. A zero duration
  // skips its loop and the division in it.
  const int in = std::min(n, samples_in(in_s));
  const int out = std::min(n, samples_in(out_s));
  for (int i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / in;
  for (int i = 0; i < out; ++i) samples[n - 1 - i] *= static_cast<float>(i) / out;
}

// Each of the three partials lasts five of its own decays, so none is cut while still loud.
void add_bell(std::vector<float>& out, int at, double hz, double gain, double decay_s) {
  add_tone(
      out, at,
      {.hz = hz, .gain = gain, .attack_s = 0.001, .decay_s = decay_s, .length_s = decay_s * 5});
  add_tone(out, at,
           {.hz = hz * 2.76,
            .gain = gain * 0.35,
            .attack_s = 0.001,
            .decay_s = decay_s * 0.4,
            .length_s = decay_s * 2});
  add_tone(out, at,
           {.hz = hz * 5.4,
            .gain = gain * 0.15,
            .attack_s = 0.001,
            .decay_s = decay_s * 0.2,
            .length_s = decay_s});
}

Tone knock(double hz, double gain, double decay_s, int harmonics) {
  return {.hz = hz,
          .gain = gain,
          .harmonics = harmonics,
          .rolloff = 1.5,
          .attack_s = 0.001,
          .decay_s = decay_s,
          .length_s = decay_s * 5};
}

Tone pluck(int midi, double gain, double decay_s) {
  return {.hz = note_hz(midi),
          .gain = gain,
          .harmonics = 6,
          .rolloff = 2,
          .attack_s = 0.004,
          .decay_s = decay_s,
          .length_s = decay_s * 4};
}

std::vector<float> band_noise(std::size_t size, Noise& noise, double low_hz, double high_hz) {
  std::vector<float> out(size);
  for (float& s : out) s = noise.next();
  if (low_hz > 0) high_pass(out, low_hz, 2);
  low_pass(out, high_hz, 2);
  low_pass(out, high_hz, 2);
  return out;
}

std::vector<float> swelling_band(std::size_t size, Noise& noise, double low_hz, double high_hz,
                                 double floor, double depth, double hz) {
  std::vector<float> out = band_noise(size, noise, low_hz, high_hz);
  // Scaled to 1 before the swell, so floor + depth bounds the peak: 0.7 and 0.3 give a factor from
  // 0.4 to 1.0.
  normalise(out, 1.0f);
  swell(out, floor, depth, hz);
  return out;
}

void scatter(std::vector<float>& out, Noise& noise, int count, double gain, double decay_s,
             double highpass_hz) {
  const double length = static_cast<double>(out.size());
  for (int i = 0; i < count; ++i) {
    const int at = static_cast<int>((noise.next() + 1) / 2 * (length - 1));
    add_noise_burst(out, at, noise, gain * (0.5 + 0.5 * std::abs(noise.next())), decay_s,
                    decay_s * 5, highpass_hz, true);
  }
}

std::vector<float> scattered(std::size_t size, Noise& noise, int count, double gain, double decay_s,
                             double highpass_hz, double low_pass_hz) {
  std::vector<float> out(size);
  scatter(out, noise, count, gain, decay_s, highpass_hz);
  low_pass(out, low_pass_hz, 2);
  return out;
}

void swell(std::vector<float>& samples, double floor, double depth, double hz) {
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] *= static_cast<float>(floor + depth * std::sin(2 * kPi * hz * time_of(i)));
}

// `sound` is taken by value, so scaling it leaves a copied caller's buffer alone. The sum can
// exceed `peak`, so normalise `out` afterwards if its level matters.
void mix_in(std::vector<float>& out, std::vector<float> sound, float peak) {
  normalise(sound, peak);
  const std::size_t n = std::min(out.size(), sound.size());
  for (std::size_t i = 0; i < n; ++i) out[i] += sound[i];
}

double note_hz(int midi) {
  // Dividing by 12.0 keeps the fraction: note 88 is 19 semitones above 69, about 1319 Hz.
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

}  // namespace furrow::runtime::audio
