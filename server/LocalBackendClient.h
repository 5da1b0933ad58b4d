#pragma once

#include <memory>

#include "engine/MainThreadQueue.h"
#include "platform/JsonBackendClient.h"
#include "server/LocalBackend.h"

namespace platform {

// The backend client for a backend in this process: each request is answered at once and
// its reply is posted to the main-thread queue, so callbacks come with a later frame,
// never inside the call.
class LocalBackendClient final : public JsonBackendClient {
 public:
  LocalBackendClient(std::shared_ptr<LocalBackend> backend, std::shared_ptr<engine::MainThreadQueue> queue);

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
            std::function<void(Reply)> done) override;

 private:
  std::shared_ptr<LocalBackend> backend_;
  std::shared_ptr<engine::MainThreadQueue> queue_;
};

}  // namespace platform
