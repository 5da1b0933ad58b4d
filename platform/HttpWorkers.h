#pragma once

// The worker threads of an HTTP client: jobs wait in a queue, threads start as they are needed
// (up to a limit), and closing cancels the requests in flight and joins the threads. What a job
// does, and where its outcome goes, is up to the client. Also the set-up both clients share.

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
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

namespace platform {

// A client: certificates checked, `timeoutSeconds` for each phase, no redirects, TCP_NODELAY
// (a request's head and body go out at once, not after a delayed acknowledgement). No
// keep-alive unless the caller turns it on.
inline std::unique_ptr<httplib::ClientImpl> MakeHttpClient(const std::string& scheme, const std::string& host,
                                                           int port, double timeoutSeconds) {
  // Names are not looked up for loopback: "localhost" could resolve anywhere.
  const std::string address = host == "localhost" ? "127.0.0.1" : host;
  std::unique_ptr<httplib::ClientImpl> client;
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
  if (scheme == "https") {
    auto ssl = std::make_unique<httplib::SSLClient>(address, port);
    ssl->enable_server_certificate_verification(true);
    client = std::move(ssl);
  }
#else
  (void)scheme;
#endif
  if (!client) client = std::make_unique<httplib::ClientImpl>(address, port);
  const auto timeout = std::chrono::duration<double>(timeoutSeconds);
  client->set_connection_timeout(timeout);
  client->set_read_timeout(timeout);
  client->set_write_timeout(timeout);
  client->set_keep_alive(false);
  client->set_tcp_nodelay(true);
  client->set_follow_location(false);
  return client;
}

// Collects a reply body; stops the transfer past `limit` bytes or after `deadline`, so that a
// slow trickle can't outlast the time-out.
struct ReplyBody {
  using Clock = std::chrono::steady_clock;

  ReplyBody(size_t limit, Clock::time_point deadline) : limit(limit), deadline(deadline) {}
  ReplyBody(const ReplyBody&) = delete;  // the receiver points at this one
  ReplyBody& operator=(const ReplyBody&) = delete;

  const size_t limit;
  const Clock::time_point deadline;
  std::string received;
  bool tooLarge = false;
  bool late = false;

  // For Request::content_receiver; the body must outlive the request.
  httplib::ContentReceiverWithProgress Receiver() {
    return [this](const char* data, size_t n, uint64_t, uint64_t) {
      if (received.size() + n > limit) {
        tooLarge = true;
        return false;
      }
      if (Clock::now() > deadline) {
        late = true;
        return false;
      }
      received.append(data, n);
      return true;
    };
  }
};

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
  std::optional<httplib::Result> Send(httplib::ClientImpl& client, httplib::Request& req) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return std::nullopt;
      running_.insert(&client);
    }
    // Out of the set however the send ends: closing must never stop a client that is gone.
    struct Ending {
      HttpWorkers& workers;
      httplib::ClientImpl& client;
      ~Ending() {
        std::lock_guard lock(workers.mutex_);
        workers.running_.erase(&client);
      }
    } ending{*this, client};
    return client.send(req);
  }

  // Drops the waiting jobs, cancels the running requests and joins the threads.
  void Shutdown() {
    std::vector<std::thread> joining;
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      jobs_.clear();
      for (httplib::ClientImpl* client : running_) client->stop();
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
  std::set<httplib::ClientImpl*> running_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace platform
