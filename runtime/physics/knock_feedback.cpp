#include "runtime/physics/knock_feedback.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime {

namespace {

constexpr float kDegrees = 180.0f / 3.14159265358979f;
// The lightest knock is heard at this volume and shakes the view this much (of the hardest).
constexpr float kQuietest = 0.3f;
constexpr float kLeastShake = 0.2f;
// The clank is as loud as a knock of this strength at its threshold, louder when harder.
constexpr float kClankVolume = 0.5f;

float lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

// A fence's model leans about its run (its object's z) away from the blow; its collider stays.
void lean(GameObject& fence, const Knock& knock) {
  auto* model = fence.get_component<MeshRenderer>();
  if (!model) return;
  const Transform& tf = fence.transform();
  const Vec3 right = tf.rotation().rotate({1, 0, 0});
  const Vec3 to = knock.point - tf.position();
  const float side = to.x * right.x + to.z * right.z >= 0 ? 1.0f : -1.0f;
  const Quat was = model->turn();
  const float leant = 2 * std::atan2(was.z, was.w) * kDegrees;
  const float more = side * lerp(kLeastLeanDeg, kMostLeanDeg, knock.strength());
  const float now = std::clamp(leant + more, -kFullestLeanDeg, kFullestLeanDeg);
  model->set_turn(Quat::angle_axis(now, {0, 0, 1}));
}

}  // namespace

void KnockFeedbackPlayer::knock(KnockFeedback* feedback, const Knock& knock, GameObject* solid) {
  if (solid)
    if (const auto* surface = solid->get_component<ContactSurface>(); surface && surface->gives())
      lean(*solid, knock);
  if (!feedback) return;
  feedback->add_knock();
  const auto kind = static_cast<std::size_t>(knock.kind);
  const float strength = knock.strength();
  if (AudioSource* sound = feedback->sounds[kind]) {
    sound->set_volume(feedback->loudest * lerp(kQuietest, 1, strength));
    sound->play();
  }
  if (ParticleEmitter* burst = feedback->bursts[kind]) {
    burst->game_object().transform().set_position(knock.point);
    burst->rate_per_second = lerp(feedback->burst_rate_least, feedback->burst_rate_most, strength);
    burst_left_[kind] = kBurstSeconds;
  }
  feedback->set_shake(std::max(feedback->shake(), lerp(kLeastShake, 1, strength)));
}

void KnockFeedbackPlayer::clank(KnockFeedback* feedback, float impulse) {
  if (!feedback || !feedback->clank) return;
  feedback->clank->set_volume(feedback->loudest *
                              std::min(1.0f, kClankVolume * impulse / kClankImpulse));
  feedback->clank->play();
}

void KnockFeedbackPlayer::settle(KnockFeedback& feedback, float dt) {
  feedback.set_shake(std::max(feedback.shake() - dt / kShakeSeconds, 0.0f));
  for (std::size_t kind = 0; kind < kSurfaceKinds; ++kind) {
    if (burst_left_[kind] <= 0) continue;
    burst_left_[kind] -= dt;
    if (burst_left_[kind] <= 0 && feedback.bursts[kind]) feedback.bursts[kind]->rate_per_second = 0;
  }
}

}  // namespace furrow::runtime
