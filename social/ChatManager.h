#pragma once

// The game's one connection to the chat service: channels with their last records, publishing
// and private sends, the word-filter probe, the online check, and a reconnect that never gives
// up. Main thread only; the service loop runs once a frame and the listener calls happen in it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Task.h"
#include "platform/ChatClient.h"
#include "social/ChatMessages.h"
#include "social/MutedUsers.h"

namespace burrow {

// An event whose handlers are registered at most once: adding removes an equal one first.
template <class... Args>
class DistinctEvent : public engine::Event<Args...> {
  using Base = engine::Event<Args...>;

 public:
  template <class T, class M>
    requires std::is_member_function_pointer_v<M>
  void Add(T* target, M method) {
    Base::Remove(target, method);
    Base::Add(target, method);
  }
  template <class F>
    requires std::is_function_v<F>
  void Add(F* fn) {
    Base::Remove(fn);
    Base::Add(fn);
  }
  template <class K>
  void Add(const K* key, typename Base::Callback fn) {
    Base::RemoveAll(key);
    Base::Add(key, std::move(fn));
  }
};

using ChatMessagePtr = std::shared_ptr<ChatMessageBase>;

// One channel the player is meant to be in. Equal when the ids are.
struct ChannelSettings {
  std::string id;
  // Past texts the service itself delivers on joining.
  int32_t historyCount = 0;
  bool sendWebhook = false;
  // The channel's history from elsewhere (the server), or none.
  std::function<engine::Task<std::vector<ChatMessagePtr>>()> getHistoryFunction;
  bool gettingHistory = false;

  friend bool operator==(const ChannelSettings& a, const ChannelSettings& b) { return a.id == b.id; }
};

class ChatManager : public engine::Component, private platform::IChatListener {
 public:
  static constexpr size_t MAX_HISTORY_SIZE = 100;
  // The waits of a publish in another channel and of the word-filter probe.
  static constexpr int kJoinWaitMs = 10000;
  static constexpr int kProfanityWaitMs = 10000;
  static constexpr int kStatusWaitMs = 2000;
  static constexpr int64_t kStatusCacheMs = 30000;
  static constexpr int kReconnectDelayMs = 2000;

  // The live instance; made (and kept across scene loads) on first use.
  static ChatManager* Instance();
  // The live instance without making one; null when none lives.
  static ChatManager* Current() { return instance_.get(); }

  // The deployment's application id, read at each connect.
  static const std::string& APP_ID();

  bool Connected() const;
  bool Connecting() const;

  void Connect(const std::string& userId, const std::vector<ChannelSettings>& channelSettings);
  void Disconnect();

  void StartUpdate();
  void StopUpdate();
  void StartReconnect();
  void StopReconnect();

  void SubscribeToChannels(const std::vector<ChannelSettings>& channels);
  void UnsubscribeToChannels(const std::vector<ChannelSettings>& channelSettings);

  void SendChatMessage(const std::string& channel, ChatMessageBase& message, bool sendWebhook);
  engine::Task<bool> SendMessageToOtherChannel(std::string channel, ChatMessagePtr message, bool sendWebhook);
  void SendPrivateMessage(const std::string& userId, RPCMessage& message);

  bool CanChatInChannel(const std::string& channel) const;
  // The set's entry, else a new blank one (not added).
  std::shared_ptr<ChannelSettings> GetChannelSettings(const std::string& channel) const;
  // The channel's stored list itself, or none.
  std::deque<ChatMessagePtr>* GetChannelHistory(const std::string& channel);

  // None when the text passes, else "InvalidSize", "ConnectionError", "Timeout" or "Profanity".
  engine::Task<std::optional<std::string>> CheckProfanity(std::string text, bool allowEmpty);
  engine::Task<bool> IsUserOnline(std::string userId);
  engine::Task<void> LoadChannelHistory(std::shared_ptr<ChannelSettings> s);

  // ---- state
  std::map<std::string, std::deque<ChatMessagePtr>> history;
  // At most one entry per id, in the order they were added.
  std::vector<std::shared_ptr<ChannelSettings>> channelSettings;
  std::unique_ptr<platform::IChatClient> chatClient;
  std::string userId;
  platform::ChatTransport connectionProtocol = platform::ChatTransport::Tcp;
  std::optional<engine::CancellationTokenSource> updateCancellationToken;
  std::optional<engine::CancellationTokenSource> reconnectCancelationToken;
  struct CachedStatus {
    bool online = false;
    int64_t expiresAt = 0;  // server milliseconds
  };
  std::unordered_map<std::string, CachedStatus> cachedPlayerStatus;
  std::unique_ptr<::burrow::MutedUsers> MutedUsers;

  DistinctEvent<std::string, ChatMessagePtr> OnMessageReceived;
  DistinctEvent<std::string, bool> OnChannelStatusChanged;
  DistinctEvent<std::shared_ptr<RPCMessage>> OnRPC;
  DistinctEvent<std::shared_ptr<ProfanityCheckMessage>> OnProfanityMessage;
  DistinctEvent<std::string, int32_t> OnUserStatusChanged;

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  // ---- listener
  void OnDisconnected() override;
  void OnConnected() override;
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override;
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channel) override;
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override;
  void OnUnsubscribed(const std::vector<std::string>& channels) override;
  void OnStatusUpdate(const std::string& user, int32_t status, bool gotMessage, const std::string& message) override;

  engine::Task<void> UpdateChat(engine::CancellationToken token);
  engine::Task<void> Reconnect(engine::CancellationToken token, uint64_t run);
  bool ReconnectRunning() const;
  void AddSettings(const ChannelSettings& s);
  void Join(const ChannelSettings& s);
  void HandleReceived(const std::string& channel, const std::string& sender, const std::string& text);
  bool Publish(const std::string& channel, const std::string& text, bool forward);
  bool SendPrivate(const std::string& target, const std::string& text);

  uint64_t reconnectRun_ = 0;
  bool servicing_ = false;
  std::vector<std::unique_ptr<platform::IChatClient>> retiredClients_;

  static inline engine::Ref<ChatManager> instance_;
};

}  // namespace burrow
