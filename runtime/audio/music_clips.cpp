#include <array>
#include <cmath>

#include "runtime/audio/level_clips.h"
#include "runtime/audio/synth.h"

namespace furrow::runtime::audio {
namespace {

// How an instrument holds a note: its harmonics and how fast they fall away, how it speaks and
// dies, and its vibrato.
struct Timbre {
  int harmonics;
  double rolloff, attack_s, release_s, vibrato_hz = 0, vibrato_cents = 0;
};

Note held(int midi, double gain, double hold_s, const Timbre& t) {
  return {.hz = note_hz(midi),
          .gain = gain,
          .harmonics = t.harmonics,
          .rolloff = t.rolloff,
          .attack_s = t.attack_s,
          .hold_s = hold_s,
          .release_s = t.release_s,
          .vibrato_hz = t.vibrato_hz,
          .vibrato_cents = t.vibrato_cents};
}

// A brass voice: bright harmonics, a breathy attack, a little vibrato on held notes.
Note brass(int midi, double gain, double hold_s) {
  return held(midi, gain, hold_s, {14, 1.1, 0.035, 0.09, 5.5, hold_s > 0.3 ? 12.0 : 0.0});
}

// A soft flute: nearly pure, slow to speak.
Note flute(int midi, double gain, double hold_s) {
  return held(midi, gain, hold_s, {3, 2.5, 0.06, 0.2, 5, 10});
}

// A string pad: warm, slow in and out.
Note pad(int midi, double gain, double hold_s) {
  return held(midi, gain, hold_s, {6, 1.8, 0.5, 0.6});
}

// A banjo-like pluck: brighter and shorter than the menu's guitar.
Tone twang(int midi, double gain) {
  return {.hz = note_hz(midi),
          .gain = gain,
          .harmonics = 9,
          .rolloff = 1.4,
          .attack_s = 0.002,
          .decay_s = 0.09,
          .length_s = 0.4};
}

}  // namespace

Clip checkpoint() {
  Clip c = one_shot(1.1);
  const std::array<int, 3> rising = {84, 88, 91};
  for (std::size_t i = 0; i < rising.size(); ++i)
    add_bell(c.samples, samples_in(0.07 * static_cast<double>(i)), note_hz(rising[i]),
             0.6 + 0.2 * static_cast<double>(i), 0.15);
  normalise(c.samples, 0.6f);
  fade(c.samples, 0, 0.08);
  return c;
}

Clip finish_fanfare() {
  Clip c = one_shot(2.6);
  // Two trumpets a third apart: three quick calls, then up to the held chord.
  constexpr double kShort = 0.13;
  for (int i = 0; i < 3; ++i) {
    const int at = samples_in(kShort * i);
    add_note(c.samples, at, brass(67, 0.7, kShort - 0.06));
    add_note(c.samples, at, brass(64, 0.5, kShort - 0.06));
  }
  const int held = samples_in(3 * kShort + 0.05);
  add_note(c.samples, held, brass(72, 0.8, 1.5));
  add_note(c.samples, held, brass(76, 0.6, 1.5));
  add_note(c.samples, held, brass(79, 0.45, 1.5));
  add_note(c.samples, held, brass(48, 0.5, 1.5));
  // A timpani roll under the chord.
  Noise noise(61);
  for (double t = 0.44; t < 1.9; t += 0.045)
    add_tone(c.samples, samples_in(t),
             {.hz = 65.4 * (1 + 0.02 * noise.next()),
              .gain = 0.18,
              .harmonics = 3,
              .attack_s = 0.003,
              .decay_s = 0.12,
              .length_s = 0.3});
  low_pass(c.samples, 4500);
  normalise(c.samples, 0.75f);
  fade(c.samples, 0.002, 0.15);
  return c;
}

Clip music_trolley() {
  // Eight bars at 128 beats a minute: 15 s, a whole number of samples a beat, so the loop closes.
  constexpr double kBeat = 60.0 / 128;
  Clip c = loop_of(32 * kBeat);
  struct Bar {
    int root, fifth;
    std::array<int, 3> chord;
    std::array<int, 8> tune;  // eighths; 0 rests
  };
  const std::array<Bar, 8> bars = {{
      {43, 50, {59, 62, 67}, {74, 0, 71, 74, 79, 0, 78, 76}},
      {48, 55, {60, 64, 67}, {76, 0, 72, 76, 79, 0, 76, 72}},
      {50, 57, {62, 66, 69}, {74, 0, 78, 0, 81, 78, 76, 74}},
      {43, 50, {59, 62, 67}, {71, 0, 74, 0, 79, 0, 0, 0}},
      {43, 50, {59, 62, 67}, {79, 0, 78, 76, 74, 0, 71, 0}},
      {40, 47, {59, 64, 67}, {76, 0, 79, 0, 83, 0, 79, 76}},
      {48, 55, {60, 64, 67}, {72, 76, 79, 0, 76, 0, 72, 0}},
      {50, 57, {62, 66, 69}, {74, 0, 78, 0, 81, 0, 0, 0}},
  }};
  Noise noise(67);
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const double bar = 4 * kBeat * static_cast<double>(b);
    // Boom-chick: the bass on one and three, root then fifth; the chord on two and four.
    add_tone(c.samples, samples_in(bar), pluck(bars[b].root, 0.55, 0.3), true);
    add_tone(c.samples, samples_in(bar + 2 * kBeat), pluck(bars[b].fifth, 0.5, 0.3), true);
    for (const int beat : {1, 3})
      for (const int midi : bars[b].chord)
        add_tone(c.samples, samples_in(bar + kBeat * beat), pluck(midi, 0.13, 0.12), true);
    for (int e = 0; e < 8; ++e) {
      if (bars[b].tune[e])
        add_tone(c.samples, samples_in(bar + kBeat / 2 * e), twang(bars[b].tune[e], 0.32), true);
      add_noise_burst(c.samples, samples_in(bar + kBeat / 2 * e), noise, e % 2 ? 0.05 : 0.03, 0.012,
                      0.05, 6000, true);
    }
  }
  normalise(c.samples, 0.7f);
  return c;
}

