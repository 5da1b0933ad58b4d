/*
 * Keeps chat sessions, channels, presence and private messages in memory, all behind one mutex. An
 * operation finds its session by token, changes the shared maps and queues events on the sessions
 * concerned, which clients later drain by polling or by leaving a wake callback. Wakes and the
 * web-hook call are collected under the lock and run after it is released, while ticket and guard
 * checks run before it is taken or between two lockings. Sessions whose queue overflows are only
 * noted during an operation and closed at its end, before the lock is released.
 */
#include "server/ChatService.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <utility>

#include "engine/Json.h"
#include "engine/Log.h"

namespace platform {
namespace json = engine::json;

namespace {

constexpr int32_t kHighestStatus = 5;
// Closed sessions remembered for the Closed event their client takes; the oldest go first.
constexpr size_t kRememberedClosed = 4096;

// ASCII only and independent of the locale: bytes outside a-z pass through, so the bytes of a
// multi-byte character are never altered.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The key form for users in byUser, watchers and friends. "Ann" and "ANN" both give "ANN", so they
// share presence, while the spelling as given is stored apart for display and exact matches.
std::string Folded(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = Upper(c);
  return out;
}

// The limit counts bytes, not characters, and serves both channel names and user ids.
bool ValidName(std::string_view name) { return !name.empty() && name.size() <= kMaxChatNameBytes; }

// Whether a channel text must carry its sender's id: chat lines and join requests do (kinds
// 0 and 1, the kind absent meaning 0). A kind that is no number is held to the same rule
// rather than let through, so that no spelling of those kinds escapes it.
bool ClaimsSender(const json::Value& record) {
  const auto type = record.find("type");
  if (type == record.end()) return true;
  if (!type->is_number()) return true;
  // Read as a double so that 1.0 is taken for kind 1 just as 1 is.
  const double kind = type->get<double>();
  return kind == 0 || kind == 1;
}

// Empty when `text` may go out under `user`, else the refusal.
std::string SenderCheck(std::string_view text, const std::string& user) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Text that does not begin as a JSON object is plain text here and passes without being parsed.
  if (first == std::string_view::npos || text[first] != '{') return {};
  json::Value record;
  try {
    record = json::ParseValue(text);
  } catch (const std::exception&) {
    return {};  // not a record: the receiving client skips it
  }
  if (!record.is_object() || !ClaimsSender(record)) return {};
  const auto id = record.find("id");
  // The order matters: the id is read as a string only once it is known to exist and to be one. A
  // missing id is refused like a foreign one.
  if (id == record.end() || !id->is_string() || id->get<std::string>() != user) return "wrong_sender";
  return {};
}

// The record kinds a guarded channel carries.
enum RecordKind : int64_t { kLine = 0, kJoinRequest = 1, kDelete = 2, kMemberNotice = 3, kProfanity = 4, kRpc = 5 };

// A flag absent reads as false, as the receiving client reads it; none when it is no flag.
std::optional<bool> Flag(const json::Value& record, const char* key) {
  const auto it = record.find(key);
  if (it == record.end()) return false;
  if (!it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

// A chat line's id within its channel: its sender's id, then the digits of its time.
bool LineOf(const json::Value& record, const std::string& user) {
  const auto guid = record.find("guid");
  if (guid == record.end() || !guid->is_string()) return false;
  const std::string& text = guid->get_ref<const std::string&>();
  if (text.size() <= user.size() || text.compare(0, user.size(), user) != 0) return false;
  return std::all_of(text.begin() + static_cast<ptrdiff_t>(user.size()), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `text` may go out under `user` in a guarded channel where it stands as `now`;
// `joinedAsMember`: its session joined the channel as a member.
bool GuardAllows(std::string_view text, const std::string& user, const ChannelStanding& now, bool joinedAsMember) {
  // Unlike SenderCheck, text that does not parse or is no object is refused here, since its kind
  // cannot be judged.
  json::Value record;
  try {
    record = json::ParseValue(text);
  } catch (const std::exception&) {
    return false;
  }
  if (!record.is_object()) return false;
  int64_t kind = kLine;
  if (const auto type = record.find("type"); type != record.end()) {
    // Stricter than ClaimsSender: a kind written as 1.0 is no integer and is refused.
    if (!type->is_number_integer()) return false;
    kind = type->get<int64_t>();
  }
  const auto id = record.find("id");
  const bool aboutSelf = id != record.end() && id->is_string() && id->get_ref<const std::string&>() == user;
  const std::optional<bool> joins = Flag(record, "j");
  // Outside the membership just two records can pass: the join request of someone whose request
  // stands, and the notice of one's own leave.
  if (!now.member) {
    if (kind == kJoinRequest) return now.requested && aboutSelf;
    // The notice of its own leave comes after the leave.
    if (kind == kMemberNotice) return joinedAsMember && aboutSelf && joins == false;
    return false;
  }
  switch (kind) {
    case kLine:
    case kJoinRequest: return aboutSelf;
    case kMemberNotice:
      // This tests whether the flag could be read, not its value; *joins below is the value. A
      // notice about someone else needs the right to accept for a join and the right to kick for a
      // leave.
      if (!joins) return false;
      if (aboutSelf) return true;
      return *joins ? now.mayAccept : now.mayKick;
    // "ttd" names the kind of record being deleted, and its absence means a chat line. With ttd 1
    // the right to accept decides. With ttd 0 or none, a user without the right to kick may still
    // delete a line whose guid is their own. Other values need the right to kick.
    case kDelete: {
      const auto ttd = record.find("ttd");
      const bool ofLine = ttd == record.end() || (ttd->is_number_integer() && ttd->get<int64_t>() == kLine);
      const bool ofRequest = ttd != record.end() && ttd->is_number_integer() && ttd->get<int64_t>() == kJoinRequest;
      if (ofRequest) return now.mayAccept;
      if (ofLine) return now.mayKick || LineOf(record, user);
      return now.mayKick;
    }
    case kProfanity:
    case kRpc: return true;
    default: return false;
  }
}

}  // namespace

// The state behind the service. Apart from the constructor, its methods take no lock themselves
// and expect the caller to hold mutex, which is not recursive.
struct ChatService::Impl {
  using TimePoint = std::chrono::steady_clock::time_point;

  // Owned by the sessions map. byUser, watchers and the channels hold raw pointers to it, so Close
  // must take it out of all of them before it is destroyed.
  struct Session {
    std::string token;
    std::string user;
    std::string userKey;  // folded, for watchers
    ChatTransport transport = ChatTransport::Tcp;
    int32_t status = kChatOffline;
    // Drawn from statusCounter, so the larger of two values marks the later change.
    uint64_t statusSeq = 0;  // 0: never set
    // Includes channels joined as an applicant; whether the session also receives there is decided
    // by the sets in Channel.
    std::set<std::string, std::less<>> channels;
    // The guarded ones among them: true joined as a member, false request-only.
    std::map<std::string, bool, std::less<>> guarded;
    std::map<std::string, std::string, std::less<>> friends;  // folded id -> as added
    std::deque<ChatEvent> queue;
    // Fires once: whoever moves it into After leaves it null, and the client has to wait again to
    // be woken again.
    std::function<void()> wake;
    // The start of the idle time that sessionTimeout limits. Taking, starting to wait and being
    // woken all renew it; publishing alone does not.
    TimePoint lastTaken;
  };

  // A session stands in at most one of the two sets. The entry outlives its last session while it
  // still has history, so later joiners can be given it.
  struct Channel {
    std::set<Session*> members;
    std::set<Session*> applicants;  // request-only: they publish but receive nothing
    std::deque<std::pair<std::string, std::string>> history;  // sender, text; oldest first
  };

  // Work that runs once the lock is released.
  struct After {
    std::vector<std::function<void()>> wakes;
    std::function<void()> hook;
    // Call only with the mutex released: a callback that calls back into the service would
    // otherwise deadlock. Waiting clients are woken before the hook runs, so a slow hook does not
    // delay them.
    void Run() {
      for (auto& wake : wakes) wake();
      if (hook) hook();
    }
  };

  Impl(ChatServiceSettings s, TicketCheck t, Clock c)
      : settings(std::move(s)), tickets(std::move(t)), clock(std::move(c)) {
    if (!clock) clock = [] { return std::chrono::steady_clock::now(); };
  }

  ChatServiceSettings settings;
  TicketCheck tickets;
  Clock clock;

  mutable std::mutex mutex;
  Webhook webhook;
  ChannelGuard guard;
  std::random_device entropy;
  std::map<std::string, std::unique_ptr<Session>, std::less<>> sessions;
  std::map<std::string, std::set<Session*>, std::less<>> byUser;    // folded user -> live sessions
  // Keys may name users with no session at all, since a friend can be watched before connecting.
  // Sets that become empty are removed.
  std::map<std::string, std::set<Session*>, std::less<>> watchers;  // folded user -> watching sessions
  std::map<std::string, Channel, std::less<>> channels;
  std::map<std::string, std::string, std::less<>> closed;  // token -> reason
  // The tokens of closed in the order they were added; both must change together, or the trimming
  // in Remember would miss entries.
  std::deque<std::string> closedOrder;
  uint64_t statusCounter = 0;
  std::vector<std::string> overflowed;  // tokens to close before the lock is released

  // Each 32-bit word yields eight hex digits, lowest four bits first, so four words fill the 32
  // digits.
  std::string NewToken() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    while (out.size() < 32) {
      uint32_t word = entropy();
      for (int i = 0; i < 8 && out.size() < 32; ++i, word >>= 4) out.push_back(kDigits[word & 15]);
    }
    return out;
  }

  Session* Find(std::string_view token) {
    const auto it = sessions.find(token);
    return it == sessions.end() ? nullptr : it->second.get();
  }

  // The status set last among the user's live sessions wins. If one session sets 3 and another
  // later sets 1, the result is 1; once the second closes it is 3 again. Sessions that never set a
  // status are passed over, and with none left the user is offline.
  int32_t StatusOfKey(std::string_view key) const {
    const auto it = byUser.find(key);
    if (it == byUser.end()) return kChatOffline;
    const Session* latest = nullptr;
    for (const Session* s : it->second) {
      if (s->statusSeq != 0 && (!latest || s->statusSeq > latest->statusSeq)) latest = s;
    }
    return latest ? latest->status : kChatOffline;
  }

  void Push(Session& s, ChatEvent event, After& after) {
    // Only the newest queued event is considered for merging, so the order between channels and
    // other events is kept. Ten lines in a row for one channel become one event with ten senders
    // and ten texts, matched by position.
    if (event.kind == ChatEvent::Kind::Messages && !s.queue.empty()) {
      ChatEvent& last = s.queue.back();
      if (last.kind == ChatEvent::Kind::Messages && last.channel == event.channel) {
        std::move(event.senders.begin(), event.senders.end(), std::back_inserter(last.senders));
        std::move(event.texts.begin(), event.texts.end(), std::back_inserter(last.texts));
        Woken(s, after);
        return;
      }
    }
    s.queue.push_back(std::move(event));
    // With a limit of 2, the third separate event overflows. The client is not woken here; Close
    // does that, so that it finds the Closed event.
    if (s.queue.size() > settings.maxQueuedEvents) {
      // Closed once the operation is done, so that no one walking the sessions loses one.
      s.queue.clear();
      overflowed.push_back(s.token);
      return;
    }
    Woken(s, after);
  }

  // Closing tells watchers, which may overflow more queues.
  void CloseOverflowed(After& after) {
    // Works by token, since a token may be noted twice or its session already be gone, and Find
    // then gives null. Each close removes a session, so the loop ends even when closing causes
    // further overflows.
    while (!overflowed.empty()) {
      const std::string token = std::move(overflowed.back());
      overflowed.pop_back();
      if (Session* s = Find(token)) Close(*s, "overflow", after);
    }
  }

  void Woken(Session& s, After& after) {
    if (!s.wake) return;
    // Taking the callback out means several events queued in one operation wake the client once.
    after.wakes.push_back(std::exchange(s.wake, nullptr));
    s.lastTaken = clock();  // the waiting client is answered now
  }

  // `before` must be read with StatusOfKey ahead of the change; watchers hear nothing when the
  // combined status stays the same, as when another session of the user still decides it.
  void NotifyStatus(const std::string& key, int32_t before, After& after) {
    const int32_t now = StatusOfKey(key);
    if (now == before) return;
    const auto it = watchers.find(key);
    if (it == watchers.end()) return;
    for (Session* w : it->second) {
      const auto spelled = w->friends.find(key);
      if (spelled == w->friends.end()) continue;
      ChatEvent e;
      e.kind = ChatEvent::Kind::Status;
      // Each watcher is told in the spelling it added the friend with, not in the folded key.
      e.user = spelled->second;
      e.status = now;
      Push(*w, std::move(e), after);
    }
  }

  // Leaves s.channels untouched, because Close calls this while walking that very set. Other
  // callers erase the name there themselves.
  void Leave(Session& s, std::string_view name) {
    if (const auto g = s.guarded.find(name); g != s.guarded.end()) s.guarded.erase(g);
    const auto it = channels.find(name);
    if (it == channels.end()) return;
    it->second.members.erase(&s);
    it->second.applicants.erase(&s);
    if (it->second.members.empty() && it->second.applicants.empty() && it->second.history.empty()) {
      channels.erase(it);
    }
  }

  // Ends a live session: out of its channels and watch lists, its watchers told, its waiting
  // client woken to take the Closed event.
  void Close(Session& s, const std::string& reason, After& after) {
    // The session leaves the map but lives on in `held` until this method returns, so `s` stays
    // valid through the clean-up. Callers must not use it afterwards. Events still queued are
    // dropped with it.
    auto owned = sessions.extract(s.token);
    if (owned.empty()) return;
    std::unique_ptr<Session> held = std::move(owned.mapped());
    for (const std::string& name : held->channels) Leave(*held, name);
    // Done ahead of the status notice, so a session that watches its own user gets no event about
    // its own end.
    for (const auto& [key, spelling] : held->friends) {
      const auto w = watchers.find(key);
      if (w == watchers.end()) continue;
      w->second.erase(held.get());
      if (w->second.empty()) watchers.erase(w);
    }
    held->friends.clear();
    // Read while the session is still listed in byUser; after the removal below it would already
    // be the new status and no watcher would be told.
    const int32_t before = StatusOfKey(held->userKey);
    const auto u = byUser.find(held->userKey);
    if (u != byUser.end()) {
      u->second.erase(held.get());
      if (u->second.empty()) byUser.erase(u);
    }
    Remember(held->token, reason);
    if (held->wake) after.wakes.push_back(std::exchange(held->wake, nullptr));
    NotifyStatus(held->userKey, before, after);
  }

  void Remember(const std::string& token, const std::string& reason) {
    // A token already remembered keeps its first reason and is not listed twice.
    if (closed.emplace(token, reason).second) closedOrder.push_back(token);
    while (closedOrder.size() > kRememberedClosed) {
      closed.erase(closedOrder.front());
      closedOrder.pop_front();
    }
  }

  std::vector<ChatEvent> ClosedEvent(std::string_view token) const {
    ChatEvent e;
    e.kind = ChatEvent::Kind::Closed;
    const auto it = closed.find(token);
    // A token that never existed and one forgotten since its close get the same answer.
    e.reason = it == closed.end() ? "unknown_session" : it->second;
    return {std::move(e)};
  }

  void ExpireLocked(After& after) {
    const TimePoint now = clock();
    std::vector<Session*> late;
    for (const auto& [token, s] : sessions) {
      // A session is late at exactly the timeout, not only past it. A waiting client counts too,
      // from the moment its wait began.
      if (now - s->lastTaken >= settings.sessionTimeout) late.push_back(s.get());
    }
    // Close erases from sessions, which would invalidate a walk in progress, so the late ones are
    // gathered first and each is looked up again by token.
    std::vector<std::string> tokens;
    for (Session* s : late) tokens.push_back(s->token);
    for (const std::string& token : tokens) {
      if (Session* s = Find(token)) Close(*s, "timeout", after);
    }
    CloseOverflowed(after);
  }

  std::vector<ChatEvent> TakeLocked(Session& s) {
    s.lastTaken = clock();
    s.wake = nullptr;
    // The events are moved out, not copied, and the emptied queue starts afresh. Any wake left by
    // an earlier wait is dropped uncalled.
    std::vector<ChatEvent> out(std::make_move_iterator(s.queue.begin()), std::make_move_iterator(s.queue.end()));
    s.queue.clear();
    return out;
  }
};

ChatService::ChatService(ChatServiceSettings settings, TicketCheck tickets, Clock clock)
    : impl_(std::make_unique<Impl>(std::move(settings), std::move(tickets), std::move(clock))) {}

// Defined here because destroying the unique_ptr needs Impl to be a complete type.
ChatService::~ChatService() = default;

void ChatService::SetWebhook(Webhook hook) {
  std::lock_guard lock(impl_->mutex);
  impl_->webhook = std::move(hook);
}

void ChatService::SetChannelGuard(ChannelGuard guard) {
  std::lock_guard lock(impl_->mutex);
  impl_->guard = std::move(guard);
}

const ChatServiceSettings& ChatService::settings() const { return impl_->settings; }

ChatService::Connected ChatService::Connect(std::string_view appId, std::string_view ticket,
                                            std::string_view claimedUser, ChatTransport transport) {
  // Expire takes the mutex itself, so it has to run before this method locks it.
  Expire();
  Connected out;
  // With no app id configured every connect is refused, even one that sends an empty id. Settings
  // are read without the lock because nothing here changes them after construction.
  if (impl_->settings.appId.empty() || appId != impl_->settings.appId) {
    out.error = "wrong_app_id";
    return out;
  }
  // The ticket check reads the database: outside the lock.
  std::optional<std::string> account;
  try {
    // An empty ticket or an absent check leaves the account unset, which ends as invalid_ticket
    // below.
    if (!ticket.empty() && impl_->tickets) account = impl_->tickets(ticket);
  } catch (const std::exception&) {
    out.error = "unavailable";  // the accounts could not be read; the ticket may be fine
    return out;
  }
  if (!account || account->empty()) {
    out.error = "invalid_ticket";
    return out;
  }
  // Compared exactly, case included; an empty claim accepts whatever account the ticket gives.
  if (!claimedUser.empty() && claimedUser != *account) {
    out.error = "wrong_user";
    return out;
  }
  std::lock_guard lock(impl_->mutex);
  auto s = std::make_unique<Impl::Session>();
  // Remembered closed tokens are avoided as well, so that a new session is never confused with an
  // old one's Closed event.
  do {
    s->token = impl_->NewToken();
  } while (impl_->sessions.count(s->token) || impl_->closed.count(s->token));
  s->user = *account;
  s->userKey = Folded(*account);
  s->transport = transport;
  s->lastTaken = impl_->clock();
  // A session that has set no status leaves the user's status as it was.
  impl_->byUser[s->userKey].insert(s.get());
  out.session = s->token;
  out.user = s->user;
  // The key is read through a reference into the Session; moving the unique_ptr does not move the
  // object, so that reference stays valid.
  impl_->sessions.emplace(s->token, std::move(s));
  return out;
}

std::string ChatService::Subscribe(std::string_view session, const std::vector<std::string>& channels,
                                   int32_t messagesFromHistory) {
  // The guard reads the database: asked outside the lock, for the session's user.
  std::string user;
  ChannelGuard guard;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    user = s->user;
    guard = impl_->guard;
  }
  // None where the guard could not tell: refused.
  std::vector<std::optional<ChannelStanding>> standings(channels.size(), ChannelStanding{});
  if (guard) {
    for (size_t i = 0; i < channels.size(); ++i) {
      if (!ValidName(channels[i])) continue;
      try {
        standings[i] = guard(channels[i], user);
      } catch (const std::exception& e) {
        standings[i].reset();
        engine::Log::Warning("Chat: a join of " + channels[i] + " could not be checked: " + e.what());
      }
    }
  }
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    // Looked up again, because the session may have been closed while the lock was released for
    // the guard.
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    ChatEvent joined;
    joined.kind = ChatEvent::Kind::Subscribed;
    joined.channel = channels.empty() ? std::string() : channels.front();
    joined.channels = channels;
    std::vector<ChatEvent> pasts;
    for (size_t i = 0; i < channels.size(); ++i) {
      const std::string& name = channels[i];
      const std::optional<ChannelStanding>& standing = standings[i];
      // A guard that gave no answer counts as guarded with neither role, which makes `ok` false. A
      // guarded channel admits members and those with a standing request; an unguarded one admits
      // any valid name.
      const bool guarded = !standing || standing->guarded;
      const bool asMember = standing && standing->guarded && standing->member;
      const bool asApplicant = standing && standing->guarded && !standing->member && standing->requested;
      const bool ok = ValidName(name) && (!guarded || asMember || asApplicant);
      joined.results.push_back(ok);
      if (!ok) {
        // A refused join ends any earlier one: the standing it had is gone.
        if (ValidName(name) && s->channels.erase(name)) impl_->Leave(*s, name);
        continue;
      }
      Impl::Channel& channel = impl_->channels[name];
      s->channels.insert(name);
      // A repeated join may change the role, for example from applicant to member once accepted,
      // so the old role is cleared before the new one is set.
      channel.members.erase(s);
      channel.applicants.erase(s);
      s->guarded.erase(name);
      if (guarded) s->guarded[name] = asMember;
      if (asApplicant) {
        channel.applicants.insert(s);
        continue;  // nor any past text
      }
      channel.members.insert(s);
      // 0 and values below -1 ask for no past lines, and -1 asks for all of them. With 10 kept and
      // 3 asked for, the walk starts at index 7 and gives the latest three, oldest first.
      if (messagesFromHistory == 0 || messagesFromHistory < -1 || channel.history.empty()) continue;
      const size_t count = messagesFromHistory == -1
                               ? channel.history.size()
                               : std::min(channel.history.size(), static_cast<size_t>(messagesFromHistory));
      ChatEvent past;
      past.kind = ChatEvent::Kind::Messages;
      past.channel = name;
      for (auto it = channel.history.end() - static_cast<ptrdiff_t>(count); it != channel.history.end(); ++it) {
        past.senders.push_back(it->first);
        past.texts.push_back(it->second);
      }
      pasts.push_back(std::move(past));
    }
    // The past lines were held back until now so that the client learns of the join before any
    // line of those channels reaches it.
    impl_->Push(*s, std::move(joined), after);
    for (ChatEvent& past : pasts) impl_->Push(*s, std::move(past), after);
    impl_->CloseOverflowed(after);
  }
  after.Run();
  return {};
}

std::string ChatService::Unsubscribe(std::string_view session, const std::vector<std::string>& channels) {
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    for (const std::string& name : channels) {
      // A name that was not joined changes nothing, yet the event below still lists all names as
      // they were asked for.
      if (s->channels.erase(name)) impl_->Leave(*s, name);
    }
    ChatEvent left;
    left.kind = ChatEvent::Kind::Unsubscribed;
    left.channel = channels.empty() ? std::string() : channels.front();
    left.channels = channels;
    impl_->Push(*s, std::move(left), after);
    impl_->CloseOverflowed(after);
  }
  after.Run();
  return {};
}

