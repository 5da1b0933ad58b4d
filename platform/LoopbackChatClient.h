#pragma once

// The chat client of burrow-backend's chat service, over its HTTP wire (ChatWire.h). Two
// threads of its own do the network: the sender carries the queued ops in order (and the
// connect), the poller long-polls while connected. What they get waits in an inbox that
// Service() empties on the main thread, calling the listener; the main thread never waits
// on the network, but for the short bounded wait of SendOutgoingCommands.

#include <memory>
#include <string>

#include "platform/ChatClient.h"
#include "platform/HttpTransport.h"

namespace platform {

struct LoopbackChatClientOptions {
  std::string baseUrl;  // burrow-backend's, like HttpBackendClientOptions::baseUrl
  // For connecting, sending and reading each; a poll's hold comes on top.
  double timeoutSeconds = 10;
  // How long SendOutgoingCommands waits for the queued ops to leave.
  double flushSeconds = 0.5;
  // HTTP itself; none: HttpTransport::Require().
  std::shared_ptr<IHttpTransport> http{};
};

class LoopbackChatClient final : public IChatClient {
 public:
  // Throws std::invalid_argument for a bad URL (loopback or https only, as for the backend
  // client) and std::runtime_error when HTTP can't be had.
  LoopbackChatClient(IChatListener& listener, ChatTransport transport, LoopbackChatClientOptions options);
  // Cancels a held poll and joins the threads; sends nothing more.
  ~LoopbackChatClient() override;
  LoopbackChatClient(const LoopbackChatClient&) = delete;
  LoopbackChatClient& operator=(const LoopbackChatClient&) = delete;

  bool Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth) override;
  void Service() override;
  ChatState State() const override;
  bool CanChat() const override;
  bool CanChatInChannel(const std::string& channel) const override;
  ChatTransport Transport() const override;
  void UseBackgroundSendThread(bool on) override;
  void SetDebugOutputOff() override;

  bool Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId, int32_t messagesFromHistory) override;
  bool Unsubscribe(const std::vector<std::string>& channels) override;
  bool PublishMessage(const std::string& channel, const std::string& message, bool forwardWebhook) override;
  bool SendPrivateMessage(const std::string& target, const std::string& message, bool encrypt) override;
  bool SetOnlineStatus(int32_t status) override;
  bool AddFriends(const std::vector<std::string>& users) override;
  bool RemoveFriends(const std::vector<std::string>& users) override;

  void Disconnect() override;
  void SendOutgoingCommands() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Makes none (and logs why) when the options can't make a client.
ChatClientFactory LoopbackChatClientFactory(LoopbackChatClientOptions options);

}  // namespace platform