Clip music_field() {
  // Four bars at 60 beats a minute: 16 s.
  constexpr double kBeat = 1.0;
  Clip c = loop_of(16 * kBeat);
  struct Bar {
    std::array<int, 4> chord;
    std::array<int, 4> tune;  // one note a beat; 0 holds on
  };
  const std::array<Bar, 4> bars = {{
      {{41, 57, 60, 65}, {72, 0, 69, 70}},
      {{46, 58, 62, 65}, {74, 0, 72, 70}},
      {{38, 57, 62, 65}, {69, 0, 0, 67}},
      {{48, 55, 60, 64}, {67, 69, 72, 0}},
  }};
  for (std::size_t b = 0; b < bars.size(); ++b) {
    const double bar = 4 * kBeat * static_cast<double>(b);
    for (const int midi : bars[b].chord)
      add_note(c.samples, samples_in(bar), pad(midi, midi < 50 ? 0.35 : 0.18, 3.2), true);
    for (int beat = 0; beat < 4; ++beat) {
      const int midi = bars[b].tune[static_cast<std::size_t>(beat)];
      if (!midi) continue;
      int held = 1;
      while (beat + held < 4 && !bars[b].tune[static_cast<std::size_t>(beat + held)]) ++held;
      add_note(c.samples, samples_in(bar + kBeat * beat), flute(midi, 0.3, kBeat * held - 0.25),
               true);
    }
    // A soft pluck on each beat keeps the time.
    for (int beat = 0; beat < 4; ++beat)
      add_tone(c.samples, samples_in(bar + kBeat * beat),
               pluck(bars[b].chord[1 + beat % 3], 0.1, 0.25), true);
  }
  low_pass(c.samples, 5000, 2);
  normalise(c.samples, 0.6f);
  return c;
}

}  // namespace furrow::runtime::audio
