/*
 * Carries requests over httplib. Transport makes a configured client for an endpoint and wraps it
 * in a Connection, whose Send translates the request, collects the body through a receiver and
 * turns the library's result into an HttpResult.
 */
#include "platform/http/HttpLibTransport.h"

#include <cstdint>
#include <utility>

#include "platform/http/HttpLibClient.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

HttpError ErrorOf(httplib::Error error) {
  switch (error) {
    case httplib::Error::Success: return HttpError::None;
    case httplib::Error::Connection: return HttpError::Connection;
    case httplib::Error::ConnectionTimeout: return HttpError::ConnectionTimeout;
    case httplib::Error::Read: return HttpError::Read;
    case httplib::Error::Write: return HttpError::Write;
    case httplib::Error::SSLConnection: return HttpError::TlsConnection;
    case httplib::Error::SSLLoadingCerts: return HttpError::TlsLoadingCerts;
    case httplib::Error::SSLServerVerification: return HttpError::TlsServerVerification;
    case httplib::Error::Canceled: return HttpError::Canceled;
    default: return HttpError::Other;
  }
}

class Connection final : public IHttpConnection {
 public:
  explicit Connection(std::unique_ptr<httplib::ClientImpl> client) : client_(std::move(client)) {}

  HttpResult Send(const HttpRequest& request) override {
    HttpResult out;
    httplib::Request req;
    req.method = request.method;
    req.path = request.path;
    req.body = request.body;
    for (const auto& [name, value] : request.headers) req.set_header(name, value);
    const size_t limit = request.maxReplyBytes;
    const Clock::time_point deadline = request.deadline;
    // Runs as data arrives; while a host stays silent, the client's read time-out applies instead.
    // Returning false makes send fail, and the flag keeps the reason. A body of exactly the limit
    // passes: with a limit of 10 and 8 bytes held, 2 more fit and 3 are refused.
    req.content_receiver = [&out, limit, deadline](const char* data, size_t n, uint64_t, uint64_t) {
      if (out.body.size() + n > limit) {
        out.tooLarge = true;
        return false;
      }
      if (Clock::now() > deadline) {
        out.late = true;
        return false;
      }
      out.body.append(data, n);
      return true;
    };
    httplib::Result result = client_->send(req);
    if (!result) {
      out.error = ErrorOf(result.error());
      // Callers tell failure by error, so a missing result must not leave it at None.
      if (out.error == HttpError::None) out.error = HttpError::Other;
      out.errorName = httplib::to_string(result.error());
      return out;
    }
    // The body is already in out, since the receiver took it.
    out.status = result->status;
    out.headers.assign(result->headers.begin(), result->headers.end());
    return out;
  }

  // httplib allows this while send runs on another thread; a Send waiting on the socket then
  // returns with an error.
  void Stop() override { client_->stop(); }

 private:
  std::unique_ptr<httplib::ClientImpl> client_;
};

class Transport final : public IHttpTransport {
 public:
  bool SupportsTls() const override {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    return true;
#else
    return false;
#endif
  }

  // Opens no socket yet: httplib connects on the first send, so an unreachable host shows up
  // there.
  std::unique_ptr<IHttpConnection> Connect(const HttpEndpoint& endpoint) override {
    auto client = MakeHttpClient(endpoint.scheme, endpoint.host, endpoint.port, endpoint.timeoutSeconds);
    client->set_keep_alive(endpoint.keepAlive);
    return std::make_unique<Connection>(std::move(client));
  }
};

}  // namespace

// Callers get a reference to a static and must not delete it.
IHttpTransport& HttpLibTransport() {
  static Transport transport;
  return transport;
}

}  // namespace platform
