#pragma once

// The chat service's wire on burrow-backend's HTTP server, spoken by HttpServer and
// LoopbackChatClient. All POST with JSON bodies:
//
//   /chat/connect  {"appId","appVersion","userId","transport":0|1}, the ticket in
//                  X-Authorization  →  200 {"session","user"} | 403 {"error"}
//   /chat/send     {"session","ops":[op, ...]}, taken in order
//                  →  200 {"errors":[one text per op, "" when taken]} | 404 {"error":"unknown_session"}
//   /chat/poll     {"session"}  →  held until events wait or the hold passes, then
//                  200 {"events":[event, ...]} (maybe empty); a "closed" event ends the session
//
// Malformed bodies get 400 {"error"}, bodies past kMaxChatRequestBytes 413. Both sides
// decode what they read as outside input: a clear error, never a throw.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ChatClient.h"

namespace platform::chatwire {

inline constexpr std::string_view kConnectPath = "/chat/connect";
inline constexpr std::string_view kSendPath = "/chat/send";
inline constexpr std::string_view kPollPath = "/chat/poll";
inline constexpr std::string_view kUnknownSession = "unknown_session";

// How long the server holds a poll with nothing to hand out.
inline constexpr int kChatPollHoldMs = 4000;
// Ops of one send; a client splits longer runs.
inline constexpr size_t kMaxChatOps = 64;
// A send of kMaxChatOps ops with the longest texts, escaped, and the rest of the body.
inline constexpr size_t kMaxChatRequestBytes = kMaxChatOps * kMaxChatBodyBytes * 2 + (64u << 10);
// The events of one poll: the service bounds what waits per session.
inline constexpr size_t kMaxChatReplyBytes = 64u << 20;

// True for the three paths above.
bool IsChatPath(std::string_view path);

struct ConnectRequest {
  std::string appId;
  std::string appVersion;
  std::string userId;
  ChatTransport transport = ChatTransport::Tcp;
};

struct ConnectReply {
  std::string session;  // empty when refused
  std::string user;
  std::string error;
};

struct Op {
  enum class Kind { Subscribe, Unsubscribe, Publish, Private, Status, AddFriends, RemoveFriends, Disconnect };
  Kind kind = Kind::Disconnect;
  std::vector<std::string> names;  // Subscribe/Unsubscribe: channels; AddFriends/RemoveFriends: users
  int32_t history = 0;             // Subscribe
  std::string target;              // Publish: the channel; Private: the user
  std::string text;                // Publish, Private
  bool webhook = false;            // Publish
  int32_t status = kChatOffline;   // Status
};

struct SendRequest {
  std::string session;
  std::vector<Op> ops;
};

// The service's events as the wire carries them.
struct Event {
  enum class Kind { Messages, Private, Subscribed, Unsubscribed, Status, Closed };
  Kind kind = Kind::Messages;
  std::string channel;
  std::vector<std::string> senders;
  std::vector<std::string> texts;
  std::vector<std::string> channels;
  std::vector<bool> results;
  std::string user;
  int32_t status = kChatOffline;
  std::string reason;
};

// What a decode gives: the value, or why the text is not one.
template <class T>
struct Decoded {
  std::optional<T> value;
  std::string error;
  explicit operator bool() const { return value.has_value(); }
};

std::string EncodeConnect(const ConnectRequest& request);
Decoded<ConnectRequest> DecodeConnect(std::string_view body);
std::string EncodeConnectReply(const ConnectReply& reply);
// A 200's body needs a session and a user; any other status's an error text.
Decoded<ConnectReply> DecodeConnectReply(int status, std::string_view body);

std::string EncodeSend(const SendRequest& request);
Decoded<SendRequest> DecodeSend(std::string_view body);
std::string EncodeErrors(const std::vector<std::string>& errors);
Decoded<std::vector<std::string>> DecodeErrors(std::string_view body);

std::string EncodePoll(std::string_view session);
// The session of a poll body.
Decoded<std::string> DecodePoll(std::string_view body);
std::string EncodeEvents(const std::vector<Event>& events);
Decoded<std::vector<Event>> DecodeEvents(std::string_view body);

// {"error": text}.
std::string ErrorBody(std::string_view error);

}  // namespace platform::chatwire
