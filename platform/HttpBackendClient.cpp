/*
 * Sends each backend operation as an HTTP POST and brings the reply back to the main thread. Send
 * turns the request into a job and hands it to the workers; a worker runs Perform, which borrows
 * or opens a connection, sends, and maps transport failures to backend errors; Deliver then posts
 * the result to the queue, where the callback runs. Workers share the list of open connections
 * under a mutex, while the options and the checked URL are set once in the constructor, before any
 * job exists.
 */
#include "platform/HttpBackendClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/HttpTransport.h"
#include "platform/HttpWorkers.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

[[noreturn]] void BadUrl(std::string_view url, const std::string& why) {
  throw std::invalid_argument("bad backend URL '" + std::string(url) + "': " + why);
}

bool IsHostNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

// How long an open connection may wait for its next request: half what the server announces
// it keeps one open ("Keep-Alive: timeout=N"), so that the server never closes it under a
// request on the way. Without the header, a second.
Clock::duration ReuseWindow(const HttpResult& res) {
  const std::string keepAlive = res.Header("Keep-Alive");
  const auto at = keepAlive.find("timeout=");
  if (at == std::string::npos) return std::chrono::seconds(1);
  // The 8 skips "timeout=". Seconds times 500 ms is half the time: 5 gives 2.5 s, and the clamp
  // caps the window at 60 s. Text that is no number reads as 0, which leaves no time for reuse.
  const long seconds = std::strtol(keepAlive.c_str() + at + 8, nullptr, 10);
  return std::chrono::milliseconds(std::clamp(seconds, 0L, 120L) * 500);
}

}  // namespace

// ---------------------------------------------------------------- URL

std::string BackendUrl::ToString() const {
  // Only an IPv6 host can hold a colon, since the parser refuses one in a name.
  const bool v6 = host.find(':') != std::string::npos;
  return scheme + "://" + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + pathPrefix;
}

// Cuts the URL into scheme, authority and path and checks each part before storing it. An
// authority of "[::1]:8421" gives host "::1" and port 8421, and a path of "/api/" gives the prefix
// "/api".
BackendUrl ParseBackendUrl(std::string_view url, bool allowInsecureRemote) {
  if (url.empty()) BadUrl(url, "it is empty");
  // Refusing control characters here also keeps line breaks out of the path prefix, which later
  // goes into the request path.
  for (char c : url) {
    if (static_cast<unsigned char>(c) <= ' ' || static_cast<unsigned char>(c) >= 0x7f) {
      BadUrl(url, "it contains a space, a control character or a non-ASCII character");
    }
  }
  BackendUrl out;
  const auto schemeEnd = url.find("://");
  if (schemeEnd == std::string_view::npos) BadUrl(url, "it needs http:// or https://");
  out.scheme = Lower(url.substr(0, schemeEnd));
  if (out.scheme != "http" && out.scheme != "https") BadUrl(url, "only http:// and https:// are supported");
  std::string_view rest = url.substr(schemeEnd + 3);
  if (rest.find_first_of("?#") != std::string_view::npos) BadUrl(url, "it may not have a query or fragment");

  const auto slash = rest.find('/');
  std::string_view authority = rest.substr(0, slash);
  std::string_view path = slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
  if (authority.find('@') != std::string_view::npos) BadUrl(url, "it may not have user information");

  std::string_view host;
  std::string_view port;
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) BadUrl(url, "the IPv6 host has no closing ']'");
    host = authority.substr(1, close - 1);
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (!after.starts_with(':')) BadUrl(url, "unexpected text after the IPv6 host");
      port = after.substr(1);
      if (port.empty()) BadUrl(url, "the port is empty");
    }
    // Parsed only to validate; the text is what is kept. inet_pton needs a terminated string,
    // which a string_view doesn't promise.
    in6_addr ignored{};
    if (inet_pton(AF_INET6, std::string(host).c_str(), &ignored) != 1) BadUrl(url, "the IPv6 host is not valid");
  } else {
    // An IPv6 host without brackets fails: "::1" splits at its first colon into an empty host and
    // the port ":1", and the empty host is refused below.
    const auto colon = authority.find(':');
    host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) BadUrl(url, "the port is empty");
    }
    if (!std::all_of(host.begin(), host.end(), IsHostNameChar)) BadUrl(url, "the host is not valid");
  }
  if (host.empty()) BadUrl(url, "it has no host");
  out.host = Lower(host);

  if (port.empty()) {
    out.port = out.scheme == "https" ? 443 : 80;
  } else {
    // Five digits at most keep stoi from overflowing; 99999 still passes this test and is refused
    // by the range check after it.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      BadUrl(url, "the port must be a number from 1 to 65535");
    }
    out.port = std::stoi(std::string(port));
    if (out.port < 1 || out.port > 65535) BadUrl(url, "the port must be a number from 1 to 65535");
  }

  while (path.ends_with('/')) path.remove_suffix(1);
  // Trailing slashes are gone by now, so "/a/../" arrives as "/a/.." and is caught by its ending.
  // A lone "/" has become empty.
  if (path.find("//") != std::string_view::npos || path.find("/./") != std::string_view::npos ||
      path.find("/../") != std::string_view::npos || path.ends_with("/.") || path.ends_with("/..")) {
    BadUrl(url, "the path is not plain");
  }
  out.pathPrefix = std::string(path);

  out.loopback = http::IsLoopbackHost(out.host);
  if (out.scheme == "http" && !out.loopback && !allowInsecureRemote) {
    BadUrl(url,
           "plain http:// is only for loopback hosts (127.0.0.0/8, ::1, localhost): it would send the session "
           "ticket unencrypted; use https://");
  }
  return out;
}

