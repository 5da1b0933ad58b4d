#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Callbacks posted from any thread, run on the main thread once a frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(fn));
  }

  // Runs what was posted before the call; what the callbacks post waits for the next drain.
  // Returns the number of callbacks run.
  size_t Drain();

  size_t size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> spare_;  // main thread only: Drain's storage for the next posts
};

}  // namespace engine
