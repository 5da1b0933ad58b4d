#pragma once

// How the backend's HTTP server holds its connections, built around cpp-httplib (which parses
// requests and writes replies): a thread per open connection up to a cap, and past it a short
// 503 reply; a keep-alive connection waits a bounded time for its next request; a request must
// arrive whole, headers and body, within a deadline and a byte budget; a reply leaves in one
// write, with TCP_NODELAY so that no delayed acknowledgement holds it up. Only the server
// includes this.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace platform {

struct HttpConnectionLimits {
  size_t maxConnections = 128;                     // served at once
  std::chrono::milliseconds idle{2000};            // between two requests of a connection
  std::chrono::milliseconds request{10000};        // receiving one request, from its first byte
  std::chrono::milliseconds reply{10000};          // sending one reply
  size_t maxRequestBytes = 9u << 20;               // one request as received, headers and framing included
  size_t maxRequestsPerConnection = 10000;
};

class BoundedHttpServer final : public httplib::Server {
 public:
  // `refusal` is the JSON body of the 503 reply past the cap; `onIdle` runs on the accepting
  // thread about once a second while no connection arrives.
  BoundedHttpServer(HttpConnectionLimits limits, std::string refusal, std::function<void()> onIdle);
  ~BoundedHttpServer() override;

  // Wakes every connection so that it closes after the request it is in; then stop() ends the
  // accepting loop. Cleared by Rearm() for another start.
  void CloseConnections();
  void Rearm();

  // For the request being answered on this thread: send its reply, then close the connection
  // (the rest of its body is unread).
  static void CloseAfterReply();

  const HttpConnectionLimits& limits() const { return limits_; }
  size_t openConnections() const { return open_.load(); }

 private:
  bool process_and_close_socket(socket_t sock) override;
  void Serve(socket_t sock);
  void Refuse(socket_t sock);

  const HttpConnectionLimits limits_;
  const std::string refusal_;
  int stopFd_ = -1;
  std::atomic<size_t> open_{0};
};

}  // namespace platform
