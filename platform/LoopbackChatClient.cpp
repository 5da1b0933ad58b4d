/*
 * Carries a chat session over HTTP requests made by a sender and a poller thread, with the main
 * thread keeping the session's state. A public call checks its arguments and puts an op in
 * `pending`; HandOver moves it to `outgoing`, from where the sender posts it in a batch. The
 * sender's connect stores the session id, and that releases the poller. Replies, events and losses
 * go into `inbox`, and Service() turns them into state changes and listener calls. One mutex
 * guards what the threads share, while `state`, `pending` and `joined` stay with the main thread
 * and need no lock. Both threads must be joined before Connect resets the shared fields for a new
 * session.
 */
#include "platform/LoopbackChatClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "platform/BackendHttpProtocol.h"
#include "platform/ChatWire.h"
#include "platform/HttpBackendClient.h"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// A kept connection older than this is opened anew: the server closes idle ones after a
// couple of seconds, and a request must not land on one it is closing.
constexpr auto kReuseWindow = std::chrono::milliseconds(1000);

// Fractions survive down to the clock's tick: 0.5 becomes 500 ms, not 0.
Clock::duration Seconds(double s) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
}

// Counts bytes, not characters: from 1 up to and including kMaxChatNameBytes.
bool IsName(const std::string& name) { return !name.empty() && name.size() <= kMaxChatNameBytes; }

// The empty list is tested apart because all_of is true for it. One bad name fails the whole list.
bool AreNames(const std::vector<std::string>& names) {
  return !names.empty() && std::all_of(names.begin(), names.end(), IsName);
}

// What a thread hands the main thread.
struct Incoming {
  enum class Kind { Connected, Lost, Events, OpErrors };
  // Lost is the default, so Lose() has only the reason to fill in.
  Kind kind = Kind::Lost;
  std::string why;  // Lost
  std::vector<chatwire::Event> events;
  std::vector<std::string> errors;
};

}  // namespace

