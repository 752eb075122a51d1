/*
 * Finds which solid each of two bodies struck hardest in the last step and reports it as a knock
 * when the blow is sudden. The impulses are read from Bullet's contact manifolds, so sensing
 * belongs after each world step, once, or the fading memory runs at the wrong pace.
 */
#include "runtime/physics/knocks.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "runtime/physics/bullet_math.h"
#include "runtime/physics/bullet_world.h"

namespace furrow::runtime {

SurfaceFeel surface_feel(SurfaceKind kind) {
  switch (kind) {
    // Rough rails and bark grip; sheet metal is smoother and rings back; hay swallows a knock.
    case SurfaceKind::wood:
      return {1.0f, 0.25f};
    case SurfaceKind::metal:
      return {0.8f, 0.35f};
    case SurfaceKind::hay:
      return {1.2f, 0.05f};
    case SurfaceKind::soft:
      break;
  }
  return {1.0f, 0.15f};
}

float Knock::strength() const {
  // With the constants as they stand, 10750 N·s gives 9250 / 18500, a strength of 0.5.
  return std::clamp((impulse - kKnockImpulse) / (2 * kHardKnockImpulse - kKnockImpulse), 0.0f,
                    1.0f);
}

void KnockSensor::sense(btCollisionDispatcher& dispatcher,
                        const btCollisionObject* const (&bodies)[2], std::vector<Knock>& out) {
  Knock strongest[2];
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject* a = manifold.getBody0();
    const btCollisionObject* b = manifold.getBody1();
    for (int which = 0; which < 2; ++which) {
      if (!bodies[which]) continue;
      const btCollisionObject* other = a == bodies[which] ? b : (b == bodies[which] ? a : nullptr);
      if (!other || !other->isStaticObject() || other->getUserIndex() == kGroundIndex) continue;
      float impulse = 0;
      btVector3 point(0, 0, 0);
      for (int c = 0; c < manifold.getNumContacts(); ++c) {
        const btManifoldPoint& p = manifold.getContactPoint(c);
        impulse += p.getAppliedImpulse();
        point += p.getPositionWorldOnA() * p.getAppliedImpulse();
      }
      // Starting from zero, this also drops manifolds without impulse, so the division below,
      // which yields the impulse-weighted mean point, never divides by zero.
      if (impulse <= strongest[which].impulse) continue;
      strongest[which] = {from_bt(point / impulse), impulse,
                          static_cast<SurfaceKind>(other->getUserIndex2()), other->getUserIndex(),
                          which};
    }
  }
  for (int which = 0; which < 2; ++which) {
    const Knock& k = strongest[which];
    // Compared before the memory is updated: a steady 4000 knocks once, since the next step would
    // need over 8000. After five steps without contact the memory is about 1775, and 4000 knocks
    // again.
    if (k.impulse >= kKnockImpulse && k.impulse > 2 * felt_[which]) out.push_back(k);
    felt_[which] = std::max(felt_[which] * kFeltFade, k.impulse);
  }
}

}  // namespace furrow::runtime
