#include "server/HttpServer.h"

#include <malloc.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cerrno>
#include <chrono>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "server/ClientText.h"

namespace platform {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = boost::beast::http;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using ErrorCode = boost::system::error_code;

// A request's head (request line and fields) at most.
constexpr size_t kMaxHeadBytes = 16u << 10;
// Bodies up to this size are taken whatever the budget says, so that a flood of large
// uploads never keeps the game's own small calls out.
constexpr size_t kSmallBodyBytes = 64u << 10;
// How a body's count grows when it comes chunked, with no length declared.
constexpr size_t kChunkedStep = 256u << 10;
constexpr size_t kReadBytes = 64u << 10;
constexpr size_t kMaxRequestsPerConnection = 10000;
// Connections past the cap with nothing to close for them: a few get their 503, the rest
// are closed at once.
constexpr size_t kMaxRefusing = 64;
constexpr auto kRefusalTime = std::chrono::milliseconds(1000);
// After a reply that leaves a body unread, what the peer still sends is read and dropped for
// a moment, so that closing doesn't reset the connection before the reply is read.
constexpr auto kLingerTime = std::chrono::milliseconds(2000);
constexpr size_t kLingerBytes = 32u << 20;
// How long the accept loop waits when the process has no descriptor left and nothing can be
// closed for one.
constexpr auto kAcceptRetry = std::chrono::milliseconds(20);
constexpr auto kTick = std::chrono::milliseconds(1000);
// Request lines wait for the tick, or for this many of them.
constexpr size_t kLogLines = 512;

// "application/json" or a "+json" type, parameters (charset) aside, in any case.
bool IsJsonMediaType(std::string_view value) {
  std::string type(value.substr(0, value.find(';')));
  while (!type.empty() && (type.back() == ' ' || type.back() == '\t')) type.pop_back();
  const size_t start = type.find_first_not_of(" \t");
  type = start == std::string::npos ? std::string() : type.substr(start);
  for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return type == "application/json" || (type.starts_with("application/") && type.ends_with("+json"));
}

using server::Shorten;

std::string InvalidBody(std::string message) {
  return http::ErrorBody(MakeBackendError(BackendErrorCode::InvalidParams, std::move(message)));
}

std::string UnavailableBody(std::string message) {
  return http::ErrorBody(MakeBackendError(BackendErrorCode::ServiceUnavailable, std::move(message)));
}

std::string TooLargeBody() {
  return InvalidBody("the request body is larger than " + std::to_string(http::kMaxRequestBytes >> 20) + " MiB");
}

// A whole 503 reply, for connections refused before anything of theirs is read.
std::string RefusalReply(size_t maxConnections) {
  const std::string body = UnavailableBody("the server is serving as many connections as it takes (" +
                                           std::to_string(maxConnections) + "); try again in a moment");
  return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
         "Connection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// The lines of answered requests, written to the log together: one write for many lines
// instead of one per request. Errors and warnings don't wait here.
class RequestLog {
 public:
  void Add(std::string line) {
    std::string full;
    {
      std::lock_guard lock(mutex_);
      if (!text_.empty()) text_ += '\n';
      text_ += line;
      if (++lines_ < kLogLines) return;
      full = Take();
    }
    engine::Log::Info(full);
  }
  void Flush() {
    std::string text;
    {
      std::lock_guard lock(mutex_);
      text = Take();
    }
    if (!text.empty()) engine::Log::Info(text);
  }

 private:
  std::string Take() {
    lines_ = 0;
    return std::exchange(text_, {});
  }
  std::mutex mutex_;
  std::string text_;
  size_t lines_ = 0;
};

// One Start..Stop: the I/O context and what its thread alone touches, beside the counters the
// workers share.
class Session;
struct ServerRun {
  ServerRun(LocalBackend& b, WebHost& w, const HttpServerLimits& l)
      : backend(b), web(w), limits(l), refusal(RefusalReply(l.maxConnections)), pool(std::max<size_t>(1, l.workers)) {}

  LocalBackend& backend;
  WebHost& web;
  const HttpServerLimits limits;
  const std::string refusal;

  // The I/O thread's alone. Every connection is in one list, in the order it entered it, so
  // that the front of `waiting` has been idle longest.
  std::list<Session*> waiting;    // for a request's first byte, or lingering before closing
  std::list<Session*> receiving;  // in the middle of a request
  std::list<Session*> busy;       // being answered, or its reply being sent
  std::list<Session*> refusing;   // past the cap, getting their 503
  bool stopping = false;
  bool answeredSinceTick = false;

  std::atomic<size_t> open{0};
  std::atomic<size_t> inFlight{0};
  std::atomic<bool> releasedLarge{false};
  RequestLog log;
  // API calls handed to the backend and not answered yet: their answers may come from a
  // thread of the backend's, which Stop waits for.
  std::mutex answeringMutex;
  std::condition_variable answeringDone;
  size_t answering = 0;
  void Answered() {
    std::lock_guard lock(answeringMutex);
    if (--answering == 0) answeringDone.notify_all();
  }

  asio::thread_pool pool;
  // After the lists, so that it goes before them: the handlers it still holds let go of
  // their connections while the lists are there.
  asio::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  asio::steady_timer tick{ioc};
  asio::steady_timer acceptRetry{ioc};
  std::thread thread;

  // Counts `n` more body bytes, unless the budget is spent and the body is not a small one.
  bool TryReserve(size_t n, bool small) {
    size_t now = inFlight.load();
    do {
      if (!small && now + n > limits.maxBytesInFlight) return false;
    } while (!inFlight.compare_exchange_weak(now, now + n));
    return true;
  }
  void Release(size_t n) {
    if (n == 0) return;
    inFlight -= n;
    if (n > kSmallBodyBytes) releasedLarge = true;
  }

  void Accept();
  void Admit(tcp::socket socket);
  bool EvictOne();
  void Tick();
  void Shutdown();
};

class Session final : public std::enable_shared_from_this<Session> {
 public:
  Session(ServerRun& run, tcp::socket socket, bool refusal)
      : run_(run), stream_(std::move(socket)), buffer_(kMaxHeadBytes + kReadBytes), refusal_(refusal) {
    list_ = refusal ? &run.refusing : &run.busy;
    it_ = list_->insert(list_->end(), this);
    if (!refusal) ++run.open;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void Start() { AwaitRequest(); }

  // Past the cap with no room to make: the 503 and nothing more.
  void StartRefusal() {
    stream_.expires_after(kRefusalTime);
    asio::async_write(stream_, asio::buffer(run_.refusal), [self = shared_from_this()](ErrorCode ec, size_t) {
      if (self->closed_) return;
      if (ec) return self->Close();
      self->Linger(kRefusalTime);
    });
  }

  // Closes the socket at once; the handlers still pending end with an error and let go of the
  // session, which lives until then (they use its buffers).
  void Close() {
    if (closed_) return;
    closed_ = true;
    list_->erase(it_);
    if (!refusal_) --run_.open;
    run_.Release(reserved_);
    reserved_ = 0;
    ErrorCode ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

 private:
  enum class Phase { Waiting, Receiving, Busy, Lingering };

  void MoveTo(std::list<Session*>& to) {
    to.splice(to.end(), *list_, it_);
    list_ = &to;
  }

  void AwaitRequest() {
    phase_ = Phase::Waiting;
    MoveTo(run_.waiting);
    parser_.emplace();
    parser_->header_limit(kMaxHeadBytes);
    // Checked here, so that it holds however the body is framed. (Not boost::none: this Beast
    // takes no limit as a limit of nothing.)
    parser_->body_limit(std::numeric_limits<std::uint64_t>::max());
    headChecked_ = false;
    unreadBody_ = false;
    if (buffer_.size() > 0) {  // pipelined behind the last one
      BeginRequest();
      Feed();
      return;
    }
    buffer_.shrink_to_fit();
    deadline_ = Clock::now() + run_.limits.idle;
    Read(4096);
  }

  void BeginRequest() {
    phase_ = Phase::Receiving;
    MoveTo(run_.receiving);
    firstByte_ = Clock::now();
    deadline_ = firstByte_ + run_.limits.head;
  }

  void Read(size_t n) {
    stream_.expires_at(deadline_);
    stream_.async_read_some(buffer_.prepare(n), [self = shared_from_this()](ErrorCode ec, size_t got) {
      self->OnRead(ec, got);
    });
  }

  void OnRead(ErrorCode ec, size_t got) {
    if (closed_) return;
    if (ec) return Close();  // gone, or too slow: nothing to answer
    buffer_.commit(got);
    if (phase_ == Phase::Waiting) BeginRequest();
    Feed();
  }

  // Parses what has arrived, as far as it goes.
  void Feed() {
    for (;;) {
      if (headChecked_) {
        if (!KeepToTheLimits()) return;
        if (parser_->is_done()) return Dispatch();
      }
      if (buffer_.size() == 0) return Read(headChecked_ ? kReadBytes : 4096);
      ErrorCode ec;
      const size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == bhttp::error::need_more) return Read(headChecked_ ? kReadBytes : 4096);
      if (ec) return Unreadable(ec);
      if (!headChecked_ && parser_->is_header_done()) {
        headChecked_ = true;
        if (!CheckHead()) return;
        if (beast::iequals(parser_->get()[bhttp::field::expect], "100-continue")) return SendContinue();
        continue;
      }
      if (used == 0 && !parser_->is_done()) return Read(headChecked_ ? kReadBytes : 4096);
    }
  }

  // What can be answered from the head alone is answered now, its body left unread; false
  // then. Otherwise the body's bytes are counted against the budget before any is read.
  bool CheckHead() {
    const auto& req = parser_->get();
    method_ = req.method();
    methodName_ = Shorten(std::string_view(req.method_string().data(), req.method_string().size()));
    version_ = req.version();
    keepAlive_ = req.keep_alive();
    const std::string_view target(req.target().data(), req.target().size());
    const size_t q = target.find('?');
    path_ = std::string(target.substr(0, q));
    query_ = q == std::string_view::npos ? std::string() : std::string(target.substr(q + 1));
    const uint64_t length = parser_->content_length().value_or(0);
    unreadBody_ = parser_->chunked() || length > 0;

    const std::string_view encoding = FieldOf(bhttp::field::content_encoding);
    if (!encoding.empty() && encoding != "identity") {
      ReplyEarly(415, InvalidBody("compressed request bodies are not taken (Content-Encoding: " + Shorten(encoding) +
                                  "); send the JSON as it is"));
      return false;
    }
    if (method_ != bhttp::verb::post || !path_.starts_with(http::kApiPrefix)) {
      AnswerOther();
      return false;
    }
    // Only JSON is read: a form or a multipart body gets a clear refusal, not a parser's failure.
    const std::string_view type = FieldOf(bhttp::field::content_type);
    if (!IsJsonMediaType(type)) {
      ReplyEarly(415, InvalidBody("request bodies are JSON (Content-Type: application/json); this one is " +
                                  (type.empty() ? std::string("of no type") : "'" + Shorten(type) + "'")));
      return false;
    }
    if (length > http::kMaxRequestBytes) {
      ReplyEarly(413, TooLargeBody());
      return false;
    }
    if (!Reserve(static_cast<size_t>(length))) return false;
    deadline_ = firstByte_ + run_.limits.request;
    return true;
  }

  std::string_view FieldOf(bhttp::field f) const {
    const auto value = parser_->get()[f];
    return std::string_view(value.data(), value.size());
  }

  bool Reserve(size_t n) {
    if (n == 0) return true;
    if (!run_.TryReserve(n, reserved_ + n <= kSmallBodyBytes)) {
      ReplyEarly(503,
                 UnavailableBody("the server is reading as many request bodies as it holds (" +
                                 std::to_string(run_.limits.maxBytesInFlight >> 20) + " MiB); try again in a moment"),
                 /*retryAfter=*/true);
      return false;
    }
    reserved_ += n;
    return true;
  }

  // A chunked body grows as it comes: its count follows, and its limit holds.
  bool KeepToTheLimits() {
    const size_t have = parser_->get().body().size();
    if (have > http::kMaxRequestBytes) {
      ReplyEarly(413, TooLargeBody());
      return false;
    }
    while (have > reserved_) {
      if (!Reserve(kChunkedStep)) return false;
    }
    return true;
  }

  void SendContinue() {
    static const std::string kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    stream_.expires_at(deadline_);
    asio::async_write(stream_, asio::buffer(kContinue), [self = shared_from_this()](ErrorCode ec, size_t) {
      if (self->closed_) return;
      if (ec) return self->Close();
      self->Feed();
    });
  }

  void Unreadable(ErrorCode ec) {
    unreadBody_ = true;
    if (ec == bhttp::error::header_limit) {
      ReplyEarly(431, InvalidBody("the request head is larger than " + std::to_string(kMaxHeadBytes >> 10) + " KiB"));
    } else {
      ReplyEarly(400, InvalidBody("the request could not be read (" + ec.message() + ")"));
    }
  }

  // The web host's files, and clear errors for everything else that is not an API call.
  void AnswerOther() {
    const bool get = method_ == bhttp::verb::get || method_ == bhttp::verb::head;
    if (get && (path_ == WebHost::kVersionFile || path_ == WebHost::kStatusFile || path_ == WebHost::kTokenInfo)) {
      // The query stays out of the log: it may carry an id token.
      WebReply reply = run_.web.Answer(path_, query_);
      run_.log.Add(methodName_ + " " + Shorten(path_) + " " + std::to_string(reply.status));
      Reply(reply.status, std::move(reply.body), unreadBody_, reply.contentType, {{"Cache-Control", "no-store"}});
    } else if (path_.starts_with(http::kApiPrefix)) {
      ReplyEarly(405, InvalidBody("method " + methodName_ + " is not allowed here; use POST"), false, {{"Allow", "POST"}});
    } else {
      ReplyEarly(404, InvalidBody("no such path: '" + Shorten(path_) + "'"));
    }
  }

  // A reply decided before the request was read whole; the connection closes after it when
  // part of the request is left unread.
  void ReplyEarly(int status, std::string body, bool retryAfter = false,
                  std::vector<std::pair<std::string, std::string>> headers = {}) {
    if (retryAfter) headers.emplace_back("Retry-After", "1");
    const auto error = http::ReadErrorBody(body);
    const std::string what = methodName_.empty() ? std::string("(unreadable request)") : methodName_ + " " + Shorten(path_);
    run_.log.Add(what + " " + std::to_string(status) + (error ? " " + error->errorName : std::string()));
    Reply(status, std::move(body), unreadBody_, http::kJsonContentType, std::move(headers));
  }

  // A request read whole: an API call goes to a worker, the body with it.
  void Dispatch() {
    phase_ = Phase::Busy;
    MoveTo(run_.busy);
    ++requests_;
    unreadBody_ = false;
    const std::string operation = path_.substr(http::kApiPrefix.size());
    if (operation.find('/') != std::string::npos) {
      return ReplyEarly(404, InvalidBody("no such path: '" + Shorten(path_) + "'"));
    }
    // The ticket travels on to the backend and nowhere else.
    const auto& fields = parser_->get();
    const auto ticketField = fields.find(http::kTicketHeader);
    std::string ticket = ticketField == fields.end()
                             ? std::string()
                             : std::string(ticketField->value().data(), ticketField->value().size());
    std::string body = std::move(parser_->get().body());
    parser_.reset();
    const size_t reserved = std::exchange(reserved_, 0);
    {
      std::lock_guard lock(run_.answeringMutex);
      ++run_.answering;
    }
    asio::post(run_.pool, [self = shared_from_this(), operation, ticket = std::move(ticket), body = std::move(body),
                           reserved]() mutable {
      ServerRun& run = self->run_;
      const auto started = Clock::now();
      // Called once, here or on the thread that committed the call; the last to touch `run`.
      auto answered = [self, operation, started](ApiAnswer answer) mutable {
        ServerRun& run = self->run_;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        run.log.Add("POST /api/" + Shorten(operation) + " " + std::to_string(answer.status) +
                    (answer.outcome.empty() ? "" : " " + answer.outcome) + " (" + std::to_string(ms.count()) + " ms)");
        // The connection goes with the handler, so that nothing of it is left here once Stop
        // may go on.
        asio::post(run.ioc, [self = std::move(self), answer = std::move(answer)]() mutable {
          if (self->closed_) return;
          self->run_.answeredSinceTick = true;
          self->Reply(answer.status, std::move(answer.body), false, http::kJsonContentType, {});
        });
        run.Answered();
      };
      AnswerApiRequest(run.backend, operation, ticket, body, std::move(answered));
      // The backend holds the request parsed: the body's bytes are free.
      std::string().swap(body);
      run.Release(reserved);
    });
  }

  void Reply(int status, std::string body, bool close, std::string_view contentType,
             std::vector<std::pair<std::string, std::string>> headers) {
    phase_ = Phase::Busy;
    MoveTo(run_.busy);
    close = close || !keepAlive_ || requests_ >= kMaxRequestsPerConnection || run_.stopping;
    closeAfter_ = close;
    auto& res = response_.emplace();
    res.result(static_cast<unsigned>(status));
    res.version(version_ == 10 ? 10 : 11);
    res.set(bhttp::field::content_type, beast::string_view(contentType.data(), contentType.size()));
    for (const auto& [name, value] : headers) res.set(name, value);
    res.keep_alive(!close);
    res.body() = std::move(body);
    res.prepare_payload();
    if (method_ == bhttp::verb::head) res.body().clear();  // the length stays, as for GET
    parser_.reset();
    stream_.expires_after(run_.limits.reply);
    bhttp::async_write(stream_, res, [self = shared_from_this()](ErrorCode ec, size_t) { self->OnWritten(ec); });
  }

  void OnWritten(ErrorCode ec) {
    if (closed_) return;
    response_.reset();
    if (ec) return Close();
    if (closeAfter_) return Linger(kLingerTime);
    AwaitRequest();
  }

  // Ends the sending side and drops what the peer still sends, for a moment, so that closing
  // doesn't reset the connection before the peer has read the reply.
  void Linger(std::chrono::milliseconds time) {
    phase_ = Phase::Lingering;
    if (!refusal_) MoveTo(run_.waiting);
    ErrorCode ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    deadline_ = Clock::now() + time;
    run_.Release(reserved_);
    reserved_ = 0;
    parser_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    Drop(0);
  }

  void Drop(size_t dropped) {
    stream_.expires_at(deadline_);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this(), dropped](ErrorCode ec, size_t got) {
      if (self->closed_) return;
      if (ec || dropped + got > kLingerBytes) return self->Close();
      self->Drop(dropped + got);
    });
  }

  ServerRun& run_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
  std::optional<bhttp::response<bhttp::string_body>> response_;
  std::list<Session*>* list_ = nullptr;
  std::list<Session*>::iterator it_;
  Phase phase_ = Phase::Waiting;
  Clock::time_point firstByte_;
  Clock::time_point deadline_;
  bhttp::verb method_ = bhttp::verb::unknown;
  std::string methodName_;
  std::string path_;
  std::string query_;
  unsigned version_ = 11;
  size_t reserved_ = 0;
  size_t requests_ = 0;
  const bool refusal_;
  bool keepAlive_ = true;
  bool headChecked_ = false;
  bool unreadBody_ = false;
  bool closeAfter_ = false;
  bool closed_ = false;
};

void ServerRun::Accept() {
  acceptor.async_accept([this](ErrorCode ec, tcp::socket socket) {
    if (stopping || ec == asio::error::operation_aborted) return;
    const bool outOfDescriptors = ec == asio::error::no_descriptors || ec.value() == ENFILE ||
                                  ec == asio::error::no_buffer_space || ec == asio::error::no_memory;
    if (!ec) {
      Admit(std::move(socket));
    } else if (outOfDescriptors && !EvictOne()) {
      // Nothing to close for a descriptor: try again in a moment rather than spin.
      acceptRetry.expires_after(kAcceptRetry);
      acceptRetry.async_wait([this](ErrorCode waited) {
        if (!waited && !stopping) Accept();
      });
      return;
    }
    Accept();
  });
}

void ServerRun::Admit(tcp::socket socket) {
  ErrorCode ignored;
  // A reply leaves in one write; no delayed acknowledgement holds it up.
  socket.set_option(tcp::no_delay(true), ignored);
  if (open >= limits.maxConnections && !EvictOne()) {
    if (refusing.size() < kMaxRefusing) std::make_shared<Session>(*this, std::move(socket), true)->StartRefusal();
    return;  // otherwise closed as it goes
  }
  std::make_shared<Session>(*this, std::move(socket), false)->Start();
}

bool ServerRun::EvictOne() {
  for (std::list<Session*>* list : {&waiting, &receiving}) {
    if (!list->empty()) {
      list->front()->Close();
      return true;
    }
  }
  return false;
}

// While requests come, the events of read-only calls still reach the disk soon; after large
// bodies, the memory they took goes back to the system.
void ServerRun::Tick() {
  tick.expires_after(kTick);
  tick.async_wait([this](ErrorCode ec) {
    if (ec || stopping) return;
    log.Flush();
    if (std::exchange(answeredSinceTick, false)) {
      asio::post(pool, [this] {
        try {
          backend.FlushEvents();
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("Local backend: player events could not be stored: ") + e.what());
        }
      });
    }
    if (releasedLarge.exchange(false)) asio::post(pool, [] { malloc_trim(0); });
    Tick();
  });
}

