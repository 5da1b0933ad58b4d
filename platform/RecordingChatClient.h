#pragma once

#include <string>
#include <vector>

#include "platform/ChatClient.h"

namespace platform {

// Connected from the start and in every channel; keeps what is published when given a list.
// For tests and benchmarks that hand the listener texts as one service pass would.
class RecordingChatClient final : public IChatClient {
 public:
  struct Published {
    std::string channel;
    std::string text;
    bool forward = false;
  };
  std::vector<Published>* published = nullptr;

  bool Connect(const std::string&, const std::string&, const ChatAuthValues&) override { return true; }
  void Service() override {}
  ChatState State() const override { return ChatState::ConnectedToChat; }
  bool CanChat() const override { return true; }
  bool CanChatInChannel(const std::string&) const override { return true; }
  ChatTransport Transport() const override { return ChatTransport::Tcp; }
  void UseBackgroundSendThread(bool) override {}
  void SetDebugOutputOff() override {}
  bool Subscribe(const std::vector<std::string>&, int32_t, int32_t) override { return true; }
  bool Unsubscribe(const std::vector<std::string>&) override { return true; }
  bool PublishMessage(const std::string& channel, const std::string& text, bool forward) override {
    if (published) published->push_back({channel, text, forward});
    return true;
  }
  bool SendPrivateMessage(const std::string&, const std::string&, bool) override { return true; }
  bool SetOnlineStatus(int32_t) override { return true; }
  bool AddFriends(const std::vector<std::string>&) override { return true; }
  bool RemoveFriends(const std::vector<std::string>&) override { return true; }
  void Disconnect() override {}
  void SendOutgoingCommands() override {}
};

}  // namespace platform
