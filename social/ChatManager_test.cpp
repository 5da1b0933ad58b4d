/*
 * Drives ChatManager through two fixtures. ChatReceiveTest puts a recording client under the
 * manager and calls the captured listener directly, so a text is handled in the very call that
 * delivers it. ChatServiceTest signs two accounts in to an in-process backend and lets the
 * engine's frames carry connecting, joining and waiting, with a switch in between that breaks the
 * link on demand. Both install a client factory before asking for the manager and restore the
 * previous one on the way out. Several tests are tables run against one live manager, so a row can
 * depend on the state the row before it left.
 */
#include "social/ChatManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "platform/ChatClient.h"
#include "platform/ChatTestSwitch.h"
#include "platform/RecordingChatClient.h"
#include "server/ChatService.h"
#include "server/LocalBackend.h"
#include "server/LocalChatClient.h"
#include "core/signin/MyProfile.h"
#include "social/ChatMessages.h"
#include "social/SocialTestSupport.h"

namespace burrow {
namespace {

// Seconds of one engine step. The waits in these tests are multiples of it, so a 2 s limit can be
// pinned to a frame: still pending after 19 steps, done after the 20th.
constexpr double kFrame = 0.1;

// ---------------------------------------------------------------- a client without a service

using RecordingClient = platform::RecordingChatClient;

// The manager over the recording client, with the listener it was given, so that a test hands
// it texts as one service pass would.
class ChatReceiveTest : public ::testing::Test {
 protected:
  // The id given to Connect. A record arriving from this sender counts as the player's own echo,
  // one from kOther as another player's.
  static constexpr const char* kMe = "ME";
  static constexpr const char* kOther = "OTHER";
  static constexpr const char* kChannel = "team_1";

  // The factory must be in place before the manager connects, because that is where the listener
  // is captured and published_ is hooked up.
  ChatReceiveTest() {
    previous_ = platform::ChatClients::SetFactory(
        [this](platform::IChatListener& l, platform::ChatTransport) -> std::unique_ptr<platform::IChatClient> {
          // ChatManager inherits the listener interface privately, so a test cannot call
          // OnGetMessages on chat itself. This pointer gives the same object through the
          // interface.
          listener_ = &l;
          auto client = std::make_unique<RecordingClient>();
          client->published = &published_;
          return client;
        });
    chat = ChatManager::Instance();
    chat->Connect(kMe, {});
    // Keyed by the fixture. A test that adds its own handler to this event needs a different key,
    // since DistinctEvent first removes whatever the key held and received would then stay empty.
    chat->OnMessageReceived.Add(this, [this](const std::string& channel, const ChatMessagePtr& m) {
      received.push_back({channel, m});
    });
    chat->OnRPC.Add(this, [this](const std::shared_ptr<RPCMessage>& m) { rpcs.push_back(m); });
  }
  // The installed factory captures this, so it must not stay registered once the fixture is gone.
  ~ChatReceiveTest() override { platform::ChatClients::SetFactory(std::move(previous_)); }

  // Splits the pairs into the two parallel lists the listener takes, matched by index, and hands
  // them over in one call, so several texts can be tested as one batch.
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
  // Builds a line whose record id equals its sender. A line whose id differs from the reported
  // sender is dropped, so tests about anything else need the two to agree.
  static std::string Line(const std::string& sender, const std::string& msg) {
    ChatMessage m;
    m.id = sender;
    m.msg = msg;
    return m.Serialize();
  }
  // Turns a channel's stored records, in order, into strings a table can compare: a chat line
  // gives its text, a join request by MUTED gives "join:MUTED", a member notice "moved:MUTED".
  // Records of other kinds add nothing, and a channel with no list looks the same as one with an
  // empty list.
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

