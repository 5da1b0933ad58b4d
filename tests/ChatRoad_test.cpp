// Two players chatting through one burrow-backend on loopback: A is the whole client in this
// process, on the test's clock; B is the whole client in a child process, in real time, that
// takes commands and reports what it sees.

#include <signal.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "server/ChatService.h"
#include "tests/PeerProcess.h"
#include "tests/RoadTest.h"
#include "tests/TwoPlayerRoad.h"

namespace burrow::tests {
namespace {

constexpr const char* kChannel = "road_team";

class ChatRoadTest : public TwoPlayerRoad<RoadTest> {
 protected:
  // The chat lines of A's channel history, as "sender: text".
  static std::vector<std::string> LinesOfA() {
    std::vector<std::string> lines;
    const auto* list = ChatManager::Instance()->GetChannelHistory(kChannel);
    if (!list) return lines;
    for (const ChatMessagePtr& record : *list) {
      if (const auto* line = record->As<ChatMessage>()) lines.push_back(line->id + ": " + line->msg);
      if (const auto* member = record->As<TeamMemberUpdate>()) lines.push_back(member->id + (member->j ? " joined" : " left"));
    }
    return lines;
  }
  static bool AHas(const std::string& line) {
    const std::vector<std::string> lines = LinesOfA();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void ASays(const std::string& text) {
    ChatMessage line;
    line.id = PlayerId();
    line.nm = "A";
    line.msg = text;
    ChatManager::Instance()->SendChatMessage(kChannel, line, false);
  }
};

TEST_F(ChatRoadTest, TwoPlayersChatInOneChannelUnderTheirOwnIds) {
  ASSERT_TRUE(LaunchA());
  const std::string a = PlayerId();
  const std::string b = LaunchB();
  ASSERT_FALSE(b.empty());
  ASSERT_NE(a, b);

  ChannelSettings team;
  team.id = kChannel;
  ChatManager::Instance()->SubscribeToChannels({team});
  ASSERT_TRUE(peer_->Send(std::string("join ") + kChannel));
  ASSERT_TRUE(WaitForPeer(std::string("joined ") + kChannel));
  ASSERT_TRUE(StepUntilReal([] { return ChatManager::Instance()->CanChatInChannel(kChannel); }));

  // A's line reaches B under A's id, and A's own history through the service's copy.
  ASays("hello from A");
  ASSERT_TRUE(WaitForPeer(std::string("message ") + kChannel + " 0 " + a + " hello from A"));
  EXPECT_TRUE(StepUntilReal([&] { return AHas(a + ": hello from A"); }));

  // B's line reaches A under B's id.
  ASSERT_TRUE(peer_->Send(std::string("say ") + kChannel + " hello from B"));
  EXPECT_TRUE(StepUntilReal([&] { return AHas(b + ": hello from B"); }));

  // A line of B's naming A is refused by the service: the line B sends after it arrives, the
  // forged one never does, on either side.
  ASSERT_TRUE(peer_->Send(std::string("forge ") + kChannel + " " + a + " forged line"));
  ASSERT_TRUE(peer_->Send(std::string("say ") + kChannel + " after the forgery"));
  ASSERT_TRUE(StepUntilReal([&] { return AHas(b + ": after the forgery"); }));
  ASSERT_TRUE(WaitForPeer(std::string("message ") + kChannel + " 0 " + b + " after the forgery"));
  EXPECT_FALSE(AHas(a + ": forged line"));
  EXPECT_FALSE(PeerSaw("forged line"));

  // A mutes B: B's next line stays out of A's history, B's member notice after it comes in.
  ChatManager::Instance()->MutedUsers->MuteUser(b, 60'000);
  ASSERT_TRUE(peer_->Send(std::string("say ") + kChannel + " a muted line"));
  ASSERT_TRUE(peer_->Send(std::string("member ") + kChannel + " 1"));
  ASSERT_TRUE(StepUntilReal([&] { return AHas(b + " joined"); }));
  EXPECT_FALSE(AHas(b + ": a muted line"));
  // B itself still sees its line.
  EXPECT_TRUE(WaitForPeer(std::string("message ") + kChannel + " 3 " + b));
  EXPECT_TRUE(PeerSaw("a muted line"));
}

TEST_F(ChatRoadTest, TheWordFilterAndTheOnlineStatusAnswerForOtherPlayers) {
  ASSERT_TRUE(LaunchA());
  const std::string b = LaunchB();
  ASSERT_FALSE(b.empty());
  ChatManager& chat = *ChatManager::Instance();

  // The sample server settings ban "darn".
  EXPECT_EQ(Await(chat.CheckProfanity("well, DARN it", false)), std::optional<std::optional<std::string>>("Profanity"));
  EXPECT_EQ(Await(chat.CheckProfanity("hello there", false)),
            std::optional<std::optional<std::string>>(std::optional<std::string>()));

  EXPECT_EQ(Await(chat.IsUserOnline(b)), std::optional<bool>(true));
  // B goes to the background: offline, but A answers from its cache until 30 s of server
  // time have passed.
  ASSERT_TRUE(peer_->Send("pause"));
  ASSERT_TRUE(peer_->Send("online " + PlayerId()));  // a round trip: B's pause has been handled
  ASSERT_TRUE(WaitForPeer("online "));
  EXPECT_EQ(Await(chat.IsUserOnline(b)), std::optional<bool>(true));
  // Once the cache has passed A asks the service again, which has B offline. B's status
  // travels from another process, so a loaded machine may take another round to show it.
  std::optional<bool> online;
  for (int round = 0; round < 3 && online != std::optional<bool>(false); ++round) {
    ASSERT_TRUE(PassServerSeconds(31));
    online = Await(chat.IsUserOnline(b));
  }
  EXPECT_EQ(online, std::optional<bool>(false));
  // Back from the background: a watcher that has not asked before sees B online at once
  // (B itself), and B sees A online.
  ASSERT_TRUE(peer_->Send("resume"));
  ASSERT_TRUE(peer_->Send("online " + b));
  EXPECT_EQ(WaitForPeer("online "), std::optional<std::string>("online " + b + " 1"));
  ASSERT_TRUE(peer_->Send("online " + PlayerId()));
  EXPECT_EQ(WaitForPeer("online "), std::optional<std::string>("online " + PlayerId() + " 1"));
}

TEST_F(ChatRoadTest, BothPlayersReconnectWhenTheBackendComesBack) {
  ASSERT_TRUE(LaunchA());
  const std::string a = PlayerId();
  const std::string b = LaunchB();
  ASSERT_FALSE(b.empty());
  ChannelSettings team;
  team.id = kChannel;
  ChatManager::Instance()->SubscribeToChannels({team});
  ASSERT_TRUE(StepUntilReal([] { return ChatManager::Instance()->CanChatInChannel(kChannel); }));

  const std::string listen = url_.substr(std::string("http://").size());
  process_->Signal(SIGTERM);
  ASSERT_TRUE(process_->WaitExit(std::chrono::seconds(10)));
  ASSERT_TRUE(StepUntilReal([] { return !ChatManager::Instance()->Connected(); }));
  ASSERT_TRUE(WaitForPeer("disconnected"));

  ASSERT_TRUE(StartBackend(listen));
  // A's rounds are 2 s of its stepped clock, B's of real time; a few rounds each.
  EXPECT_TRUE(StepUntilReal([] { return ChatManager::Instance()->Connected(); }));
  EXPECT_TRUE(WaitForPeer("connected"));
  // A is back in its channel, which B joins now: B's line reaches A.
  ASSERT_TRUE(StepUntilReal([] { return ChatManager::Instance()->CanChatInChannel(kChannel); }));
  ASSERT_TRUE(peer_->Send(std::string("join ") + kChannel));
  ASSERT_TRUE(WaitForPeer(std::string("joined ") + kChannel));
  ASSERT_TRUE(peer_->Send(std::string("say ") + kChannel + " back again"));
  EXPECT_TRUE(StepUntilReal([&] { return AHas(b + ": back again"); }));
}

// The client's embedded default: the chat service of the backend in this process. One
// connection per signed-in player, through a sign-in as another player and a relaunch.
TEST_F(ChatRoadTest, TheInProcessChatConnectsOnceAsTheSignedInPlayer) {
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(StepUntil([] { return ChatManager::Instance()->Connected(); }, 5));
  platform::ChatService& service = backend_->Chat();
  EXPECT_EQ(ChatManager::Instance()->userId, PlayerId());
  EXPECT_EQ(service.sessions(), 1u);
  EXPECT_EQ(service.StatusOf(PlayerId()), platform::kChatOnline);

  // A restart that signs in as another player (another device id) leaves the first one's
  // connection and connects as the second.
  const std::string first = PlayerId();
  engine::PlayerPrefs::SetString(MyProfile::kDeviceIdKey, "another-device");
  ConnectionStatus::Instance()->Restart();
  ASSERT_TRUE(StepUntil([this] { return initialized_ == 2; }));
  ASSERT_NE(PlayerId(), first);
  ASSERT_TRUE(StepUntil([] { return ChatManager::Instance()->Connected(); }, 5));
  EXPECT_EQ(ChatManager::Instance()->userId, PlayerId());
  EXPECT_EQ(service.sessions(), 1u);
  EXPECT_EQ(service.StatusOf(first), platform::kChatOffline);
  EXPECT_EQ(service.StatusOf(PlayerId()), platform::kChatOnline);

  // Quitting goes offline and leaves no session behind.
  Quit();
  EXPECT_EQ(service.sessions(), 0u);
  EXPECT_EQ(service.StatusOf(PlayerId()), platform::kChatOffline);
}

}  // namespace
}  // namespace burrow::tests
