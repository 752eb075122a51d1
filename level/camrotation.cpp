/*
 * Each update reads the target's position afresh and turns around it, so a moving target is
 * followed.
 */
#include "level/camrotation.h"

namespace furrow {

const ScriptInfo& camrotation::info() {
  static const ScriptInfo table = ScriptInfoBuilder<camrotation>("camrotation")
                                      .field("target1", &camrotation::target1)
                                      .field("speedMod", &camrotation::speedMod)
                                      .field("speed", &camrotation::speed)
                                      .build();
  return table;
}

void camrotation::update() {
  point = target1->transform().position();
  // With speed 5 and speedMod 4, a frame of 0.02 s turns 5 * 0.02 * 4 = 0.4 degrees.
  const float angle = speed * time::delta_time() * speedMod;
  transform().rotate_around(point, {0.0f, 1.0f, 0.0f}, angle);
}

}  // namespace furrow