  // The log capture and the preference store are declared ahead of the engine, so they exist
  // before it and, as members are destroyed in reverse, still exist while it shuts down.
  engine::LogCapture log;
  engine::ScopedPreferenceStore prefs;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  platform::ChatClientFactory previous_;
  platform::IChatListener* listener_ = nullptr;
  std::vector<RecordingClient::Published> published_;
  // Borrowed from ChatManager::Instance(); the fixture does not delete it.
  ChatManager* chat = nullptr;
  std::vector<std::pair<std::string, ChatMessagePtr>> received;
  std::vector<std::shared_ptr<RPCMessage>> rpcs;
};

// A notice names its record by id and by kind, and both must match. The rows share one list, so
// the two that match nothing come first, while both lines are still there, and the row that
// removes "gone" comes last. The notice is raised in each case, because a screen may show a record
// the history no longer has.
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
    // Drops the two lines delivered above, or the previous row's notice, so that a count of 1
    // means this notice alone.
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

// A record can be stored and raised, raised through OnRPC alone, or dropped without a trace in
// either. Muting hides a player's chat lines but lets join requests and member notices through,
// and a record whose id is not its sender's is dropped whichever of the two kinds it is.
TEST_F(ChatReceiveTest, WhatIsStoredRaisedOrDropped) {
  // Muted for 60,000 ms. The test steps no frames, so the mute holds through the whole table.
  chat->MutedUsers->MuteUser("MUTED", 60'000);
  JoinRequestMessage request;
  request.id = "MUTED";
  TeamMemberUpdate moved;
  moved.id = "MUTED";
  RPCMessage rpc;
  rpc.rpcType = RPCMessage::RPCType::updateTeam;
  ChatMessage forged;
  // The record names kMe, while its row delivers it as coming from kOther, so the id and the
  // sender disagree.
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
    // Clears the whole map, so what StoredTexts returns comes from this row only.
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
  // One matching entry is enough here, so either of the two rows with a wrong sender can supply
  // it.
  EXPECT_TRUE(log.Contains("Chat: dropped a record from OTHER naming ME", engine::LogLevel::Warning));
}

// The two kinds are filtered by sender in opposite directions. A notification counts only when
// another player sent it, while a probe counts only when it is the player's own coming back, which
// is what a word check waits for. Chat lines and unreadable texts sent privately raise neither
// event and are not stored.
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
  // A duration of 0 lifts the mute. The line that came while it held is not brought back, so only
  // "shown" is stored.
  chat->MutedUsers->MuteUser("MUTED", 0);
  Deliver({{"MUTED", Line("MUTED", "shown")}});
  EXPECT_EQ(StoredTexts(), (std::vector<std::string>{"shown"}));
}

// Covers two ways of registering. A target with a member function replaces an equal pair, while a
// keyed callable replaces whatever the key held, even different code. The counts show it: 1 after
// the first event, still 1 once the handler is removed, then 1 + 100 = 101. Had both keyed
// callables run, the total would be 111.
TEST_F(ChatReceiveTest, AHandlerAddedTwiceRunsOnce) {
  int calls = 0;
  struct Counter {
    int* calls;
    void Channel(std::string, bool) { ++*calls; }
  } counter{&calls};
  chat->OnChannelStatusChanged.Add(&counter, &Counter::Channel);
  chat->OnChannelStatusChanged.Add(&counter, &Counter::Channel);
  // Channel "a" was never joined; reporting it as left still raises the status event, which makes
  // this a handy trigger.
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

// Settings are kept by channel id, outlive Disconnect, and the first entry for an id wins.
// Connecting again with "team" and "other" keeps the history count at 5, not 50, keeps the first
// fetch function, and adds only "other", which makes two entries.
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
  // The test answers the join in the service's place. By the time the call returns, the fetch of
  // the first settings must have run exactly once.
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
  // chat is dangling from here on. The new manager could even land at the same address, so the
  // test compares the result with null and with a second call, not with the old pointer.
  ChatManager* again = ChatManager::Instance();
  EXPECT_NE(again, nullptr);
  EXPECT_EQ(ChatManager::Instance(), again);
}

// One batch holds a text that cannot be parsed, a line whose handler throws, and a good line. Each
// of the two failures logs one error and neither stops the texts after it. "throws" stays in the
// history although its handler failed.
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
  // Left unresolved at first, so the load stays suspended in its fetch and the busy flag can be
  // examined. The lambda below holds a copy that shares its state with this one, so setting the
  // result here reaches the task the manager awaits.
  engine::TaskCompletionSource<std::vector<ChatMessagePtr>> fetch;
  settings->getHistoryFunction = [fetch] { return fetch.task(); };
  received.clear();
  engine::Task<void> load = chat->LoadChannelHistory(settings);
  EXPECT_TRUE(settings->gettingHistory);
  // With gettingHistory set, the second call returns an already finished task: it neither fetches
  // nor waits for the first, so its completion does not mean the history is there.
  engine::Task<void> second = chat->LoadChannelHistory(settings);  // one fetch at a time
  EXPECT_TRUE(second.IsCompleted());
  // Setting the result resumes the load inside this call; the checks that follow need no engine
  // step.
  fetch.SetResult(loaded);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_FALSE(settings->gettingHistory);
  stored = StoredTexts();
  ASSERT_EQ(stored.size(), 150u);
  EXPECT_EQ(stored.front(), "old 0");
  EXPECT_EQ(stored.back(), "old 149");
  ASSERT_EQ(received.size(), 150u);
  // Compares pointers: the fetched objects themselves are passed on, not copies of them.
  EXPECT_EQ(received[0].second, loaded[0]);
  EXPECT_EQ(received[149].second, loaded[149]);
}

// The failure ends inside LoadChannelHistory: its task completes normally and the error goes to
// the log. The busy flag must be cleared on this path too. If it stayed set, the second call would
// return at once, calls would remain 1, and the channel could not load its history again.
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

// ---------------------------------------------------------------- over the in-process service

// The manager signed in as one account of a local backend, reaching its chat service through
// the test switch; a second account talks to the service directly.
class ChatServiceTest : public ::testing::Test {
 protected:
  // One constant feeds the backend's configuration, the client side and the other account's direct
  // connection, so that all three agree.
  static constexpr const char* kAppId = "5b0e1c9e-3f0a-4a57-9d0e-2c4f1e7a9b31";
  static constexpr const char* kTeam = "team_7";

