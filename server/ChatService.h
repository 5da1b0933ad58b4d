#pragma once

// The chat service in the backend's process: sessions of signed-in players, channels with
// live traffic, private texts through the word filter, watched users' status. Safe to call
// from any thread. A session's events wait in its own queue until its client takes them:
// the in-process client once a frame, the loopback wire by long polling.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChatClient.h"

namespace platform {

struct ChatServiceSettings {
  // The deployment's application id; connects naming another are refused. Empty refuses all.
  std::string appId;
  // Each one, wherever it stands in a private text (letter case ignored), becomes "#####".
  std::vector<std::string> bannedWords;
  size_t maxBodyBytes = kMaxChatBodyBytes;
  // Texts kept per channel for subscribers asking for past messages.
  size_t channelHistory = 100;
  // A session whose client has not taken its events for this long is closed (the loopback
  // client that went away without a word).
  std::chrono::milliseconds sessionTimeout{30000};
  // Events waiting for a session past this many are dropped oldest first, and the session
  // closed: a client that stopped reading must not hold the server's memory.
  size_t maxQueuedEvents = 10000;
};

// One thing for a session's client, in the order it happened.
struct ChatEvent {
  enum class Kind : int32_t { Messages, Private, Subscribed, Unsubscribed, Status, Closed };
  Kind kind = Kind::Messages;
  std::string channel;               // Messages, Private (empty), Subscribed/Unsubscribed (first)
  std::vector<std::string> senders;  // Messages: one per text; Private: the sender
  std::vector<std::string> texts;    // Messages, Private: the texts
  std::vector<std::string> channels;  // Subscribed, Unsubscribed
  std::vector<bool> results;          // Subscribed
  std::string user;                   // Status
  int32_t status = kChatOffline;      // Status
  std::string reason;                 // Closed
};

// Where a user stands in a channel, as the guard sees it at the moment it is asked.
struct ChannelStanding {
  // The channel is guarded (names an existing alliance); the rest means nothing otherwise.
  bool guarded = false;
  bool member = false;
  bool mayAccept = false;  // a member who may admit applicants
  bool mayKick = false;    // a member who may remove others
  bool requested = false;  // a non-member with a join request on record
};

class ChatService {
 public:
  // The account of a live session ticket, none for an unknown or expired one.
  using TicketCheck = std::function<std::optional<std::string>(std::string_view ticket)>;
  // A text published with the forward flag, after it went out: channel, sender, text.
  using Webhook = std::function<void(const std::string& channel, const std::string& sender, const std::string& text)>;
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // Asked outside the service's lock on every join and publish: channel, user. May throw
  // when it cannot tell; the join or publish is then refused.
  using ChannelGuard = std::function<ChannelStanding(const std::string& channel, const std::string& user)>;

  ChatService(ChatServiceSettings settings, TicketCheck tickets, Clock clock = {});
  ~ChatService();
  ChatService(const ChatService&) = delete;
  ChatService& operator=(const ChatService&) = delete;

  void SetWebhook(Webhook hook);
  // Without one, every channel is open to every session.
  void SetChannelGuard(ChannelGuard guard);
  const ChatServiceSettings& settings() const;

  struct Connected {
    std::string session;  // unguessable; empty when refused
    std::string user;     // the authenticated user
    std::string error;    // why it was refused
  };
  // The user comes from the ticket; a `claimedUser` naming another is refused. Errors:
  // "wrong_app_id", "invalid_ticket", "wrong_user", "unavailable" (the check itself failed).
  Connected Connect(std::string_view appId, std::string_view ticket, std::string_view claimedUser,
                    ChatTransport transport);
  // An error text, empty when taken. Unknown sessions answer "unknown_session". A guarded
  // channel takes members, and applicants as request-only (they get none of its texts);
  // anyone else's result is false.
  std::string Subscribe(std::string_view session, const std::vector<std::string>& channels, int32_t messagesFromHistory);
  std::string Unsubscribe(std::string_view session, const std::vector<std::string>& channels);
  // Refused: a text over the size bound, a channel not joined, a chat line or join request
  // whose "id" is not the sender's; in a guarded channel also what the sender's standing
  // does not allow ("wrong_sender"; "unavailable" when the guard could not tell).
  std::string Publish(std::string_view session, std::string_view channel, std::string_view text, bool forwardWebhook);
  // To every session of `target`, and a copy to the sender's sessions, both filtered. An
  // empty or overlong target is "invalid_target".
  std::string SendPrivate(std::string_view session, std::string_view target, std::string_view text);
  std::string SetStatus(std::string_view session, int32_t status);
  // An empty or overlong user refuses the whole list ("invalid_user").
  std::string AddFriends(std::string_view session, const std::vector<std::string>& users);
  std::string RemoveFriends(std::string_view session, const std::vector<std::string>& users);
  void Disconnect(std::string_view session);

  // The events waiting for `session`, taken; a Closed event for a session that is gone. A
  // kept `wake` of TakeOrWait is dropped: that wait has its answer.
  std::vector<ChatEvent> Take(std::string_view session);
  // Takes like Take when events wait (true); otherwise keeps `wake` and calls it once, from
  // whichever thread adds the next event or closes the session (false). A later call
  // replaces a kept `wake`.
  bool TakeOrWait(std::string_view session, std::vector<ChatEvent>& out, std::function<void()> wake);
  // Closes the sessions past their time-out (a wait counts as a take when it starts and when
  // it is woken). Connect and Take call it too.
  void Expire();

  // A user's status as watchers see it: the last one set by any live session, offline when
  // none is alive or none has set one. Letter case is ignored, as watchers ignore it.
  int32_t StatusOf(std::string_view user) const;
  size_t sessions() const;

  // "#####" in place of every banned word.
  static std::string Filter(std::string_view text, const std::vector<std::string>& bannedWords);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