// ---------------------------------------------------------------- the client

struct HttpBackendClient::Impl : std::enable_shared_from_this<Impl> {
  struct Job {
    std::string operation;
    std::string body;
    std::string ticket;
    std::function<void(Reply)> done;
  };

  HttpBackendClientOptions options;
  BackendUrl url;
  std::string shownUrl;
  std::shared_ptr<engine::MainThreadQueue> queue;
  std::shared_ptr<IHttpTransport> transport;

  // Connections kept open between requests, each a client of its own (one request at a time).
  struct OpenConnection {
    std::unique_ptr<IHttpConnection> client;
    Clock::time_point reusableUntil;
  };
  std::mutex openMutex;
  std::vector<OpenConnection> open;

  // Tries the newest connection first. One past its time is destroyed and the search goes on to
  // the older ones, whose windows may be longer. When none is left a new one is made; Perform
  // turns a throw from here into an error reply.
  std::unique_ptr<IHttpConnection> TakeConnection() {
    std::lock_guard lock(openMutex);
    const auto now = Clock::now();
    while (!open.empty()) {
      OpenConnection last = std::move(open.back());
      open.pop_back();
      if (now < last.reusableUntil) return std::move(last.client);
    }
    return transport->Connect({url.scheme, url.host, url.port, options.timeoutSeconds, /*keepAlive=*/true});
  }

  void KeepConnection(std::unique_ptr<IHttpConnection> client, Clock::duration window) {
    std::lock_guard lock(openMutex);
    // No more than `workers` requests run at once, so more idle connections would have no use; a
    // surplus one is destroyed on return.
    if (open.size() < static_cast<size_t>(options.workers)) {
      open.push_back({std::move(client), Clock::now() + window});
    }
  }

  // Last, so that it goes first: its threads call back into the members above.
  HttpWorkers<Job, Reply> workers{{
      [this](const Job& job) { return Perform(job); },
      [](const Job& job, const std::exception& e) {
        // Perform itself catches only the failure to get a connection; other exceptions become a
        // reply here, so the callback still gets its answer.
        Reply reply;
        reply.error =
            MakeBackendError(BackendErrorCode::ConnectionError, "backend request '" + job.operation + "' failed: " + e.what());
        return reply;
      },
      [this](Job&& job, Reply&& reply) { Deliver(std::move(job.done), std::move(reply)); },
  }};

  // Called by workers and by Send. The weak pointer keeps a queued reply from holding the Impl
  // alive, and it works only because the Impl is owned by a shared_ptr.
  void Deliver(std::function<void(Reply)> done, Reply reply) {
    // The client may be gone by the time the main thread gets here; then its callbacks are too.
    queue->Post([weak = weak_from_this(), done = std::move(done), reply = std::move(reply)]() mutable {
      if (weak.lock()) done(std::move(reply));
    });
  }

