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

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cerrno>
#include <deque>
#include <functional>
#include <future>
#include <chrono>
#include <limits>
#include <list>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/ChatWire.h"
#include "server/ChatService.h"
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
constexpr size_t kReadBytes = 64u << 10;
// Bodies the game's own calls may have: the largest, a late-game squad's update, is about
// 60 KiB (300 KiB parsed). Items of these have a quarter more room beyond the budget, which
// larger bodies never take.
constexpr size_t kGameBodyBytes = 64u << 10;
// What a reply holds beside its body: its head and what sending it takes.
constexpr size_t kReplyOverhead = 1024;
// Calls whose large replies are remembered: the backend's operations and cloud functions.
constexpr size_t kMaxLargeReplyCalls = 256;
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
// Connections closed since the heap last gave its free pages back, before the tick does it.
constexpr size_t kTrimAfterClosed = 512;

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

// The budget spent: `what` the server is holding as much of as it takes.
std::string BudgetSpentBody(const std::string& what, size_t budget) {
  return UnavailableBody("the server is " + what + " (" + std::to_string(budget >> 20) + " MiB); try again in a moment");
}

std::string TooLargeBody() {
  return InvalidBody("the request body is larger than " + std::to_string(http::kMaxRequestBytes >> 20) + " MiB");
}

std::string ChatTooLargeBody() {
  return chatwire::ErrorBody("the request body is larger than " + std::to_string(chatwire::kMaxChatRequestBytes >> 10) +
                             " KiB");
}

chatwire::Event WireEvent(ChatEvent e) {
  chatwire::Event out;
  switch (e.kind) {
    case ChatEvent::Kind::Messages: out.kind = chatwire::Event::Kind::Messages; break;
    case ChatEvent::Kind::Private: out.kind = chatwire::Event::Kind::Private; break;
    case ChatEvent::Kind::Subscribed: out.kind = chatwire::Event::Kind::Subscribed; break;
    case ChatEvent::Kind::Unsubscribed: out.kind = chatwire::Event::Kind::Unsubscribed; break;
    case ChatEvent::Kind::Status: out.kind = chatwire::Event::Kind::Status; break;
    case ChatEvent::Kind::Closed: out.kind = chatwire::Event::Kind::Closed; break;
  }
  out.channel = std::move(e.channel);
  out.senders = std::move(e.senders);
  out.texts = std::move(e.texts);
  out.channels = std::move(e.channels);
  out.results = std::move(e.results);
  out.user = std::move(e.user);
  out.status = e.status;
  out.reason = std::move(e.reason);
  return out;
}

bool Closes(const std::vector<ChatEvent>& events) {
  return std::any_of(events.begin(), events.end(),
                     [](const ChatEvent& e) { return e.kind == ChatEvent::Kind::Closed; });
}

std::string EventsBody(std::vector<ChatEvent> events) {
  std::vector<chatwire::Event> wire;
  wire.reserve(events.size());
  for (ChatEvent& e : events) wire.push_back(WireEvent(std::move(e)));
  return chatwire::EncodeEvents(wire);
}

// A connect or a send, answered whole. Neither the ticket nor a text goes into `outcome`.
ApiAnswer AnswerChatCall(ChatService& chat, std::string_view path, std::string_view ticket, std::string_view body) {
  const auto bad = [](const std::string& why) { return ApiAnswer{400, chatwire::ErrorBody(why), "bad_request"}; };
  if (path == chatwire::kConnectPath) {
    auto request = chatwire::DecodeConnect(body);
    if (!request) return bad(request.error);
    const ChatService::Connected c = chat.Connect(request.value->appId, ticket, request.value->userId,
                                                  request.value->transport);
    if (c.session.empty()) {
      return {403, chatwire::ErrorBody(c.error.empty() ? "refused" : c.error), "refused"};
    }
    return {200, chatwire::EncodeConnectReply({c.session, c.user, {}}), {}};
  }
  auto request = chatwire::DecodeSend(body);
  if (!request) return bad(request.error);
  const std::string& session = request.value->session;
  std::vector<std::string> errors;
  errors.reserve(request.value->ops.size());
  for (const chatwire::Op& op : request.value->ops) {
    std::string error;
    switch (op.kind) {
      case chatwire::Op::Kind::Subscribe: error = chat.Subscribe(session, op.names, op.history); break;
      case chatwire::Op::Kind::Unsubscribe: error = chat.Unsubscribe(session, op.names); break;
      case chatwire::Op::Kind::Publish: error = chat.Publish(session, op.target, op.text, op.webhook); break;
      case chatwire::Op::Kind::Private: error = chat.SendPrivate(session, op.target, op.text); break;
      case chatwire::Op::Kind::Status: error = chat.SetStatus(session, op.status); break;
      case chatwire::Op::Kind::AddFriends: error = chat.AddFriends(session, op.names); break;
      case chatwire::Op::Kind::RemoveFriends: error = chat.RemoveFriends(session, op.names); break;
      case chatwire::Op::Kind::Disconnect: chat.Disconnect(session); break;
    }
    // A session that is gone takes none of the rest.
    if (error == chatwire::kUnknownSession) {
      return {404, chatwire::ErrorBody(chatwire::kUnknownSession), std::string(chatwire::kUnknownSession)};
    }
    errors.push_back(std::move(error));
  }
  return {200, chatwire::EncodeErrors(errors), {}};
}

