#pragma once
// The driver on foot: a capsule on Bullet's kinematic character controller. It walks where it
// is told, slides along walls, climbs steps up to a third of a metre, falls back to the ground,
// and is pushed out of anything solid that moves into it (the tractor). Positions are of the
// feet: the bottom of the capsule.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/math.h"
#include "runtime/physics/bullet_world.h"

namespace furrow::runtime {

struct WalkerTuning {
  float radius_m = 0.3f;
  float height_m = 1.8f;
  /// The highest bump it steps over.
  float step_m = 0.35f;
  float max_slope_deg = 45;
};

class WalkerBody {
 public:
  WalkerBody(BulletWorld& world, Vec3 feet, const WalkerTuning& tuning = {});
  ~WalkerBody();
  WalkerBody(const WalkerBody&) = delete;
  WalkerBody& operator=(const WalkerBody&) = delete;

  void teleport(Vec3 feet);
  /// Horizontal velocity in m/s for the steps to come (zero stands).
  void set_velocity(Vec3 velocity);
  Vec3 feet() const;
  void hash_into(const std::function<void(float)>& mix) const;

 private:
  struct Parts;
  BulletWorld& world_;
  WalkerTuning tuning_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace furrow::runtime
