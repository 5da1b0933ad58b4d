/*
 * Puts a client between the game and an inner chat client: it is the inner one's listener and the
 * game's client at once, so it can alter traffic both ways. While `forced_` is empty, the inner
 * client decides the state and gets the calls. Once it is set, the switch answers alone and the
 * inner client is not serviced. Failures and releases are only marked when asked for, and the
 * outer listener hears of them in the next Service(). The clients reach the switch's flags and
 * records through `owner_`.
 */
#include "platform/ChatTestSwitch.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace platform {

// Listener of the inner client and client of the outer listener.
class ChatTestSwitch::Client final : public IChatClient, public IChatListener {
 public:
  Client(std::shared_ptr<ChatTestSwitch> owner, const ChatClientFactory& inner, IChatListener& outer,
         ChatTransport transport)
      : owner_(std::move(owner)), outer_(outer), transport_(transport) {
    // An empty factory leaves `inner_` null: State() is then NotStarted and Connect returns false,
    // unless the transport is refused.
    if (inner) inner_ = inner(*this, transport);
    owner_->live_.push_back(this);
  }
  // `live_` holds raw pointers, so a client must take itself off the list, or DropLink() would
  // call a dead one.
  ~Client() override {
    auto& live = owner_->live_;
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
  }

  void Drop() {
    // A forced client has no link left to lose, and one that never started gets no OnDisconnected.
    if (!inner_ || forced_ || !(inner_->CanChat() || IsChatConnecting(inner_->State()))) return;
    inner_->Disconnect();
    Fail();
  }
  void Release() { releaseDue_ = true; }

  // ---- IChatClient

  bool Connect(const std::string& appId, const std::string& appVersion, const ChatAuthValues& auth) override {
    // Each attempt is recorded, also one that is refused or that the inner client turns down.
    owner_->connects_.push_back(transport_);
    user_ = auth.userId;
    const bool refused = transport_ == ChatTransport::Tcp ? owner_->refuseTcp : owner_->refuseUdp;
    if (refused) {
      // A refused attempt looks like a slow connect: State() says ConnectingToChat until the next
      // Service() makes it Disconnected. The inner client hears nothing of it.
      forced_ = ChatState::ConnectingToChat;
      failDue_ = true;
      return true;
    }
    // A new attempt hands the state back to the inner client and cancels a failure not yet told.
    forced_.reset();
    failDue_ = false;
    return inner_ && inner_->Connect(appId, appVersion, auth);
  }

  void Service() override {
    if (failDue_) {
      // The flag and the state change before the listener is called, so it sees Disconnected, and
      // a Connect it makes from OnDisconnected is not undone afterwards.
      failDue_ = false;
      forced_ = ChatState::Disconnected;
      outer_.OnChatStateChange(ChatState::Disconnected);
      outer_.OnDisconnected();
      return;
    }
    if (releaseDue_) {
      releaseDue_ = false;
      // The answers are moved out and the channels freed first: the hold no longer blocks
      // CanChatInChannel inside OnSubscribed, and a callback that changes `held_` can't disturb
      // the loop.
      auto held = std::exchange(held_, {});
      heldChannels_.clear();
      for (const auto& [channels, results] : held) outer_.OnSubscribed(channels, results);
    }
    if (!forced_ && inner_) inner_->Service();
  }

  ChatState State() const override { return forced_ ? *forced_ : inner_ ? inner_->State() : ChatState::NotStarted; }
  bool CanChat() const override { return !forced_ && inner_ && inner_->CanChat(); }
  bool CanChatInChannel(const std::string& channel) const override {
    // The inner client may already count as joined, but a held channel stays closed until its
    // answer is delivered.
    return CanChat() && !heldChannels_.count(channel) && inner_->CanChatInChannel(channel);
  }
  ChatTransport Transport() const override { return transport_; }
  void UseBackgroundSendThread(bool on) override {
    if (inner_) inner_->UseBackgroundSendThread(on);
  }
  void SetDebugOutputOff() override {
    if (inner_) inner_->SetDebugOutputOff();
  }

