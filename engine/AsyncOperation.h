#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

// An engine operation that completes later on the main thread (a scene load, a web request).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_; }
  float progress() const { return done_ ? 1.0f : progress_; }

  // Called once on completion; a handler added after completion is not called.
  void OnCompleted(std::function<void(AsyncOperation&)> handler) { handlers_.push_back(std::move(handler)); }

  // For the owner of the operation.
  void SetProgress(float p) { progress_ = p; }
  void Complete() {
    if (done_) return;
    done_ = true;
    auto handlers = std::move(handlers_);
    handlers_.clear();
    for (auto& h : handlers) h(*this);
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<std::function<void(AsyncOperation&)>> handlers_;
};

}  // namespace engine