void ServerRun::Shutdown() {
  stopping = true;
  ErrorCode ignored;
  acceptor.close(ignored);
  tick.cancel();
  acceptRetry.cancel();
  for (std::list<Session*>* list : {&waiting, &receiving, &busy, &refusing}) {
    while (!list->empty()) list->front()->Close();
  }
}

}  // namespace

namespace {

// The answer of a request refused before the backend sees it, or none; `request` is the
// body parsed.
std::optional<ApiAnswer> CheckApiRequest(std::string_view operation, std::string_view body,
                                         engine::json::Value& request) {
  const auto invalid = [](int status, std::string message) {
    return ApiAnswer{status, http::ErrorBody(MakeBackendError(BackendErrorCode::InvalidParams, std::move(message))),
                     "InvalidParams"};
  };
  if (!http::IsOperationName(operation)) return invalid(404, "no such operation: '" + Shorten(operation) + "'");
  if (body.find_first_not_of(" \t\r\n") == std::string_view::npos) {
    return invalid(400, "the request body is empty; send the request record as a JSON object");
  }
  request = http::WithinJsonDepth(body) ? engine::json::Value::parse(body, nullptr, /*allow_exceptions=*/false)
                                        : engine::json::Value(engine::json::Value::value_t::discarded);
  if (request.is_discarded()) {
    return invalid(400, "the request body is not JSON (or is nested deeper than " +
                            std::to_string(http::kMaxJsonDepth) + " levels)");
  }
  if (!request.is_object()) {
    return invalid(400, std::string("the request body must be a JSON object, not ") + request.type_name());
  }
  return std::nullopt;
}

ApiAnswer AnswerOf(const Reply& reply) {
  if (reply.error) {
    return ApiAnswer{http::StatusForError(reply.error->code), http::ErrorBody(*reply.error),
                     reply.error->errorName.empty() ? std::to_string(reply.error->code) : reply.error->errorName};
  }
  return ApiAnswer{200, http::DataBody(reply.result), {}};
}

ApiAnswer BackendFailed(const std::exception& e) {
  engine::Log::Error(std::string("Backend request failed: ") + e.what());
  return {500, http::ErrorBody(MakeBackendError(BackendErrorCode::InternalServerError, "the backend failed to answer")),
          "InternalServerError"};
}

}  // namespace

