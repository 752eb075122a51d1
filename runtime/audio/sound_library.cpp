/*
 * Synthesises the game's sounds from tones, noise bursts and filters, and hands them out by name.
 * A request goes through find(), which returns a clip kept from an earlier call, or finds the name
 * in a table of maker functions, runs that maker and stores the result. A typical maker takes a
 * silent buffer, adds sounds into it, filters, normalises and fades last. Makers here that need
 * noise seed their own generator, so a clip does not depend on which others were made before it.
 */
#include "runtime/audio/sound_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "runtime/audio/impact_clips.h"
#include "runtime/audio/level_clips.h"
#include "runtime/audio/synth.h"

namespace furrow::runtime::audio {
namespace {

// The diesel's beat at idle: one firing every 1/30 s (four cylinders at 900 rpm).
constexpr double kFiringHz = 30;

// One firing: a low thump with the clatter of the injector on top.
void add_firing(std::vector<float>& out, int at, double gain, Noise& noise, bool wrap) {
  // The thump lasts 60 ms but idle firings come 33 ms apart, so neighbouring beats overlap and
  // sum; by its end it has decayed to exp(-60/11), under half a percent.
  add_tone(out, at,
           {.hz = 82,
            .gain = gain,
            .harmonics = 5,
            .rolloff = 1.4,
            .attack_s = 0.002,
            .decay_s = 0.011,
            .length_s = 0.06},
           wrap);
  add_noise_burst(out, at, noise, 0.35 * gain, 0.004, 0.025, 1800, wrap);
}

Clip engine() {
  Clip c = loop_of(1.0);
  Noise noise(7);
  // Cylinders never fire quite alike: the uneven beat is what makes it a diesel.
  const std::array<double, 4> cylinder = {1.0, 0.86, 0.95, 0.8};
  // At 48 kHz this is 1600 samples, so 30 firings fill the second and the gap across the seam
  // matches the others, apart from jitter.
  const int cycle = samples_in(1.0 / kFiringHz);
  const int firings = static_cast<int>(kFiringHz);
  for (int i = 0; i < firings; ++i) {
    const int jitter = static_cast<int>(noise.next() * 24);
    // The jitter is -24 to 24 samples. Adding 24 makes the offset 0 to 48, so the first firing
    // cannot start at a negative index, which wrapping by remainder would not bring back into the
    // buffer.
    add_firing(c.samples, i * cycle + jitter + 24, cylinder[i % 4] * (1 + 0.06 * noise.next()),
               noise, true);
  }
  // The block's hum under the beat: whole cycles per second, so the loop closes.
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    c.samples[i] += static_cast<float>(0.22 * std::sin(2 * kPi * kFiringHz * t) +
                                       0.12 * std::sin(2 * kPi * 2 * kFiringHz * t + 0.7) +
                                       0.05 * std::sin(2 * kPi * 15 * t));
  }
  low_pass(c.samples, 3200, 2);
  normalise(c.samples, 0.8f);
  return c;
}

// Two stages overlap: the starter whines until 1.05 s while firings begin at 0.8 s. Nothing wraps,
// so tails past 1.8 s are dropped.
Clip engine_start() {
  Clip c = one_shot(1.8);
  Noise noise(11);
  // The starter motor: a geared whine that labours at each compression.
  const int crank_end = samples_in(1.05);
  for (int i = 0; i < crank_end; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double labour = 0.55 + 0.45 * std::abs(std::sin(kPi * 5.5 * t));
    const double hz = 120 + 40 * labour;
    double v = 0;
    for (int k = 1; k <= 8; ++k) v += std::sin(2 * kPi * hz * k * t) / k;
    // Full level until 0.85 s, then a straight ramp: 0.5 at 0.95 s and zero at 1.05 s, where the
    // loop stops, so the whine ends without a step.
    const double out = t > 0.85 ? (1.05 - t) / 0.2 : 1.0;
    c.samples[static_cast<std::size_t>(i)] += static_cast<float>(0.2 * labour * out * v);
  }
  for (double t = 0.02; t < 0.95; t += 1 / 11.0)
    add_noise_burst(c.samples, samples_in(t), noise, 0.25, 0.02, 0.06, 200);
  // It catches: first firings come fast as it flares, then settle to idle.
  double t = 0.8;
  while (t < 1.8) {
    // Firings per second climb from 8 at 0.8 s to 48 at 1.2 s, then fall to 30 at 1.8 s, the rate
    // engine() idles at. The rate stays well above zero, so the step 1 / rate is finite and the
    // loop ends.
    const double rate = t < 1.2 ? 8 + (t - 0.8) / 0.4 * 40 : 48 - (t - 1.2) / 0.6 * 18;
    const double gain = std::min(1.0, (t - 0.75) / 0.2);
    add_firing(c.samples, samples_in(t), gain, noise, false);
    t += 1 / rate;
  }
  low_pass(c.samples, 3200);
  normalise(c.samples, 0.8f);
  fade(c.samples, 0.005, 0.08);
  return c;
}

Clip horn() {
  Clip c = loop_of(1.0);
  // Two reeds a minor third apart; whole hertz, so a second of it loops.
  for (const double hz : {311.0, 370.0}) {
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double v = 0;
      for (int k = 1; k * hz < 5000; ++k) v += std::sin(2 * kPi * hz * k * t) / std::pow(k, 1.2);
      c.samples[i] += static_cast<float>(v);
    }
  }
  normalise(c.samples, 0.7f);
  return c;
}

