#include "server/LocalBackendClient.h"

#include <stdexcept>
#include <utility>

namespace platform {

LocalBackendClient::LocalBackendClient(std::shared_ptr<LocalBackend> backend,
                                       std::shared_ptr<engine::MainThreadQueue> queue)
    : backend_(std::move(backend)), queue_(std::move(queue)) {
  if (!backend_ || !queue_) throw std::invalid_argument("LocalBackendClient needs a backend and a queue");
}

void LocalBackendClient::Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
                              std::function<void(Reply)> done) {
  Reply reply = backend_->Handle(operation, engine::json::Value(request), sessionTicket);
  queue_->Post([done = std::move(done), reply = std::move(reply)]() mutable { done(std::move(reply)); });
}

}  // namespace platform
