// Game time, real time and the frame count; step_frame advances them.

#include "runtime/core/runtime.h"

namespace furrow::runtime {

std::int64_t Runtime::game_ns() const {
  return game_ns_;
}

std::int64_t Runtime::real_ns() const {
  return real_ns_;
}

long Runtime::frame_count() const {
  return frames_;
}

float Runtime::time_scale() const {
  return time_scale_;
}

void Runtime::set_time_scale(float scale) {
  time_scale_ = scale < 0 ? 0 : scale;
}

float Runtime::last_game_dt() const {
  return last_game_dt_;
}

float Runtime::last_real_dt() const {
  return last_real_dt_;
}

}  // namespace furrow::runtime
