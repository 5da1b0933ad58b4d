/*
 * Keeps one chat connection going and turns what arrives into events. Connect makes a client and
 * starts the UpdateChat loop, which services it once a frame; the listener methods fill the
 * history and raise the events. When the loop finds the connection lost, Reconnect takes over,
 * retrying and changing transport after repeated failures. Calls that wait for an answer add a
 * temporary handler, send, and await a completion source that a time limit can also complete. The
 * manager may be destroyed during a wait, so coroutines either test a Ref to it or are stopped
 * through a token.
 */
#include "social/ChatManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

#include "core/signin/MyProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {

namespace {

constexpr const char* kAppVersion = "1.0";

// Completes on the main thread's next pass: a frame's timers never run the ones added while
// they run, so a loop awaiting this from a timer goes round once a frame.
engine::Task<void> NextPass(engine::CancellationToken token) {
  // A token cancelled beforehand gives a cancelled task at once, with no timer set.
  if (token.IsCancellationRequested()) return engine::Task<void>::FromCanceled();
  // State shared by the timer and the cancellation callback. Whichever comes first completes the
  // task; the Try calls make a late second one harmless.
  struct Pending {
    engine::TaskCompletionSource<void> done;
    engine::Engine* engine = nullptr;
    uint64_t timer = 0;
    engine::CancellationRegistration registration;
  };
  engine::Engine& engine = engine::Engine::Current();
  auto pending = std::make_shared<Pending>();
  pending->engine = &engine;
  engine::Task<void> task = pending->done.task();
  // The timer's callback holds the strong reference that keeps Pending alive after this function
  // returns.
  pending->timer = engine.AddRealtimeTimer(0, [pending] {
    pending->registration.Dispose();
    pending->done.TrySetResult();
  });
  // Registered after the timer is added, because cancelling needs its id. The reference is weak
  // since Pending owns the registration and would otherwise keep itself alive through it.
  pending->registration = token.Register([weak = std::weak_ptr<Pending>(pending)] {
    // Cancelling the timer may drop the timer's reference to Pending; this local one keeps it
    // alive for the line that completes the task.
    const auto p = weak.lock();
    if (!p) return;
    p->engine->CancelRealtimeTimer(p->timer);
    p->done.TrySetCanceled();
  });
  return task;
}

// Completes `wait` with `value` after `ms` of real time, unless `token` stops it first.
template <class T>
engine::Task<void> CompleteAfter(int ms, engine::TaskCompletionSource<T> wait, T value,
                                 engine::CancellationToken token) {
  co_await engine::Delay(ms, token);
  wait.TrySetResult(std::move(value));
}

// A real-time limit on a wait, called off when the wait ends first.
template <class T>
class WaitLimit {
 public:
  WaitLimit(int ms, const engine::TaskCompletionSource<T>& wait, T fallback) {
    // The wait is passed by value, and its copies share one completion. If the answer came first,
    // TrySetResult with the fallback changes nothing.
    CompleteAfter<T>(ms, wait, std::move(fallback), stop_.Token()).Forget();
  }
  ~WaitLimit() {
    // Destructors are noexcept by default, so an exception leaving Cancel would end the process.
    try {
      stop_.Cancel();
    } catch (...) {
    }
  }
  WaitLimit(const WaitLimit&) = delete;
  WaitLimit& operator=(const WaitLimit&) = delete;