struct LoopbackChatClient::Impl {
  Impl(IChatListener& l, ChatTransport t, LoopbackChatClientOptions o)
      : listener(l), transport(t), options(std::move(o)) {
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(options.timeoutSeconds > 0 && options.timeoutSeconds <= 3600)) {
      throw std::invalid_argument("the chat time-out must be more than 0 and at most 3600 seconds");
    }
    // Out-of-range values are pulled in rather than refused: 8 becomes 5, and -1 becomes 0, with
    // which a flush hands over but does not wait.
    options.flushSeconds = std::clamp(options.flushSeconds, 0.0, 5.0);
    url = ParseBackendUrl(options.baseUrl);
    http = options.http ? options.http : HttpTransport::Require();
    if (url.scheme == "https" && !http->SupportsTls())
      throw std::invalid_argument("this build has no TLS support for https://");
  }

  // A std::thread that is destroyed while joinable ends the process, so both are joined before the
  // members go.
  ~Impl() { StopThreads(); }

  IChatListener& listener;
  const ChatTransport transport;
  LoopbackChatClientOptions options;
  BackendUrl url;
  std::shared_ptr<IHttpTransport> http;

  // The main thread's.
  ChatState state = ChatState::NotStarted;
  // The state the listener was last told; Report() compares it with `state` so that a change is
  // told once.
  ChatState reported = ChatState::NotStarted;
  bool background = false;
  bool debugOff = false;
  bool disconnectDue = false;  // OnDisconnected owed, from the next Service()
  uint64_t generation = 0;     // a connect's; Service() drops what an older one left
  // Ops accepted but not yet visible to the sender; HandOver() moves them to `outgoing`.
  std::vector<chatwire::Op> pending;
  // Channels the service has confirmed, filled and emptied by the Subscribed and Unsubscribed
  // events, not by the calls that ask for them.
  std::set<std::string> joined;

  // Shared with the threads.
  std::mutex mutex;
  std::condition_variable wake;     // the threads wait on it
  std::condition_variable drained;  // a flush waits on it
  // Set by the main thread in StopThreads(), whereas `ended` is also set by a thread that gives up
  // in Lose().
  bool stopping = false;
  bool ended = false;  // the session is over: the threads go
  std::string session;
  std::deque<chatwire::Op> outgoing;
  size_t sending = 0;  // ops taken by the sender, not yet answered
  std::vector<Incoming> inbox;
  // Borrowed pointers: the Line in each thread owns the connection and clears its pointer, under
  // the mutex, before destroying it.
  IHttpConnection* senderConnection = nullptr;
  IHttpConnection* pollerConnection = nullptr;
  std::thread sender;
  std::thread poller;

  // Calls the listener directly, so it belongs to the main thread; the threads leave their texts
  // in the inbox instead.
  void Debug(const std::string& text) {
    if (!debugOff) listener.DebugReturn(text);
  }

  // ---------------------------------------------------------------- the threads

  void Deliver(Incoming item) {
    std::lock_guard lock(mutex);
    inbox.push_back(std::move(item));
  }

  // Gives up on the session: the main thread hears why, both threads go.
  void Lose(std::string why) {
    std::lock_guard lock(mutex);
    Incoming item;
    item.why = std::move(why);
    inbox.push_back(std::move(item));
    EndLocked();
  }

  // The caller holds the mutex. Only the poll is cancelled here, since it may be held for long; a
  // send under way runs on until it is answered or fails, unless StopThreads() cancels it.
  void EndLocked() {
    ended = true;
    if (pollerConnection) pollerConnection->Stop();
    wake.notify_all();
    drained.notify_all();
  }

  // One connection per thread, opened again after a pause; its request can be cancelled from
  // the main thread through `slot`.
  struct Line {
    Impl& impl;
    IHttpConnection*& slot;
    double timeoutSeconds;
    std::unique_ptr<IHttpConnection> connection;
    Clock::time_point lastUse{};

    ~Line() { Drop(); }
    // The pointer is cleared and the connection destroyed under the mutex that the main thread
    // holds when it calls Stop(), so Stop() can't reach a destroyed connection.
    void Drop() {
      if (!connection) return;
      std::lock_guard lock(impl.mutex);
      slot = nullptr;
      connection.reset();
    }

    // None when stopping; a failed result when the connection can't be had.
    std::optional<HttpResult> Post(std::string_view path, std::string body, const std::string& ticket,
                                   Clock::duration limit) {
      // `lastUse` is taken after a reply, so this measures idle time: after 400 ms the connection
      // is used again, after 1200 ms it is replaced.
      if (connection && Clock::now() - lastUse > kReuseWindow) Drop();
      if (!connection) {
        // Opened without the lock, as connecting may take as long as the time-out and the main
        // thread needs the mutex in Service().
        std::unique_ptr<IHttpConnection> fresh;
        try {
          fresh =
              impl.http->Connect({impl.url.scheme, impl.url.host, impl.url.port, timeoutSeconds, /*keepAlive=*/true});
        } catch (const std::exception& e) {
          HttpResult failed;
          failed.error = HttpError::Connection;
          failed.errorName = e.what();
          return failed;
        }
        std::lock_guard lock(impl.mutex);
        // The flags are checked and the slot filled under one lock. Whoever ends the session
        // therefore either finds this connection in the slot or has set the flag before this
        // check, in which case the new connection is discarded.
        if (impl.stopping || impl.ended) return std::nullopt;
        connection = std::move(fresh);
        slot = connection.get();
      } else {
        std::lock_guard lock(impl.mutex);
        if (impl.stopping || impl.ended) return std::nullopt;
      }
      HttpRequest req;
      req.method = "POST";
      req.path = impl.url.pathPrefix + std::string(path);
      req.headers = {{"Content-Type", http::kJsonContentType}, {"Accept", http::kJsonContentType}};
      // The connect alone passes a ticket; sends and polls carry the session id in their body and
      // leave this header out.
      if (!ticket.empty()) req.headers.emplace_back(http::kTicketHeader, ticket);
      req.body = std::move(body);
      req.maxReplyBytes = chatwire::kMaxChatReplyBytes;
      // Bounds the whole request, while the time-out given to Connect() is the connection's own.
      req.deadline = Clock::now() + limit;
      HttpResult result = connection->Send(req);
      lastUse = Clock::now();
      // A failed or closing connection is not kept; the next Post() opens another.
      if (result.error != HttpError::None || result.Header("Connection") == "close") Drop();
      {
        std::lock_guard lock(impl.mutex);
        // Only `stopping` is tested, so a reply that arrives after `ended` was set is still
        // returned, and the poller checks for that itself.
        if (impl.stopping) return std::nullopt;
      }
      return result;
    }
  };

  static std::string Failure(std::string_view what, const HttpResult& result) {
    if (result.error != HttpError::None) return std::string(what) + " failed: " + DescribeFailure(result);
    return std::string(what) + " failed: HTTP " + std::to_string(result.status);
  }

  void SenderLoop(chatwire::ConnectRequest request, std::string ticket) {
    Line line{*this, senderConnection, options.timeoutSeconds, {}, {}};
    const Clock::duration limit = Seconds(options.timeoutSeconds);
    {
      auto result = line.Post(chatwire::kConnectPath, chatwire::EncodeConnect(request), ticket, limit);
      // Not kept past its one use.
      std::fill(ticket.begin(), ticket.end(), '\0');
      ticket.clear();
      if (!result) return;
      // A 403 passes this test because its body is decoded as well: it comes back without a
      // session and with the reason for the refusal.
      if (result->error != HttpError::None || (result->status != 200 && result->status != 403)) {
        return Lose(Failure("the chat connect", *result));
      }
      auto reply = chatwire::DecodeConnectReply(result->status, result->body);
      if (!reply) return Lose("the chat connect's reply is not one: " + reply.error);
      if (reply.value->session.empty()) return Lose("the chat connect was refused: " + reply.value->error);
      // The session id and the Connected item are set under one lock. The poller can't start
      // before it sees the id, so Connected is in the inbox ahead of any event.
      std::lock_guard lock(mutex);
      session = reply.value->session;
      inbox.push_back({Incoming::Kind::Connected, {}, {}, {}});
      wake.notify_all();
    }
    for (;;) {
      chatwire::SendRequest frame;
      {
        std::unique_lock lock(mutex);
        // The condition is tested before sleeping, so ops handed over during the previous send are
        // picked up without another notification.
        wake.wait(lock, [this] { return stopping || ended || !outgoing.empty(); });
        if (stopping || ended) return;
        frame.session = session;
        const size_t n = std::min(outgoing.size(), chatwire::kMaxChatOps);
        // Copied, not taken out: how many ops fit is known only after encoding, and those that
        // don't must stay at the front in their order.
        frame.ops.assign(outgoing.begin(), outgoing.begin() + static_cast<std::ptrdiff_t>(n));
      }
      std::string body = chatwire::EncodeSend(frame);
      // Texts that escape long take fewer ops to a send.
      while (body.size() > chatwire::kMaxChatRequestBytes && frame.ops.size() > 1) {
        frame.ops.resize(frame.ops.size() / 2);
        body = chatwire::EncodeSend(frame);
      }
      {
        std::lock_guard lock(mutex);
        // HandOver() may have appended ops meanwhile, but only this thread removes any while it
        // runs, so the first ones are still those in the frame. `sending` is set under the same
        // lock, or Flush() could see an empty queue and take unanswered ops for done.
        outgoing.erase(outgoing.begin(), outgoing.begin() + static_cast<std::ptrdiff_t>(frame.ops.size()));
        sending = frame.ops.size();
      }
      auto result = line.Post(chatwire::kSendPath, std::move(body), {}, limit);
      if (!result) return;
      // A failed send is not tried again. Its ops have already left the queue, and the session
      // ends with it.
      if (result->error != HttpError::None) return Lose(Failure("a chat send", *result));
      if (result->status == 404) return Lose("the chat session is gone");
      if (result->status != 200) return Lose(Failure("a chat send", *result));
      auto errors = chatwire::DecodeErrors(result->body);
      if (!errors) return Lose("a chat send's reply is not one: " + errors.error);
      // Once a batch holding a Disconnect op is answered, this thread has nothing more to send and
      // leaves the loop.
      const bool last = std::any_of(frame.ops.begin(), frame.ops.end(),
                                    [](const chatwire::Op& op) { return op.kind == chatwire::Op::Kind::Disconnect; });
      std::lock_guard lock(mutex);
      sending = 0;
      // The inbox gets an item only if at least one op has an error. Of {"", "too long", ""},
      // Service() skips the empty entries and logs one warning.
      if (std::any_of(errors.value->begin(), errors.value->end(), [](const std::string& e) { return !e.empty(); })) {
        inbox.push_back({Incoming::Kind::OpErrors, {}, {}, std::move(*errors.value)});
      }
      drained.notify_all();
      if (last) return;
    }
  }

  void PollerLoop() {
    // The service may hold a poll before answering, so the hold is added to the time-out: 10
    // seconds and a hold of, say, 20000 ms make 30 seconds. Without it a quiet chat would look
    // like a dead connection.
    Line line{*this, pollerConnection, options.timeoutSeconds + chatwire::kChatPollHoldMs / 1000.0, {}, {}};
    const Clock::duration limit =
        Seconds(options.timeoutSeconds) + std::chrono::milliseconds(chatwire::kChatPollHoldMs);
    std::string id;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [this] { return stopping || ended || !session.empty(); });
      if (stopping || ended) return;
      id = session;
    }
    for (;;) {
      auto result = line.Post(chatwire::kPollPath, chatwire::EncodePoll(id), {}, limit);
      if (!result) return;
      {
        std::lock_guard lock(mutex);
        // A cancelled poll can come back as an error. Without this check it would be reported as a
        // second loss.
        if (ended) return;  // cancelled by the end of the session
      }
      if (result->error != HttpError::None || result->status != 200) return Lose(Failure("a chat poll", *result));
      auto events = chatwire::DecodeEvents(result->body);
      if (!events) return Lose("a chat poll's reply is not one: " + events.error);
      // A poll that ran out without news is simply followed by the next one.
      if (events.value->empty()) continue;
      // Looked up before the events are moved into the inbox, after which the vector can't be
      // relied on.
      const bool closed = std::any_of(events.value->begin(), events.value->end(),
                                      [](const chatwire::Event& e) { return e.kind == chatwire::Event::Kind::Closed; });
      Deliver({Incoming::Kind::Events, {}, std::move(*events.value), {}});
      if (closed) return;
    }
  }

  // ---------------------------------------------------------------- the main thread

  // Stops both threads at once (a held poll cancelled) and joins them.
  void StopThreads() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      EndLocked();
      // A send under way is cancelled too, so that the join below need not wait for its time-out.
      if (senderConnection) senderConnection->Stop();
    }
    // Joined after the lock is released, because the threads need the mutex to see the flags and
    // leave.
    if (sender.joinable()) sender.join();
    if (poller.joinable()) poller.join();
  }

  // With background sending off, the op waits in `pending` until the next Service() or Flush().
  void Queue(chatwire::Op op) {
    pending.push_back(std::move(op));
    if (background) HandOver();
  }

  void HandOver() {
    if (pending.empty()) return;
    std::lock_guard lock(mutex);
    // Appended at the back in the order queued, so ops leave in the order of the calls.
    for (auto& op : pending) outgoing.push_back(std::move(op));
    pending.clear();
    wake.notify_all();
  }

  // Waits, a bounded time, for what was handed over to have been answered.
  void Flush() {
    HandOver();
    std::unique_lock lock(mutex);
    // Done means answered, not just sent, hence the test of `sending`. When the time runs out
    // nothing is withdrawn, and the sender goes on with the rest.
    drained.wait_for(lock, Seconds(options.flushSeconds),
                     [this] { return ended || stopping || (outgoing.empty() && sending == 0); });
  }

  void Report() {
    if (reported == state) return;
    // Set before the call, so a listener that gets back here from inside it is not told the same
    // state again.
    reported = state;
    listener.OnChatStateChange(state);
  }

  // Lost: the listener hears it once, from Service().
  void Disconnected(const std::string& why) {
    engine::Log::Warning("Chat: " + why);
    Debug(why);
    Closed();
    disconnectDue = true;
  }

  // Shared by a loss and by Disconnect(). It changes `state` without telling the listener; the
  // callers see to that.
  void Closed() {
    StopThreads();
    pending.clear();
    joined.clear();
    state = ChatState::Disconnected;
  }

  void Handle(const chatwire::Event& e) {
    switch (e.kind) {
      case chatwire::Event::Kind::Messages:
        listener.OnGetMessages(e.channel, e.senders, e.texts);
        break;
      case chatwire::Event::Kind::Private:
        for (size_t i = 0; i < e.texts.size(); ++i) {
          // With as many senders as texts they are paired by index; otherwise the first sender
          // stands for all, as with three texts from one user.
          listener.OnPrivateMessage(e.senders.size() == e.texts.size() ? e.senders[i] : e.senders.front(), e.texts[i],
                                    "");
        }
        break;
      case chatwire::Event::Kind::Subscribed:
        for (size_t i = 0; i < e.channels.size(); ++i) {
          // Recorded before the listener is called, so CanChatInChannel() already answers true
          // inside OnSubscribed. Channels with a false result are left out.
          if (e.results[i]) joined.insert(e.channels[i]);
        }
        listener.OnSubscribed(e.channels, e.results);
        break;
      case chatwire::Event::Kind::Unsubscribed:
        for (const auto& c : e.channels) joined.erase(c);
        listener.OnUnsubscribed(e.channels);
        break;
      case chatwire::Event::Kind::Status:
        listener.OnStatusUpdate(e.user, e.status, false, "");
        break;
      case chatwire::Event::Kind::Closed:
        Disconnected("the chat session was closed: " + e.reason);
        break;
    }
  }

  void Service() {
    if (!background) HandOver();
    std::vector<Incoming> items;
    {
      std::lock_guard lock(mutex);
      // Swapped out so that the listener runs without the lock; it may call back into Disconnect()
      // or SendOutgoingCommands(), which take the mutex themselves.
      items.swap(inbox);
    }
    // Tells of changes made outside this function first, such as ConnectingToChat set by
    // Connect().
    Report();
    const uint64_t current = generation;
    for (Incoming& item : items) {
      // A listener may disconnect or connect anew; what is left belongs to the old session.
      if (generation != current || state == ChatState::Disconnected) break;
      switch (item.kind) {
        case Incoming::Kind::Connected:
          state = ChatState::ConnectedToChat;
          Report();
          listener.OnConnected();
          break;
        case Incoming::Kind::Lost:
          Disconnected(item.why);
          break;
        case Incoming::Kind::Events:
          for (const auto& e : item.events) {
            // Tested again for each event, since any one of them may close the session or lead the
            // listener to do so.
            if (generation != current || state == ChatState::Disconnected) break;
            Handle(e);
          }
          break;
        case Incoming::Kind::OpErrors:
          for (const auto& error : item.errors) {
            if (error.empty()) continue;
            engine::Log::Warning("Chat: the service refused a request: " + error);
            Debug("the chat service refused a request: " + error);
          }
          break;
      }
    }
    // Comes after the loop, in the same pass that read the loss, so the listener hears the new
    // state first and OnDisconnected after it. A session begun meanwhile is spared the call.
    if (generation == current && disconnectDue) {
      disconnectDue = false;
      Report();
      listener.OnDisconnected();
    }
    Report();
  }
};

