#pragma once

// The worker threads of an HTTP client: jobs wait in a queue, threads start as they are needed
// (up to a limit), and closing cancels the requests in flight and joins the threads. What a job
// does, and where its outcome goes, is up to the client.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/HttpTransport.h"

namespace platform {

template <class Job, class Outcome>
class HttpWorkers {
 public:
  struct Hooks {
    std::function<Outcome(const Job&)> perform;                         // on a worker; may throw
    std::function<Outcome(const Job&, const std::exception&)> failed;  // when perform threw
    std::function<void(Job&&, Outcome&&)> deliver;                      // on the worker, after either
  };

  explicit HttpWorkers(Hooks hooks) : hooks_(std::move(hooks)) {}
  HttpWorkers(const HttpWorkers&) = delete;
  HttpWorkers& operator=(const HttpWorkers&) = delete;
  ~HttpWorkers() { Shutdown(); }

  // False when closing (the job is dropped). Throws std::system_error when no thread could
  // run the job; the job is dropped then too.
  bool Enqueue(Job job, size_t maxThreads) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    jobs_.push_back(std::move(job));
    if (jobs_.size() > idle_ && threads_.size() < maxThreads) {
      try {
        threads_.emplace_back([this] { WorkLoop(); });
      } catch (const std::system_error&) {
        if (threads_.empty()) {  // nobody would ever run it: the caller hears at once
          jobs_.pop_back();
          throw;
        }
      }
    }
    wake_.notify_one();
    return true;
  }

  // Sends a request so that closing can cancel it; none when closing (nothing is sent).
  std::optional<HttpResult> Send(IHttpConnection& client, const HttpRequest& req) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return std::nullopt;
      running_.insert(&client);
    }
    // Out of the set however the send ends: closing must never stop a client that is gone.
    struct Ending {
      HttpWorkers& workers;
      IHttpConnection& client;
      ~Ending() {
        std::lock_guard lock(workers.mutex_);
        workers.running_.erase(&client);
      }
    } ending{*this, client};
    return client.Send(req);
  }

  // Drops the waiting jobs, cancels the running requests and joins the threads.
  void Shutdown() {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
      for (IHttpConnection* client : running_) client->Stop();
      joining.swap(threads_);
    }
    wake_.notify_all();
    for (auto& t : joining) t.join();
  }

 private:
  void WorkLoop() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        ++idle_;
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (stopping_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      Outcome outcome;
      try {
        outcome = hooks_.perform(job);
      } catch (const std::exception& e) {
        outcome = hooks_.failed(job, e);
      }
      hooks_.deliver(std::move(job), std::move(outcome));
    }
  }

  const Hooks hooks_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> threads_;
  std::set<IHttpConnection*> running_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace platform
