#pragma once

// Plain web requests (GET of small files), as the connection watchdog fetches the version
// and status files of the game's web host. Each request delivers exactly one callback, later,
// on the main thread (never inside the call). Implementations: over HTTP, and one answering
// from web content in this process (the local web host).

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/MainThreadQueue.h"

namespace platform {

using WebHeaders = std::vector<std::pair<std::string, std::string>>;

// `status`: the HTTP status, 0 when no reply came. `error`: empty for a reply of 200-299;
// otherwise what went wrong (no connection, a refused address, a time-out, or the status).
using WebCallback = std::function<void(int status, std::string body, std::string error)>;

class IWebClient {
 public:
  virtual ~IWebClient() = default;
  virtual void Get(const std::string& url, const WebHeaders& headers, WebCallback callback) = 0;
};

// A query value with every byte but the unreserved ones (letters, digits, "-._~") as %XX,
// so that "&", "=", "+" and the like arrive as they are.
std::string EscapeQueryValue(std::string_view value);
// The value of `key` in a query ("a=1&b=2"), %XX and "+" (a space) decoded; none when the
// key is absent or its value is not well escaped.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key);

// The client the game uses; set by the app (or a test) at start-up.
class WebClient {
 public:
  static IWebClient* Current();
  static std::shared_ptr<IWebClient> Set(std::shared_ptr<IWebClient> client);
};

// One answer of web content.
struct WebReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
};

// Web files served from this process (the local web host); called from any thread.
class IWebContent {
 public:
  virtual ~IWebContent() = default;
  // `path` starts with "/"; `query` is what followed the "?", as it came.
  virtual WebReply Answer(std::string_view path, std::string_view query = {}) = 0;
};

// The base address of web content in this process.
inline constexpr const char* kLocalWebHostBase = "local://webhost/";

// Answers addresses under kLocalWebHostBase from `content`; anything else fails as an
// unknown host.
class LocalWebClient final : public IWebClient {
 public:
  LocalWebClient(std::shared_ptr<IWebContent> content, std::shared_ptr<engine::MainThreadQueue> queue);
  void Get(const std::string& url, const WebHeaders& headers, WebCallback callback) override;

 private:
  std::shared_ptr<IWebContent> content_;
  std::shared_ptr<engine::MainThreadQueue> queue_;
};

struct HttpWebClientOptions {
  // Plain http:// to a host that is not loopback is refused unless this is set, as for the
  // backend client.
  bool allowInsecureRemote = false;
  double timeoutSeconds = 10;              // a whole request, connecting included
  int workers = 2;                         // requests running at once; more wait their turn
  size_t maxReplyBytes = size_t{1} << 20;  // the web files are tiny
};

// Checks an address for HttpWebClient: http(s), a plain host and port, a path, an optional
// query without spaces; plain http only to loopback (unless allowed). Throws
// std::invalid_argument saying what is wrong.
void CheckWebUrl(std::string_view url, bool allowInsecureRemote = false);

// GETs over HTTP(S) on a few worker threads of its own; each reply is posted to the queue.
// Redirects are not followed (they count as an error status).
class HttpWebClient final : public IWebClient {
 public:
  // Throws std::invalid_argument for bad options or a missing queue, and std::runtime_error
  // when HTTP can't be had (see HttpTransport.h).
  HttpWebClient(HttpWebClientOptions options, std::shared_ptr<engine::MainThreadQueue> queue);
  // Cancels what is running and joins the workers; replies not yet delivered are dropped.
  ~HttpWebClient() override;
  HttpWebClient(const HttpWebClient&) = delete;
  HttpWebClient& operator=(const HttpWebClient&) = delete;

  // A bad address fails through the callback like any other request.
  void Get(const std::string& url, const WebHeaders& headers, WebCallback callback) override;

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace platform
