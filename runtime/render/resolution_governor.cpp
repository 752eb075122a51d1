#include "runtime/render/resolution_governor.h"

#include <algorithm>

namespace furrow::render {

namespace {
// Frames let pass after a change before its frames count.
constexpr int kSettleFrames = 6;
// How long a step up that proved too slow is not tried again, at first and at most.
constexpr long kFirstBackoffFrames = 120;
constexpr long kLongestBackoffFrames = 60 * 60;
}  // namespace

ResolutionGovernor::ResolutionGovernor(float lowest) : lowest_(std::clamp(lowest, 0.05f, 1.0f)) {
  window_.reserve(kWindow);
}

void ResolutionGovernor::set_lowest(float lowest) {
  lowest = std::clamp(lowest, 0.05f, 1.0f);
  if (lowest == lowest_) return;
  lowest_ = lowest;
  window_.clear();
  settle_ = kSettleFrames;
}

float ResolutionGovernor::scale() const {
  if (!adaptive_) return 1;
  return lowest_ + (1 - lowest_) * static_cast<float>(step_) / kSteps;
}

void ResolutionGovernor::change(int by) {
  last_was_up_ = by > 0;
  step_ = std::clamp(step_ + by, 0, kSteps);
  window_.clear();
  settle_ = kSettleFrames;
}

void ResolutionGovernor::frame(float seconds) {
  if (!adaptive_ || lowest_ >= 1) return;
  if (ceiling_frames_ > 0 && --ceiling_frames_ == 0) ceiling_ = kSteps + 1;
  if (seconds <= 0 || seconds > kStallSeconds) return;
  if (settle_ > 0) {
    --settle_;
    return;
  }
  window_.push_back(seconds);
  if (static_cast<int>(window_.size()) < kWindow) return;
  std::nth_element(window_.begin(), window_.begin() + kWindow / 2, window_.end());
  const float median = window_[kWindow / 2];
  window_.clear();
  if (median > kSlowSeconds && step_ > 0) {
    // The step just taken was too much: it waits before it is tried again, longer each time.
    if (last_was_up_) {
      backoff_frames_ = std::min(kLongestBackoffFrames,
                                 backoff_frames_ ? backoff_frames_ * 2 : kFirstBackoffFrames);
      ceiling_ = step_;
      ceiling_frames_ = backoff_frames_;
    }
    // Far too slow goes down two steps at once.
    change(median > 2 * kSlowSeconds ? -2 : -1);
  } else if (median < kQuickSeconds && step_ < kSteps && step_ + 1 < ceiling_) {
    change(1);
  } else {
    // The last step held for a whole run of frames: a slow run later is the load's doing.
    last_was_up_ = false;
  }
}

}  // namespace furrow::render
