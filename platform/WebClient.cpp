/*
 * Answers GET requests from content in this process or over HTTP, and hands the results back
 * through the main-thread queue. Over HTTP, Get parses and checks the address on the calling
 * thread, a worker runs Perform, and Deliver posts the outcome; a request refused early skips the
 * worker and goes straight to Deliver. Status 0 with an error text stands for a request that got
 * no usable reply. What Deliver posts refers to the client's state weakly, so destroying the
 * client drops callbacks still in the queue.
 */
#include "platform/WebClient.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <stdexcept>
#include <system_error>

#include "engine/Log.h"
#include "platform/HttpBackendClient.h"
#include "platform/HttpTransport.h"
#include "platform/HttpWorkers.h"

namespace platform {
namespace {

// A local static is built on first use, so Set also works while other files' globals are still
// being initialized.
std::shared_ptr<IWebClient>& CurrentClient() {
  static std::shared_ptr<IWebClient> client;
  return client;
}

struct WebTarget {
  BackendUrl url;
  std::string pathAndQuery;
};

// The space counts as unprintable here, and the empty string passes. The cast matters where char
// is signed: byte 0xC3 would otherwise compare as negative.
bool Printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u > ' ' && u < 0x7f;
  });
}

WebTarget ParseWebUrl(std::string_view url, bool allowInsecureRemote) {
  const auto bad = [&](const std::string& why) {
    throw std::invalid_argument("bad web address '" + std::string(url.substr(0, 200)) + "': " + why);
  };
  if (url.find('#') != std::string_view::npos) bad("it may not have a fragment");
  const auto q = url.find('?');
  const std::string_view base = url.substr(0, q);
  const std::string_view query = q == std::string_view::npos ? std::string_view() : url.substr(q + 1);
  if (!Printable(query)) bad("the query contains a space, a control character or a non-ASCII character");
  WebTarget target;
  try {
    // The loopback rule is checked below, with a reason that fits web files.
    target.url = ParseBackendUrl(base, /*allowInsecureRemote=*/true);
  } catch (const std::invalid_argument& e) {
    std::string why = e.what();
    // The inner message may quote the address too. Cutting after its "': " keeps just the reason,
    // since bad puts its own prefix in front.
    if (const auto colon = why.find("': "); colon != std::string::npos) why = why.substr(colon + 3);
    bad(why);
  }
  if (target.url.scheme == "http" && !target.url.loopback && !allowInsecureRemote) {
    bad("plain http:// is only for loopback hosts (127.0.0.0/8, ::1, localhost); use https://");
  }
  target.pathAndQuery = target.url.pathPrefix.empty() ? "/" : target.url.pathPrefix;
  // Tests q rather than the query's length, so an address that ends in a bare "?" keeps it.
  if (q != std::string_view::npos) target.pathAndQuery += "?" + std::string(query);
  return target;
}

// A value may hold spaces and bytes from 0x80 up, but no control characters, tab included; a line
// break would end the header early. A name may not hold a colon, which separates it from the
// value.
bool HeadersPlain(const WebHeaders& headers) {
  for (const auto& [name, value] : headers) {
    if (name.empty() || !Printable(name) || name.find(':') != std::string::npos) return false;
    for (char c : value) {
      const auto u = static_cast<unsigned char>(c);
      if (u < ' ' || u == 0x7f) return false;
    }
  }
  return true;
}

// A redirect such as 301 is an error here as well, because anything outside 200-299 gets a text.
std::string StatusError(int status) {
  return status >= 200 && status < 300 ? std::string() : "the web host answered HTTP " + std::to_string(status);
}

}  // namespace

