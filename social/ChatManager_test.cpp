#include "social/ChatManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/ChatClient.h"
#include "social/ChatMessages.h"

namespace burrow {
namespace {

constexpr double kFrame = 0.1;

// ---------------------------------------------------------------- a client without a service

// Connected from the start and in every channel; records what is sent.
struct RecordingClient final : platform::IChatClient {
  struct Published {
    std::string channel;
    std::string text;
    bool forward = false;
  };
  std::vector<Published>* published = nullptr;

  bool Connect(const std::string&, const std::string&, const platform::ChatAuthValues&) override { return true; }
  void Service() override {}
  platform::ChatState State() const override { return platform::ChatState::ConnectedToChat; }
  bool CanChat() const override { return true; }
  bool CanChatInChannel(const std::string&) const override { return true; }
  platform::ChatTransport Transport() const override { return platform::ChatTransport::Tcp; }
  void UseBackgroundSendThread(bool) override {}
  void SetDebugOutputOff() override {}
  bool Subscribe(const std::vector<std::string>&, int32_t, int32_t) override { return true; }
  bool Unsubscribe(const std::vector<std::string>&) override { return true; }
  bool PublishMessage(const std::string& channel, const std::string& text, bool forward) override {
    published->push_back({channel, text, forward});
    return true;
  }
  bool SendPrivateMessage(const std::string&, const std::string&, bool) override { return true; }
  bool SetOnlineStatus(int32_t) override { return true; }
  bool AddFriends(const std::vector<std::string>&) override { return true; }
  bool RemoveFriends(const std::vector<std::string>&) override { return true; }
  void Disconnect() override {}
  void SendOutgoingCommands() override {}
};

// The manager over the recording client, with the listener it was given, so that a test hands
// it texts as one service pass would.
class ChatReceiveTest : public ::testing::Test {
 protected:
  static constexpr const char* kMe = "ME";
  static constexpr const char* kOther = "OTHER";
  static constexpr const char* kChannel = "team_1";

  ChatReceiveTest() {
    previous_ = platform::ChatClients::SetFactory(
        [this](platform::IChatListener& l, platform::ChatTransport) -> std::unique_ptr<platform::IChatClient> {
          listener_ = &l;
          auto client = std::make_unique<RecordingClient>();
          client->published = &published_;
          return client;
        });
    chat = ChatManager::Instance();
    chat->Connect(kMe, {});
    chat->OnMessageReceived.Add(this, [this](const std::string& channel, const ChatMessagePtr& m) {
      received.push_back({channel, m});
    });
    chat->OnRPC.Add(this, [this](const std::shared_ptr<RPCMessage>& m) { rpcs.push_back(m); });
  }
  ~ChatReceiveTest() override { platform::ChatClients::SetFactory(std::move(previous_)); }

  void Deliver(const std::vector<std::pair<std::string, std::string>>& senderAndText,
               const std::string& channel = kChannel) {
    std::vector<std::string> senders;
    std::vector<std::string> texts;
    for (const auto& [s, t] : senderAndText) {
      senders.push_back(s);
      texts.push_back(t);
    }
    listener_->OnGetMessages(channel, senders, texts);
  }
  static std::string Line(const std::string& sender, const std::string& msg) {
    ChatMessage m;
    m.id = sender;
    m.msg = msg;
    return m.Serialize();
  }
  std::vector<std::string> StoredTexts(const std::string& channel = kChannel) const {
    std::vector<std::string> out;
    if (const auto* list = chat->GetChannelHistory(channel)) {
      for (const auto& m : *list) {
        if (const auto* line = m->As<ChatMessage>()) out.push_back(line->msg);
        if (const auto* request = m->As<JoinRequestMessage>()) out.push_back("join:" + request->id);
        if (const auto* update = m->As<TeamMemberUpdate>()) out.push_back("moved:" + update->id);
      }
    }
    return out;
  }