 private:
  engine::CancellationTokenSource stop_;
};

// A temporary handler under a key of its own, removed when the wait ends (or its frame goes),
// unless the manager went first.
template <class Ev>
class ScopedHandler {
 public:
  // The object's own address is the key, so RemoveAll(this) takes away this handler and leaves
  // others alone. A copy would have a different address, which is why copying is deleted.
  ScopedHandler(engine::Ref<ChatManager> owner, Ev ChatManager::*event, typename Ev::Callback fn)
      : owner_(std::move(owner)), event_(event) {
    (owner_.get()->*event_).Add(this, std::move(fn));
  }
  ~ScopedHandler() {
    if (ChatManager* m = owner_.get()) (m->*event_).RemoveAll(this);
  }
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  engine::Ref<ChatManager> owner_;
  Ev ChatManager::*event_;
};

std::string UpperAscii(std::string text) {
  // The cast to unsigned char is required: toupper is undefined for negative values, which a plain
  // char above 127 can have.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

const char* TransportName(platform::ChatTransport t) { return t == platform::ChatTransport::Udp ? "UDP" : "TCP"; }

// The sender a chat line or a join request names.
const std::string* NamedSender(const ChatMessageBase& m) {
  // The pointer leads into the message and is valid only as long as that lives. Null means the
  // record names no sender, and HandleReceived then has nothing to compare.
  if (auto* line = dynamic_cast<const ChatMessage*>(&m)) return &line->id;
  if (auto* request = dynamic_cast<const JoinRequestMessage*>(&m)) return &request->id;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- instance

ChatManager* ChatManager::Instance() {
  // Returns the live manager or makes one on an object of its own that outlasts scene changes.
  // instance_ is set in Awake, not here.
  if (ChatManager* live = instance_.get()) return live;
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject& object = e.CreateObject("ChatManager");
  ChatManager& made = object.AddComponent<ChatManager>();
  e.DontDestroyOnLoad(object);
  return &made;
}

const std::string& ChatManager::APP_ID() { return platform::ChatClients::AppId(); }

void ChatManager::Awake() {
  // A second manager destroys its own object and leaves instance_ with the first.
  if (instance_ && instance_.get() != this) {
    engine().Destroy(gameObject());
    return;
  }
  instance_ = refAs<ChatManager>();
  // The type is written with its namespace because the member of the same name hides it here.
  MutedUsers = std::make_unique<::burrow::MutedUsers>();
}

void ChatManager::OnDestroy() {
  // A duplicate that is going away must not close the connection of the live manager. If instance_
  // already reads as empty, the cleanup below still runs.
  if (instance_.get() != this && instance_) return;
  Disconnect();
  StopReconnect();
  instance_ = {};
}

// A pause changes the online status but keeps the connection. The offline status is pushed out at
// once, as the frame loop may not run while the application is paused.
void ChatManager::OnApplicationPause(bool paused) {
  if (!chatClient || !chatClient->CanChat()) return;
  if (paused) {
    chatClient->SetOnlineStatus(platform::kChatOffline);
    chatClient->SendOutgoingCommands();
  } else {
    chatClient->SetOnlineStatus(platform::kChatOnline);
  }
}

// ---------------------------------------------------------------- connection

bool ChatManager::Connected() const { return chatClient && chatClient->CanChat(); }

bool ChatManager::Connecting() const { return chatClient && platform::IsChatConnecting(chatClient->State()); }

// Starts afresh for a user: an existing client is closed and the old records are dropped, though
// the channels' history entries stay. Channels already in the set remain, so Reconnect can pass
// the whole set again without doubling it.
void ChatManager::Connect(const std::string& user, const std::vector<ChannelSettings>& settings) {
  if (chatClient) Disconnect();
  for (auto& [channel, records] : history) records.clear();
  userId = user;
  for (const ChannelSettings& s : settings) AddSettings(s);
  chatClient = platform::ChatClients::Create(*this, connectionProtocol);
  if (chatClient) {
    chatClient->UseBackgroundSendThread(true);
    chatClient->SetDebugOutputOff();
    platform::ChatAuthValues auth;
    auth.userId = userId;
    auth.ticket = MyProfile::sessionTicket;
    chatClient->Connect(APP_ID(), kAppVersion, auth);
  }
  // Also started when no client could be made; the loop then passes over its work each frame until
  // one exists.
  StartUpdate();
}

// Safe to repeat: without a client it just stops the update loop. The sending call comes after the
// status and the disconnect, so both can go out before the client is given up.
void ChatManager::Disconnect() {
  StopUpdate();
  if (!chatClient) return;
  chatClient->SetOnlineStatus(platform::kChatOffline);
  chatClient->Disconnect();
  chatClient->SendOutgoingCommands();
  // A listener call may end the connection from inside the client's own pass.
  if (servicing_) {
    // UpdateChat empties this list once Service has returned. Destroying the client here would
    // free an object whose method is still running.
    retiredClients_.push_back(std::move(chatClient));
  } else {
    chatClient.reset();
  }
}

void ChatManager::StartUpdate() {
  StopUpdate();
  updateCancellationToken.emplace();
  UpdateChat(updateCancellationToken->Token()).Forget();
}

void ChatManager::StopUpdate() {
  if (!updateCancellationToken) return;
  // The member is cleared before Cancel, because cancelling can run callbacks at once, and they
  // should already find the loop stopped.
  auto stop = std::move(*updateCancellationToken);
  updateCancellationToken.reset();
  stop.Cancel();
}

void ChatManager::StartReconnect() {
  StopReconnect();
  reconnectCancelationToken.emplace();
  // The run number lets a loop that finishes tell whether the stored token source is still its
  // own.
  Reconnect(reconnectCancelationToken->Token(), ++reconnectRun_).Forget();
}

void ChatManager::StopReconnect() {
  if (!reconnectCancelationToken) return;
  auto stop = std::move(*reconnectCancelationToken);
  reconnectCancelationToken.reset();
  stop.Cancel();
}

bool ChatManager::ReconnectRunning() const {
  return reconnectCancelationToken && !reconnectCancelationToken->IsCancellationRequested();
}

// Services the client once a frame until its token is cancelled or the connection is lost. After a
// loss it ends for good; the next Connect starts a new loop.
engine::Task<void> ChatManager::UpdateChat(engine::CancellationToken token) {
  while (true) {
    co_await NextPass(token);
    if (!chatClient) continue;
    // While this is set, Disconnect retires the client instead of destroying it. An exception is
    // caught below, so the flag is cleared on that path too.
    servicing_ = true;
    try {
      chatClient->Service();
    } catch (const std::exception& e) {
      engine::Log::Error(std::string("Chat: the client's pass failed: ") + e.what());
    }
    servicing_ = false;
    retiredClients_.clear();
    if (token.IsCancellationRequested()) co_return;  // a listener call ended this loop
    // A client that is still connecting is not a loss; one that is neither connected nor
    // connecting is.
    if (!chatClient || (!chatClient->CanChat() && !Connecting())) {
      // A running reconnect loop sees the failure itself; restarting it would lose its count.
      if (!ReconnectRunning()) StartReconnect();
      co_return;
    }
  }
}

// Closes the connection, then tries again after each delay until a client can chat. The token
// stops it, as does the manager's destruction.
engine::Task<void> ChatManager::Reconnect(engine::CancellationToken token, uint64_t run) {
  const engine::Ref<ChatManager> self = refAs<ChatManager>();
  Disconnect();
  int failures = 0;
  while (true) {
    co_await engine::Delay(kReconnectDelayMs, token);
    if (!self || token.IsCancellationRequested()) co_return;
    if (chatClient && chatClient->CanChat()) break;
    // An attempt still under way gets another delay and is not counted as a failure.
    if (chatClient && Connecting()) continue;
    // Starting on TCP, the counter goes 1, 2, 3 with three tries over TCP; the fourth pass
    // switches to UDP and resets it to 0. UDP then gets that try and three more before the next
    // switch.
    if (++failures > 3) {
      connectionProtocol = connectionProtocol == platform::ChatTransport::Tcp ? platform::ChatTransport::Udp
                                                                               : platform::ChatTransport::Tcp;
      failures = 0;
    }
    engine::Log::Warning(std::string("Chat: no connection; trying again over ") + TransportName(connectionProtocol));
    Disconnect();
    // Connect takes plain settings while the set holds shared pointers, so the values are copied
    // out first.
    std::vector<ChannelSettings> all;
    all.reserve(channelSettings.size());
    for (const auto& s : channelSettings) all.push_back(*s);
    Connect(userId, all);
  }
  // If a newer run has begun, the stored source belongs to it and must stay, or that run could no
  // longer be stopped.
  if (run == reconnectRun_) reconnectCancelationToken.reset();
}

// ---------------------------------------------------------------- channels

void ChatManager::AddSettings(const ChannelSettings& s) {
  // Channels are told apart by id alone. Settings whose id is already present are ignored, even if
  // their other fields differ.
  const bool present =
      std::any_of(channelSettings.begin(), channelSettings.end(), [&](const auto& e) { return e->id == s.id; });
  if (!present) channelSettings.push_back(std::make_shared<ChannelSettings>(s));
}

// Needs a live client: callers have checked Connected or are being called by the client itself.
void ChatManager::Join(const ChannelSettings& s) { chatClient->Subscribe({s.id}, 0, s.historyCount); }

// Without a connection the channels are just recorded, and OnConnected joins them later.
void ChatManager::SubscribeToChannels(const std::vector<ChannelSettings>& channels) {
  if (Connected()) {
    for (const ChannelSettings& s : channels) Join(s);
  }
  for (const ChannelSettings& s : channels) AddSettings(s);
}

void ChatManager::UnsubscribeToChannels(const std::vector<ChannelSettings>& settings) {
  if (Connected()) {
    std::vector<std::string> ids;
    ids.reserve(settings.size());
    for (const ChannelSettings& s : settings) ids.push_back(s.id);
    chatClient->Unsubscribe(ids);
  }
  for (const ChannelSettings& s : settings) {
    std::erase_if(channelSettings, [&](const auto& e) { return e->id == s.id; });
  }
}

bool ChatManager::CanChatInChannel(const std::string& channel) const {
  return Connected() && !channel.empty() && chatClient->CanChatInChannel(channel);
}

// The result is never null. For a channel outside the set it is a fresh default object, and
// changes made to it do not reach the set.
std::shared_ptr<ChannelSettings> ChatManager::GetChannelSettings(const std::string& channel) const {
  for (const auto& s : channelSettings) {
    if (s->id == channel) return s;
  }
  return std::make_shared<ChannelSettings>();
}

// Null when the channel has no entry. Otherwise the pointer leads to the live list, which changes
// as messages arrive.
std::deque<ChatMessagePtr>* ChatManager::GetChannelHistory(const std::string& channel) {
  const auto it = history.find(channel);
  return it == history.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------- sending

bool ChatManager::Publish(const std::string& channel, const std::string& text, bool forward) {
  // The limit counts bytes, not characters, and a text of exactly the limit is still sent. The
  // caller must have made sure that a client exists.
  if (text.size() > platform::kMaxChatBodyBytes) {
    engine::Log::Warning("Chat: a text of " + std::to_string(text.size()) + " bytes for " + channel +
                         " is too large to send");
    return false;
  }
  return chatClient->PublishMessage(channel, text, forward);
}

bool ChatManager::SendPrivate(const std::string& target, const std::string& text) {
  if (text.size() > platform::kMaxChatBodyBytes) {
    engine::Log::Warning("Chat: a private text of " + std::to_string(text.size()) + " bytes is too large to send");
    return false;
  }
  return chatClient->SendPrivateMessage(target, text, false);
}

void ChatManager::SendChatMessage(const std::string& channel, ChatMessageBase& message, bool sendWebhook) {
  // A message for a channel that cannot be written to is dropped without a report.
  if (!CanChatInChannel(channel)) return;
  const std::shared_ptr<ChannelSettings> settings = GetChannelSettings(channel);
  const std::string text = message.Serialize();
  // Either the channel's setting or the argument asks for forwarding, but an RPC message is not
  // forwarded in any case.
  const bool forward = (settings->sendWebhook || sendWebhook) && dynamic_cast<RPCMessage*>(&message) == nullptr;
  Publish(channel, text, forward);
}

// Sends to a channel that may not be joined yet, joining it for the purpose. True means that the
// channel could be used, not that the message arrived.
engine::Task<bool> ChatManager::SendMessageToOtherChannel(std::string channel, ChatMessagePtr message,
                                                          bool sendWebhook) {
  if (!message) co_return false;
  if (CanChatInChannel(channel)) {
    SendChatMessage(channel, *message, sendWebhook);
    co_return true;
  }
  if (!Connected()) co_return false;
  const engine::Ref<ChatManager> self = refAs<ChatManager>();
  engine::TaskCompletionSource<bool> joined;
  bool flag = false;
  {
    // The handler is in place before Subscribe, so the reply cannot slip by. Leaving the block
    // removes it and calls off the time limit, before anything is sent.
    ScopedHandler<decltype(OnChannelStatusChanged)> handler(
        self, &ChatManager::OnChannelStatusChanged, [joined, channel](const std::string& c, bool in) {
          if (c == channel) joined.TrySetResult(in);
        });
    WaitLimit<bool> limit(kJoinWaitMs, joined, false);
    chatClient->Subscribe({channel}, 0, 0);
    flag = co_await joined.task();
  }
  if (!self) co_return flag;
  if (flag) SendChatMessage(channel, *message, sendWebhook);
  // Tested after the wait, as the set may have changed meanwhile. A channel outside the set is
  // left again, also after a timeout, so that a late join does not stay open.
  const bool inSet =
      std::any_of(channelSettings.begin(), channelSettings.end(), [&](const auto& e) { return e->id == channel; });
  if (!inSet && chatClient) chatClient->Unsubscribe({channel});
  co_return flag;
}

void ChatManager::SendPrivateMessage(const std::string& target, RPCMessage& message) {
  if (!Connected()) return;
  SendPrivate(target, message.Serialize());
}

// Sends the text to the user's own id and compares what comes back: "hello" returned as "hello"
// gives no error, returned as "h***o" it gives "Profanity". An empty optional therefore means the
// text is accepted.
engine::Task<std::optional<std::string>> ChatManager::CheckProfanity(std::string text, bool allowEmpty) {
  using Result = std::optional<std::string>;
  if (text.empty()) co_return allowEmpty ? Result() : Result("InvalidSize");
  if (!Connected()) co_return Result("ConnectionError");
  auto probe = std::make_shared<ProfanityCheckMessage>();
  probe->guid = NewGuid();
  probe->msg = text;
  const std::string written = probe->Serialize();
  // Checked here because SendPrivate would merely log the refusal, and the caller would wait the
  // full limit for a "Timeout".
  if (written.size() > platform::kMaxChatBodyBytes) co_return Result("InvalidSize");
  const engine::Ref<ChatManager> self = refAs<ChatManager>();
  engine::TaskCompletionSource<std::shared_ptr<ProfanityCheckMessage>> back;
  std::shared_ptr<ProfanityCheckMessage> returned;
  {
    ScopedHandler<decltype(OnProfanityMessage)> handler(
        self, &ChatManager::OnProfanityMessage,
        [back, guid = probe->guid](const std::shared_ptr<ProfanityCheckMessage>& m) {
          // The guid ties the answer to this check, so several can wait at the same time.
          if (m && m->guid == guid) back.TrySetResult(m);
        });
    WaitLimit<std::shared_ptr<ProfanityCheckMessage>> limit(kProfanityWaitMs, back, nullptr);
    SendPrivate(userId, written);
    returned = co_await back.task();
  }
  if (!returned) co_return Result("Timeout");
  if (returned->msg == text) co_return Result();
  co_return Result("Profanity");
}

engine::Task<bool> ChatManager::IsUserOnline(std::string user) {
  if (!Connected() || user.empty()) co_return false;
  // Ids are compared and cached in upper case, so "ab1" and "AB1" share one entry.
  const std::string id = UpperAscii(std::move(user));
  const auto cached = cachedPlayerStatus.find(id);
  if (cached != cachedPlayerStatus.end() && MyProfile::ServerNow() < cached->second.expiresAt) {
    co_return cached->second.online;
  }
  const engine::Ref<ChatManager> self = refAs<ChatManager>();
  engine::TaskCompletionSource<int32_t> answer;
  int32_t status = platform::kChatOffline;
  {
    ScopedHandler<decltype(OnUserStatusChanged)> handler(self, &ChatManager::OnUserStatusChanged,
                                                         [answer, id](const std::string& u, int32_t s) {
                                                           if (u == id) answer.TrySetResult(s);
                                                         });
    // No answer within the limit counts as offline, and that result is cached below like a real
    // one.
    WaitLimit<int32_t> limit(kStatusWaitMs, answer, platform::kChatOffline);
    // Adding the user as a friend brings the status report; the entry is removed again once the
    // wait is over.
    chatClient->AddFriends({id});
    status = co_await answer.task();
  }
  if (!self) co_return status == platform::kChatOnline;
  if (chatClient) chatClient->RemoveFriends({id});
  const bool online = status == platform::kChatOnline;
  cachedPlayerStatus[id] = {online, MyProfile::ServerNow() + kStatusCacheMs};
  co_return online;
}

// ---------------------------------------------------------------- history

engine::Task<void> ChatManager::LoadChannelHistory(std::shared_ptr<ChannelSettings> s) {
  // The flag keeps a second load of the same settings from starting while one is waiting.
  if (!s || !s->getHistoryFunction || s->gettingHistory) co_return;
  const engine::Ref<ChatManager> self = refAs<ChatManager>();
  s->gettingHistory = true;
  try {
    std::vector<ChatMessagePtr> records = co_await s->getHistoryFunction();
    if (self) {
      std::deque<ChatMessagePtr>& list = history[s->id];
      list.assign(records.begin(), records.end());
      // Goes through the local records and not the stored list, which a handler may change. A
      // handler may also destroy the manager, hence the test before each event.
      for (const ChatMessagePtr& record : records) {
        if (!self) break;
        OnMessageReceived.Invoke(s->id, record);
      }
    }
  } catch (const std::exception& e) {
    engine::Log::Error("Chat: the history of " + s->id + " failed: " + e.what());
  } catch (...) {
    engine::Log::Error("Chat: the history of " + s->id + " failed");
  }
  // Reached after success and failure alike, or the channel could not load again. The settings are
  // held by a shared pointer, so this is valid even when the manager is gone.
  s->gettingHistory = false;
}

// ---------------------------------------------------------------- listener

void ChatManager::OnConnected() {
  // Joins the whole set on each connection, including channels added while offline. Storing the
  // client's transport makes the next reconnect begin with the one that worked.
  for (const auto& s : channelSettings) Join(*s);
  chatClient->SetOnlineStatus(platform::kChatOnline);
  connectionProtocol = chatClient->Transport();
}

void ChatManager::OnDisconnected() {
  const auto channels = channelSettings;  // a handler may change the set
  for (const auto& s : channels) OnChannelStatusChanged.Invoke(s->id, false);
}

void ChatManager::OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                                const std::vector<std::string>& messages) {
  // Creates the channel's entry even if no text below can be handled, so GetChannelHistory then
  // returns a list and not null.
  history.try_emplace(channel);
  static const std::string kNoSender;
  for (size_t i = 0; i < messages.size(); ++i) {
    // Each text has its own try block, so one unreadable record does not lose those after it. A
    // text without a matching sender gets an empty one.
    try {
      HandleReceived(channel, i < senders.size() ? senders[i] : kNoSender, messages[i]);
    } catch (const std::exception& e) {
      engine::Log::Error("Chat: a text in " + channel + " could not be handled: " + e.what());
    } catch (...) {
      engine::Log::Error("Chat: a text in " + channel + " could not be handled");
    }
  }
}

// Sorts one text by kind. It may throw; OnGetMessages catches and logs that.
void ChatManager::HandleReceived(const std::string& channel, const std::string& sender, const std::string& text) {
  ChatMessagePtr record = ChatMessageBase::Deserialize(text);
  if (!record) throw std::runtime_error("a record of an unknown kind");
  switch (record->type) {
    case ChatMessageType::delete_: {
      auto* notice = static_cast<DeleteRequestMessage*>(record.get());
      std::deque<ChatMessagePtr>& list = history[channel];
      // Type and id must both match. The notice itself is not stored, and the event is raised even
      // if no record was found, so listeners hear of each deletion.
      const auto found = std::find_if(list.begin(), list.end(), [&](const ChatMessagePtr& m) {
        if (m->type != notice->ttd) return false;
        const std::optional<std::string> id = m->Id();
        return id && *id == notice->guid;
      });
      if (found != list.end()) list.erase(found);
      OnMessageReceived.Invoke(channel, record);
      return;
    }
    case ChatMessageType::rpc:
      // The user's own RPC comes back on the channel too and is skipped.
      if (sender == userId) return;
      OnRPC.Invoke(std::static_pointer_cast<RPCMessage>(record));
      return;
    default:
      break;
  }
  // The record's text carries an id that its writer chose, while the sender comes from the chat
  // service. If they differ, the record is neither stored nor announced.
  if (const std::string* named = NamedSender(*record); named && *named != sender) {
    engine::Log::Warning("Chat: dropped a record from " + sender + " naming " + *named);
    return;
  }
  // Muting covers normal chat lines; other kinds, such as join requests, still get through.
  if (record->type == ChatMessageType::normal && MutedUsers && MutedUsers->IsMuted(sender)) return;
  // The oldest records make room, so the list ends at MAX_HISTORY_SIZE at most. It takes a loop
  // because LoadChannelHistory stores as many records as it is given.
  std::deque<ChatMessagePtr>& list = history[channel];
  while (list.size() >= MAX_HISTORY_SIZE) list.pop_front();
  list.push_back(record);
  OnMessageReceived.Invoke(channel, record);
}

void ChatManager::OnPrivateMessage(const std::string& sender, const std::string& message,
                                   const std::string& channel) {
  (void)channel;
  try {
    ChatMessagePtr record = ChatMessageBase::Deserialize(message);
    if (!record) return;
    // A profanity probe counts only when it comes back from the user's own id, an RPC only when it
    // comes from someone else. Other kinds are ignored.
    if (record->type == ChatMessageType::profanity) {
      if (sender == userId) OnProfanityMessage.Invoke(std::static_pointer_cast<ProfanityCheckMessage>(record));
    } else if (record->type == ChatMessageType::rpc) {
      if (sender != userId) OnRPC.Invoke(std::static_pointer_cast<RPCMessage>(record));
    }
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Chat: a private text could not be handled: ") + e.what());
  } catch (...) {
    engine::Log::Error("Chat: a private text could not be handled");
  }
}

void ChatManager::OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) {
  for (size_t i = 0; i < channels.size(); ++i) {
    // A channel without a matching result counts as not joined.
    const bool in = i < results.size() && results[i];
    OnChannelStatusChanged.Invoke(channels[i], in);
    // Loading starts after the status event, so listeners know of the join before the old records
    // reach them.
    if (in) LoadChannelHistory(GetChannelSettings(channels[i])).Forget();
  }
}

// Leaving raises the same event as a failed join, so a handler sees false in both cases.
void ChatManager::OnUnsubscribed(const std::vector<std::string>& channels) {
  for (const std::string& c : channels) OnChannelStatusChanged.Invoke(c, false);
}

void ChatManager::OnStatusUpdate(const std::string& user, int32_t status, bool gotMessage,
                                 const std::string& message) {
  (void)gotMessage;
  (void)message;
  // IsUserOnline waits for this event and compares the user with its upper-case id.
  OnUserStatusChanged.Invoke(user, status);
}

}  // namespace burrow
