/*
 * Checks the switch with a scripted inner client below it and a recording listener above it. A
 * test makes a wrapped client, sets the switch's flags or queues events on the fake, and runs
 * Service() passes. It then compares the lines the listener heard with the calls the fake got:
 * what shows on one side only was held back, swallowed or made up by the switch. The fakes are
 * reached through raw pointers, so a test must keep the wrapped client for as long as it looks at
 * its fake.
 */
#include "platform/ChatTestSwitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace platform {
namespace {

// An inner client that connects on its first Service() and plays back what the test queues
// for its listener.
class FakeChat final : public IChatClient {
 public:
  explicit FakeChat(IChatListener& listener, ChatTransport transport) : listener_(listener), transport_(transport) {}

  // Calls are noted even when they return false, so a test can tell a call the switch stopped from
  // one the fake turned down.
  std::vector<std::string> calls;
  // Events for the listener, played in this order on the next Service().
  std::vector<std::function<void(IChatListener&)>> incoming;
  std::set<std::string> channels;

  bool Connect(const std::string&, const std::string&, const ChatAuthValues& auth) override {
    calls.push_back("connect " + auth.userId);
    state_ = ChatState::ConnectingToChat;
    return true;
  }
  void Service() override {
    if (state_ == ChatState::ConnectingToChat) {
      state_ = ChatState::ConnectedToChat;
      listener_.OnConnected();
    }
    // The queue is emptied before it is played, so an event queued by a callback waits for the
    // next pass and does not grow the vector being walked.
    for (auto& e : std::exchange(incoming, {})) e(listener_);
  }
  ChatState State() const override { return state_; }
  bool CanChat() const override { return state_ == ChatState::ConnectedToChat; }
  bool CanChatInChannel(const std::string& c) const override { return CanChat() && channels.count(c); }
  ChatTransport Transport() const override { return transport_; }
  void UseBackgroundSendThread(bool) override {}
  void SetDebugOutputOff() override {}
  bool Subscribe(const std::vector<std::string>& cs, int32_t, int32_t) override {
    calls.push_back("subscribe " + cs.front());
    // The channel counts as joined at once, while the listener gets its answer only on the next
    // Service().
    channels.insert(cs.begin(), cs.end());
    incoming.push_back([cs](IChatListener& l) { l.OnSubscribed(cs, std::vector<bool>(cs.size(), true)); });
    return CanChat();
  }
  bool Unsubscribe(const std::vector<std::string>&) override { return CanChat(); }
  bool PublishMessage(const std::string& channel, const std::string& text, bool) override {
    calls.push_back("publish " + channel + " " + text);
    return CanChat();
  }
  bool SendPrivateMessage(const std::string& target, const std::string& text, bool) override {
    calls.push_back("private " + target + " " + text);
    return CanChat();
  }
  bool SetOnlineStatus(int32_t status) override {
    calls.push_back("status " + std::to_string(status));
    return CanChat();
  }
  bool AddFriends(const std::vector<std::string>& users) override {
    calls.push_back("friends " + users.front());
    return CanChat();
  }
  bool RemoveFriends(const std::vector<std::string>&) override { return CanChat(); }
  void Disconnect() override {
    calls.push_back("disconnect");
    state_ = ChatState::Disconnected;
  }
  void SendOutgoingCommands() override {}

 private:
  IChatListener& listener_;
  ChatTransport transport_;
  ChatState state_ = ChatState::NotStarted;
};

// Writes callbacks as short lines, so that one comparison covers both order and content. Only the
// first entry of a list is noted, so lists must not be empty and tests send one entry at a time.
// OnChatStateChange is not overridden and leaves no line, which is why a failed connect reads as
// just "disconnected".
class Heard final : public IChatListener {
 public:
  std::vector<std::string> lines;
  void OnDisconnected() override { lines.push_back("disconnected"); }
  void OnConnected() override { lines.push_back("connected"); }
  void OnGetMessages(const std::string& channel, const std::vector<std::string>&,
                     const std::vector<std::string>& texts) override {
    lines.push_back("msg " + channel + " " + texts.front());
  }
  void OnPrivateMessage(const std::string& sender, const std::string& text, const std::string&) override {
    lines.push_back("private " + sender + " " + text);
  }
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>&) override {
    lines.push_back("joined " + channels.front());
  }
  void OnUnsubscribed(const std::vector<std::string>& channels) override {
    lines.push_back("left " + channels.front());
  }
  void OnStatusUpdate(const std::string& user, int32_t status, bool, const std::string&) override {
    lines.push_back("status " + user + " " + std::to_string(status));
  }
  // Hands over the lines and starts afresh, so a check sees only what came since the last one.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

class ChatTestSwitchTest : public ::testing::Test {
 protected:
  // A wrapped client over a new fake, whose pointer lands in `fakes_`.
  std::unique_ptr<IChatClient> Make(Heard& heard, ChatTransport transport) {
    ChatClientFactory inner = [this](IChatListener& l, ChatTransport t) {
      auto fake = std::make_unique<FakeChat>(l, t);
      // The pointer is noted before the move gives the fake to the wrapped client, and it dangles
      // once that client is gone. Entries follow the order of creation: `fakes_[0]` belongs to the
      // first client made in the test, `fakes_.back()` to the newest.
      fakes_.push_back(fake.get());
      return std::unique_ptr<IChatClient>(std::move(fake));
    };
    return switch_->Wrap(inner)(heard, transport);
  }
  // Gives back a client in ConnectedToChat and a listener with no lines left. The transport must
  // not be refused at that time, or the check for "connected" fails. The user id "me" is what
  // `dropEchoes` later compares senders with.
  std::unique_ptr<IChatClient> Connected(Heard& heard, ChatTransport transport = ChatTransport::Tcp) {
    auto client = Make(heard, transport);
    EXPECT_TRUE(client->Connect("app", "1.0", {"me", "ticket"}));
    client->Service();
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"connected"});
    return client;
  }

  std::shared_ptr<ChatTestSwitch> switch_ = ChatTestSwitch::Create();
  std::vector<FakeChat*> fakes_;
};