std::string ChatService::Publish(std::string_view session, std::string_view channel, std::string_view text,
                                 bool forwardWebhook) {
  const std::string name(channel);
  std::string sender;
  ChannelGuard guard;
  std::optional<bool> joinedAsMember;  // none: joined while the channel was not guarded
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    if (text.size() > impl_->settings.maxBodyBytes) return "too_large";
    if (!s->channels.count(channel)) return "not_in_channel";
    sender = s->user;
    guard = impl_->guard;
    if (const auto g = s->guarded.find(channel); g != s->guarded.end()) joinedAsMember = g->second;
    // Applies to every channel, guarded or not, ahead of the guard's finer rules.
    if (std::string refused = SenderCheck(text, s->user); !refused.empty()) {
      if (joinedAsMember) engine::Log::Warning("Chat: refused a publish in " + name + " from " + sender);
      return refused;
    }
  }
  // The guard reads the database: asked outside the lock, as the web-hook is called.
  if (guard) {
    ChannelStanding now;
    try {
      now = guard(name, sender);
    } catch (const std::exception& e) {
      engine::Log::Warning("Chat: a publish in " + name + " from " + sender + " could not be checked: " + e.what());
      return "unavailable";
    }
    // The rules also hold when just one side says guarded: the channel became so after an open
    // join, or the join was guarded and the channel no longer is.
    if ((now.guarded || joinedAsMember) && !GuardAllows(text, sender, now, joinedAsMember.value_or(false))) {
      engine::Log::Warning("Chat: refused a publish in " + name + " from " + sender);
      return "wrong_sender";
    }
  }
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    if (!s->channels.count(channel)) return "not_in_channel";
    // Joined again meanwhile: the text was judged by a standing that is gone.
    const auto g = s->guarded.find(channel);
    const std::optional<bool> joinedNow = g == s->guarded.end() ? std::nullopt : std::optional<bool>(g->second);
    // If the session joined as an applicant and was accepted and joined again during the check,
    // false has become true, and the client must publish anew to be judged as a member.
    if (joinedNow != joinedAsMember) return "not_in_channel";
    const auto found = impl_->channels.find(channel);
    if (found == impl_->channels.end()) return "not_in_channel";
    Impl::Channel& room = found->second;
    // With a history size of 0 nothing is kept; otherwise the oldest lines go until the size fits.
    if (impl_->settings.channelHistory > 0) {
      room.history.emplace_back(sender, std::string(text));
      while (room.history.size() > impl_->settings.channelHistory) room.history.pop_front();
    }
    // The sender gets its own line back when it is a member. An applicant's line reaches the
    // members but not the applicant.
    for (Impl::Session* member : room.members) {
      ChatEvent e;
      e.kind = ChatEvent::Kind::Messages;
      e.channel = name;
      e.senders.push_back(sender);
      e.texts.emplace_back(text);
      impl_->Push(*member, std::move(e), after);
    }
    impl_->CloseOverflowed(after);
    if (forwardWebhook && impl_->webhook) {
      // Captures copies, because the hook runs after the lock is released: SetWebhook may have
      // replaced the hook by then.
      after.hook = [hook = impl_->webhook, name, sender, body = std::string(text)] { hook(name, sender, body); };
    }
  }
  after.Run();
  return {};
}