std::string EscapeQueryValue(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    // Unsigned, so that the shift below gives an index of 0-15: byte 0xC3 gives 12 and 3, written
    // "%C3".
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

// Compares keys whole and undecoded, and the first match decides: a broken escape there gives
// none, even if the key comes again later. A key without "=" has the empty value, which differs
// from none.
std::optional<std::string> QueryValue(std::string_view query, std::string_view key) {
  const auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  while (!query.empty()) {
    const size_t amp = query.find('&');
    const std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    const size_t eq = pair.find('=');
    if (pair.substr(0, eq) != key) continue;
    const std::string_view raw = eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1);
    std::string value;
    for (size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '+') {
        value += ' ';
      } else if (raw[i] != '%') {
        value += raw[i];
      } else {
        // Both digits must lie inside the value: "%4" has size 2, and 0 + 2 >= 2 refuses it, while
        // "%41" has size 3 and decodes to "A".
        if (i + 2 >= raw.size()) return std::nullopt;
        const int high = hex(raw[i + 1]);
        const int low = hex(raw[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        value += static_cast<char>(high * 16 + low);
        i += 2;
      }
    }
    return value;
  }
  return std::nullopt;
}

IWebClient* WebClient::Current() { return CurrentClient().get(); }

std::shared_ptr<IWebClient> WebClient::Set(std::shared_ptr<IWebClient> client) {
  // Taken out before the new client goes in, so the old one is not destroyed inside the
  // assignment; the caller decides how long it lives.
  auto previous = std::move(CurrentClient());
  CurrentClient() = std::move(client);
  return previous;
}

void CheckWebUrl(std::string_view url, bool allowInsecureRemote) { ParseWebUrl(url, allowInsecureRemote); }

// ---------------------------------------------------------------- in process

LocalWebClient::LocalWebClient(std::shared_ptr<IWebContent> content, std::shared_ptr<engine::MainThreadQueue> queue)
    : content_(std::move(content)), queue_(std::move(queue)) {
  if (!content_ || !queue_) throw std::invalid_argument("LocalWebClient needs web content and a queue");
}

// The content answers on the calling thread, inside this call; just the callback waits for the
// queue.
void LocalWebClient::Get(const std::string& url, const WebHeaders&, WebCallback callback) {
  const std::string_view base = kLocalWebHostBase;
  int status = 0;
  std::string body;
  std::string error;
  if (!url.starts_with(base)) {
    // Without the query, which may carry a token.
    error = "unknown web host in '" + url.substr(0, std::min<size_t>(url.find('?'), 200)) + "'";
  } else {
    std::string path = "/" + url.substr(base.size());
    const size_t q = path.find('?');
    const std::string query = q == std::string::npos ? std::string() : path.substr(q + 1);
    path = path.substr(0, q);
    try {
      WebReply reply = content_->Answer(path, query);
      status = reply.status;
      body = std::move(reply.body);
      error = StatusError(status);
    } catch (const std::exception& e) {
      error = std::string("the local web host failed: ") + e.what();
    }
  }
  queue_->Post([callback = std::move(callback), status, body = std::move(body), error = std::move(error)]() mutable {
    if (callback) callback(status, std::move(body), std::move(error));
  });
}

// ---------------------------------------------------------------- over HTTP

struct HttpWebClient::Impl : std::enable_shared_from_this<Impl> {
  using Clock = std::chrono::steady_clock;

  struct Job {
    WebTarget target;
    WebHeaders headers;
    WebCallback done;
  };
  struct Outcome {
    int status = 0;
    std::string body;
    std::string error;
  };

  HttpWebClientOptions options;
  std::shared_ptr<engine::MainThreadQueue> queue;
  std::shared_ptr<IHttpTransport> transport;
  // Last, so that it goes first: its threads call back into the members above.
  HttpWorkers<Job, Outcome> workers{{
      [this](const Job& job) { return Perform(job); },
      [](const Job&, const std::exception& e) {
        return Outcome{0, {}, std::string("the web request failed: ") + e.what()};
      },
      [this](Job&& job, Outcome&& outcome) { Deliver(std::move(job.done), std::move(outcome)); },
  }};

  // Relies on Impl being owned by a shared_ptr, as the constructor makes it; otherwise
  // weak_from_this would be empty and the callbacks would be dropped.
  void Deliver(WebCallback done, Outcome outcome) {
    // The client may be gone by the time the main thread gets here; then so are its callers.
    queue->Post([weak = weak_from_this(), done = std::move(done), o = std::move(outcome)]() mutable {
      if (weak.lock() && done) done(o.status, std::move(o.body), std::move(o.error));
    });
  }

  // Runs on a worker thread, with a connection of its own for the job.
  Outcome Perform(const Job& job) {
    const BackendUrl& url = job.target.url;
    const auto timeout = std::chrono::duration<double>(options.timeoutSeconds);
    HttpRequest req;
    req.method = "GET";
    req.path = job.target.pathAndQuery;
    req.headers = job.headers;
    req.maxReplyBytes = options.maxReplyBytes;
    // Fixed before Connect, so time spent connecting counts against it.
    req.deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    auto client = transport->Connect({url.scheme, url.host, url.port, options.timeoutSeconds, false});

    std::optional<HttpResult> sent = workers.Send(*client, req);
    if (!sent) return Outcome{0, {}, "the web client was closed"};
    HttpResult& result = *sent;
    // The address already ends in the file's path; the query may carry a token.
    const std::string where = url.ToString() + (url.pathPrefix.empty() ? "/" : "");
    if (result.error != HttpError::None) {
      // The flags come before the general text: the transport sets them when it breaks off a reply
      // itself, and the library's error would then say no more than that the request was canceled.
      if (result.tooLarge) return Outcome{0, {}, "the reply of " + where + " is too large"};
      if (result.late || result.error == HttpError::ConnectionTimeout || Clock::now() >= req.deadline) {
        return Outcome{0, {}, "no reply from " + where + " in time"};
      }
      return Outcome{0, {}, "GET " + where + ": " + DescribeFailure(result)};
    }
    // The body is passed on for an error status too, so a 404 arrives with both its page and an
    // error text.
    return Outcome{result.status, std::move(result.body), StatusError(result.status)};
  }
};

HttpWebClient::HttpWebClient(HttpWebClientOptions options, std::shared_ptr<engine::MainThreadQueue> queue)
    : impl_(std::make_shared<Impl>()) {
  if (!queue) throw std::invalid_argument("the web client needs the main-thread queue");
  // Written as a negated range so that NaN, which fails both comparisons, is refused too.
  if (!(options.timeoutSeconds > 0 && options.timeoutSeconds <= 3600)) {
    throw std::invalid_argument("the web time-out must be more than 0 and at most 3600 seconds");
  }
  if (options.maxReplyBytes == 0) throw std::invalid_argument("the web reply limit must be above 0");
  // Out-of-range counts are adjusted rather than refused: 0 becomes 1 and 50 becomes 16.
  options.workers = std::clamp(options.workers, 1, 16);
  impl_->options = options;
  impl_->queue = std::move(queue);
  impl_->transport = HttpTransport::Require();
}

// The workers hold a plain pointer to Impl, so they are shut down while impl_ still owns it.
HttpWebClient::~HttpWebClient() { impl_->workers.Shutdown(); }

void HttpWebClient::Get(const std::string& url, const WebHeaders& headers, WebCallback callback) {
  Impl::Job job;
  job.done = std::move(callback);
  job.headers = headers;
  try {
    job.target = ParseWebUrl(url, impl_->options.allowInsecureRemote);
    // Without this check a build without TLS would go on with a plain connection, because
    // MakeHttpClient falls back to one whatever the scheme.
    if (job.target.url.scheme == "https" && !impl_->transport->SupportsTls()) {
      throw std::invalid_argument("this build has no TLS support for https://");
    }
    if (!HeadersPlain(job.headers)) throw std::invalid_argument("a header name or value is not plain text");
  } catch (const std::invalid_argument& e) {
    impl_->Deliver(std::move(job.done), Impl::Outcome{0, {}, e.what()});
    return;
  }
  // A copy, because job is moved into Enqueue and its callback can't be counted on afterwards,
  // when a refusal or a thread that would not start must still be reported.
  WebCallback keep = job.done;
  try {
    if (!impl_->workers.Enqueue(std::move(job), static_cast<size_t>(impl_->options.workers))) {
      impl_->Deliver(std::move(keep), Impl::Outcome{0, {}, "the web client was closed"});
    }
  } catch (const std::system_error& e) {
    impl_->Deliver(std::move(keep), Impl::Outcome{0, {}, std::string("cannot start a web request: ") + e.what()});
  }
}

}  // namespace platform
