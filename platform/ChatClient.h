#pragma once

// The chat service's client as the game sees it: one connection per signed-in player,
// channels with live traffic, private texts, watched users' status and the own status.
// Everything is called on the main thread; the listener is called only from Service(),
// once a frame. Two implementations: one for the chat service inside this process
// (server/LocalChatClient.h) and one for burrow-backend's over loopback HTTP
// (platform/LoopbackChatClient.h). A test switch (platform/ChatTestSwitch.h) wraps either.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The two transports the reconnect loop switches between. On the loopback wire both are
// HTTP; the service records which one a session named.
enum class ChatTransport : int32_t { Tcp = 0, Udp = 1 };

// The connection's states. Only ConnectedToChat can chat; the three connecting states are
// the ones a caller waits through.
enum class ChatState : int32_t {
  NotStarted = 0,
  ConnectingToLookup,
  ConnectedToLookup,
  Authenticating,
  Authenticated,
  ConnectingToChat,
  ConnectedToChat,
  Disconnecting,
  Disconnected,
  Queued,
};

// True for the three connecting states.
constexpr bool IsChatConnecting(ChatState s) {
  return s == ChatState::ConnectingToLookup || s == ChatState::ConnectedToLookup || s == ChatState::ConnectingToChat;
}

// Status codes of the service: a watched user is online only with kChatOnline.
constexpr int32_t kChatOffline = 0;
constexpr int32_t kChatOnline = 2;

// The largest text the service takes in a publish or a private send; larger ones are
// refused (and a client does not send them).
constexpr size_t kMaxChatBodyBytes = 4096;
// Channel names, user ids and the other short values of the wire.
constexpr size_t kMaxChatNameBytes = 128;

// What a connect carries. The service takes the user from the sign-in ticket and refuses a
// connect whose `userId` names another.
struct ChatAuthValues {
  std::string userId;
  std::string ticket;  // the backend session ticket; never logged
};

// Calls from the client, in Service() only.
class IChatListener {
 public:
  virtual ~IChatListener() = default;
  virtual void DebugReturn(const std::string& message) { (void)message; }
  virtual void OnDisconnected() = 0;
  virtual void OnConnected() = 0;
  virtual void OnChatStateChange(ChatState state) { (void)state; }
  // Parallel lists: the authenticated sender of each text.
  virtual void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                             const std::vector<std::string>& messages) = 0;
  virtual void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channel) = 0;
  virtual void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) = 0;
  virtual void OnUnsubscribed(const std::vector<std::string>& channels) = 0;
  virtual void OnStatusUpdate(const std::string& user, int32_t status, bool gotMessage, const std::string& message) = 0;
  virtual void OnUserSubscribed(const std::string& channel, const std::string& user) {
    (void)channel;
    (void)user;
  }
  virtual void OnUserUnsubscribed(const std::string& channel, const std::string& user) {
    (void)channel;
    (void)user;
  }
};

class IChatClient {
 public:
  virtual ~IChatClient() = default;

  // Starts connecting; false when it can't even start (the state says why).
  virtual bool Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth) = 0;
  // Moves the traffic: sends what waits (unless the background sender does) and calls the
  // listener for what came.
  virtual void Service() = 0;
  virtual ChatState State() const = 0;
  virtual bool CanChat() const = 0;
  virtual bool CanChatInChannel(const std::string& channel) const = 0;
  virtual ChatTransport Transport() const = 0;
  // Outgoing data leaves from a thread of the client's own instead of Service().
  virtual void UseBackgroundSendThread(bool on) = 0;
  virtual void SetDebugOutputOff() = 0;

  // Joins; each channel's result arrives through OnSubscribed. `messagesFromHistory` past
  // texts of a channel are delivered first (0: none, -1: all kept).
  virtual bool Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId,
                         int32_t messagesFromHistory) = 0;
  virtual bool Unsubscribe(const std::vector<std::string>& channels) = 0;
  virtual bool PublishMessage(const std::string& channel, const std::string& message, bool forwardWebhook) = 0;
  // The service delivers a copy to the sender too, through its word filter.
  virtual bool SendPrivateMessage(const std::string& target, const std::string& message, bool encrypt) = 0;
  virtual bool SetOnlineStatus(int32_t status) = 0;
  // Watched users: their status arrives through OnStatusUpdate, at once after adding and on
  // every change.
  virtual bool AddFriends(const std::vector<std::string>& users) = 0;
  virtual bool RemoveFriends(const std::vector<std::string>& users) = 0;

  virtual void Disconnect() = 0;
  // Sends what waits now, without waiting for the next pass or the background sender.
  virtual void SendOutgoingCommands() = 0;
};

// Makes a client for a listener and a transport. The listener outlives the client.
using ChatClientFactory = std::function<std::unique_ptr<IChatClient>(IChatListener& listener, ChatTransport transport)>;

// The factory the game uses and the deployment's application id; set by the app (or a test)
// at start-up. Without a factory every client fails to connect.
class ChatClients {
 public:
  static std::unique_ptr<IChatClient> Create(IChatListener& listener, ChatTransport transport);
  static ChatClientFactory SetFactory(ChatClientFactory factory);
  static const std::string& AppId();
  static std::string SetAppId(std::string appId);
};

}  // namespace platform