std::string ChatService::SendPrivate(std::string_view session, std::string_view target, std::string_view text) {
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    if (text.size() > impl_->settings.maxBodyBytes) return "too_large";
    if (!ValidName(target)) return "invalid_target";
    const std::string filtered = Filter(text, impl_->settings.bannedWords);
    const std::string sender = s->user;
    // Each session once, also when the target is the sender.
    std::set<Impl::Session*> to;
    // The folded key finds the candidates and the exact spelling then picks among them. The
    // sender's own sessions get a copy too, and a target with no live session is not reported as
    // an error.
    for (const std::string_view user : {std::string_view(target), std::string_view(sender)}) {
      const auto group = impl_->byUser.find(Folded(user));
      if (group == impl_->byUser.end()) continue;
      for (Impl::Session* r : group->second) {
        if (r->user == user) to.insert(r);
      }
    }
    for (Impl::Session* r : to) {
      ChatEvent e;
      e.kind = ChatEvent::Kind::Private;
      e.senders.push_back(sender);
      e.texts.push_back(filtered);
      impl_->Push(*r, std::move(e), after);
    }
    impl_->CloseOverflowed(after);
  }
  after.Run();
  return {};
}

std::string ChatService::SetStatus(std::string_view session, int32_t status) {
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    if (status < kChatOffline || status > kHighestStatus) return "invalid_status";
    const int32_t before = impl_->StatusOfKey(s->userKey);
    s->status = status;
    // Advanced even when the value is unchanged, so this session becomes the one that decides the
    // user's status.
    s->statusSeq = ++impl_->statusCounter;
    impl_->NotifyStatus(s->userKey, before, after);
    impl_->CloseOverflowed(after);
  }
  after.Run();
  return {};
}