  struct Account {
    std::string id;
    std::string ticket;
  };

  // The order matters. The configuration is written before the backend is made on that folder, and
  // the app id, factory and session ticket are set before the manager is first asked for.
  ChatServiceTest() {
    std::ofstream(folder_.path() / "server" / "backend.json")
        << R"({"chatAppId":")" << kAppId << R"(","chatBannedWords":["blast"]})";
    platform::LocalBackendOptions o;
    o.dataFolder = folder_.path().string();
    // The backend reads the same clock the engine was given, so server time, and with it the
    // expiry of cached statuses, moves with the stepped frames.
    o.nowMs = [clock = clock_] { return clock->UtcMilliseconds(); };
    backend = std::make_shared<platform::LocalBackend>(o);
    me = SignIn("device-me");
    other = SignIn("device-other");
    previousAppId_ = platform::ChatClients::SetAppId(kAppId);
    // The switch wraps the local client, so it can refuse a transport, drop the link or hold back
    // answers, and it records what the manager sends.
    previousFactory_ = platform::ChatClients::SetFactory(net->Wrap(platform::LocalChatClientFactory(backend)));
    MyProfile::sessionTicket = me.ticket;
    chat = ChatManager::Instance();
  }
  // The engine is ended first, by hand, so the manager goes down while its factory, app id and
  // ticket are still in place. Only then are the previous values restored.
  ~ChatServiceTest() override {
    engine_.reset();
    platform::ChatClients::SetFactory(std::move(previousFactory_));
    platform::ChatClients::SetAppId(std::move(previousAppId_));
    MyProfile::sessionTicket.clear();
    if (!otherSession.empty()) backend->Chat().Disconnect(otherSession);
  }

  // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value. After
  // a failed sign-in the test therefore carries on.
  Account SignIn(const std::string& device) {
    const auto reply =
        backend->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }
  // The other account's own session, online and in the team channel.
  void OtherJoins() {
    // Goes straight to the service, past the switch, so nothing this account does appears in the
    // records net keeps.
    const auto got = backend->Chat().Connect(kAppId, other.ticket, other.id, platform::ChatTransport::Tcp);
    ASSERT_FALSE(got.session.empty()) << got.error;
    otherSession = got.session;
    ASSERT_EQ(backend->Chat().SetStatus(otherSession, platform::kChatOnline), "");
    ASSERT_EQ(backend->Chat().Subscribe(otherSession, {kTeam}, 0), "");
  }
  static ChannelSettings Team() {
    ChannelSettings s;
    s.id = kTeam;
    return s;
  }
  // Connected and in the team channel.
  void ConnectInTeam() {
    // Three frames are enough for the connection and the join to be answered. A failed ASSERT in
    // this helper leaves only the helper, not the test that called it.
    chat->Connect(me.id, {Team()});
    Run(0.3);
    ASSERT_TRUE(chat->CanChatInChannel(kTeam));
  }
  // Frames of 0.1 s of real time.
  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame. In floating point 0.3 / 0.1 comes out just under 3,
    // and plain truncation would run two frames. A wait of 0 steps nothing.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine_->Step(kFrame);
  }
  // Reads the task without waiting for it. An unfinished task fails the test and yields a default
  // value, so the call neither blocks nor asks an incomplete task for its result.
  template <class T>
  T Result(const engine::Task<T>& task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.IsCompleted() ? task.GetResult() : T{};
  }

  social_test::TempFolder folder_{"burrow-chat-manager"};
  engine::LogCapture log;
  engine::ScopedPreferenceStore prefs;
  std::shared_ptr<engine::ManualClock> clock_ = std::make_shared<engine::ManualClock>();
  std::shared_ptr<platform::LocalBackend> backend;
  std::shared_ptr<platform::ChatTestSwitch> net = platform::ChatTestSwitch::Create();
  std::string previousAppId_;
  platform::ChatClientFactory previousFactory_;
  // Held by pointer so that the destructor can end it ahead of the other members.
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>(clock_);
  Account me;
  Account other;
  std::string otherSession;
  ChatManager* chat = nullptr;
  std::vector<std::pair<std::string, ChatMessagePtr>> received_;
};

using Transports = std::vector<platform::ChatTransport>;
constexpr auto kTcp = platform::ChatTransport::Tcp;
constexpr auto kUdp = platform::ChatTransport::Udp;

// The loop wakes every 2 s. At 2, 4 and 6 s it tries TCP again, and at 8 s, finding no link for
// the fourth time, it changes to UDP. The link is up at 8.1 s, but the loop notices only on its
// next wake at 10 s, so the reconnect token is still set in between. The four wakes without a link
// also give the four log lines counted at the end.
TEST_F(ChatServiceTest, ALostLinkIsTriedAgainEveryTwoSecondsSwitchingTransportAfterFourFailures) {
  struct Step {
    const char* name;
    double at;  // seconds since the link was lost
    bool connected;
    bool connecting;
    bool reconnecting;
    Transports connects;
  };
  std::vector<std::pair<std::string, bool>> statuses;
  chat->OnChannelStatusChanged.Add(this, [&statuses](const std::string& c, bool in) { statuses.emplace_back(c, in); });
  chat->Connect(me.id, {Team()});
  EXPECT_TRUE(chat->Connecting());
  Run(0.3);
  ASSERT_TRUE(chat->Connected());
  ASSERT_TRUE(chat->CanChatInChannel(kTeam));
  ASSERT_EQ(net->connects(), Transports{kTcp});
  EXPECT_EQ(statuses, (std::vector<std::pair<std::string, bool>>{{kTeam, true}}));

  // Set before the link drops, so that no TCP retry can succeed; UDP is left working.
  net->refuseTcp = true;
  net->DropLink();
  // Connected() turns false as soon as the link drops, whereas the channel's status event comes
  // only with the next frame's pass.
  EXPECT_FALSE(chat->Connected());
  const std::vector<Step> steps = {
      {"the lost link is seen", 0.0, false, false, true, {kTcp}},
      {"no try before 2 s", 1.9, false, false, true, {kTcp}},
      {"the first try at 2 s", 2.0, false, true, true, {kTcp, kTcp}},
      {"refused on its first pass", 2.1, false, false, true, {kTcp, kTcp}},
      {"the second", 4.0, false, true, true, {kTcp, kTcp, kTcp}},
      {"the third", 6.0, false, true, true, {kTcp, kTcp, kTcp, kTcp}},
      {"none between", 7.9, false, false, true, {kTcp, kTcp, kTcp, kTcp}},
      {"the fourth failure switches to UDP", 8.0, false, true, true, {kTcp, kTcp, kTcp, kTcp, kUdp}},
      {"UDP works", 8.1, true, false, true, {kTcp, kTcp, kTcp, kTcp, kUdp}},
      {"the loop sees it and ends", 10.0, true, false, false, {kTcp, kTcp, kTcp, kTcp, kUdp}},
      {"and tries no more", 30.0, true, false, false, {kTcp, kTcp, kTcp, kTcp, kUdp}},
  };
  Run(kFrame);  // the frame whose pass hears of the loss
  EXPECT_EQ(statuses.back(), (std::pair<std::string, bool>{kTeam, false}));
  // Table times count from the end of the frame that heard of the loss. Each row runs only the
  // difference from the row before, so the times must not decrease down the table.
  double now = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Run(s.at - now);
    now = s.at;
    EXPECT_EQ(chat->Connected(), s.connected);
    EXPECT_EQ(chat->Connecting(), s.connecting);
    EXPECT_EQ(chat->reconnectCancelationToken.has_value(), s.reconnecting);
    EXPECT_EQ(net->connects(), s.connects);
  }
  EXPECT_EQ(chat->connectionProtocol, kUdp);
  // Back in its channel over the new link, and online.
  Run(0.2);
  EXPECT_TRUE(chat->CanChatInChannel(kTeam));
  EXPECT_EQ(backend->Chat().StatusOf(me.id), platform::kChatOnline);
  // One line for each failed try.
  size_t failures = 0;
  for (const auto& e : log.entries()) failures += e.text.starts_with("Chat: no connection") ? 1 : 0;
  EXPECT_EQ(failures, 4u);
}

