/*
 * A two-state toggle held in a: each branch of moveeee applies a whole set of object, controller
 * and speeds, then stores the other state for the next press.
 */
#include "level/anim.h"

namespace furrow {

const ScriptInfo& anim::info() {
  static const ScriptInfo table = ScriptInfoBuilder<anim>("anim")
                                      .op("moveeee", &anim::moveeee)
                                      .field("ani", &anim::ani)
                                      .field("v", &anim::v)
                                      .field("a", &anim::a)
                                      .field("box", &anim::box)
                                      .build();
  return table;
}

void anim::start() {
  // Only the state is reset; nothing is applied here, so the first press takes the branch with
  // speeds 2 and 4.
  a = 0;
}

void anim::moveeee() {
  if (a == 0) {
    box->set_active(true);
    ani->set_controller(without);
    v->set_walking_speed(2.0f);
    v->set_running_speed(4.0f);
    a = 1;
  } else if (a == 1) {
    box->set_active(false);
    ani->set_controller(with);
    v->set_walking_speed(1.0f);
    v->set_running_speed(2.0f);
    a = 0;
  }
}

}  // namespace furrow