// Wakes of held polls come from the chat service's threads, possibly after the run that
// held them is gone: they reach the I/O thread only while it is there.
class ChatWakes {
 public:
  explicit ChatWakes(asio::io_context& ioc) : ioc_(&ioc) {}
  void Post(std::function<void()> f) {
    std::lock_guard lock(mutex_);
    if (ioc_) asio::post(*ioc_, std::move(f));
  }
  void Close() {
    std::lock_guard lock(mutex_);
    ioc_ = nullptr;
  }

 private:
  std::mutex mutex_;
  asio::io_context* ioc_;
};

// One poll waiting for events; touched on the I/O thread only once handed there.
struct HeldPoll {
  std::string session;
  Clock::time_point started;
  bool woken = false;
  bool finishing = false;
};

// A whole 503 reply, for connections refused before anything of theirs is read.
std::string RefusalReply(size_t maxConnections) {
  const std::string body = UnavailableBody("the server is serving as many connections as it takes (" +
                                           std::to_string(maxConnections) + "); try again in a moment");
  return "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\nRetry-After: 1\r\n"
         "Connection: close\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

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
      : backend(b),
        web(w),
        limits(l),
        refusal(RefusalReply(l.maxConnections)),
        pool(std::max<size_t>(1, l.workers)),
        largePool(std::max<size_t>(1, l.largeWorkers)) {}

  LocalBackend& backend;
  WebHost& web;
  const HttpServerLimits limits;
  const std::string refusal;

  // The I/O thread's alone. Every connection is in one list, in the order it entered it, so
  // that the front of `waiting` has been idle longest. Those that have had a signed-in call
  // answered (a player's own) have lists of their own, closed to make room only after the rest.
  std::list<Session*> waiting;    // for a request's first byte, or lingering before closing
  std::list<Session*> receiving;  // in the middle of a request
  std::list<Session*> signedInWaiting;
  std::list<Session*> signedInReceiving;
  std::list<Session*> busy;      // being answered, or its reply being sent
  std::list<Session*> refusing;  // past the cap, getting their 503
  bool stopping = false;
  bool answeredSinceTick = false;
  size_t closedSinceTrim = 0;
  // What lingering connections read and drop: one buffer for them all, its content never
  // looked at.
  std::vector<char> scratch = std::vector<char>(kReadBytes);
  // Connections with much to read and a byte of it arrived, in the order it came; kept
  // while they wait, with nothing pending.
  std::deque<std::shared_ptr<Session>> bulkReady;
  bool bulkPosted = false;

  std::atomic<size_t> open{0};
  std::atomic<size_t> inFlight{0};
  std::atomic<size_t> peak{0};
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

  // The largest reply each call has given, for those past a small item's allowance: the room a
  // reply takes is held before the call runs, since one refused after it ran would tell the
  // peer a write had failed. Bounded: only calls with large replies are kept.
  std::mutex repliesMutex;
  std::unordered_map<std::string, size_t> largeReplies;
  size_t ExpectedReply(const std::string& call) {
    std::lock_guard lock(repliesMutex);
    const auto it = largeReplies.find(call);
    return it == largeReplies.end() ? 0 : it->second;
  }
  void SawReply(const std::string& call, size_t bytes) {
    if (bytes <= limits.smallBytes) return;
    std::lock_guard lock(repliesMutex);
    const auto it = largeReplies.find(call);
    if (it != largeReplies.end()) {
      it->second = std::max(it->second, bytes);
    } else if (largeReplies.size() < kMaxLargeReplyCalls) {
      largeReplies.emplace(call, bytes);
    }
  }

  asio::thread_pool pool;       // calls whose items are small: the game's own
  asio::thread_pool largePool;  // the others, so that parsing and answering them keeps no small call waiting
  // After the lists, so that it goes before them: the handlers it still holds let go of
  // their connections while the lists are there.
  asio::io_context ioc{1};
  tcp::acceptor acceptor{ioc};
  std::shared_ptr<ChatWakes> chatWakes = std::make_shared<ChatWakes>(ioc);
  // Below the request and reply limits, so that a held poll's client never gives up first.
  const std::chrono::milliseconds chatHold = std::min(limits.chatPollHold, std::min(limits.request, limits.reply) / 2);
  asio::steady_timer tick{ioc};
  asio::steady_timer acceptRetry{ioc};
  std::thread thread;

  // Counts `n` more bytes, unless that takes the count past `ceiling`.
  bool TryReserve(size_t n, size_t ceiling) {
    size_t now = inFlight.load();
    do {
      if (now + n > ceiling) return false;
    } while (!inFlight.compare_exchange_weak(now, now + n));
    for (size_t seen = peak.load(); seen < now + n && !peak.compare_exchange_weak(seen, now + n);) {
    }
    return true;
  }
  void Release(size_t n) {
    if (n == 0) return;
    inFlight -= n;
    if (n > limits.smallBytes) releasedLarge = true;
  }

  void Accept();
  void Admit(tcp::socket socket);
  void Closed() { ++closedSinceTrim; }
  void BulkReady(std::shared_ptr<Session> session);
  void NextBulkRead();
  bool EvictOne();
  void Tick();
  void Shutdown();
};