std::string ChatService::AddFriends(std::string_view session, const std::vector<std::string>& users) {
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    Impl::Session* s = impl_->Find(session);
    if (!s) return "unknown_session";
    // All names are checked before any is added, so a refused call changes nothing.
    if (!std::all_of(users.begin(), users.end(), [](const std::string& u) { return ValidName(u); })) {
      return "invalid_user";
    }
    for (const std::string& user : users) {
      const std::string key = Folded(user);
      // Adding the same user in another spelling replaces the earlier one, so later status events
      // use the new spelling.
      s->friends[key] = user;
      impl_->watchers[key].insert(s);
      ChatEvent e;
      e.kind = ChatEvent::Kind::Status;
      e.user = user;
      // The current status is sent at once, since NotifyStatus reports only later changes.
      e.status = impl_->StatusOfKey(key);
      impl_->Push(*s, std::move(e), after);
    }
    impl_->CloseOverflowed(after);
  }
  after.Run();
  return {};
}

std::string ChatService::RemoveFriends(std::string_view session, const std::vector<std::string>& users) {
  std::lock_guard lock(impl_->mutex);
  Impl::Session* s = impl_->Find(session);
  if (!s) return "unknown_session";
  for (const std::string& user : users) {
    const std::string key = Folded(user);
    // Users that were never added are skipped without an error. No event is queued here, so there
    // is nothing to run after the lock.
    if (!s->friends.erase(key)) continue;
    const auto w = impl_->watchers.find(key);
    if (w == impl_->watchers.end()) continue;
    w->second.erase(s);
    if (w->second.empty()) impl_->watchers.erase(w);
  }
  return {};
}

