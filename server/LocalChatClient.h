#pragma once

// The chat client for the chat service of a backend in this process: the service's calls are
// made straight from the main thread, and the session's events are taken once a frame in
// Service(), where the listener hears of them.

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ChatClient.h"
#include "server/LocalBackend.h"

namespace platform {

class LocalChatClient final : public IChatClient {
 public:
  LocalChatClient(std::shared_ptr<LocalBackend> backend, IChatListener& listener, ChatTransport transport);
  ~LocalChatClient() override;
  LocalChatClient(const LocalChatClient&) = delete;
  LocalChatClient& operator=(const LocalChatClient&) = delete;

  bool Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth) override;
  void Service() override;
  ChatState State() const override { return state_; }
  bool CanChat() const override;
  bool CanChatInChannel(const std::string& channel) const override;
  ChatTransport Transport() const override { return transport_; }
  // In process nothing waits to be sent: each call reaches the service at once, so there is
  // no sender to move to a thread, no debug output to silence and nothing to flush.
  void UseBackgroundSendThread(bool) override {}
  void SetDebugOutputOff() override {}
  void SendOutgoingCommands() override {}

  bool Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId, int32_t messagesFromHistory) override;
  bool Unsubscribe(const std::vector<std::string>& channels) override;
  bool PublishMessage(const std::string& channel, const std::string& message, bool forwardWebhook) override;
  bool SendPrivateMessage(const std::string& target, const std::string& message, bool encrypt) override;
  bool SetOnlineStatus(int32_t status) override;
  bool AddFriends(const std::vector<std::string>& users) override;
  bool RemoveFriends(const std::vector<std::string>& users) override;
  void Disconnect() override;

 private:
  struct PendingConnect {
    std::string appId;
    ChatAuthValues auth;
  };
  void RunConnect();
  void Dispatch(const std::vector<ChatEvent>& events);
  void SetState(ChatState state);
  // A refusal is logged (never with the ticket) and turned into false.
  bool Done(const char* what, const std::string& error);

  std::shared_ptr<LocalBackend> backend_;
  IChatListener& listener_;
  ChatTransport transport_;
  ChatState state_ = ChatState::NotStarted;
  std::optional<PendingConnect> pending_;
  std::string session_;
  std::set<std::string, std::less<>> channels_;  // joined, as the service confirmed
};

// Clients of the chat service of `backend`, which they keep alive.
ChatClientFactory LocalChatClientFactory(std::shared_ptr<LocalBackend> backend);

}  // namespace platform