  Reply Perform(const Job& job) {
    const auto started = Clock::now();
    // Counted from before the connection is taken, so connecting uses up the same time. The cast
    // turns fractional seconds into the clock's ticks.
    const auto deadline =
        started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.timeoutSeconds));
    Reply reply;
    // Owned here until KeepConnection takes it, so the early returns below destroy the connection
    // and a failed one is never reused.
    std::unique_ptr<IHttpConnection> client;
    try {
      client = TakeConnection();
    } catch (const std::exception& e) {
      reply.error =
          MakeBackendError(BackendErrorCode::ConnectionError, "cannot set up a connection to " + shownUrl + ": " + e.what());
      return reply;
    }

    HttpRequest req;
    req.method = "POST";
    req.path = url.pathPrefix + std::string(http::kApiPrefix) + job.operation;
    req.body = job.body;
    req.headers = {{"Content-Type", http::kJsonContentType}, {"Accept", http::kJsonContentType}};
    if (!job.ticket.empty()) req.headers.emplace_back(http::kTicketHeader, job.ticket);
    req.maxReplyBytes = http::kMaxReplyBytes;
    req.deadline = deadline;
    std::optional<HttpResult> sent = workers.Send(*client, req);
    if (!sent) {
      reply.error = MakeBackendError(BackendErrorCode::ConnectionError, "the backend client was closed");
      return reply;
    }
    HttpResult& result = *sent;

    const std::string what = "'" + job.operation + "' at " + shownUrl;
    if (result.error != HttpError::None) {
      // An oversized reply comes first and counts as a parse error, since the server did answer. A
      // time-out can also surface as a plain read or write failure, so an error after 99 % of the
      // allowed time is reported as one: with 30 s, from 29.7 s on.
      const auto error = result.error;
      if (result.tooLarge) {
        reply.error =
            MakeBackendError(BackendErrorCode::JsonParseError, "the reply to " + what + " is larger than " +
                                                            std::to_string(http::kMaxReplyBytes >> 20) + " MiB");
      } else if (result.late || error == HttpError::ConnectionTimeout ||
                 Clock::now() - started >= std::chrono::duration<double>(options.timeoutSeconds * 0.99)) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", options.timeoutSeconds);
        reply.error = MakeBackendError(BackendErrorCode::ConnectionError,
                                "no reply to " + what + " within " + std::string(seconds) + " s");
      } else {
        reply.error =
            MakeBackendError(BackendErrorCode::ConnectionError, "backend request " + what + " failed: " + DescribeFailure(result));
      }
      return reply;
    }

    // A connection that answered whole may take the next request, unless the server closes it.
    if (result.Header("Connection") != "close" && !result.tooLarge && !result.late) {
      // The status doesn't matter here: an HTTP error answer that arrived whole leaves the
      // connection usable.
      KeepConnection(std::move(client), ReuseWindow(result));
    }
    return http::ReadReply(result.status, result.body, what);
  }
};

HttpBackendClient::HttpBackendClient(HttpBackendClientOptions options, std::shared_ptr<engine::MainThreadQueue> queue)
    : impl_(std::make_shared<Impl>()) {
  if (!queue) throw std::invalid_argument("the HTTP backend client needs the main-thread queue");
  // Written as a negated range so that NaN, for which both comparisons are false, is refused too.
  if (!(options.timeoutSeconds > 0 && options.timeoutSeconds <= 3600)) {
    throw std::invalid_argument("the backend time-out must be more than 0 and at most 3600 seconds");
  }
  impl_->url = ParseBackendUrl(options.baseUrl, options.allowInsecureRemote);
  impl_->transport = HttpTransport::Require();
  if (impl_->url.scheme == "https" && !impl_->transport->SupportsTls()) {
    throw std::invalid_argument("this build has no TLS support for https://");
  }
  // 0 or less becomes 1, more than 16 becomes 16; the result also limits the idle connections.
  options.workers = std::clamp(options.workers, 1, 16);
  impl_->options = std::move(options);
  impl_->shownUrl = impl_->url.ToString();
  impl_->queue = std::move(queue);
  if (impl_->url.scheme == "http" && !impl_->url.loopback) {
    engine::Log::Warning("Backend " + impl_->shownUrl + " is reached over plain HTTP: nothing is encrypted");
  }
}

// The workers use the Impl through a plain pointer, so they are stopped while it is still whole.
HttpBackendClient::~HttpBackendClient() { impl_->workers.Shutdown(); }

const BackendUrl& HttpBackendClient::url() const { return impl_->url; }

void HttpBackendClient::Send(std::string operation, engine::json::OrderedValue request, std::string sessionTicket,
                             std::function<void(Reply)> done) {
  Impl::Job job;
  job.operation = std::move(operation);
  job.ticket = std::move(sessionTicket);
  job.done = std::move(done);
  if (!http::IsOperationName(job.operation)) {
    // Never inside the call: the answer goes through the queue like any other.
    Reply reply;
    reply.error = MakeBackendError(BackendErrorCode::InvalidParams, "'" + job.operation + "' is not an operation name");
    impl_->Deliver(std::move(job.done), std::move(reply));
    return;
  }
  // Invalid UTF-8 in a string is replaced by U+FFFD; the default handler would throw out of Send
  // instead.
  job.body = request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  impl_->workers.Enqueue(std::move(job), static_cast<size_t>(impl_->options.workers));  // dropped when closing
}

}  // namespace platform