  bool Subscribe(const std::vector<std::string>& channels, int32_t lastMessageId,
                 int32_t messagesFromHistory) override {
    return Linked() && inner_->Subscribe(channels, lastMessageId, messagesFromHistory);
  }
  bool Unsubscribe(const std::vector<std::string>& channels) override {
    return Linked() && inner_->Unsubscribe(channels);
  }
  bool PublishMessage(const std::string& channel, const std::string& message, bool forwardWebhook) override {
    if (!Linked() || !inner_->PublishMessage(channel, message, forwardWebhook)) return false;
    owner_->published_.push_back({channel, message, forwardWebhook});
    return true;
  }
  bool SendPrivateMessage(const std::string& target, const std::string& message, bool encrypt) override {
    if (!Linked() || !inner_->SendPrivateMessage(target, message, encrypt)) return false;
    owner_->privates_.push_back({target, message});
    return true;
  }
  bool SetOnlineStatus(int32_t status) override {
    if (!Linked() || !inner_->SetOnlineStatus(status)) return false;
    owner_->statusesSet_.push_back(status);
    return true;
  }
  bool AddFriends(const std::vector<std::string>& users) override {
    if (!Linked() || !inner_->AddFriends(users)) return false;
    owner_->friendsAdded_.insert(owner_->friendsAdded_.end(), users.begin(), users.end());
    return true;
  }
  bool RemoveFriends(const std::vector<std::string>& users) override {
    return Linked() && inner_->RemoveFriends(users);
  }
  void Disconnect() override {
    // A wanted disconnect drops the pending notice: after DropLink() and then Disconnect(), no
    // OnDisconnected follows.
    failDue_ = false;
    if (forced_) {
      forced_ = ChatState::Disconnected;
      return;
    }
    if (inner_) inner_->Disconnect();
  }
  void SendOutgoingCommands() override {
    if (Linked()) inner_->SendOutgoingCommands();
  }

  // ---- IChatListener (the inner client's calls)

  void DebugReturn(const std::string& message) override { outer_.DebugReturn(message); }
  void OnDisconnected() override {
    if (!forced_) outer_.OnDisconnected();  // a dropped link has told it already
  }
  void OnConnected() override { outer_.OnConnected(); }
  void OnChatStateChange(ChatState state) override {
    if (!forced_) outer_.OnChatStateChange(state);
  }
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override {
    outer_.OnGetMessages(channel, senders, messages);
  }
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channel) override {
    if (owner_->dropEchoes && sender == user_) return;
    outer_.OnPrivateMessage(sender, message, channel);
  }
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
    // Whole answers are kept in the order they came. The names also go into a set, for the lookup
    // in CanChatInChannel.
    if (owner_->holdSubscriptions) {
      held_.emplace_back(channels, results);
      heldChannels_.insert(channels.begin(), channels.end());
      return;
    }
    outer_.OnSubscribed(channels, results);
  }
  void OnUnsubscribed(const std::vector<std::string>& channels) override { outer_.OnUnsubscribed(channels); }
  void OnStatusUpdate(const std::string& user, int32_t status, bool gotMessage, const std::string& message) override {
    if (owner_->dropStatusReplies) return;
    outer_.OnStatusUpdate(user, status, gotMessage, message);
  }
  void OnUserSubscribed(const std::string& channel, const std::string& user) override {
    outer_.OnUserSubscribed(channel, user);
  }
  void OnUserUnsubscribed(const std::string& channel, const std::string& user) override {
    outer_.OnUserUnsubscribed(channel, user);
  }

 private:
  bool Linked() const { return !forced_ && inner_; }
  // The link is gone: the listener hears it on the next pass, as from a network.
  void Fail() {
    forced_ = ChatState::Disconnected;
    failDue_ = true;
    // Join answers of the lost link never reach the listener, even if ReleaseSubscriptions() comes
    // later.
    held_.clear();
    heldChannels_.clear();
  }

  std::shared_ptr<ChatTestSwitch> owner_;
  IChatListener& outer_;
  ChatTransport transport_;
  std::unique_ptr<IChatClient> inner_;
  std::string user_;
  // Set while the switch, not the inner client, decides the state.
  std::optional<ChatState> forced_;
  bool failDue_ = false;  // OnDisconnected on the next pass
  bool releaseDue_ = false;
  std::vector<std::pair<std::vector<std::string>, std::vector<bool>>> held_;
  std::set<std::string> heldChannels_;
};

// shared_from_this() needs a switch owned by a shared_ptr, which Create() sees to. The returned
// factory holds a share of its own, so it may outlive the caller's pointer.
ChatClientFactory ChatTestSwitch::Wrap(ChatClientFactory inner) {
  return [self = shared_from_this(), inner = std::move(inner)](IChatListener& listener, ChatTransport transport) {
    return std::unique_ptr<IChatClient>(std::make_unique<Client>(self, inner, listener, transport));
  };
}

void ChatTestSwitch::DropLink() {
  // Walks a copy, so a client made during a Drop() can't invalidate the iterators.
  for (Client* c : std::vector<Client*>(live_)) c->Drop();
}

void ChatTestSwitch::ReleaseSubscriptions() {
  // Cleared here, so answers from now on pass straight through. Service() delivers the held ones
  // before it serves the inner client, which keeps the order.
  holdSubscriptions = false;
  for (Client* c : live_) c->Release();
}

}  // namespace platform
