#pragma once

// The backend client over HTTP (the protocol is in BackendHttpProtocol.h). Requests run on
// a few worker threads of the client's own, over connections kept open between requests;
// each reply is posted to the main-thread queue.

#include <memory>
#include <string>
#include <string_view>

#include "engine/MainThreadQueue.h"
#include "platform/JsonBackendClient.h"

namespace platform {

struct HttpBackendClientOptions {
  std::string baseUrl;  // "http://127.0.0.1:8421", optionally with a path prefix
  // Plain http:// to a host that is not loopback sends the session ticket unencrypted;
  // refused unless this is set.
  bool allowInsecureRemote = false;
  double timeoutSeconds = 30;  // a whole request, connecting included
  int workers = 4;             // requests running at once; more wait their turn
};

// A checked base URL.
struct BackendUrl {
  std::string scheme;  // "http" or "https"
  std::string host;    // as written, without brackets; lower case
  int port = 0;
  std::string pathPrefix;  // "" or "/prefix" without the trailing slash
  bool loopback = false;

  // scheme://host:port/prefix, brackets around IPv6 hosts.
  std::string ToString() const;
};

// Throws std::invalid_argument saying what is wrong: not http(s), user info, a query or
// fragment, a bad host or port, or plain http:// to a remote host without
// `allowInsecureRemote`.
BackendUrl ParseBackendUrl(std::string_view url, bool allowInsecureRemote = false);

class HttpBackendClient final : public JsonBackendClient {
 public:
  // Replies are posted to `queue` (the engine's sharedQueue()). Throws
  // std::invalid_argument for a bad URL (see ParseBackendUrl) or a missing queue, and
  // std::runtime_error when HTTP can't be had (see HttpTransport.h).
  HttpBackendClient(HttpBackendClientOptions options, std::shared_ptr<engine::MainThreadQueue> queue);
  // Cancels what is running and joins the workers. Replies not yet delivered are dropped:
  // their callbacks may point into whoever is tearing the client down.
  ~HttpBackendClient() override;
  HttpBackendClient(const HttpBackendClient&) = delete;
  HttpBackendClient& operator=(const HttpBackendClient&) = delete;

  const BackendUrl& url() const;

 protected:
  void Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
            std::function<void(Reply)> done) override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