LoopbackChatClient::LoopbackChatClient(IChatListener& listener, ChatTransport transport,
                                       LoopbackChatClientOptions options)
    : impl_(std::make_unique<Impl>(listener, transport, std::move(options))) {}

// Defined here, where Impl is complete; destroying it stops and joins the threads.
LoopbackChatClient::~LoopbackChatClient() = default;

bool LoopbackChatClient::Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth) {
  Impl& m = *impl_;
  // What the service would refuse it refuses, and the listener hears so as from any refusal.
  if (m.state != ChatState::NotStarted && m.state != ChatState::Disconnected) return false;
  m.StopThreads();  // what a lost session left
  // Makes a Service() pass that is running further up the stack drop the items it still holds, in
  // case a listener called this.
  ++m.generation;
  m.disconnectDue = false;
  m.pending.clear();
  m.joined.clear();
  {
    std::lock_guard lock(m.mutex);
    // StopThreads() left both flags set; new threads would leave at once if they were not cleared
    // before the start.
    m.stopping = false;
    m.ended = false;
    m.session.clear();
    m.outgoing.clear();
    m.sending = 0;
    m.inbox.clear();
  }
  chatwire::ConnectRequest request{appId, appVersion, auth.userId, m.transport};
  try {
    m.sender = std::thread([&m, request = std::move(request), ticket = auth.ticket]() mutable {
      m.SenderLoop(std::move(request), std::move(ticket));
    });
    m.poller = std::thread([&m] { m.PollerLoop(); });
  } catch (const std::system_error& e) {
    // The sender may already be running when the poller can't be started, so it is stopped and
    // joined here.
    m.StopThreads();
    m.state = ChatState::Disconnected;
    m.Debug(std::string("the chat client has no thread to connect with: ") + e.what());
    return false;
  }
  m.state = ChatState::ConnectingToChat;
  return true;
}

