/*
 * Gathers callbacks under a lock and runs them in posting order.
 */
#include "runtime/core/main_thread_queue.h"

namespace furrow::runtime {

void MainThreadQueue::post(std::function<void()> fn) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // Run with the lock released: a callback that posts takes the same non-recursive mutex.
  for (auto& fn : batch) fn();
}

std::size_t MainThreadQueue::size() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

}  // namespace furrow::runtime
