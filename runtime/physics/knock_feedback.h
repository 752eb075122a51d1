#pragma once
// What a knock gives back, through the tractor's KnockFeedback (platform/contact.h): the
// surface's sound at a loudness by the knock's strength, a burst of what flies off it where the
// bodies met, a shake of the view, and a lean of a fence that gives. Bursts and the shake die
// away in game time; a leant fence stays leant.

#include <array>

#include "platform/contact.h"
#include "runtime/physics/knocks.h"

namespace furrow::runtime {

/// How long a knock's burst lasts and how long the view takes to settle, seconds.
inline constexpr float kBurstSeconds = 0.1f;
inline constexpr float kShakeSeconds = 0.45f;
/// A fence leans by this much at the lightest knock and at the hardest, degrees, and at most
/// this far over however often it is knocked.
inline constexpr float kLeastLeanDeg = 2;
inline constexpr float kMostLeanDeg = 9;
inline constexpr float kFullestLeanDeg = 16;
/// A step's pull on the trolley through the drawbar over which it clanks, N·s.
inline constexpr float kClankImpulse = 900;

class KnockFeedbackPlayer {
 public:
  /// Plays `knock` on `feedback` (when there is one) and leans `solid` if it gives.
  void knock(KnockFeedback* feedback, const Knock& knock, GameObject* solid);
  /// The trolley's drawbar snapped taut with this impulse, N·s.
  void clank(KnockFeedback* feedback, float impulse);
  /// One step of `dt` seconds: bursts end, the shake dies away.
  void settle(KnockFeedback& feedback, float dt);

 private:
  std::array<float, kSurfaceKinds> burst_left_{};
};

}  // namespace furrow::runtime
