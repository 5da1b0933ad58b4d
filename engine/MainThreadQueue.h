#pragma once

#include <condition_variable>
#include <cstddef>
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

  // A service working on another thread says a post is coming, and makes it with
  // PostAnnounced. Settle waits for the announced ones, so a stepped frame (a test's) sees
  // the answers to what was asked before it, however the threads ran.
  void Announce() {
    std::lock_guard lock(mutex_);
    ++announced_;
  }
  void PostAnnounced(std::function<void()> fn) {
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(fn));
      if (announced_ > 0) --announced_;
    }
    settled_.notify_all();
  }
  // Ends an announcement whose post will never come (the work was dropped).
  void Withdraw() {
    {
      std::lock_guard lock(mutex_);
      if (announced_ > 0) --announced_;
    }
    settled_.notify_all();
  }
  void Settle() {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return announced_ == 0; });
  }

  // Runs what was posted before the call; what the callbacks post waits for the next drain.
  // Returns the number of callbacks run.
  size_t Drain();

  size_t size() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
  }
  size_t announced() const {
    std::lock_guard lock(mutex_);
    return announced_;
  }

 private:
  mutable std::mutex mutex_;
  std::condition_variable settled_;
  size_t announced_ = 0;
  std::vector<std::function<void()>> pending_;
  std::vector<std::function<void()>> spare_;  // main thread only: Drain's storage for the next posts
};

}  // namespace engine
