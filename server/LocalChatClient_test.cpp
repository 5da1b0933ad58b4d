/*
 * Drives LocalChatClient against a LocalBackend in the same process, on a temporary data folder,
 * and compares what the listener heard with the exact calls expected, in order. The client
 * delivers its events from Service, so a test acts, calls Service and takes the record, with no
 * waiting or threads. The fixture's clock is a number the test can move, which lets a ticket
 * expire at once. Log captures show that tickets stay out of the log and that bad settings are
 * warned about.
 */
#include "server/LocalChatClient.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "engine/Log.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace fs = std::filesystem;
using testing::kTestNow;

// Written into the fixture's backend.json as well, so a connect has to name this id to be let in.
constexpr char kAppId[] = "chat-app";

// What a listener heard, one line per call, in order.
class Recorder final : public IChatListener {
 public:
  std::vector<std::string> heard;
  void OnDisconnected() override { heard.push_back("disconnected"); }
  void OnConnected() override { heard.push_back("connected"); }
  void OnGetMessages(const std::string& channel, const std::vector<std::string>& senders,
                     const std::vector<std::string>& messages) override {
    // Loops over the senders and indexes messages alike, so the two lists must be of the same
    // length.
    for (size_t i = 0; i < senders.size(); ++i) heard.push_back("msg " + channel + " " + senders[i] + " " + messages[i]);
  }
  void OnPrivateMessage(const std::string& sender, const std::string& message, const std::string& channel) override {
    heard.push_back("private " + sender + " " + message + " [" + channel + "]");
  }
  void OnSubscribed(const std::vector<std::string>& channels, const std::vector<bool>& results) override {
    for (size_t i = 0; i < channels.size(); ++i) heard.push_back("joined " + channels[i] + (results[i] ? " yes" : " no"));
  }
  void OnUnsubscribed(const std::vector<std::string>& channels) override {
    for (const auto& c : channels) heard.push_back("left " + c);
  }
  void OnStatusUpdate(const std::string& user, int32_t status, bool, const std::string&) override {
    heard.push_back("status " + user + " " + std::to_string(status));
  }
  // Empties the record as it returns it, so each comparison covers just what was heard since the
  // last one.
  std::vector<std::string> Take() { return std::exchange(heard, {}); }
};

// A backend on a data folder of its own, whose server settings name the chat's app id and
// banned words.
class LocalChatTest : public ::testing::Test {
 protected:
  LocalChatTest() {
    static std::atomic<int> folders{0};
    // The process id keeps test processes running side by side apart, and the counter does so for
    // the fixtures within one process. A folder left by an earlier process with the same id is
    // removed first.
    dir_ = fs::temp_directory_path() / ("burrow-chat-" + std::to_string(::getpid()) + "-" + std::to_string(++folders));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "server");
    // The game data is linked from the real data folder, while server is a folder of its own, so
    // its settings can differ.
    for (const char* linked : {"title-data", "catalogs"}) {
      fs::create_symlink(fs::path(BURROW_DATA_DIR) / linked, dir_ / linked);
    }
    std::ofstream(dir_ / "server" / "backend.json")
        << R"({"chatAppId": ")" << kAppId << R"(", "chatBannedWords": ["Frak"]})";
    LocalBackendOptions o;
    o.dataFolder = dir_.string();
    // Reads the fixture's clock at each call, so adding to now_ moves the backend's time. The
    // backend must not outlive the fixture for this.
    o.nowMs = [this] { return now_.load(); };
    o.randomSeed = 5;
    backend_ = std::make_shared<LocalBackend>(o);
  }
  ~LocalChatTest() override {
    // Released before its folder is deleted. Clients hold shares too, but they are locals of the
    // test body and are gone by now.
    backend_.reset();
    fs::remove_all(dir_);
  }

  struct Player {
    std::string id;
    std::string ticket;
  };
  // The same device gives the same account, made on first use. Missing reply fields come back as
  // empty strings.
  Player SignIn(const std::string& device) {
    const Reply reply =
        backend_->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", device}, {"createAccount", true}}, "");
    EXPECT_FALSE(reply.error);
    return {reply.result.value("playFabId", ""), reply.result.value("sessionTicket", "")};
  }

  // A client of `p` connected and in `channel`, the listener's record emptied.
  std::unique_ptr<IChatClient> Connected(Recorder& listener, const Player& p, const std::string& channel) {
    auto client = LocalChatClientFactory(backend_)(listener, ChatTransport::Tcp);
    // Two Service calls are needed: the first opens the session, without which Subscribe would be
    // refused, and the second takes the event that confirms the join.
    EXPECT_TRUE(client->Connect(kAppId, "1.0", {p.id, p.ticket}));
    client->Service();
    EXPECT_TRUE(client->Subscribe({channel}, 0, 0));
    client->Service();
    EXPECT_EQ(listener.Take(), (std::vector<std::string>{"connected", "joined " + channel + " yes"}));
    return client;
  }

  engine::LogCapture log_;
  std::atomic<int64_t> now_{kTestNow};
  fs::path dir_;
  std::shared_ptr<LocalBackend> backend_;
};