void LoopbackChatClient::Service() { impl_->Service(); }

ChatState LoopbackChatClient::State() const { return impl_->state; }

bool LoopbackChatClient::CanChat() const { return impl_->state == ChatState::ConnectedToChat; }

// False between Subscribe() and the service's confirmation, even though the op has been accepted.
bool LoopbackChatClient::CanChatInChannel(const std::string& channel) const {
  return CanChat() && impl_->joined.count(channel) > 0;
}

ChatTransport LoopbackChatClient::Transport() const { return impl_->transport; }

void LoopbackChatClient::UseBackgroundSendThread(bool on) {
  impl_->background = on;
  // Ops queued before the switch are handed over now instead of at the next Service().
  if (on) impl_->HandOver();
}

void LoopbackChatClient::SetDebugOutputOff() { impl_->debugOff = true; }

// True means queued, here and in the calls below. A refusal by the service arrives later, as a
// warning in the log and a debug text, not through this result.
bool LoopbackChatClient::Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId,
                                   int32_t messagesFromHistory) {
  (void)lastMessageId;
  if (!CanChat() || !AreNames(channels)) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::Subscribe;
  op.names = channels;
  op.history = messagesFromHistory;
  impl_->Queue(std::move(op));
  return true;
}

bool LoopbackChatClient::Unsubscribe(const std::vector<std::string>& channels) {
  if (!CanChat() || !AreNames(channels)) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::Unsubscribe;
  op.names = channels;
  impl_->Queue(std::move(op));
  return true;
}