TEST_F(ChatTestSwitchTest, AConnectOnARefusedTransportFailsOnTheNextPass) {
  struct Case {
    bool refuseTcp;
    bool refuseUdp;
    ChatTransport transport;
    bool refused;
  };
  // The flags work per transport: in the second case Tcp is refused but the client uses Udp, so it
  // connects as usual.
  const Case cases[] = {
      {true, false, ChatTransport::Tcp, true},
      {true, false, ChatTransport::Udp, false},
      {false, true, ChatTransport::Udp, true},
      {false, false, ChatTransport::Tcp, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.refuseTcp << c.refuseUdp << static_cast<int>(c.transport));
    switch_->refuseTcp = c.refuseTcp;
    switch_->refuseUdp = c.refuseUdp;
    Heard heard;
    auto client = Make(heard, c.transport);
    EXPECT_TRUE(client->Connect("app", "1.0", {"me", "ticket"}));
    // Both outcomes look alike here: the state is ConnectingToChat, whether the switch forces it
    // or the fake reports it.
    EXPECT_TRUE(IsChatConnecting(client->State()));
    client->Service();
    // The second pass would bring out a failure told twice, or an inner client served after the
    // failure.
    client->Service();
    if (c.refused) {
      EXPECT_TRUE(fakes_.back()->calls.empty());  // the inner client never connected
      EXPECT_EQ(client->State(), ChatState::Disconnected);
      EXPECT_FALSE(client->CanChat());
      EXPECT_EQ(heard.Take(), std::vector<std::string>{"disconnected"});
      EXPECT_FALSE(client->PublishMessage("c", "x", false));
    } else {
      EXPECT_EQ(fakes_.back()->calls, std::vector<std::string>{"connect me"});
      EXPECT_EQ(client->State(), ChatState::ConnectedToChat);
      EXPECT_EQ(heard.Take(), std::vector<std::string>{"connected"});
    }
    EXPECT_EQ(client->Transport(), c.transport);
  }
  // The four cases share one switch, so the list has an entry for each Connect in order, refused
  // ones included.
  EXPECT_EQ(switch_->connects(), (std::vector<ChatTransport>{ChatTransport::Tcp, ChatTransport::Udp, ChatTransport::Udp,
                                                             ChatTransport::Tcp}));
}

TEST_F(ChatTestSwitchTest, ADroppedLinkDisconnectsTheInnerClientAndTellsTheListenerOnce) {
  Heard heardA;
  Heard heardB;
  auto a = Connected(heardA);
  auto idle = Make(heardB, ChatTransport::Tcp);  // never connected: untouched
  // `idle` is in NotStarted, neither chatting nor connecting, so Drop() returns before it reaches
  // that fake.
  switch_->DropLink();
  EXPECT_EQ(fakes_[0]->calls.back(), "disconnect");
  EXPECT_TRUE(fakes_[1]->calls.empty());
  EXPECT_EQ(a->State(), ChatState::Disconnected);
  EXPECT_FALSE(a->CanChat());
  EXPECT_TRUE(heardA.Take().empty());  // only from Service()
  // This text is queued behind the drop. If Service() did not look at `forced_`, the listener
  // would also hear "msg c late".
  fakes_[0]->incoming.push_back([](IChatListener& l) { l.OnGetMessages("c", {"x"}, {"late"}); });
  a->Service();
  a->Service();
  idle->Service();
  EXPECT_EQ(heardA.Take(), std::vector<std::string>{"disconnected"});
  EXPECT_TRUE(heardB.Take().empty());
  EXPECT_EQ(fakes_[0]->incoming.size(), 1u);  // a dropped link moves nothing
  // Left in the queue, the late text would be played right after "connected" once the inner client
  // is served again.
  fakes_[0]->incoming.clear();
  // It connects again.
  EXPECT_TRUE(a->Connect("app", "1.0", {"me", "ticket"}));
  a->Service();
  EXPECT_EQ(heardA.Take(), std::vector<std::string>{"connected"});
  EXPECT_TRUE(a->CanChat());
}

