/*
 * Send queues a job under the mutex and wakes the one worker, which takes jobs from the front and
 * runs them unlocked. Each job is announced to the main-thread queue once and settled once, by
 * PostAnnounced or by Withdraw.
 */
#include "server/LocalBackendClient.h"

#include <stdexcept>
#include <utility>

namespace platform {

LocalBackendClient::LocalBackendClient(std::shared_ptr<LocalBackend> backend,
                                       std::shared_ptr<engine::MainThreadQueue> queue)
    : backend_(std::move(backend)), queue_(std::move(queue)) {
  // Checked before the thread starts: a throw with a joinable worker_ would terminate the process.
  if (!backend_ || !queue_) throw std::invalid_argument("LocalBackendClient needs a backend and a queue");
  worker_ = std::thread([this] { WorkLoop(); });
}

LocalBackendClient::~LocalBackendClient() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, or the worker could miss the wake between its check and its sleep.
    stopping_ = true;
  }
  wake_.notify_one();
  worker_.join();
  dropped_.clear();  // here, on the thread that owned what they hold
}

void LocalBackendClient::Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
                              std::function<void(Reply)> done) {
  // Before the push, so the worker cannot settle a job not yet announced.
  queue_->Announce();
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(Job{std::move(operation), std::move(request), std::move(sessionTicket), std::move(done)});
  }
  wake_.notify_one();
}

void LocalBackendClient::WorkLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    // With two jobs left at stopping, the wait passes at once for both and the third pass returns.
    if (jobs_.empty()) return;  // stopping, and nothing left to run
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    const bool stopping = stopping_;
    // Send can queue more while the backend runs this one.
    lock.unlock();
    Reply reply = backend_->Handle(job.operation, engine::json::Value(job.request), job.sessionTicket);
    if (stopping) {
      // Nobody waits on a client that is going: its callbacks could outlive what they name.
      queue_->Withdraw();
      lock.lock();
      dropped_.push_back(std::move(job.done));
      continue;
    }
    queue_->PostAnnounced([done = std::move(job.done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
    lock.lock();
  }
}

}  // namespace platform
