#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"
#include "platform/JsonBackendClient.h"
#include "server/LocalBackend.h"

namespace platform {

// The backend client for a backend in this process. As with a remote backend, no frame
// waits for it: requests go in order to a thread of the client's own that runs them on the
// backend, and each reply is posted to the main-thread queue for a later frame. Requests
// still waiting when the client goes are run to the end (the player asked for them), their
// replies dropped.
class LocalBackendClient final : public JsonBackendClient {
 public:
  LocalBackendClient(std::shared_ptr<LocalBackend> backend, std::shared_ptr<engine::MainThreadQueue> queue);
  ~LocalBackendClient() override;
  LocalBackendClient(const LocalBackendClient&) = delete;
  LocalBackendClient& operator=(const LocalBackendClient&) = delete;

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
            std::function<void(Reply)> done) override;

 private:
  struct Job {
    std::string operation;
    engine::json::OrderedValue request;
    std::string sessionTicket;
    std::function<void(Reply)> done;
  };
  void WorkLoop();

  std::shared_ptr<LocalBackend> backend_;
  std::shared_ptr<engine::MainThreadQueue> queue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  std::vector<std::function<void(Reply)>> dropped_;
  std::thread worker_;  // last: starts once the rest is made
};

}  // namespace platform