// Three failures come before the restart. If they still counted, the first wake after it would
// already pick UDP. Instead three more tries go over TCP, seven connects in all (1 + 3 + 3), and
// the fourth wake after the restart makes the change.
TEST_F(ChatServiceTest, AReconnectStartedAgainCountsItsFailuresFromNothing) {
  net->refuseTcp = true;
  chat->Connect(me.id, {});
  Run(kFrame);  // refused: the pass starts the reconnect loop
  Run(6.0);     // three failures
  ASSERT_EQ(net->connects(), (Transports{kTcp, kTcp, kTcp, kTcp}));
  // Moves the restart off the old loop's two-second beat. If that loop kept running beside the new
  // one, its extra tries would show up in the list.
  Run(0.5);
  chat->StartReconnect();
  Run(2.0 * 3);
  EXPECT_EQ(net->connects(), (Transports{kTcp, kTcp, kTcp, kTcp, kTcp, kTcp, kTcp}));
  Run(2.0);
  EXPECT_EQ(net->connects().back(), kUdp);
  Run(0.2);
  EXPECT_TRUE(chat->Connected());
  // A stopped loop tries no more.
  net->refuseUdp = true;
  net->DropLink();
  // The manager hears of the loss in this frame and starts its loop, so the stop has to come after
  // it to have a loop to end.
  Run(kFrame);
  chat->StopReconnect();
  const size_t tries = net->connects().size();
  Run(10);
  EXPECT_EQ(net->connects().size(), tries);
  EXPECT_FALSE(chat->Connected());
}