bool LoopbackChatClient::PublishMessage(const std::string& channel, const std::string& message, bool forwardWebhook) {
  // The limit is in bytes and inclusive, and an empty message is allowed.
  if (!CanChat() || !IsName(channel) || message.size() > kMaxChatBodyBytes) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::Publish;
  op.target = channel;
  op.text = message;
  op.webhook = forwardWebhook;
  impl_->Queue(std::move(op));
  return true;
}

bool LoopbackChatClient::SendPrivateMessage(const std::string& target, const std::string& message, bool encrypt) {
  (void)encrypt;  // the wire stays on this host
  if (!CanChat() || !IsName(target) || message.size() > kMaxChatBodyBytes) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::Private;
  op.target = target;
  op.text = message;
  impl_->Queue(std::move(op));
  return true;
}

bool LoopbackChatClient::SetOnlineStatus(int32_t status) {
  if (!CanChat()) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::Status;
  op.status = status;
  impl_->Queue(std::move(op));
  return true;
}

bool LoopbackChatClient::AddFriends(const std::vector<std::string>& users) {
  if (!CanChat() || !AreNames(users)) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::AddFriends;
  op.names = users;
  impl_->Queue(std::move(op));
  return true;
}

bool LoopbackChatClient::RemoveFriends(const std::vector<std::string>& users) {
  if (!CanChat() || !AreNames(users)) return false;
  chatwire::Op op;
  op.kind = chatwire::Op::Kind::RemoveFriends;
  op.names = users;
  impl_->Queue(std::move(op));
  return true;
}