ApiAnswer AnswerApiRequest(LocalBackend& backend, std::string_view operation, std::string_view ticket,
                           std::string_view body) {
  try {
    engine::json::Value request;
    if (auto refused = CheckApiRequest(operation, body, request)) return std::move(*refused);
    return AnswerOf(backend.Handle(operation, request, ticket));
  } catch (const std::exception& e) {
    return BackendFailed(e);
  }
}

void AnswerApiRequest(LocalBackend& backend, std::string_view operation, std::string_view ticket,
                      std::string_view body, std::function<void(ApiAnswer)> done) {
  engine::json::Value request;
  std::optional<ApiAnswer> refused;
  try {
    refused = CheckApiRequest(operation, body, request);
  } catch (const std::exception& e) {
    refused = BackendFailed(e);
  }
  if (refused) return done(std::move(*refused));
  backend.Submit(std::string(operation), std::move(request), std::string(ticket),
                 [done = std::move(done)](Reply reply) { done(AnswerOf(reply)); });
}

struct HttpServer::Impl {
  Impl(LocalBackend& b, std::shared_ptr<WebHost> w, const HttpServerLimits& l)
      : backend(b), web(w ? std::move(w) : std::make_shared<WebHost>()), limits(l) {}

  LocalBackend& backend;
  std::shared_ptr<WebHost> web;
  const HttpServerLimits limits;
  std::unique_ptr<ServerRun> run;
  int port = 0;
};