Clip arm() {
  Clip c = one_shot(1.2);
  Noise noise(5);
  double phase = 0;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // The pump's note climbs as the pressure builds.
    const double hz = 170 + 60 * std::min(1.0, t / 0.9);
    // The phase is summed sample by sample because the pitch moves; sin(2 pi hz t) with a rising
    // hz would climb faster than hz says.
    phase += 2 * kPi * hz / kSampleRate;
    double v = 0;
    for (int k = 1; k <= 6; k += 1) v += std::sin(phase * k) / (k * k);
    // Rises over 60 ms and falls from 0.95 s to zero at 1.2 s, so no separate fade is needed.
    const double env = std::min(1.0, t / 0.06) * std::min(1.0, (1.2 - t) / 0.25);
    c.samples[i] = static_cast<float>(env * (0.6 * v + 0.08 * noise.next()));
  }
  normalise(c.samples, 0.6f);
  return c;
}

Clip click() {
  Clip c = one_shot(0.045);
  Noise noise(3);
  add_tone(c.samples, 0,
           {.hz = 1900,
            .gain = 1,
            .harmonics = 2,
            .attack_s = 0.0005,
            .decay_s = 0.007,
            .length_s = 0.045});
  add_noise_burst(c.samples, 0, noise, 0.4, 0.002, 0.02, 3000);
  normalise(c.samples, 0.5f);
  return c;
}

// Two bells, the second a little later and brighter: coins and opened locks.
Clip chime(int first_note, int second_note, double gap_s, float peak) {
  Clip c = one_shot(0.8);
  add_bell(c.samples, 0, note_hz(first_note), 0.8, 0.12);
  // This bell rings for five times 0.16 s, so with a gap of 75 ms it would end at 0.875 s, past
  // the buffer; the fade below softens the cut.
  add_bell(c.samples, samples_in(gap_s), note_hz(second_note), 1.0, 0.16);
  normalise(c.samples, peak);
  fade(c.samples, 0, 0.05);
  return c;
}

Clip coin() {
  return chime(83, 88, 0.075, 0.7f);
}

Clip purchase() {
  Clip c = one_shot(1.0);
  Noise noise(13);
  // The drawer's clunk, then the bell.
  add_noise_burst(c.samples, 0, noise, 0.9, 0.012, 0.05, 150);
  add_bell(c.samples, samples_in(0.06), note_hz(88), 1.0, 0.18);
  add_bell(c.samples, samples_in(0.12), note_hz(93), 0.8, 0.2);
  normalise(c.samples, 0.7f);
  fade(c.samples, 0, 0.05);
  return c;
}

Clip error() {
  Clip c = one_shot(0.45);
  // Two buzzes of 140 ms, 60 ms apart. Their slow decay leaves about three quarters of the level
  // at the end, so they stop abruptly and the low-pass rounds the edges.
  for (const double at : {0.0, 0.2})
    add_tone(c.samples, samples_in(at),
             {.hz = 196,
              .gain = 1,
              .harmonics = 9,
              .rolloff = 1,
              .attack_s = 0.005,
              .decay_s = 0.5,
              .length_s = 0.14});
  low_pass(c.samples, 1800);
  normalise(c.samples, 0.5f);
  fade(c.samples, 0, 0.01);
  return c;
}

