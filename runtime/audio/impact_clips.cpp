#include "runtime/audio/impact_clips.h"

#include <vector>

#include "runtime/audio/synth.h"

namespace furrow::runtime::audio {

Clip knock_wood() {
  Clip c = one_shot(0.55);
  Noise noise(41);
  // The rail's body: a low, quickly damped knock, then its hollow ring.
  add_tone(c.samples, 0,
           {.hz = 150,
            .gain = 1,
            .harmonics = 4,
            .rolloff = 1.6,
            .attack_s = 0.001,
            .decay_s = 0.05,
            .length_s = 0.3});
  add_tone(c.samples, 0,
           {.hz = 410,
            .gain = 0.35,
            .harmonics = 2,
            .rolloff = 2,
            .attack_s = 0.001,
            .decay_s = 0.03,
            .length_s = 0.2});
  // Splintering: a few cracks close after the blow.
  for (double t : {0.0, 0.018, 0.045, 0.09})
    add_noise_burst(c.samples, samples_in(t), noise, 0.6, 0.006, 0.04, 1500);
  low_pass(c.samples, 5000);
  normalise(c.samples, 0.8f);
  return c;
}

Clip knock_metal() {
  Clip c = one_shot(1.1);
  Noise noise(43);
  // Sheet metal's partials lie apart from any harmonic series; the higher ones die first.
  const double partials[][3] = {
      {187, 1.0, 0.35}, {431, 0.6, 0.25}, {713, 0.45, 0.18}, {1127, 0.3, 0.1}, {1690, 0.2, 0.06}};
  for (const auto& p : partials)
    add_tone(c.samples, 0,
             {.hz = p[0],
              .gain = p[1],
              .harmonics = 1,
              .attack_s = 0.001,
              .decay_s = p[2],
              .length_s = 1.1});
  add_noise_burst(c.samples, 0, noise, 0.7, 0.01, 0.05, 800);
  normalise(c.samples, 0.75f);
  return c;
}

Clip knock_hay() {
  Clip c = one_shot(0.5);
  Noise noise(47);
  add_tone(c.samples, 0,
           {.hz = 80,
            .gain = 1,
            .harmonics = 3,
            .rolloff = 2,
            .attack_s = 0.004,
            .decay_s = 0.06,
            .length_s = 0.3});
  // Straw rustling as the stack gives: soft noise that swells and settles.
  std::vector<float> rustle = one_shot(0.5).samples;
  add_noise_burst(rustle, samples_in(0.01), noise, 0.5, 0.12, 0.45, 600);
  low_pass(rustle, 3500);
  for (std::size_t i = 0; i < c.samples.size(); ++i) c.samples[i] += rustle[i];
  normalise(c.samples, 0.6f);
  return c;
}

Clip knock_thud() {
  Clip c = one_shot(0.4);
  Noise noise(53);
  add_tone(c.samples, 0,
           {.hz = 62,
            .gain = 1,
            .harmonics = 4,
            .rolloff = 1.8,
            .attack_s = 0.002,
            .decay_s = 0.07,
            .length_s = 0.35});
  add_noise_burst(c.samples, 0, noise, 0.5, 0.015, 0.08, 0);
  low_pass(c.samples, 1200);
  normalise(c.samples, 0.8f);
  return c;
}

Clip hitch_clank() {
  Clip c = one_shot(0.35);
  Noise noise(59);
  // Steel on steel: a click, then the pin and the eye ringing briefly apart.
  add_noise_burst(c.samples, 0, noise, 0.8, 0.003, 0.02, 2500);
  for (const auto& [hz, gain] :
       {std::pair{920.0, 0.6}, std::pair{1530.0, 0.45}, std::pair{2410.0, 0.3}})
    add_tone(c.samples, 0,
             {.hz = hz,
              .gain = gain,
              .harmonics = 1,
              .attack_s = 0.0005,
              .decay_s = 0.05,
              .length_s = 0.3});
  add_tone(c.samples, samples_in(0.05),
           {.hz = 1210,
            .gain = 0.3,
            .harmonics = 1,
            .attack_s = 0.0005,
            .decay_s = 0.04,
            .length_s = 0.25});
  normalise(c.samples, 0.7f);
  return c;
}

}  // namespace furrow::runtime::audio