// The bytes one item of a peer's holds against the budget: a body as it is read, then the
// request parsed until the backend answers, then the reply until it is written. Given back
// when it goes.
class Hold {
 public:
  explicit Hold(ServerRun& run) : run_(&run) { Reset(); }
  Hold(Hold&& other) noexcept
      : run_(other.run_), bytes_(std::exchange(other.bytes_, 0)), most_(other.most_), ceiling_(other.ceiling_) {}
  Hold& operator=(Hold&& other) noexcept {
    if (this != &other) {
      Set(0);
      run_ = other.run_;
      bytes_ = std::exchange(other.bytes_, 0);
      most_ = other.most_;
      ceiling_ = other.ceiling_;
    }
    return *this;
  }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;
  ~Hold() { Set(0); }

  size_t bytes() const { return bytes_; }
  // Whether it has stayed within a small item's allowance all along.
  bool small() const { return most_ <= run_->limits.smallBytes; }
  // The item's body is larger than the game's calls have: the budget alone is its room.
  void Large() { ceiling_ = run_->limits.maxBytesInFlight; }
  // Holds `n` from now on: more than before only while the count stays within the item's
  // room, or while the item stays small.
  bool TryTo(size_t n) {
    if (n <= bytes_ || std::max(most_, n) <= run_->limits.smallBytes) {
      Set(n);
      return true;
    }
    if (!run_->TryReserve(n - bytes_, ceiling_)) return false;
    bytes_ = n;
    most_ = n > most_ ? n : most_;
    return true;
  }
  // Holds `n` whatever the budget says: for what is held already.
  void Set(size_t n) {
    if (n > bytes_) {
      run_->TryReserve(n - bytes_, std::numeric_limits<size_t>::max());
    } else {
      run_->Release(bytes_ - n);
    }
    bytes_ = n;
    most_ = std::max(most_, n);
  }
  // A new item from nothing.
  void Reset() {
    Set(0);
    most_ = 0;
    ceiling_ = run_->limits.maxBytesInFlight + run_->limits.maxBytesInFlight / 4;
  }

 private:
  ServerRun* run_;
  size_t bytes_ = 0;
  size_t most_ = 0;
  size_t ceiling_ = 0;
};

