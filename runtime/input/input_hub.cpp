/*
 * Folds the asks of several sources into one PlayerInput per frame. gather() fills frame_ from
 * combine() or, once play_back() has set a source, from that source alone and unclamped. The
 * watcher is then shown the same input that frame() returns until the next gather.
 */
#include "runtime/input/input_hub.h"

#include <algorithm>
#include <cmath>

namespace furrow::runtime {

namespace {

float finite(float v) {
  // std::clamp lets a NaN through, and one NaN would spoil the whole sum; an infinity also becomes
  // 0, not full travel.
  return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

PlayerInput combine(std::span<const PlayerInput> asks) {
  PlayerInput all;
  bool has_target = false;
  for (const PlayerInput& ask : asks) {
    // Each source's own ask is within range before the sum, so one cannot outweigh the others.
    const auto unit = [](float v) { return std::clamp(finite(v), -1.0f, 1.0f); };
    all.throttle += unit(ask.throttle);
    all.steer += unit(ask.steer);
    all.walk_x += unit(ask.walk_x);
    all.walk_z += unit(ask.walk_z);
    all.look_x += unit(ask.look_x);
    all.look_y += unit(ask.look_y);
    all.brake = std::max(all.brake, std::clamp(finite(ask.brake), 0.0f, 1.0f));
    all.run = all.run || ask.run;
    if (ask.walk_to_target && !has_target) {
      has_target = true;
      all.walk_to_target = true;
      all.target_x = ask.target_x;
      all.target_z = ask.target_z;
    }
  }
  // Held only after the sum: 1, 1 and -1 give 1 in any order, where clamping at each step would
  // give 0 with the -1 last.
  for (float* axis :
       {&all.throttle, &all.steer, &all.walk_x, &all.walk_z, &all.look_x, &all.look_y})
    *axis = std::clamp(*axis, -1.0f, 1.0f);
  return all;
}

void InputHub::add_source(Source source) {
  sources_.push_back(std::move(source));
}

void InputHub::play_back(Source source) {
  playback_ = std::move(source);
}

const PlayerInput& InputHub::gather() {
  if (playback_) {
    frame_ = playback_();
  } else {
    asks_.clear();
    for (const Source& source : sources_) asks_.push_back(source());
    frame_ = combine(asks_);
  }
  if (watcher_) watcher_(frame_);
  return frame_;
}

}  // namespace furrow::runtime