void LoopbackChatClient::Disconnect() {
  Impl& m = *impl_;
  if (m.state == ChatState::NotStarted || m.state == ChatState::Disconnected) return;
  // Only an established session has something to say goodbye to; one still connecting is just
  // cancelled.
  if (m.state == ChatState::ConnectedToChat) {
    m.state = ChatState::Disconnecting;
    chatwire::Op op;
    op.kind = chatwire::Op::Kind::Disconnect;
    m.pending.push_back(std::move(op));
    m.Flush();  // best effort: the session also times out on the service's side
  }
  // Asked for here, so no listener call: the caller knows.
  m.Closed();
  m.disconnectDue = false;
  // Marks the state as already told, so the next Service() doesn't report it.
  m.reported = ChatState::Disconnected;
  {
    std::lock_guard lock(m.mutex);
    // Both threads are joined by now, so nothing can be added after this.
    m.inbox.clear();
  }
}

void LoopbackChatClient::SendOutgoingCommands() {
  if (impl_->state == ChatState::ConnectedToChat) impl_->Flush();
}

ChatClientFactory LoopbackChatClientFactory(LoopbackChatClientOptions options) {
  return
      [options = std::move(options)](IChatListener& listener, ChatTransport transport) -> std::unique_ptr<IChatClient> {
        // A bad URL or no HTTP is the deployment's fault: said once a client is asked for, and
        // no client rather than a throw into the game.
        try {
          // The options are copied for each client, so one factory can make several.
          return std::make_unique<LoopbackChatClient>(listener, transport, options);
        } catch (const std::exception& e) {
          engine::Log::Error(std::string("Chat: no loopback client: ") + e.what());
          return nullptr;
        }
      };
}

}  // namespace platform