class Session final : public std::enable_shared_from_this<Session> {
 public:
  Session(ServerRun& run, tcp::socket socket, bool refusal)
      : run_(run), stream_(std::move(socket)), buffer_(kMaxHeadBytes + kReadBytes), hold_(run), refusal_(refusal) {
    list_ = refusal ? &run.refusing : &run.busy;
    it_ = list_->insert(list_->end(), this);
    if (!refusal) ++run.open;
    // Its turns at reading much take what has arrived and never wait for more.
    ErrorCode ignored;
    stream_.socket().non_blocking(true, ignored);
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
    run_.Closed();
    hold_.Reset();
    heldPoll_.reset();
    if (holdTimer_) holdTimer_->cancel();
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
  std::list<Session*>& WaitingList() { return signedIn_ ? run_.signedInWaiting : run_.waiting; }
  std::list<Session*>& ReceivingList() { return signedIn_ ? run_.signedInReceiving : run_.receiving; }

  void AwaitRequest() {
    phase_ = Phase::Waiting;
    MoveTo(WaitingList());
    hold_.Reset();
    declared_ = 0;
    plannedBuffer_ = 0;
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
    MoveTo(ReceivingList());
    firstByte_ = Clock::now();
    deadline_ = firstByte_ + run_.limits.head;
  }

  void Read(size_t n) {
    const auto space = buffer_.prepare(n);
    // From a request's first byte its buffers count, whatever comes of it.
    if (phase_ == Phase::Receiving && !Account()) return;
    stream_.expires_at(deadline_);
    if (headChecked_ && std::max(declared_, parser_->get().body().size()) > kGameBodyBytes) {
      // A body larger than the game's: a byte while it waits, the rest at its turn.
      stream_.async_read_some(asio::buffer(space.data(), 1), [self = shared_from_this(), n](ErrorCode ec, size_t got) {
        if (self->closed_) return;
        if (ec) return self->Close();
        self->buffer_.commit(got);
        self->bulkRoom_ = n - got;
        self->run_.BulkReady(self);
      });
      return;
    }
    stream_.async_read_some(space, [self = shared_from_this()](ErrorCode ec, size_t got) { self->OnRead(ec, got); });
  }

  // How much to read next: a body's own size when it is smaller, so that a small body's
  // buffer stays small.
  size_t ReadSize() const {
    if (!headChecked_) return 4096;
    const size_t have = parser_->get().body().size();
    if (parser_->chunked() || declared_ <= have) return kReadBytes;
    return std::clamp<size_t>(declared_ - have, 4096, ReadStep());
  }
  // A small body is read in small pieces, so that its buffer stays small.
  size_t ReadStep() const { return declared_ > run_.limits.smallBytes ? kReadBytes : 4096; }

  // What reading the request holds: its body (declared, or grown so far) and the buffer,
  // as large as reading a declared body will make it.
  size_t ReadingBytes() const {
    const size_t body = headChecked_ && parser_ ? parser_->get().body().capacity() : 0;
    return std::max(declared_, body) + std::max(buffer_.capacity(), plannedBuffer_);
  }

  // Counts what reading holds; past the budget a large item gets its 503 instead. A body of
  // declared length is let in or refused once, at its head: what reading it takes then is
  // counted already, give or take a buffer's growth.
  bool Account(bool admitting = false) {
    const size_t need = ReadingBytes();
    if (need <= hold_.bytes()) return true;
    if (!admitting && headChecked_ && !parser_->chunked()) {
      hold_.Set(need);
      return true;
    }
    if (hold_.TryTo(need)) return true;
    ReplyEarly(503, BudgetSpentBody("reading as many request bodies as it holds", run_.limits.maxBytesInFlight),
               /*retryAfter=*/true);
    return false;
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
      if (buffer_.size() == 0) return Read(ReadSize());
      ErrorCode ec;
      const size_t used = parser_->put(buffer_.data(), ec);
      buffer_.consume(used);
      if (ec == bhttp::error::need_more) return Read(ReadSize());
      if (ec) return Unreadable(ec);
      if (!headChecked_ && parser_->is_header_done()) {
        headChecked_ = true;
        if (!CheckHead()) return;
        if (beast::iequals(parser_->get()[bhttp::field::expect], "100-continue")) return SendContinue();
        continue;
      }
      if (used == 0 && !parser_->is_done()) return Read(ReadSize());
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
    chat_ = chatwire::IsChatPath(path_);
    if (method_ != bhttp::verb::post || !(chat_ || path_.starts_with(http::kApiPrefix))) {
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
    if (length > MaxBody()) {
      ReplyEarly(413, chat_ ? ChatTooLargeBody() : TooLargeBody());
      return false;
    }
    declared_ = static_cast<size_t>(length);
    if (!parser_->chunked()) plannedBuffer_ = buffer_.size() + std::clamp<size_t>(declared_, 4096, ReadStep());
    if (declared_ > kGameBodyBytes) hold_.Large();
    if (!Account(/*admitting=*/true)) return false;
    deadline_ = firstByte_ + run_.limits.request;
    return true;
  }

  size_t MaxBody() const { return chat_ ? chatwire::kMaxChatRequestBytes : http::kMaxRequestBytes; }

  std::string_view FieldOf(bhttp::field f) const {
    const auto value = parser_->get()[f];
    return std::string_view(value.data(), value.size());
  }

  // A chunked body grows as it comes: its count follows, and its limit holds.
  bool KeepToTheLimits() {
    const size_t have = parser_->get().body().size();
    if (have > MaxBody()) {
      ReplyEarly(413, chat_ ? ChatTooLargeBody() : TooLargeBody());
      return false;
    }
    if (have > kGameBodyBytes) hold_.Large();
    return Account();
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
    if (get && (path_ == WebHost::kVersionFile || path_ == WebHost::kStatusFile || path_ == WebHost::kTokenInfo ||
                path_.starts_with(WebHost::kOffersPrefix))) {
      // The query stays out of the log: it may carry an id token.
      WebReply reply = run_.web.Answer(path_, query_);
      run_.log.Add(methodName_ + " " + Shorten(path_) + " " + std::to_string(reply.status));
      Reply(reply.status, std::move(reply.body), unreadBody_, reply.contentType, {{"Cache-Control", "no-store"}});
    } else if (path_.starts_with(http::kApiPrefix) || chatwire::IsChatPath(path_)) {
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

 public:
  // Its turn at reading much: what has arrived beside the byte that woke it, without waiting
  // for more (the socket doesn't block).
  void BulkTurn() {
    if (closed_) return;
    ErrorCode ec;
    if (phase_ == Phase::Lingering) {
      const size_t got = stream_.socket().read_some(asio::buffer(run_.scratch), ec);
      if ((ec && ec != asio::error::would_block) || dropped_ + got > kLingerBytes) return Close();
      return Drop(dropped_ + got);
    }
    const size_t got = stream_.socket().read_some(buffer_.prepare(bulkRoom_), ec);
    // A peer that closed after its last byte still has its request answered; the next read
    // finds it gone.
    if (ec && ec != asio::error::would_block && ec != asio::error::eof) return Close();
    buffer_.commit(got);
    Feed();
  }

 private:
  // A request read whole, taken from the parser: its ticket (when asked for), its body, the
  // item that holds them, and the workers that answer it (those of large bodies apart).
  struct Taken {
    std::string ticket;
    std::string body;
    std::shared_ptr<Hold> hold;
    asio::thread_pool* pool = nullptr;
  };
  Taken TakeRequest(bool withTicket) {
    Taken taken;
    if (withTicket) {
      const auto& fields = parser_->get();
      const auto field = fields.find(http::kTicketHeader);
      if (field != fields.end()) taken.ticket = std::string(field->value().data(), field->value().size());
    }
    taken.body = std::move(parser_->get().body());
    parser_.reset();
    // The item goes with the body; what stays here is what is pipelined behind it.
    if (buffer_.size() == 0) buffer_.shrink_to_fit();
    taken.hold = std::make_shared<Hold>(std::move(hold_));
    taken.hold->Set(taken.body.capacity());
    hold_.Set(buffer_.capacity());
    taken.pool = taken.body.size() > kGameBodyBytes ? &run_.largePool : &run_.pool;
    return taken;
  }
  // Takes the room parsing `body` needs (the text, what the parser builds, and its copy of
  // the token at hand); false, the body and its room let go, when the budget is spent.
  // `parsed` gets what the parse builds.
  static bool HoldForParsing(Hold& hold, std::string& body, size_t& parsed) {
    size_t longest = 0;
    parsed = ParsedJsonBytes(body, &longest);
    if (hold.TryTo(body.capacity() + parsed + 2 * (longest + 1))) return true;
    std::string().swap(body);
    hold.Set(0);
    return false;
  }

  // A request read whole: an API call goes to a worker, the body with it; one whose item is
  // large to a worker of its own, so that the game's small calls never queue behind it.
  void Dispatch() {
    phase_ = Phase::Busy;
    MoveTo(run_.busy);
    ++requests_;
    unreadBody_ = false;
    if (chat_) return DispatchChat();
    const std::string operation = path_.substr(http::kApiPrefix.size());
    if (operation.find('/') != std::string::npos) {
      return ReplyEarly(404, InvalidBody("no such path: '" + Shorten(path_) + "'"));
    }
    // The ticket travels on to the backend and nowhere else.
    Taken taken = TakeRequest(true);
    std::string ticket = std::move(taken.ticket);
    std::string body = std::move(taken.body);
    auto hold = std::move(taken.hold);
    asio::thread_pool& pool = *taken.pool;
    {
      std::lock_guard lock(run_.answeringMutex);
      ++run_.answering;
    }
    asio::post(pool, [self = shared_from_this(), &pool, operation, ticket = std::move(ticket), body = std::move(body),
                      hold = std::move(hold)]() mutable {
      ServerRun& run = self->run_;
      const auto started = Clock::now();
      const bool withTicket = !ticket.empty();
      // Called once, here or on the thread that answered the call; the last to touch `run`.
      // What the call is, for the room its reply takes: the operation, and a cloud call's function.
      auto call = std::make_shared<std::string>(operation);
      auto answered = [self, operation, started, withTicket, hold, call](ApiAnswer answer) mutable {
        ServerRun& run = self->run_;
        // The reply is held until it is written. Its room was taken before the call ran, so
        // it is sent whatever the budget says now: the call may have written.
        const size_t replyBytes = answer.body.size() + kReplyOverhead;
        hold->Set(replyBytes);
        if (answer.status == 200) run.SawReply(*call, replyBytes);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
        run.log.Add("POST /api/" + Shorten(operation) + " " + std::to_string(answer.status) +
                    (answer.outcome.empty() ? "" : " " + answer.outcome) + " (" + std::to_string(ms.count()) + " ms)");
        // The connection goes with the handler, so that nothing of it is left here once Stop
        // may go on.
        asio::post(run.ioc, [self = std::move(self), answer = std::move(answer), hold = std::move(hold),
                             withTicket]() mutable {
          if (self->closed_) return;
          self->run_.answeredSinceTick = true;
          if (answer.status == 200 && withTicket) self->signedIn_ = true;
          self->hold_ = std::move(*hold);
          std::vector<std::pair<std::string, std::string>> headers;
          if (answer.status == 503) headers.emplace_back("Retry-After", "1");
          self->Reply(answer.status, std::move(answer.body), false, http::kJsonContentType, std::move(headers));
        });
        run.Answered();
      };
      // The parsed request is counted before it is made, and stays counted until the backend
      // answers: waiting behind the account's earlier calls, it is still held. While parsing:
      // the text, what the parser builds, and its copy of the token at hand.
      size_t parsed = 0;
      if (!HoldForParsing(*hold, body, parsed)) {
        return answered({503,
                         BudgetSpentBody("reading as many request bodies as it holds", run.limits.maxBytesInFlight),
                         "ServiceUnavailable"});
      }
      engine::json::Value request;
      std::optional<ApiAnswer> refused;
      try {
        refused = CheckApiRequest(operation, body, request);
      } catch (const std::exception& e) {
        refused = BackendFailed(e);
      }
      std::string().swap(body);
      if (refused) {
        hold->Set(0);
        return answered(std::move(*refused));
      }
      if (operation == "ExecuteCloudScript") {
        if (const auto name = request.find("functionName"); name != request.end() && name->is_string()) {
          *call += "/" + name->get<std::string>().substr(0, 64);
        }
      }
      // Room for the reply the call gave before, taken now or refused before it runs.
      const size_t room = std::max(parsed, run.ExpectedReply(*call));
      if (!hold->TryTo(room)) {
        hold->Set(0);
        return answered({503,
                         BudgetSpentBody("holding as many replies as it takes", run.limits.maxBytesInFlight),
                         "ServiceUnavailable"});
      }
      hold->Set(room);
      // A call that waited behind the account's earlier one goes on among its own kind.
      auto resume = [&pool](std::function<void()> go) { asio::post(pool, std::move(go)); };
      run.backend.Submit(
          operation, std::move(request), std::move(ticket),
          [answered = std::move(answered)](platform::Reply reply) mutable { answered(AnswerOf(reply)); }, std::move(resume));
    });
  }

  // The chat's calls: parsed and answered on a worker; a poll with nothing waiting is held
  // here, on no thread, until the service wakes it or its hold passes.
  void DispatchChat() {
    Taken taken = TakeRequest(path_ == chatwire::kConnectPath);
    asio::post(*taken.pool, [self = shared_from_this(), path = path_, ticket = std::move(taken.ticket),
                             body = std::move(taken.body), hold = std::move(taken.hold),
                             started = Clock::now()]() mutable {
      ServerRun& run = self->run_;
      ChatService& chat = run.backend.Chat();
      // Counted before it is parsed, as the API's bodies are.
      size_t parsed = 0;
      if (!HoldForParsing(*hold, body, parsed)) {
        return self->ChatAnswered(
            path, started,
            {503,
             chatwire::ErrorBody("the server is reading as many request bodies as it holds; try again in a moment"),
             "ServiceUnavailable"});
      }
      if (path != chatwire::kPollPath) {
        ApiAnswer answer;
        try {
          answer = AnswerChatCall(chat, path, ticket, body);
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("Chat request failed: ") + e.what());
          answer = {500, chatwire::ErrorBody("the chat service failed to answer"), "failed"};
        }
        std::string().swap(body);
        hold->Set(0);
        const bool live = answer.status == 200;
        return self->ChatAnswered(path, started, std::move(answer), live);
      }
      auto session = chatwire::DecodePoll(body);
      std::string().swap(body);
      hold->Set(0);
      if (!session) return self->ChatAnswered(path, started, {400, chatwire::ErrorBody(session.error), "bad_request"});
      auto poll = std::make_shared<HeldPoll>();
      poll->session = std::move(*session.value);
      poll->started = started;
      std::vector<ChatEvent> events;
      std::weak_ptr<Session> weak = self;
      auto wake = [wakes = run.chatWakes, weak, poll] {
        wakes->Post([weak, poll] {
          if (auto s = weak.lock()) s->PollWoken(poll);
        });
      };
      try {
        if (chat.TakeOrWait(poll->session, events, std::move(wake))) {
          const bool live = !Closes(events);
          return self->ChatAnswered(path, started, {200, EventsBody(std::move(events)), {}}, live);
        }
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Chat poll failed: ") + e.what());
        return self->ChatAnswered(path, started,
                                  {500, chatwire::ErrorBody("the chat service failed to answer"), "failed"});
      }
      asio::post(run.ioc, [self, poll] { self->HoldPoll(poll); });
    });
  }

  // From a worker: the reply goes out on the I/O thread. A connection whose chat session is
  // live counts as a signed-in player's when room is made.
  void ChatAnswered(const std::string& path, Clock::time_point started, ApiAnswer answer, bool live = false) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    run_.log.Add("POST " + path + " " + std::to_string(answer.status) +
                 (answer.outcome.empty() ? "" : " " + answer.outcome) + " (" + std::to_string(ms.count()) + " ms)");
    asio::post(run_.ioc, [self = shared_from_this(), answer = std::move(answer), live]() mutable {
      if (self->closed_) return;
      self->run_.answeredSinceTick = true;
      if (live) self->signedIn_ = true;
      self->Reply(answer.status, std::move(answer.body), false, http::kJsonContentType, {});
    });
  }

  void HoldPoll(const std::shared_ptr<HeldPoll>& poll) {
    if (closed_ || run_.stopping) return;
    if (poll->woken) return FinishPoll(poll);  // woken before it got here
    heldPoll_ = poll;
    if (!holdTimer_) holdTimer_.emplace(run_.ioc);
    holdTimer_->expires_after(run_.chatHold);
    holdTimer_->async_wait([self = shared_from_this(), poll](ErrorCode ec) {
      if (ec || self->closed_ || self->heldPoll_ != poll) return;
      self->FinishPoll(poll);
    });
  }

  void PollWoken(const std::shared_ptr<HeldPoll>& poll) {
    poll->woken = true;
    if (!closed_ && heldPoll_ == poll) FinishPoll(poll);
  }

  // Whatever waits now, taken on a worker: a woken poll's events, or none after the hold.
  void FinishPoll(const std::shared_ptr<HeldPoll>& poll) {
    if (poll->finishing || run_.stopping) return;
    poll->finishing = true;
    heldPoll_.reset();
    if (holdTimer_) holdTimer_->cancel();
    asio::post(run_.pool, [self = shared_from_this(), poll] {
      ApiAnswer answer;
      bool live = false;
      try {
        std::vector<ChatEvent> events = self->run_.backend.Chat().Take(poll->session);
        live = !Closes(events);
        answer = {200, EventsBody(std::move(events)), {}};
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Chat poll failed: ") + e.what());
        answer = {500, chatwire::ErrorBody("the chat service failed to answer"), "failed"};
      }
      self->ChatAnswered(std::string(chatwire::kPollPath), poll->started, std::move(answer), live);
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
    // Until it is written; an API call's answer has been counted already.
    hold_.Set(body.size() + kReplyOverhead);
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
    hold_.Reset();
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
    hold_.Reset();
    parser_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    Drop(0);
  }

  void Drop(size_t dropped) {
    stream_.expires_at(deadline_);
    // Much dropped already: a byte while it waits, the rest at its turn.
    const bool bulk = dropped > kGameBodyBytes;
    const auto space = bulk ? asio::buffer(run_.scratch.data(), 1) : asio::buffer(run_.scratch);
    stream_.async_read_some(space, [self = shared_from_this(), dropped, bulk](ErrorCode ec, size_t got) {
      if (self->closed_) return;
      if (ec || dropped + got > kLingerBytes) return self->Close();
      if (!bulk) return self->Drop(dropped + got);
      self->dropped_ = dropped + got;
      self->run_.BulkReady(self);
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
  Hold hold_;
  size_t declared_ = 0;       // the body's declared length
  size_t plannedBuffer_ = 0;  // the buffer reading it will take
  size_t requests_ = 0;
  const bool refusal_;
  bool keepAlive_ = true;
  bool headChecked_ = false;
  bool unreadBody_ = false;
  bool closeAfter_ = false;
  bool closed_ = false;
  bool signedIn_ = false;  // a call with a session ticket has been answered 200
  bool chat_ = false;      // the request is one of the chat's
  std::shared_ptr<HeldPoll> heldPoll_;
  std::optional<asio::steady_timer> holdTimer_;
  size_t bulkRoom_ = 0;  // what its turn at reading much may read
  size_t dropped_ = 0;   // what lingering has dropped, at its turn
};

// One connection's read per handler, posted behind whatever else the I/O thread has to do.
void ServerRun::BulkReady(std::shared_ptr<Session> session) {
  bulkReady.push_back(std::move(session));
  if (!std::exchange(bulkPosted, true)) asio::post(ioc, [this] { NextBulkRead(); });
}

void ServerRun::NextBulkRead() {
  bulkPosted = false;
  if (stopping || bulkReady.empty()) return;
  const std::shared_ptr<Session> next = std::move(bulkReady.front());
  bulkReady.pop_front();
  next->BulkTurn();
  if (!bulkReady.empty() && !std::exchange(bulkPosted, true)) asio::post(ioc, [this] { NextBulkRead(); });
}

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
  for (std::list<Session*>* list : {&waiting, &receiving, &signedInWaiting, &signedInReceiving}) {
    if (!list->empty()) {
      list->front()->Close();
      return true;
    }
  }
  return false;
}

// While requests come, the events of read-only calls still reach the disk soon; after large
// items or many connections, the memory they took goes back to the system.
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
    if (releasedLarge.exchange(false) || closedSinceTrim >= kTrimAfterClosed) {
      closedSinceTrim = 0;
      asio::post(largePool, [] { malloc_trim(0); });
    }
    Tick();
  });
}

void ServerRun::Shutdown() {
  stopping = true;
  chatWakes->Close();
  ErrorCode ignored;
  acceptor.close(ignored);
  tick.cancel();
  acceptRetry.cancel();
  for (std::list<Session*>* list :
       {&waiting, &receiving, &signedInWaiting, &signedInReceiving, &busy, &refusing}) {
    while (!list->empty()) list->front()->Close();
  }
  bulkReady.clear();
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

struct HttpServer::Impl {
  Impl(LocalBackend& b, std::shared_ptr<WebHost> w, const HttpServerLimits& l)
      : backend(b), web(w ? std::move(w) : std::make_shared<WebHost>()), limits(l) {}

  LocalBackend& backend;
  std::shared_ptr<WebHost> web;
  const HttpServerLimits limits;
  std::unique_ptr<ServerRun> run;
  int port = 0;
};

// The cost model is libstdc++'s containers in glibc's heap blocks: what nlohmann's parser
// builds, and an attacker's cheapest shapes ("[{},{},...]") cost thirty times their text.
size_t ParsedJsonBytes(std::string_view text, size_t* longestString) {
  const auto block = [](size_t n) { return std::max<size_t>(32, (n + 8 + 15) & ~size_t{15}); };
  const auto heapText = [&](size_t n) { return n > 15 ? block(n + 1) : 0; };  // longer than the inline buffer
  constexpr size_t kValue = sizeof(engine::json::Value);
  // An array's storage doubles as it grows: twice its values at most.
  constexpr size_t kElement = 2 * kValue;
  const size_t array = block(sizeof(engine::json::Value::array_t));
  const size_t object = block(sizeof(engine::json::Value::object_t));
  // A member is a tree node: its links, its key and its value.
  const size_t member = block(32 + sizeof(std::string) + kValue);
  const size_t stringValue = block(sizeof(std::string));

  std::vector<bool> inObject;  // the containers open, innermost last
  bool expectKey = false;
  size_t total = 0;
  size_t longest = 0;
  const auto element = [&] { return !inObject.empty() && !inObject.back() ? kElement : 0; };
  for (size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '"': {
        size_t end = i + 1;
        while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
        const size_t length = std::min(end, text.size()) - i - 1;
        longest = std::max(longest, length);
        if (expectKey) {
          total += member + heapText(length);
          expectKey = false;
        } else {
          total += element() + stringValue + heapText(length);
        }
        i = end;
        break;
      }
      case '{':
        total += element() + object;
        inObject.push_back(true);
        expectKey = true;
        break;
      case '[':
        total += element() + array;
        inObject.push_back(false);
        expectKey = false;
        break;
      case '}':
      case ']':
        if (!inObject.empty()) inObject.pop_back();
        expectKey = false;
        break;
      case ',':
        expectKey = !inObject.empty() && inObject.back();
        break;
      case ':':
      case ' ':
      case '\t':
      case '\r':
      case '\n':
        break;
      default:  // a number, true, false or null: one value, whatever its length
        total += element();
        while (i + 1 < text.size() && std::string_view(",]} \t\r\n:\"{[").find(text[i + 1]) == std::string_view::npos) ++i;
        break;
    }
  }
  if (longestString) *longestString = longest;
  return total;
}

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
  // Once it has run no connection hands the workers anything more, so that nothing is left
  // queued for them when they are joined.
  std::promise<void> shut;
  asio::post(run.ioc, [&run, &shut] {
    run.Shutdown();
    shut.set_value();
  });
  shut.get_future().wait();
  // Calls being answered finish, their replies going nowhere; the workers stay until then,
  // since a call that waited behind another goes on on one of them.
  {
    std::unique_lock lock(run.answeringMutex);
    run.answeringDone.wait(lock, [&run] { return run.answering == 0; });
  }
  run.pool.join();
  run.largePool.join();
  run.thread.join();
  run.log.Flush();
  impl_->run.reset();
}

bool HttpServer::running() const { return impl_->run != nullptr; }

int HttpServer::port() const { return impl_->port; }

size_t HttpServer::openConnections() const { return impl_->run ? impl_->run->open.load() : 0; }

size_t HttpServer::bytesInFlight() const { return impl_->run ? impl_->run->inFlight.load() : 0; }

size_t HttpServer::bytesInFlightPeak() const { return impl_->run ? impl_->run->peak.load() : 0; }

WebHost& HttpServer::webHost() { return *impl_->web; }

}  // namespace platform