Clip unlock() {
  return chime(79, 86, 0.1, 0.6f);
}

Clip level_complete() {
  Clip c = one_shot(2.4);
  const std::array<int, 4> rising = {72, 76, 79, 84};
  for (std::size_t i = 0; i < rising.size(); ++i)
    add_tone(c.samples, samples_in(0.12 * static_cast<double>(i)), pluck(rising[i], 0.8, 0.25));
  // The chord's tails would reach 2.52 s, beyond the buffer, so the fade below closes them.
  for (const int midi : {60, 72, 76, 79, 84})
    add_tone(c.samples, samples_in(0.52), pluck(midi, 0.6, 0.5));
  add_bell(c.samples, samples_in(0.52), note_hz(96), 0.4, 0.2);
  normalise(c.samples, 0.75f);
  fade(c.samples, 0, 0.1);
  return c;
}

Clip farm_ambience() {
  Clip c = loop_of(10.0);
  Noise noise(17);
  // Wind: soft noise that swells and falls twice in the loop.
  for (float& s : c.samples) s = noise.next();
  // Each call is a one-pole filter; two in a row cut twice as steeply above 350 Hz.
  low_pass(c.samples, 350, 2);
  low_pass(c.samples, 350, 2);
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Periods of 5 and 2.5 s both divide the ten-second loop. The factor stays within 0.2 to 1.0,
    // so the wind neither dies out nor flips sign.
    c.samples[i] *= static_cast<float>(0.6 + 0.3 * std::sin(2 * kPi * t / 5) +
                                       0.1 * std::sin(2 * kPi * t / 2.5 + 1));
  }
  normalise(c.samples, 0.35f);
  // Birds: short rising and falling whistles, a few phrases spread over the loop.
  std::vector<float> birds(c.samples.size());
  const std::array<double, 6> phrases = {0.7, 2.1, 3.9, 5.2, 7.4, 8.8};
  for (const double at : phrases) {
    // A draw is -1 to 1, so this gives 2 to 4 notes, or 5 if it is exactly 1.
    const int notes = 2 + static_cast<int>((noise.next() + 1) * 1.5);
    double t = at;
    for (int n = 0; n < notes; ++n) {
      const double length = 0.05 + 0.04 * (noise.next() + 1);
      const double from = 3000 + 700 * noise.next(), to = from + 900 * noise.next();
      double phase = 0;
      const int start = samples_in(t), count = samples_in(length);
      for (int i = 0; i < count; ++i) {
        const double u = static_cast<double>(i) / count;
        phase += 2 * kPi * (from + (to - from) * u) / kSampleRate;
        const double env = std::sin(kPi * u);
        birds[static_cast<std::size_t>(start + i) % birds.size()] +=
            static_cast<float>(env * env * std::sin(phase));
      }
      t += length + 0.03;
    }
  }
  // The birds have their own buffer so that their level is set apart from the wind's; peaks of 0.3
  // and 0.35 sum to at most 0.65.
  normalise(birds, 0.3f);
  for (std::size_t i = 0; i < c.samples.size(); ++i) c.samples[i] += birds[i];
  return c;
}