void ChatService::Disconnect(std::string_view session) {
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    // An unknown or already closed token is ignored; a waiting client of the closed session is
    // woken.
    if (Impl::Session* s = impl_->Find(session)) impl_->Close(*s, "disconnected", after);
    impl_->CloseOverflowed(after);
  }
  after.Run();
}

std::vector<ChatEvent> ChatService::Take(std::string_view session) {
  // Expiring first means a client that returns too late gets its Closed event instead of renewing
  // its session.
  Expire();
  std::lock_guard lock(impl_->mutex);
  Impl::Session* s = impl_->Find(session);
  if (!s) return impl_->ClosedEvent(session);
  return impl_->TakeLocked(*s);
}

bool ChatService::TakeOrWait(std::string_view session, std::vector<ChatEvent>& out, std::function<void()> wake) {
  std::lock_guard lock(impl_->mutex);
  Impl::Session* s = impl_->Find(session);
  if (!s) {
    out = impl_->ClosedEvent(session);
    return true;
  }
  // The queue check and the storing of `wake` share one lock, so no event can slip in between and
  // go unnoticed.
  if (!s->queue.empty()) {
    out = impl_->TakeLocked(*s);
    return true;
  }
  out.clear();
  // Replaces an earlier wake without calling it. The callback carries no events: once woken, the
  // client has to take again.
  s->wake = std::move(wake);
  s->lastTaken = impl_->clock();
  return false;
}

void ChatService::Expire() {
  Impl::After after;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->ExpireLocked(after);
  }
  after.Run();
}

int32_t ChatService::StatusOf(std::string_view user) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->StatusOfKey(Folded(user));
}

size_t ChatService::sessions() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->sessions.size();
}

std::string ChatService::Filter(std::string_view text, const std::vector<std::string>& bannedWords) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    // The longest word that starts here wins, so a word inside a longer one leaves no tail.
    size_t matched = 0;
    for (const std::string& word : bannedWords) {
      // Skips empty words, words no longer than the best match so far, and words longer than the
      // rest of the text, which also keeps text[i + k] in range.
      if (word.empty() || word.size() <= matched || word.size() > text.size() - i) continue;
      bool same = true;
      for (size_t k = 0; k < word.size() && same; ++k) same = Lower(text[i + k]) == Lower(word[k]);
      if (same) matched = word.size();
    }
    if (matched > 0) {
      // The mask has a fixed length whatever the word's. With "ab" and "abc" banned, "xABCd"
      // becomes "x#####d": at index 1 the longer word wins and the scan resumes at 'd'.
      out += "#####";
      i += matched;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace platform