std::string ListenAddress::ToString() const {
  const bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

ListenAddress ParseListenAddress(std::string_view text) {
  const auto bad = [&](const std::string& why) {
    throw std::invalid_argument("bad listen address '" + Shorten(text) + "': " + why);
  };
  std::string_view host;
  std::string_view port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string_view::npos || close + 1 >= text.size() || text[close + 1] != ':') {
      bad("write an IPv6 host as [::1]:PORT");
    }
    host = text.substr(1, close - 1);
    port = text.substr(close + 2);
  } else {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) bad("it needs HOST:PORT");
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
    if (host.find(':') != std::string_view::npos) bad("write an IPv6 host as [::1]:PORT");
  }
  if (host.empty()) bad("the host is missing");
  if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string_view::npos ||
      std::stoi(std::string(port)) > 65535) {
    bad("the port must be a number from 0 to 65535");
  }
  if (!http::IsLoopbackHost(host)) {
    bad("only loopback hosts may be used (127.0.0.0/8, ::1, localhost)");
  }
  ListenAddress out;
  out.host = std::string(host);
  for (char& c : out.host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (out.host == "localhost") out.host = "127.0.0.1";
  out.port = std::stoi(std::string(port));
  return out;
}

HttpServer::HttpServer(LocalBackend& backend, std::shared_ptr<WebHost> web, HttpServerLimits limits)
    : impl_(std::make_unique<Impl>(backend, std::move(web), limits)) {}

