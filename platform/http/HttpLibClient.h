#pragma once

// The HTTP library's client as the transport sets it up; the server benches drive it directly.

#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>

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

}  // namespace platform
