#pragma once
// Callbacks handed to the main thread from any thread; the frame runs them first thing.

#include <functional>
#include <mutex>
#include <vector>

namespace furrow::runtime {

class MainThreadQueue {
 public:
  void post(std::function<void()> fn);
  /// Runs what was posted before this call; what those callbacks post waits for the next drain.
  void drain();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace furrow::runtime