Clip menu_music() {
  // Eight bars at 120 beats a minute: 16 s, in whole samples, so the loop closes.
  constexpr double kEighth = 0.25;
  Clip c = loop_of(16.0);
  struct Bar {
    int bass;
    std::array<int, 3> chord;
    std::array<int, 8> tune;  // eighths; 0 rests
  };
  const std::array<Bar, 8> bars = {{
      {48, {60, 64, 67}, {72, 0, 76, 0, 79, 76, 74, 0}},
      {45, {57, 60, 64}, {72, 0, 69, 0, 72, 74, 76, 0}},
      {41, {57, 60, 65}, {77, 0, 76, 74, 72, 0, 69, 0}},
      {43, {55, 59, 62}, {71, 0, 74, 0, 79, 0, 0, 0}},
      {48, {60, 64, 67}, {76, 0, 79, 0, 81, 79, 76, 0}},
      {45, {57, 60, 64}, {74, 0, 72, 0, 69, 72, 74, 0}},
      {41, {57, 60, 65}, {72, 0, 69, 0, 65, 67, 69, 0}},
      {43, {55, 59, 62}, {67, 0, 71, 74, 72, 0, 0, 0}},
  }};
  Noise noise(23);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const double bar_start = 2.0 * static_cast<double>(b);
    for (const int beat : {0, 2})
      add_tone(c.samples, samples_in(bar_start + 0.5 * beat), pluck(bars[b].bass, 0.5, 0.45), true);
    for (const int beat : {1, 3})
      for (const int midi : bars[b].chord)
        add_tone(c.samples, samples_in(bar_start + 0.5 * beat), pluck(midi, 0.16, 0.2), true);
    for (int e = 0; e < 8; ++e) {
      // For example, entry 4 of the last bar, note 72, starts at 14 + 1 = 15 s and rings for 1.2
      // s, so its last 0.2 s wraps to the loop's beginning.
      if (bars[b].tune[e])
        add_tone(c.samples, samples_in(bar_start + kEighth * e), pluck(bars[b].tune[e], 0.4, 0.3),
                 true);
      // A soft shaker on every eighth, leaning on the off-beats.
      add_noise_burst(c.samples, samples_in(bar_start + kEighth * e), noise, e % 2 ? 0.07 : 0.04,
                      0.015, 0.06, 5000, true);
    }
  }
  normalise(c.samples, 0.7f);
  return c;
}

struct Maker {
  std::string_view name;
  Clip (*make)();
};

// The size is written out, so adding a sound means raising it; a size larger than the list would
// leave entries with a null function. find() takes the first match, so names must differ.
constexpr std::array<Maker, 37> kMakers = {{
    {"engine", engine},
    {"engine_start", engine_start},
    {"horn", horn},
    {"arm", arm},
    {"click", click},
    {"coin", coin},
    {"purchase", purchase},
    {"error", error},
    {"unlock", unlock},
    {"level_complete", level_complete},
    {"farm_ambience", farm_ambience},
    {"menu_music", menu_music},
    {"plough", plough},
    {"cutter", cutter},
    {"tyres_gravel", tyres_gravel},
    {"tyres_grass", tyres_grass},
    {"tyres_tarmac", tyres_tarmac},
    {"tyres_dirt", tyres_dirt},
    {"tyres_mud", tyres_mud},
    {"tyres_planks", tyres_planks},
    {"tyres_water", tyres_water},
    {"splash", splash},
    {"cattle_grid", cattle_grid},
    {"brake_squeal", brake_squeal},
    {"reverse_beep", reverse_beep},
    {"gear_change", gear_change},
    {"cab_door", cab_door},
    {"footsteps", footsteps},
    {"checkpoint", checkpoint},
    {"finish_fanfare", finish_fanfare},
    {"music_trolley", music_trolley},
    {"music_field", music_field},
    {"knock_wood", knock_wood},
    {"knock_metal", knock_metal},
    {"knock_hay", knock_hay},
    {"knock_thud", knock_thud},
    {"hitch_clank", hitch_clank},
}};

// Filled at compile time in table order and kept in static storage, so the span from names() stays
// valid.
constexpr std::array<std::string_view, kMakers.size()> kNames = [] {
  std::array<std::string_view, kMakers.size()> names{};
  for (std::size_t i = 0; i < kMakers.size(); ++i) names[i] = kMakers[i].name;
  return names;
}();

}  // namespace

// The first request for a name builds the clip before returning, so a long one costs its synthesis
// at that moment; later requests are a map lookup. The library owns its clips and has no way to
// drop one, so a returned pointer holds while the library lives. An unknown name stores nothing.
const Clip* SoundLibrary::find(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  for (const Maker& m : kMakers)
    if (m.name == name)
      return clips_.emplace(std::string(name), std::make_unique<Clip>(m.make()))
          .first->second.get();
  return nullptr;
}

std::span<const std::string_view> SoundLibrary::names() {
  return kNames;
}

// Answers from the name table without building a clip.
bool SoundLibrary::has(std::string_view name) {
  return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

}  // namespace furrow::runtime::audio