// A chat line is forwarded when either the caller or the channel's settings ask for it. A
// notification is not forwarded in either case, and a channel that is not joined gets nothing
// published at all.
TEST_F(ChatServiceTest, PublishingFollowsTheChannelAndTheWebhookRule) {
  ChannelSettings hooked;
  hooked.id = "hooked";
  hooked.sendWebhook = true;
  chat->Connect(me.id, {Team(), hooked});
  Run(0.3);
  ASSERT_TRUE(chat->CanChatInChannel("hooked"));

  struct Case {
    const char* name;
    std::string channel;
    bool rpc;
    bool argument;
    std::optional<bool> forwarded;  // none: nothing published
  };
  const std::vector<Case> cases = {
      {"a line in a channel not joined", "elsewhere", false, true, std::nullopt},
      {"a line in a plain channel", kTeam, false, false, false},
      {"a line asked to be forwarded", kTeam, false, true, true},
      {"a line in a webhook channel", "hooked", false, false, true},
      {"a notification asked to be forwarded", kTeam, true, true, false},
      {"a notification in a webhook channel", "hooked", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t before = net->published().size();
    std::unique_ptr<ChatMessageBase> m;
    if (c.rpc) {
      m = std::make_unique<RPCMessage>();
    } else {
      auto line = std::make_unique<ChatMessage>();
      line->id = me.id;
      line->msg = c.name;
      m = std::move(line);
    }
    chat->SendChatMessage(c.channel, *m, c.argument);
    if (!c.forwarded) {
      EXPECT_EQ(net->published().size(), before);
      continue;
    }
    ASSERT_EQ(net->published().size(), before + 1);
    const auto& sent = net->published().back();
    EXPECT_EQ(sent.channel, c.channel);
    EXPECT_EQ(sent.forwardWebhook, *c.forwarded);
    const auto record = ChatMessageBase::Deserialize(sent.text);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->type, c.rpc ? ChatMessageType::rpc : ChatMessageType::normal);
    // The test sets no stamp on the record, so it must have one by the time it is published.
    EXPECT_GT(record->ts, 0);
  }

  // A text over the service's bound is not sent.
  ChatMessage huge;
  huge.id = me.id;
  // The text alone fills the whole bound, so the serialized record, with its other fields added,
  // is certain to exceed it.
  huge.msg = std::string(platform::kMaxChatBodyBytes, 'x');
  const size_t before = net->published().size();
  chat->SendChatMessage(kTeam, huge, false);
  EXPECT_EQ(net->published().size(), before);
  EXPECT_TRUE(log.Contains("too large", engine::LogLevel::Warning));
}

// Of the three records published first, only the line is stored: the other player's notification
// goes to OnRPC, and the player's own echo is ignored. received_ ends at 2, the line and then the
// delete notice.
TEST_F(ChatServiceTest, AnotherPlayersTrafficReachesTheHistory) {
  ConnectInTeam();
  OtherJoins();
  received_.clear();
  chat->OnMessageReceived.Add(this, [this](const std::string& c, const ChatMessagePtr& m) { received_.emplace_back(c, m); });
  std::vector<std::shared_ptr<RPCMessage>> rpcs;
  chat->OnRPC.Add(this, [&rpcs](const std::shared_ptr<RPCMessage>& m) { rpcs.push_back(m); });

  ChatMessage line;
  line.id = other.id;
  line.msg = "hi";
  ASSERT_EQ(backend->Chat().Publish(otherSession, kTeam, line.Serialize(), false), "");
  RPCMessage theirs;
  theirs.rpcType = RPCMessage::RPCType::updateTeam;
  ASSERT_EQ(backend->Chat().Publish(otherSession, kTeam, theirs.Serialize(), false), "");
  RPCMessage mine;
  chat->SendChatMessage(kTeam, mine, false);  // the service echoes it to its sender too
  Run(0.2);
  ASSERT_NE(chat->GetChannelHistory(kTeam), nullptr);
  ASSERT_EQ(chat->GetChannelHistory(kTeam)->size(), 1u);
  EXPECT_EQ(chat->GetChannelHistory(kTeam)->front()->As<ChatMessage>()->msg, "hi");
  ASSERT_EQ(rpcs.size(), 1u);
  EXPECT_EQ(rpcs[0]->rpcType, RPCMessage::RPCType::updateTeam);

  DeleteRequestMessage notice;
  // The id is taken from the local object, while the manager holds a record rebuilt from the text.
  // The removal works only if the id comes out the same on both sides.
  notice.guid = *line.Id();
  notice.ttd = ChatMessageType::normal;
  ASSERT_EQ(backend->Chat().Publish(otherSession, kTeam, notice.Serialize(), false), "");
  Run(0.2);
  EXPECT_TRUE(chat->GetChannelHistory(kTeam)->empty());
  ASSERT_EQ(received_.size(), 2u);
  EXPECT_NE(received_[1].second->As<DeleteRequestMessage>(), nullptr);
}

