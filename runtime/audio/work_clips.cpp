#include <cmath>

#include "runtime/audio/level_clips.h"
#include "runtime/audio/synth.h"

namespace furrow::runtime::audio {

Clip plough() {
  Clip c = loop_of(2.0);
  Noise noise(31);
  // The share's load swells with the soil's lumps, four times a loop.
  c.samples = swelling_band(c.samples.size(), noise, 40, 260, 0.75, 0.25, 2);
  mix_in(c.samples, scattered(c.samples.size(), noise, 60, 1.0, 0.012, 300, 2200), 0.6f);
  normalise(c.samples, 0.7f);
  return c;
}

Clip cutter() {
  Clip c = loop_of(1.0);
  Noise noise(37);
  // The knife runs at 16 strokes a second, each a dry tick; the reel's swish is the crop.
  for (int stroke = 0; stroke < 16; ++stroke)
    add_noise_burst(c.samples, samples_in(stroke / 16.0), noise, 0.8, 0.004, 0.02, 2500, true);
  std::vector<float> swish = band_noise(c.samples.size(), noise, 500, 2400);
  normalise(swish, 1.0f);
  for (std::size_t i = 0; i < swish.size(); ++i) {
    // Three reel bats a second sweep through the stalks.
    const double bat = 0.5 + 0.5 * std::sin(2 * kPi * 3 * time_of(i));
    c.samples[i] += static_cast<float>(0.5 * bat * bat * swish[i]);
    // The drive's hum: whole hertz, so the loop closes.
    c.samples[i] += static_cast<float>(0.12 * std::sin(2 * kPi * 96 * time_of(i)) +
                                       0.05 * std::sin(2 * kPi * 192 * time_of(i)));
  }
  normalise(c.samples, 0.6f);
  return c;
}

Clip brake_squeal() {
  Clip c = loop_of(1.0);
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const double t = time_of(i);
    // Whole hertz and a whole number of wobbles: the loop closes on its own phase.
    const double wobble = 0.004 * std::sin(2 * kPi * 7 * t);
    c.samples[i] = static_cast<float>(std::sin(2 * kPi * 2300 * t + 2300 * wobble) +
                                      0.3 * std::sin(2 * kPi * 4600 * t + 4600 * wobble) +
                                      0.15 * std::sin(2 * kPi * 3100 * t));
    c.samples[i] *= static_cast<float>(0.8 + 0.2 * std::sin(2 * kPi * 3 * t));
  }
  normalise(c.samples, 0.4f);
  return c;
}

Clip reverse_beep() {
  Clip c = loop_of(1.0);
  add_note(c.samples, 0,
           {.hz = 1000,
            .gain = 1,
            .harmonics = 5,
            .rolloff = 1.6,
            .attack_s = 0.006,
            .hold_s = 0.48,
            .release_s = 0.012});
  normalise(c.samples, 0.5f);
  return c;
}

Clip gear_change() {
  Clip c = one_shot(0.35);
  Noise noise(47);
  add_tone(
      c.samples, 0,
      {.hz = 130, .gain = 1, .harmonics = 4, .attack_s = 0.002, .decay_s = 0.03, .length_s = 0.2});
  add_noise_burst(c.samples, 0, noise, 0.5, 0.01, 0.08, 400);
  // The selector's clack a moment after the clutch.
  add_noise_burst(c.samples, samples_in(0.06), noise, 0.7, 0.004, 0.03, 1500);
  add_tone(c.samples, samples_in(0.06),
           {.hz = 1750, .gain = 0.25, .attack_s = 0.001, .decay_s = 0.02, .length_s = 0.1});
  low_pass(c.samples, 5000);
  normalise(c.samples, 0.5f);
  fade(c.samples, 0, 0.03);
  return c;
}

Clip cab_door() {
  Clip c = one_shot(0.7);
  Noise noise(53);
  // The latch lets go, the door swings and shuts: a deep thud with the panel ringing.
  add_noise_burst(c.samples, 0, noise, 0.5, 0.003, 0.02, 2500);
  add_tone(c.samples, 0,
           {.hz = 2400, .gain = 0.2, .attack_s = 0.001, .decay_s = 0.01, .length_s = 0.05});
  const int shut = samples_in(0.22);
  add_tone(c.samples, shut,
           {.hz = 85,
            .gain = 1,
            .harmonics = 4,
            .rolloff = 1.5,
            .attack_s = 0.002,
            .decay_s = 0.07,
            .length_s = 0.4});
  add_noise_burst(c.samples, shut, noise, 0.6, 0.02, 0.12, 150);
  add_tone(c.samples, shut,
           {.hz = 410,
            .gain = 0.2,
            .harmonics = 3,
            .attack_s = 0.002,
            .decay_s = 0.09,
            .length_s = 0.4});
  low_pass(c.samples, 4500);
  normalise(c.samples, 0.7f);
  fade(c.samples, 0, 0.05);
  return c;
}

Clip footsteps() {
  Clip c = loop_of(1.0);
  Noise noise(59);
  // Two steps a second at walking pace: the heel's thud, then the sole's scuff on the grit.
  for (const double at : {0.0, 0.5}) {
    const int step = samples_in(at + 0.02);
    add_tone(c.samples, step,
             {.hz = 95,
              .gain = 0.8,
              .harmonics = 3,
              .attack_s = 0.003,
              .decay_s = 0.025,
              .length_s = 0.15},
             true);
    add_noise_burst(c.samples, step, noise, 0.6, 0.015, 0.08, 900, true);
    add_noise_burst(c.samples, step + samples_in(0.06), noise, 0.35, 0.03, 0.12, 1500, true);
  }
  low_pass(c.samples, 6000, 2);
  normalise(c.samples, 0.6f);
  return c;
}

}  // namespace furrow::runtime::audio