TEST_F(ChatTestSwitchTest, HeldJoinAnswersWaitForTheRelease) {
  Heard heard;
  auto client = Connected(heard);
  switch_->holdSubscriptions = true;
  ASSERT_TRUE(client->Subscribe({"team"}, 0, 0));
  // The fake plays its answer in this pass, and the switch keeps it.
  client->Service();
  EXPECT_TRUE(heard.Take().empty());
  EXPECT_TRUE(fakes_[0]->CanChatInChannel("team"));
  EXPECT_FALSE(client->CanChatInChannel("team"));
  switch_->ReleaseSubscriptions();
  // The release only sets a mark. The channel opens in the next Service(), together with the
  // answer.
  EXPECT_FALSE(client->CanChatInChannel("team"));
  client->Service();
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"joined team"});
  EXPECT_TRUE(client->CanChatInChannel("team"));
  // Released, the next answer goes straight through.
  ASSERT_TRUE(client->Subscribe({"more"}, 0, 0));
  client->Service();
  EXPECT_EQ(heard.Take(), std::vector<std::string>{"joined more"});
}

TEST_F(ChatTestSwitchTest, EchoesAndStatusAnswersAreSwallowedOnlyWhenAsked) {
  struct Case {
    bool dropEchoes;
    bool dropStatus;
    std::vector<std::string> heard;
  };
  // Private texts are told apart by sender: "me" is the connected user, so "own" is an echo and
  // "other" is not. The third case shows that dropping status answers leaves echoes alone.
  const Case cases[] = {
      {false, false, {"private me own", "private you other", "status you 2"}},
      {true, false, {"private you other", "status you 2"}},
      {false, true, {"private me own", "private you other"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dropEchoes << c.dropStatus);
    switch_->dropEchoes = c.dropEchoes;
    switch_->dropStatusReplies = c.dropStatus;
    Heard heard;
    auto client = Connected(heard);
    // Set after Connected(), so the three events play in the pass below and not in the connecting
    // one.
    fakes_.back()->incoming = {
        [](IChatListener& l) { l.OnPrivateMessage("me", "own", ""); },
        [](IChatListener& l) { l.OnPrivateMessage("you", "other", ""); },
        [](IChatListener& l) { l.OnStatusUpdate("you", 2, false, ""); },
    };
    client->Service();
    EXPECT_EQ(heard.Take(), c.heard);
  }
}

TEST_F(ChatTestSwitchTest, RecordsWhatTheClientTook) {
  Heard heard;
  auto idle = Make(heard, ChatTransport::Tcp);
  // The switch forces nothing on `idle`, so the call does reach its fake, which returns false.
  // That answer is what keeps "unsent" off the list and the count below at 2.
  EXPECT_FALSE(idle->PublishMessage("c", "unsent", true));  // not connected: not recorded
  auto client = Connected(heard);
  EXPECT_TRUE(client->PublishMessage("c", "line", true));
  EXPECT_TRUE(client->PublishMessage("c", "rpc", false));
  EXPECT_TRUE(client->SendPrivateMessage("you", "psst", false));
  EXPECT_TRUE(client->AddFriends({"you"}));
  EXPECT_TRUE(client->SetOnlineStatus(2));
  ASSERT_EQ(switch_->published().size(), 2u);
  EXPECT_EQ(switch_->published()[0].text, "line");
  EXPECT_TRUE(switch_->published()[0].forwardWebhook);
  EXPECT_EQ(switch_->published()[1].text, "rpc");
  EXPECT_FALSE(switch_->published()[1].forwardWebhook);
  ASSERT_EQ(switch_->privates().size(), 1u);
  EXPECT_EQ(switch_->privates()[0].target, "you");
  EXPECT_EQ(switch_->privates()[0].text, "psst");
  EXPECT_EQ(switch_->friendsAdded(), std::vector<std::string>{"you"});
  EXPECT_EQ(switch_->statusesSet(), std::vector<int32_t>{2});
  // Passed on to the inner client too.
  EXPECT_EQ(fakes_[1]->calls, (std::vector<std::string>{"connect me", "publish c line", "publish c rpc",
                                                        "private you psst", "friends you", "status 2"}));
}

}  // namespace
}  // namespace platform
