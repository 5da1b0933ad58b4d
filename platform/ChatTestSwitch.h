#pragma once

// A switch for tests of the chat's users: it wraps any chat client factory and can make the
// link fail the ways a network does (a transport that never connects, a link that drops),
// hold back join answers, swallow the service's echoes and status answers, and records what
// the game sent.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ChatClient.h"

namespace platform {

class ChatTestSwitch : public std::enable_shared_from_this<ChatTestSwitch> {
 public:
  // Made shared: the wrapped clients keep it.
  static std::shared_ptr<ChatTestSwitch> Create() { return std::shared_ptr<ChatTestSwitch>(new ChatTestSwitch()); }

  // Clients of `inner`, through this switch.
  ChatClientFactory Wrap(ChatClientFactory inner);

  // A connect on a refused transport starts (true) but fails on the client's next Service().
  bool refuseTcp = false;
  bool refuseUdp = false;
  // Join answers wait while set; ReleaseSubscriptions() lets them go.
  bool holdSubscriptions = false;
  // Private texts from the client's own user are swallowed.
  bool dropEchoes = false;
  // Status answers are swallowed.
  bool dropStatusReplies = false;

  // Every live client that is connected or connecting loses its link: the inner client is
  // disconnected, and the listener hears OnDisconnected on the client's next Service().
  void DropLink();
  // Stops holding; the held join answers reach their listeners on each client's next Service().
  void ReleaseSubscriptions();

  struct Published {
    std::string channel;
    std::string text;
    bool forwardWebhook = false;
  };
  struct PrivateSent {
    std::string target;
    std::string text;
  };
  // What the game did through the wrapped clients; sends only when the client took them.
  const std::vector<ChatTransport>& connects() const { return connects_; }
  const std::vector<Published>& published() const { return published_; }
  const std::vector<PrivateSent>& privates() const { return privates_; }
  const std::vector<std::string>& friendsAdded() const { return friendsAdded_; }
  const std::vector<int32_t>& statusesSet() const { return statusesSet_; }

 private:
  ChatTestSwitch() = default;
  class Client;
  std::vector<Client*> live_;
  std::vector<ChatTransport> connects_;
  std::vector<Published> published_;
  std::vector<PrivateSent> privates_;
  std::vector<std::string> friendsAdded_;
  std::vector<int32_t> statusesSet_;
};

}  // namespace platform