HttpServer::~HttpServer() { Stop(); }

int HttpServer::Start(const std::string& host, int port) {
  if (impl_->run) throw std::runtime_error("the backend server is already running");
  if (port < 0 || port > 65535) throw std::runtime_error("bad port " + std::to_string(port));
  const auto cannot = [&](const std::string& why) {
    return std::runtime_error("cannot listen on " + host + ":" + std::to_string(port) + " (" + why + ")");
  };
  ErrorCode ec;
  const asio::ip::address address = asio::ip::make_address(host == "localhost" ? "127.0.0.1" : host, ec);
  if (ec) throw cannot("not an address");
  auto run = std::make_unique<ServerRun>(impl_->backend, *impl_->web, impl_->limits);
  const tcp::endpoint endpoint(address, static_cast<uint16_t>(port));
  // SO_REUSEADDR only: SO_REUSEPORT would let a second process bind our port and take a
  // share of the connections (tickets included).
  run->acceptor.open(endpoint.protocol(), ec);
  if (!ec) run->acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  if (!ec) run->acceptor.bind(endpoint, ec);
  if (!ec) run->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) throw cannot("address in use or not available here");
  impl_->port = run->acceptor.local_endpoint().port();
  run->Accept();
  run->Tick();
  run->thread = std::thread([r = run.get()] {
    for (;;) {
      try {
        r->ioc.run();
        return;
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Backend server: ") + e.what());
      }
    }
  });
  impl_->run = std::move(run);
  return impl_->port;
}

void HttpServer::Stop() {
  if (!impl_->run) return;
  ServerRun& run = *impl_->run;
  asio::post(run.ioc, [&run] { run.Shutdown(); });
  run.pool.join();  // calls being answered finish; their replies go nowhere
  {
    std::unique_lock lock(run.answeringMutex);
    run.answeringDone.wait(lock, [&run] { return run.answering == 0; });
  }
  run.thread.join();
  run.log.Flush();
  impl_->run.reset();
}

bool HttpServer::running() const { return impl_->run != nullptr; }

int HttpServer::port() const { return impl_->port; }

size_t HttpServer::openConnections() const { return impl_->run ? impl_->run->open.load() : 0; }

size_t HttpServer::bytesInFlight() const { return impl_->run ? impl_->run->inFlight.load() : 0; }

WebHost& HttpServer::webHost() { return *impl_->web; }

}  // namespace platform
