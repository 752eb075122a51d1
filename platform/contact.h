#pragma once
// What the tractor and its trolley meet: the stuff a solid obstacle is made of, which decides
// how hard it grips and throws back what runs into it and how a knock against it sounds and
// scatters; and what a knock gives back to the player. The scene builders put a ContactSurface
// on each solid obstacle (a solid without one is a plain block: a dull thud) and a
// KnockFeedback on the tractor; the physics step plays it.

#include <array>

#include "platform/components.h"
#include "platform/looks.h"
#include "platform/object.h"

namespace furrow {

enum class SurfaceKind { soft, wood, metal, hay };
inline constexpr std::size_t kSurfaceKinds = 4;

class ContactSurface : public Component {
 public:
  SurfaceKind kind() const { return kind_; }
  void set_kind(SurfaceKind kind) { kind_ = kind; }
  /// A fence's rails give under a knock: its model leans away from the blow and stays leant
  /// (its collider does not move, so a knocked fence still closes the road).
  bool gives() const { return gives_; }
  void set_gives(bool gives) { gives_ = gives; }

 private:
  SurfaceKind kind_ = SurfaceKind::soft;
  bool gives_ = false;
};

/// What the player gets back from a knock, by the surface knocked (indexed by SurfaceKind):
/// its sound, played louder the harder the knock; a burst of what flies off it (splinters,
/// straw, flakes of paint, clods), the emitter's object moved to where the bodies met and its
/// rate raised for a moment, more the harder the knock; and a shake of the view. A clank sounds
/// when the trolley's drawbar snaps taut.
class KnockFeedback : public Component {
 public:
  std::array<AudioSource*, kSurfaceKinds> sounds{};
  /// The volume of the hardest knock and of the clank at its loudest.
  float loudest = 0.7f;
  std::array<ParticleEmitter*, kSurfaceKinds> bursts{};
  /// A burst's rate, particles a second, at the lightest knock and at the hardest.
  float burst_rate_least = 150;
  float burst_rate_most = 900;
  AudioSource* clank = nullptr;

  /// Written by the physics step: how hard the view shakes now, 0..1, and the knocks felt.
  float shake() const { return shake_; }
  void set_shake(float shake) { shake_ = shake; }
  int knocks() const { return knocks_; }
  void add_knock() { ++knocks_; }

 private:
  float shake_ = 0;
  int knocks_ = 0;
};

/// A gate leaf on its hinge (its object's origin): shut, its solid leaf (a child's box
/// collider) closes the way; once `shut_while` is no longer shown, it swings about the vertical
/// by `open_degrees` over `seconds` and lets the tractor through, and swings shut again when it
/// is shown again. The leaf is solid only while the gate is fully shut, so a gate that has begun
/// to open never stops anything. The physics step turns it.
class GateHinge : public Component {
 public:
  const GameObject* shut_while = nullptr;
  /// Above 0: a gate on the way, which stands shut until the tractor comes within this many
  /// metres of its leaf as it hangs shut, then swings open and stays open (`shut_while` is not
  /// looked at).
  float opens_within_m = 0;
  /// The hinge's heading while shut, degrees about the vertical; the swing turns it from there.
  float shut_heading = 0;
  float open_degrees = 100;
  float seconds = 0.6f;
  /// Written by the physics step: 0 shut .. 1 open.
  float opened() const { return opened_; }
  void set_opened(float opened) { opened_ = opened; }
  /// Written by the physics step: the tractor has come within `opens_within_m`.
  bool came_near() const { return came_near_; }
  void set_came_near() { came_near_ = true; }

 private:
  float opened_ = 0;
  bool came_near_ = false;
};

}  // namespace furrow
