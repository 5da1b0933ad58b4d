#pragma once

// HTTP itself comes in a module of its own (burrow-http.so beside the executable), opened the
// first time a client needs it: the HTTP library and, through it, TLS and compression are then
// loaded, and a run that never leaves the process (--help, the embedded backend) pays for none
// of them. The HTTP clients here see only this interface; the module implements it. A test
// executable may link an implementation and set it instead.

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpEndpoint {
  std::string scheme;  // "http" or "https" (certificates checked)
  std::string host;    // "localhost" is taken as 127.0.0.1, never looked up
  int port = 0;
  double timeoutSeconds = 30;  // for each of connecting, sending and reading
  bool keepAlive = false;      // the connection stays open for the next request
};

struct HttpRequest {
  std::string method;  // "GET", "POST"
  std::string path;    // with the query
  HttpHeaders headers;
  std::string body;
  // The reply's transfer stops past either, so that a large reply or a slow trickle can't
  // outlast the time-out.
  size_t maxReplyBytes = size_t{1} << 20;
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
};

enum class HttpError {
  None,
  Connection,
  ConnectionTimeout,
  Read,
  Write,
  TlsConnection,
  TlsLoadingCerts,
  TlsServerVerification,
  Canceled,
  Other,
};

struct HttpResult {
  HttpError error = HttpError::None;  // None: a reply came, with `status`
  std::string errorName;              // the HTTP library's own words for `error`
  bool tooLarge = false;              // stopped past maxReplyBytes
  bool late = false;                  // stopped past the deadline
  int status = 0;
  std::string body;
  HttpHeaders headers;

  // The first value of a reply header (names in any case); empty when there is none.
  std::string Header(std::string_view name) const {
    const auto same = [&](const std::string& other) {
      if (other.size() != name.size()) return false;
      for (size_t i = 0; i < name.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(other[i]) != lower(name[i])) return false;
      }
      return true;
    };
    for (const auto& [key, value] : headers) {
      if (same(key)) return value;
    }
    return {};
  }
};

// Why a request got no reply, in words for a log line or an error report.
std::string DescribeFailure(const HttpResult& result);

// One connection: one request at a time, from a worker thread.
class IHttpConnection {
 public:
  virtual ~IHttpConnection() = default;
  // Blocks until the reply or a failure.
  virtual HttpResult Send(const HttpRequest& request) = 0;
  // From any thread: the request under way ends as Canceled, and so does any later one.
  virtual void Stop() = 0;
};

class IHttpTransport {
 public:
  virtual ~IHttpTransport() = default;
  virtual bool SupportsTls() const = 0;
  // Nothing is sent yet. Throws std::exception when the connection can't be set up.
  virtual std::unique_ptr<IHttpConnection> Connect(const HttpEndpoint& endpoint) = 0;
};

// What the module's entry point hands out.
struct HttpModule {
  int abi = 0;
  // The module's one transport, for as long as the process runs.
  IHttpTransport* (*transport)() = nullptr;
};

// Raised whenever HttpModule or a type the transport is handed or answers changes shape.
inline constexpr int kHttpModuleAbi = 1;
// extern "C" const HttpModule* burrow_http_module(void)
inline constexpr const char* kHttpModuleEntry = "burrow_http_module";
inline constexpr const char* kHttpModuleFile = "burrow-http.so";

// Loads the module at `path` (an absolute one) and returns its entry's table; it then stays
// loaded. Null with `error` set when the file is missing, is no module, or comes from
// another build.
const HttpModule* LoadHttpModule(const std::string& path, std::string& error);

// The transport the HTTP clients use.
class HttpTransport {
 public:
  // The one set, else the module beside the running executable, loaded on the first call
  // (and tried again on the next when it failed). Throws std::runtime_error saying why there
  // is none. Any thread.
  static std::shared_ptr<IHttpTransport> Require();
  // Returns the previous one; null goes back to the module.
  static std::shared_ptr<IHttpTransport> Set(std::shared_ptr<IHttpTransport> transport);
};

}  // namespace platform