// The checks have an order. Empty text is settled first, connected or not, and a missing
// connection is reported next. Only a non-empty text on a live connection is sent and waited for;
// it is answered in one frame, or ends as "Timeout" after 10 s when the echo is lost. The banned
// word is configured in lower case and must match "BLAST" too.
TEST_F(ChatServiceTest, TheWordFilterAnswers) {
  struct Case {
    const char* name;
    bool connected;
    bool dropEchoes;
    std::string text;
    bool allowEmpty;
    double answeredAfter;
    std::optional<std::string> result;
  };
  const std::vector<Case> cases = {
      {"empty, not allowed", true, false, "", false, 0, "InvalidSize"},
      {"empty, allowed", true, false, "", true, 0, std::nullopt},
      {"empty, not allowed, disconnected", false, false, "", false, 0, "InvalidSize"},
      {"empty, allowed, disconnected", false, false, "", true, 0, std::nullopt},
      {"disconnected", false, false, "hello", false, 0, "ConnectionError"},
      {"a clean text", true, false, "hello there", false, 0.1, std::nullopt},
      {"a banned word", true, false, "well, BLAST it", false, 0.1, "Profanity"},
      {"no echo", true, true, "hello", false, 10.0, "Timeout"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net->dropEchoes = c.dropEchoes;
    // Connects again only after a row that disconnected; the other connected rows reuse the link.
    if (c.connected && !chat->Connected()) ConnectInTeam();
    if (!c.connected) chat->Disconnect();
    engine::Task<std::optional<std::string>> check = chat->CheckProfanity(c.text, c.allowEmpty);
    // Checks that the answer is not early as well as not late: the timeout row is still pending at
    // 9.9 s and done at 10.0 s. Rows with 0 skip this, and their task must be complete without a
    // single frame.
    if (c.answeredAfter > 0) {
      Run(c.answeredAfter - kFrame);
      EXPECT_FALSE(check.IsCompleted());
      Run(kFrame);
    }
    EXPECT_EQ(Result(check), c.result);
  }
}

// Answers are cached by id regardless of letter case. The count of friends added shows when the
// service is really asked: 1 through the whole table, 2 once the first answer has expired, 3 after
// the cached offline answer has expired as well.
TEST_F(ChatServiceTest, OnlineAnswersAreCachedForThirtySecondsOfServerTime) {
  EXPECT_FALSE(Result(chat->IsUserOnline(other.id)));  // disconnected: not asked, not cached
  EXPECT_TRUE(chat->cachedPlayerStatus.empty());
  ConnectInTeam();
  OtherJoins();

  struct Case {
    const char* name;
    std::string id;
    bool dropReplies;
    double wait;
    bool online;
    size_t asked;  // friends added so far
  };
  std::string lower = other.id;
  std::string upper = other.id;
  // The cast to unsigned char is needed because tolower and toupper are undefined for negative
  // char values.
  for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // With digits alone both forms would be equal, and the row that asks in other letters would
  // prove nothing.
  ASSERT_NE(lower, upper) << "an id with letters";
  const std::vector<Case> cases = {
      {"asked", other.id, false, 0.1, true, 1},
      {"again within 30 s", other.id, false, 0, true, 1},
      {"in other letters", lower, false, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    net->dropStatusReplies = c.dropReplies;
    engine::Task<bool> ask = chat->IsUserOnline(c.id);
    Run(c.wait);
    EXPECT_EQ(Result(ask), c.online);
    EXPECT_EQ(net->friendsAdded().size(), c.asked);
  }
  // The service is asked with the upper-case form, whichever way the caller wrote the id.
  EXPECT_EQ(net->friendsAdded().back(), upper);

  // Past the 30 s the service is asked again; an answer that does not come counts as offline
  // and is kept as long.
  Run(30.0);
  net->dropStatusReplies = true;
  engine::Task<bool> ask = chat->IsUserOnline(other.id);
  Run(1.9);
  EXPECT_FALSE(ask.IsCompleted());
  Run(kFrame);
  EXPECT_FALSE(Result(ask));
  EXPECT_EQ(net->friendsAdded().size(), 2u);
  net->dropStatusReplies = false;
  // Replies flow again, yet the answer is still offline and no new friend is added: the reply that
  // failed to come within 2 s was cached like a real one.
  EXPECT_FALSE(Result(chat->IsUserOnline(other.id)));
  EXPECT_EQ(net->friendsAdded().size(), 2u);
  Run(30.0);
  engine::Task<bool> later = chat->IsUserOnline(other.id);
  Run(kFrame);
  EXPECT_TRUE(Result(later));
  EXPECT_EQ(net->friendsAdded().size(), 3u);
}

// The status changes inside the pause and resume calls themselves. No frame is stepped in between,
// which matters because a paused application may get no further frames in which to send it.
TEST_F(ChatServiceTest, TheBackgroundShowsThePlayerOffline) {
  ConnectInTeam();
  EXPECT_EQ(backend->Chat().StatusOf(me.id), platform::kChatOnline);
  engine_->SetApplicationPaused(true);
  EXPECT_EQ(backend->Chat().StatusOf(me.id), platform::kChatOffline);
  engine_->SetApplicationPaused(false);
  EXPECT_EQ(backend->Chat().StatusOf(me.id), platform::kChatOnline);
  chat->Disconnect();
  EXPECT_EQ(backend->Chat().StatusOf(me.id), platform::kChatOffline);
  // Without a connection nothing is sent.
  const size_t statuses = net->statusesSet().size();
  engine_->SetApplicationPaused(true);
  engine_->SetApplicationPaused(false);
  EXPECT_EQ(net->statusesSet().size(), statuses);
}

TEST_F(ChatServiceTest, AnotherChannelIsLeftAgainUnlessItIsInTheSet) {
  ConnectInTeam();
  OtherJoins();
  ASSERT_EQ(backend->Chat().Subscribe(otherSession, {"outside", "later"}, 0), "");
  backend->Chat().Take(otherSession);
  auto line = std::make_shared<ChatMessage>();
  line->id = me.id;
  line->msg = "passing by";

  // Joining, publishing and leaving again all fit in three frames. The channel is not in the set,
  // so the player is out of it afterwards.
  engine::Task<bool> sent = chat->SendMessageToOtherChannel("outside", line, false);
  Run(0.3);
  EXPECT_TRUE(Result(sent));
  ASSERT_FALSE(net->published().empty());
  EXPECT_EQ(net->published().back().channel, "outside");
  EXPECT_FALSE(chat->CanChatInChannel("outside"));

  // In the set but its join not answered yet: joined for the publish, and kept.
  net->holdSubscriptions = true;
  ChannelSettings later;
  later.id = "later";
  chat->SubscribeToChannels({later});
  EXPECT_FALSE(chat->CanChatInChannel("later"));
  engine::Task<bool> kept = chat->SendMessageToOtherChannel("later", line, false);
  Run(0.3);
  // Three frames were enough when the join was answered, so a task still pending here shows that
  // the publish waits for the join.
  EXPECT_FALSE(kept.IsCompleted());
  net->ReleaseSubscriptions();
  Run(0.3);
  EXPECT_TRUE(Result(kept));
  EXPECT_EQ(net->published().back().channel, "later");
  EXPECT_TRUE(chat->CanChatInChannel("later"));

  // A join that never answers gives up after 10 s.
  net->holdSubscriptions = true;
  // This join is held back and its channel is not in the set. The task is pending at 9.9 s and
  // gives false at 10 s, the limit in kJoinWaitMs.
  engine::Task<bool> never = chat->SendMessageToOtherChannel("silent", line, false);
  Run(9.9);
  EXPECT_FALSE(never.IsCompleted());
  Run(kFrame);
  EXPECT_FALSE(Result(never));
  // Disconnected: false at once.
  chat->Disconnect();
  // The team channel is in the set, but without a connection that does not help. Result also
  // requires the task to be complete before any frame runs.
  EXPECT_FALSE(Result(chat->SendMessageToOtherChannel(kTeam, line, false)));
}

TEST_F(ChatServiceTest, TheTicketGoesToTheServiceAndNeverToTheLog) {
  ConnectInTeam();
  net->refuseTcp = true;
  net->DropLink();
  // Five seconds take in the lost link and the retries at about 2 and 4 s, so the search below
  // covers log lines from connecting, from the loss and from failed attempts.
  Run(5);
  for (const auto& e : log.entries()) EXPECT_EQ(e.text.find(me.ticket), std::string::npos) << e.text;
}
}  // namespace
}  // namespace burrow