TEST_F(LocalChatTest, TheBackendsChatTakesLiveTicketsOnly) {
  const Player alice = SignIn("a");
  const Player banned = SignIn("b");
  // Banned after signing in, so the ticket was good when issued and it is the ban that makes the
  // service refuse it.
  ASSERT_TRUE(backend_->SetBanned(banned.id, true));
  ChatService& chat = backend_->Chat();
  EXPECT_EQ(chat.settings().bannedWords, std::vector<std::string>{"Frak"});
  struct Case {
    const char* name;
    std::string ticket;
    std::string error;
  };
  const Case cases[] = {
      {"signed in", alice.ticket, ""},
      {"made up", "0123456789ABCDEF", "invalid_ticket"},
      {"account banned", banned.ticket, "invalid_ticket"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = chat.Connect(kAppId, c.ticket, "", ChatTransport::Tcp);
    EXPECT_EQ(got.error, c.error);
    // The connect passes no user id, so the user it reports comes from the ticket. A refusal names
    // no user.
    EXPECT_EQ(got.user, c.error.empty() ? alice.id : "");
  }
  // The ticket is still live, so only the app id can be the reason. This has to come before the
  // clock is moved.
  EXPECT_EQ(chat.Connect("7c1d5f0e-3b2a-4c8e-9f61-2d4b8a0c5e17", alice.ticket, "", ChatTransport::Tcp).error,
            "wrong_app_id");
  // 24 hours are 86,400,000 ms. The ticket accepted in the first case is refused after that.
  now_ += 24LL * 60 * 60 * 1000;
  EXPECT_EQ(chat.Connect(kAppId, alice.ticket, "", ChatTransport::Tcp).error, "invalid_ticket");
  EXPECT_FALSE(log_.Contains(alice.ticket));
}

TEST(LocalChatSettings, TheShippedSettingsNameTheDeploymentsAppAndWrongTypesKeepTheDefaults) {
  engine::LogCapture log;
  {
    LocalBackendOptions o;
    o.dataFolder = BURROW_DATA_DIR;
    LocalBackend shipped(o);
    EXPECT_EQ(shipped.Chat().settings().appId, "7c1d5f0e-3b2a-4c8e-9f61-2d4b8a0c5e17");
    EXPECT_EQ(shipped.Chat().settings().bannedWords, (std::vector<std::string>{"darn", "blast"}));
  }
  // The folder holds only the settings file, with a number where the app id's string belongs and
  // another inside the word list.
  const fs::path dir = fs::temp_directory_path() / ("burrow-chat-settings-" + std::to_string(::getpid()));
  fs::create_directories(dir / "server");
  std::ofstream(dir / "server" / "backend.json") << R"({"chatAppId": 7, "chatBannedWords": ["ok", 3]})";
  {
    LocalBackendOptions o;
    o.dataFolder = dir.string();
    LocalBackend odd(o);
    EXPECT_EQ(odd.Chat().settings().appId, "");
    // One wrong entry drops the whole list: "ok" isn't kept either.
    EXPECT_TRUE(odd.Chat().settings().bannedWords.empty());
  }
  fs::remove_all(dir);
  EXPECT_TRUE(log.Contains("chatAppId", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("chatBannedWords", engine::LogLevel::Warning));
}

TEST_F(LocalChatTest, TwoPlayersChatInAChannelAndPrivately) {
  const Player alice = SignIn("a");
  const Player bob = SignIn("b");
  Recorder heardA;
  Recorder heardB;
  auto a = Connected(heardA, alice, "team");
  auto b = Connected(heardB, bob, "team");
  EXPECT_TRUE(a->CanChatInChannel("team"));
  EXPECT_FALSE(a->CanChatInChannel("other"));

  // The published line is JSON that names its sender, and that id must match the session's user,
  // as the refusal below shows.
  const std::string line = R"({"type":0,"id":")" + alice.id + R"(","msg":"hello"})";
  EXPECT_TRUE(a->PublishMessage("team", line, false));
  // A line under bob's name is refused by the service.
  EXPECT_FALSE(a->PublishMessage("team", R"({"type":0,"id":")" + bob.id + R"(","msg":"x"})", false));
  EXPECT_TRUE(a->SendPrivateMessage(bob.id, "what the FRAK", false));
  a->Service();
  b->Service();
  // The private text matches the banned "Frak" regardless of case, and its four letters come back
  // as five marks. The empty brackets show that a private text has no channel.
  const std::vector<std::string> expected = {"msg team " + alice.id + " " + line,
                                             "private " + alice.id + " what the ##### []"};
  // Both hear the same: a sender gets its own channel lines and private texts back.
  EXPECT_EQ(heardA.Take(), expected);
  EXPECT_EQ(heardB.Take(), expected);

  // Watching: the current status at once, then each change.
  EXPECT_TRUE(b->AddFriends({alice.id}));
  EXPECT_TRUE(a->SetOnlineStatus(kChatOnline));
  b->Service();
  // Alice has set no status when bob starts watching, so he first hears 0, then 2 once she is
  // online.
  EXPECT_EQ(heardB.Take(), (std::vector<std::string>{"status " + alice.id + " 0", "status " + alice.id + " 2"}));

  EXPECT_TRUE(a->Unsubscribe({"team"}));
  a->Service();
  EXPECT_EQ(heardA.Take(), std::vector<std::string>{"left team"});
  EXPECT_FALSE(a->CanChatInChannel("team"));

  // A local disconnect tells no one locally; the watcher sees the player go.
  a->Disconnect();
  EXPECT_EQ(a->State(), ChatState::Disconnected);
  EXPECT_FALSE(a->PublishMessage("team", line, false));
  a->Service();
  b->Service();
  EXPECT_TRUE(heardA.Take().empty());
  EXPECT_EQ(heardB.Take(), std::vector<std::string>{"status " + alice.id + " 0"});
  EXPECT_EQ(b->Transport(), ChatTransport::Tcp);
}

TEST_F(LocalChatTest, ARefusedConnectEndsDisconnected) {
  const Player alice = SignIn("a");
  struct Case {
    const char* name;
    std::string appId;
    ChatAuthValues auth;
  };
  // Each case has one thing wrong and the rest right. In the second the ticket is live but belongs
  // to someone other than the user named.
  const Case cases[] = {
      {"made-up ticket", kAppId, {alice.id, "not-a-ticket"}},
      {"other user", kAppId, {"someone-else", alice.ticket}},
      {"other app", "other-app", {alice.id, alice.ticket}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder heard;
    auto client = LocalChatClientFactory(backend_)(heard, ChatTransport::Udp);
    EXPECT_EQ(client->Transport(), ChatTransport::Udp);
    EXPECT_FALSE(client->Subscribe({"team"}, 0, 0));  // not connected: nothing done
    ASSERT_TRUE(client->Connect(c.appId, "1.0", c.auth));
    // Connect accepts even these, since nothing is checked until Service runs.
    EXPECT_EQ(client->State(), ChatState::ConnectingToChat);
    EXPECT_TRUE(IsChatConnecting(client->State()));
    client->Service();
    EXPECT_EQ(client->State(), ChatState::Disconnected);
    EXPECT_FALSE(client->CanChat());
    EXPECT_EQ(heard.Take(), std::vector<std::string>{"disconnected"});
  }
  EXPECT_EQ(backend_->Chat().sessions(), 0u);
  EXPECT_FALSE(log_.Contains(alice.ticket));
}

TEST_F(LocalChatTest, AServiceSideCloseReachesTheListener) {
  const Player alice = SignIn("a");
  const Player bob = SignIn("b");
  Recorder heardA;
  Recorder heardB;
  auto a = Connected(heardA, alice, "team");
  auto b = Connected(heardB, bob, "team");
  ASSERT_TRUE(a->Subscribe({"x"}, 0, 0));
  ASSERT_TRUE(b->Subscribe({"x"}, 0, 0));
  a->Service();
  b->Service();
  heardB.Take();
  // Bob's client stops taking until its queue overflows and the service closes the session.
  const size_t limit = backend_->Chat().settings().maxQueuedEvents;
  // Counting from 0 up to and including limit makes limit + 1 publishes, one more than a queue may
  // hold. Alice hears her own lines, so she takes her events at i = 0, 64, 128 and so on to keep
  // her queue from filling as well.
  for (size_t i = 0; i <= limit; ++i) {
    ASSERT_TRUE(a->PublishMessage(i % 2 ? "team" : "x", "t", false));
    if (i % 64 == 0) a->Service();
  }
  b->Service();
  EXPECT_EQ(b->State(), ChatState::Disconnected);
  EXPECT_FALSE(b->CanChatInChannel("team"));
  // The close is all that is delivered; the messages queued before it are not.
  EXPECT_EQ(heardB.Take(), std::vector<std::string>{"disconnected"});
  EXPECT_FALSE(b->PublishMessage("team", "t", false));
  // It may connect again.
  ASSERT_TRUE(b->Connect(kAppId, "1.0", {bob.id, bob.ticket}));
  b->Service();
  // The new session starts without channels, so no join is heard.
  EXPECT_EQ(heardB.Take(), std::vector<std::string>{"connected"});
  // Alice's session and bob's new one: the closed session is no longer counted.
  EXPECT_EQ(backend_->Chat().sessions(), 2u);
  b.reset();
  EXPECT_EQ(backend_->Chat().sessions(), 1u);  // a client that goes ends its session
}

}  // namespace
}  // namespace platform