  engine::LogCapture log;
  engine::ScopedPreferenceStore prefs;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  platform::ChatClientFactory previous_;
  platform::IChatListener* listener_ = nullptr;
  std::vector<RecordingClient::Published> published_;
  ChatManager* chat = nullptr;
  std::vector<std::pair<std::string, ChatMessagePtr>> received;
  std::vector<std::shared_ptr<RPCMessage>> rpcs;
};

TEST_F(ChatReceiveTest, DeleteNoticesRemoveTheMatchingRecordAndAlwaysRaise) {
  ChatMessage keep;
  keep.id = kOther;
  keep.msg = "keep";
  const std::string keepText = keep.Serialize();
  engine.Step(kFrame);  // another stamp
  ChatMessage gone;
  gone.id = kOther;
  gone.msg = "gone";
  const std::string goneText = gone.Serialize();
  Deliver({{kOther, keepText}, {kOther, goneText}});
  ASSERT_EQ(StoredTexts(), (std::vector<std::string>{"keep", "gone"}));

  struct Case {
    const char* name;
    std::string guid;
    ChatMessageType ttd;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"the right id of another kind", *gone.Id(), ChatMessageType::teamJoinRequest, {"keep", "gone"}},
      {"an id naming nothing", "nothing", ChatMessageType::normal, {"keep", "gone"}},
      {"the matching record", *gone.Id(), ChatMessageType::normal, {"keep"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    received.clear();
    DeleteRequestMessage notice;
    notice.guid = c.guid;
    notice.ttd = c.ttd;
    Deliver({{kOther, notice.Serialize()}});
    EXPECT_EQ(StoredTexts(), c.left);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, kChannel);
    ASSERT_NE(received[0].second->As<DeleteRequestMessage>(), nullptr);
    EXPECT_EQ(received[0].second->As<DeleteRequestMessage>()->guid, c.guid);
  }
}

TEST_F(ChatReceiveTest, WhatIsStoredRaisedOrDropped) {
  chat->MutedUsers->MuteUser("MUTED", 60'000);
  JoinRequestMessage request;
  request.id = "MUTED";
  TeamMemberUpdate moved;
  moved.id = "MUTED";
  RPCMessage rpc;
  rpc.rpcType = RPCMessage::RPCType::updateTeam;
  ChatMessage forged;
  forged.id = kMe;  // sent by another
  forged.msg = "forged";
  JoinRequestMessage forgedRequest;
  forgedRequest.id = kMe;

  struct Case {
    const char* name;
    std::string sender;
    std::string text;
    std::vector<std::string> stored;
    size_t raised;
    size_t rpcs;
  };
  const std::vector<Case> cases = {
      {"another's chat line", kOther, Line(kOther, "hello"), {"hello"}, 1, 0},
      {"a muted player's chat line", "MUTED", Line("MUTED", "hidden"), {}, 0, 0},
      {"a muted player's join request", "MUTED", request.Serialize(), {"join:MUTED"}, 1, 0},
      {"a muted player's member notice", "MUTED", moved.Serialize(), {"moved:MUTED"}, 1, 0},
      {"the player's own notification", kMe, rpc.Serialize(), {}, 0, 0},
      {"another's notification", kOther, rpc.Serialize(), {}, 0, 1},
      {"a chat line naming another sender", kOther, forged.Serialize(), {}, 0, 0},
      {"a join request naming another sender", kOther, forgedRequest.Serialize(), {}, 0, 0},
      {"a record of an unknown kind", kOther, R"({"type":9,"ts":1})", {}, 0, 0},
      {"a text that is no record", kOther, "not json", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chat->history.clear();
    received.clear();
    rpcs.clear();
    Deliver({{c.sender, c.text}});
    EXPECT_EQ(StoredTexts(), c.stored);
    EXPECT_EQ(received.size(), c.raised);
    EXPECT_EQ(rpcs.size(), c.rpcs);
    if (c.rpcs == 1) {
      EXPECT_EQ(rpcs[0]->rpcType, RPCMessage::RPCType::updateTeam);
    }
  }
  EXPECT_TRUE(log.Contains("Chat: dropped a record from OTHER naming ME", engine::LogLevel::Warning));
}

TEST_F(ChatReceiveTest, PrivateTextsRaiseOnlyOthersNotificationsAndOwnProbes) {
  std::vector<std::string> probes;
  chat->OnProfanityMessage.Add(this, [&probes](const std::shared_ptr<ProfanityCheckMessage>& m) {
    probes.push_back(m->msg);
  });
  RPCMessage rpc;
  ProfanityCheckMessage probe;
  probe.guid = NewGuid();
  probe.msg = "probe";
  struct Case {
    const char* name;
    std::string sender;
    std::string text;
    size_t rpcs;
    size_t probes;
  };
  const std::vector<Case> cases = {
      {"the player's own notification", kMe, rpc.Serialize(), 0, 0},
      {"another's notification", kOther, rpc.Serialize(), 1, 0},
      {"the player's own probe", kMe, probe.Serialize(), 0, 1},
      {"another's probe", kOther, probe.Serialize(), 0, 0},
      {"a chat line", kOther, Line(kOther, "private line"), 0, 0},
      {"no record", kOther, "[1,2", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rpcs.clear();
    probes.clear();
    listener_->OnPrivateMessage(c.sender, c.text, "");
    EXPECT_EQ(rpcs.size(), c.rpcs);
    EXPECT_EQ(probes.size(), c.probes);
    EXPECT_TRUE(chat->history.empty() || StoredTexts().empty());
  }
}

TEST_F(ChatReceiveTest, AnUnmutedPlayersLinesAreStoredAgain) {
  chat->MutedUsers->MuteUser("MUTED", 60'000);
  Deliver({{"MUTED", Line("MUTED", "hidden")}});
  chat->MutedUsers->MuteUser("MUTED", 0);
  Deliver({{"MUTED", Line("MUTED", "shown")}});
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"shown"}));
}

TEST_F(ChatReceiveTest, AHandlerAddedTwiceRunsOnce) {
  int calls = 0;
  struct Counter {
    int* calls;
    void Channel(std::string, bool) { ++*calls; }
  } counter{&calls};
  chat->OnChannelStatusChanged.Add(&counter, &Counter::Channel);
  chat->OnChannelStatusChanged.Add(&counter, &Counter::Channel);
  listener_->OnUnsubscribed({"a"});
  EXPECT_EQ(calls, 1);
  chat->OnChannelStatusChanged.Remove(&counter, &Counter::Channel);
  listener_->OnUnsubscribed({"a"});
  EXPECT_EQ(calls, 1);
  // Keyed callables too: the second replaces the first.
  chat->OnChannelStatusChanged.Add(&calls, [&calls](const std::string&, bool) { calls += 10; });
  chat->OnChannelStatusChanged.Add(&calls, [&calls](const std::string&, bool) { calls += 100; });
  listener_->OnUnsubscribed({"a"});
  EXPECT_EQ(calls, 101);
}

TEST_F(ChatReceiveTest, ConnectKeepsTheEarlierSettingsOfAChannel) {
  int firstCalls = 0;
  ChannelSettings first;
  first.id = "team";
  first.historyCount = 5;
  first.getHistoryFunction = [&firstCalls]() {
    ++firstCalls;
    return engine::Task<std::vector<ChatMessagePtr>>::FromResult({});
  };
  chat->SubscribeToChannels({first});
  chat->Disconnect();
  ChannelSettings second;
  second.id = "team";
  second.historyCount = 50;
  second.getHistoryFunction = []() -> engine::Task<std::vector<ChatMessagePtr>> {
    ADD_FAILURE() << "the later settings' history was fetched";
    return engine::Task<std::vector<ChatMessagePtr>>::FromResult({});
  };
  ChannelSettings other;
  other.id = "other";
  chat->Connect(kMe, {second, other});
  ASSERT_EQ(chat->channelSettings.size(), 2u);
  EXPECT_EQ(chat->GetChannelSettings("team")->historyCount, 5);
  listener_->OnSubscribed({"team"}, {true});
  EXPECT_EQ(firstCalls, 1);
  // Blank, and not added, for a channel outside the set.
  EXPECT_EQ(chat->GetChannelSettings("nowhere")->id, "");
  EXPECT_EQ(chat->channelSettings.size(), 2u);
}

TEST_F(ChatReceiveTest, TheInstanceIsOneObjectKeptAcrossSceneLoads) {
  engine.RegisterScene(1, "next", [](engine::Engine&) {});
  engine.LoadScene(1);
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(ChatManager::Instance(), chat);
  EXPECT_EQ(chat->gameObject().name(), "ChatManager");
  engine.DestroyImmediate(chat->gameObject());
  ChatManager* again = ChatManager::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(ChatManager::Instance(), again);
}

TEST_F(ChatReceiveTest, AFailingTextIsLoggedAndTheNextOneIsHandled) {
  bool thrown = false;
  chat->OnMessageReceived.Add(&thrown, [&thrown](const std::string&, const ChatMessagePtr& m) {
    if (m->As<ChatMessage>()->msg == "throws" && !thrown) {
      thrown = true;
      throw std::runtime_error("a handler failed");
    }
  });
  Deliver({{kOther, "{broken"}, {kOther, Line(kOther, "throws")}, {kOther, Line(kOther, "after")}});
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"throws", "after"}));
  EXPECT_TRUE(log.Contains("a handler failed", engine::LogLevel::Error));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

TEST_F(ChatReceiveTest, LiveTrafficKeepsTheLastHundredAHistoryLoadKeepsAll) {
  std::vector<std::pair<std::string, std::string>> lines;
  for (int i = 0; i < 101; ++i) lines.emplace_back(kOther, Line(kOther, std::to_string(i)));
  Deliver(lines);
  std::vector<std::string> stored = StoredTexts();
  ASSERT_EQ(stored.size(), ChatManager::MAX_HISTORY_SIZE);
  EXPECT_EQ(stored.front(), "1");
  EXPECT_EQ(stored.back(), "100");
  EXPECT_EQ(received.size(), 101u);

  auto settings = std::make_shared<ChannelSettings>();
  settings->id = kChannel;
  std::vector<ChatMessagePtr> loaded;
  for (int i = 0; i < 150; ++i) {
    auto m = std::make_shared<ChatMessage>();
    m->id = i % 2 ? kOther : "MUTED";  // no mute filter on loads
    m->msg = "old " + std::to_string(i);
    loaded.push_back(m);
  }
  chat->MutedUsers->MuteUser("MUTED", 60'000);
  engine::TaskCompletionSource<std::vector<ChatMessagePtr>> fetch;
  settings->getHistoryFunction = [fetch] { return fetch.task(); };
  received.clear();
  engine::Task<void> load = chat->LoadChannelHistory(settings);
  EXPECT_TRUE(settings->gettingHistory);
  engine::Task<void> second = chat->LoadChannelHistory(settings);  // one fetch at a time
  EXPECT_TRUE(second.IsCompleted());
  fetch.SetResult(loaded);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_FALSE(settings->gettingHistory);
  stored = StoredTexts();
  ASSERT_EQ(stored.size(), 150u);
  EXPECT_EQ(stored.front(), "old 0");
  EXPECT_EQ(stored.back(), "old 149");
  ASSERT_EQ(received.size(), 150u);
  EXPECT_EQ(received[0].second, loaded[0]);
  EXPECT_EQ(received[149].second, loaded[149]);
}

TEST_F(ChatReceiveTest, AFailedHistoryFetchIsLoggedAndCanBeTriedAgain) {
  auto settings = std::make_shared<ChannelSettings>();
  settings->id = kChannel;
  int calls = 0;
  settings->getHistoryFunction = [&calls]() -> engine::Task<std::vector<ChatMessagePtr>> {
    ++calls;
    return engine::Task<std::vector<ChatMessagePtr>>::FromException(
        std::make_exception_ptr(std::runtime_error("no history today")));
  };
  EXPECT_TRUE(chat->LoadChannelHistory(settings).IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("no history today", engine::LogLevel::Error));
  EXPECT_FALSE(settings->gettingHistory);
  EXPECT_TRUE(chat->LoadChannelHistory(settings).IsCompletedSuccessfully());
  EXPECT_EQ(calls, 2);
}

TEST_F(ChatReceiveTest, TheWebhookFlagNeverCarriesANotification) {
  ChannelSettings hooked;
  hooked.id = "hooked";
  hooked.sendWebhook = true;
  chat->SubscribeToChannels({hooked});
  struct Case {
    const char* name;
    std::string channel;
    bool rpc;
    bool argument;
    bool forwarded;
  };
  const std::vector<Case> cases = {
      {"a line in a plain channel", "plain", false, false, false},
      {"a line asked to be forwarded", "plain", false, true, true},
      {"a line in a webhook channel", "hooked", false, false, true},
      {"a notification asked to be forwarded", "plain", true, true, false},
      {"a notification in a webhook channel", "hooked", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    published_.clear();
    std::unique_ptr<ChatMessageBase> m;
    if (c.rpc) {
      m = std::make_unique<RPCMessage>();
    } else {
      auto line = std::make_unique<ChatMessage>();
      line->id = kMe;
      m = std::move(line);
    }
    chat->SendChatMessage(c.channel, *m, c.argument);
    ASSERT_EQ(published_.size(), 1u);
    EXPECT_EQ(published_[0].channel, c.channel);
    EXPECT_EQ(published_[0].forward, c.forwarded);
    const auto sent = ChatMessageBase::Deserialize(published_[0].text);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->type, c.rpc ? ChatMessageType::rpc : ChatMessageType::normal);
  }
}

}  // namespace
}  // namespace burrow
