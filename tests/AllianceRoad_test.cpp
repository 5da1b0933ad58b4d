// Two players in one alliance through one burrow-backend: A's whole client in this process,
// played through its off-screen window; B's whole client in a child process, played through
// its own. Both start from the late-game profile, so both may found and join alliances.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AllianceScreens.h"
#include "backend/gateway/PlayfabUtils.h"
#include "backend/records/TeamRecords.h"
#include "backend/records/TitleDataRecordsGame.h"
#include "core/signin/TitleData.h"
#include "engine/ui/Query.h"
#include "player/PlayerData.h"
#include "social/ChatManager.h"
#include "social/TeamManager.h"
#include "tests/LargeProfile.h"
#include "tests/OffscreenRoadTest.h"
#include "tests/TwoPlayerRoad.h"

namespace burrow::tests {
namespace {

// Both players' display name, from the profile.
constexpr const char* kName = "Late Gamer";

class AllianceRoadTest : public TwoPlayerRoad<OffscreenRoadTest> {
 protected:
  // The backend seeding every new account with the late-game profile, A's client on it with
  // its pointer on the window, and B's in its process: B's player id.
  std::string LaunchBoth() {
    if (!LaunchA({"--seed-profile", LargeProfilePath()})) return {};
    InstallTouches();
    if (!ClickStart()) return {};
    const std::string b = LaunchB();
    if (b.empty() || !B("click START", "clicked START")) return {};
    return b;
  }
  bool RestartA() {
    client_->Stop();
    client_.reset();
    if (!StartA()) return false;
    InstallTouches();
    return ClickStart();
  }

  AlliancePanel& Panel() {
    AlliancePanel* panel = client_->engine().FindObjectOfType<AlliancePanel>();
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  // A click on the named object of the panel where it is drawn.
  void ClickNamed(const std::string& name) {
    engine::GameObject* object = engine::ui::FindChild(Panel().gameObject(), name);
    ASSERT_NE(object, nullptr) << name;
    auto* button = object->GetComponent<engine::ui::Button>();
    ASSERT_NE(button, nullptr) << name;
    ClickButton(*button);
  }
  // A click into the field, then the keys as the window hands them on.
  void TypeInto(engine::ui::InputField& field, const std::string& text) {
    Draw();
    const engine::render::DrawItem* item = frame_.Find(field);
    ASSERT_NE(item, nullptr) << field.gameObject().name() << " is not drawn; shown: " << Shown();
    Tap(Centre(item->VisibleRect()));
    for (char c : text) {
      input_.TextTyped(std::string(1, c));
      Step();
    }
  }
  // A's frames until its window reads `text` (or no longer does).
  bool UntilDrawn(const std::string& text, bool shown = true) {
    return StepUntilReal([&] { return Drawn(text) == shown; });
  }
  // B's commands, each waited for until B reports `expect`.
  bool B(const std::string& command, const std::string& expect) {
    return peer_->Send(command) && WaitForPeer(expect).has_value();
  }
  // B's window read again and again until it reads `text`.
  bool BSees(const std::string& text) {
    for (int i = 0; i < 40; ++i) {
      if (!peer_->Send("drawn " + text)) return false;
      const std::optional<std::string> answer = WaitForPeer("drawn ");
      if (!answer) return false;
      if (*answer == "drawn 1 " + text) return true;
      PassRealMs(250);
    }
    return false;
  }
  void PassRealMs(int ms) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }
  // The server's answer to A about A's own membership and balances.
  GetMyTeamInfoResponse ServerMine() {
    engine::json::OrderedValue params = engine::json::OrderedValue::object();
    const auto reply =
        Await(PlayfabUtils::ExecuteCloudscript<GetMyTeamInfoResponse>("getMyTeamInfo", &params, nullptr, false));
    EXPECT_TRUE(reply.has_value());
    return reply.value_or(GetMyTeamInfoResponse{});
  }
  // The alliance as the server lists it to A, all members.
  TeamInfo ServerTeam(const std::string& id) {
    const auto team = Await(TeamManager::GetTeamData(id, true));
    EXPECT_TRUE(team && *team);
    return team && *team ? **team : TeamInfo{};
  }
  static bool Lists(const TeamInfo& team, const std::string& id, TeamRole role) {
    for (const TeamMember& m : team.members) {
      if (m.id == id) return m.role == static_cast<int32_t>(role);
    }
    return false;
  }
  // A founds an alliance through the panel's create view.
  void Found(const std::string& name, const std::string& modeButton) {
    ASSERT_NO_FATAL_FAILURE(Click("ALLIANCE"));
    ASSERT_TRUE(StepUntil([&] { return Panel().IsOpen(); }, 2));
    ASSERT_NO_FATAL_FAILURE(Click("CREATE"));
    ASSERT_EQ(Panel().view(), AlliancePanel::View::Create);
    ASSERT_NO_FATAL_FAILURE(TypeInto(*Panel().nameInput, name));
    ASSERT_NO_FATAL_FAILURE(TypeInto(*Panel().signatureInput, "We dig"));
    ASSERT_NO_FATAL_FAILURE(ClickNamed(modeButton));
    Draw();
    Shot("alliance-01-create-" + modeButton);
    ASSERT_NO_FATAL_FAILURE(ClickNamed("CreateConfirmButton"));
    ASSERT_TRUE(StepUntilReal([] { return !TeamManager::teamInfo.id.empty(); }));
    ASSERT_TRUE(StepUntilReal([&] { return Panel().view() == AlliancePanel::View::Team && Drawn(name); })) << Shown();
  }
  // B finds `name` by a search for `words` and presses `button` on its row.
  void BFindsAndPresses(const std::string& words, const std::string& name, const std::string& button) {
    ASSERT_TRUE(B("click ALLIANCE", "clicked ALLIANCE"));
    ASSERT_TRUE(B("clickobj SearchInput", "clicked SearchInput"));
    if (!words.empty()) {
      ASSERT_TRUE(B("type " + words, "typed"));
    }
    ASSERT_TRUE(B("click SEARCH", "clicked SEARCH"));
    ASSERT_TRUE(BSees(name));
    ASSERT_TRUE(B("click " + button, "clicked " + button));
  }
  void BSays(const std::string& text) {
    ASSERT_TRUE(B("clickobj ChatInput", "clicked ChatInput"));
    ASSERT_TRUE(B("type " + text, "typed"));
    ASSERT_TRUE(B("click SEND", "clicked SEND"));
  }
  void ASays(const std::string& text) {
    ASSERT_NO_FATAL_FAILURE(TypeInto(*Panel().chatInput, text));
    ASSERT_NO_FATAL_FAILURE(Click("SEND"));
  }
  std::string Line(const std::string& text) const { return std::string(kName) + ": " + text; }
};

TEST_F(AllianceRoadTest, TwoPlayersFoundJoinChatMuteAndPartThroughTheirWindows) {
  const std::string b = LaunchBoth();
  ASSERT_FALSE(b.empty());
  const std::string a = PlayerId();
  const int hcBefore = ServerMine().virtualCurrency.HC;
  ASSERT_GE(hcBefore, TitleData::teamRequirements.createCost);

  // A founds "Deep Diggers", joined by permission: the server charged the price and A leads.
  ASSERT_NO_FATAL_FAILURE(Found("Deep Diggers", "ModePermission"));
  const std::string team = TeamManager::teamInfo.id;
  EXPECT_TRUE(IsLeader(TeamManager::teamInfo));
  const GetMyTeamInfoResponse mine = ServerMine();
  EXPECT_EQ(mine.teamInfo.id, team);
  EXPECT_EQ(mine.teamInfo.role, static_cast<int32_t>(TeamRole::leader));
  EXPECT_EQ(mine.virtualCurrency.HC, hcBefore - TitleData::teamRequirements.createCost);
  EXPECT_EQ(PlayerData::Instance()->HardCurrency, mine.virtualCurrency.HC) << "the counters show the server's total";
  ASSERT_TRUE(StepUntilReal([] { return ChatManager::Instance()->CanChatInChannel(TeamManager::teamInfo.id); }));
  Draw();
  Shot("alliance-02-founded");

  // B searches "deep" and asks to join; A's panel shows the request.
  ASSERT_NO_FATAL_FAILURE(BFindsAndPresses("deep", "Deep Diggers", "REQUEST"));
  ASSERT_TRUE(peer_->Send("shot " + (std::filesystem::path(BURROW_SCREENS_DIR) / "alliance-03-b-requested.png").string()));
  ASSERT_TRUE(WaitForPeer("shot"));
  const std::string asks = std::string(kName) + " asks to join";
  ASSERT_TRUE(UntilDrawn(asks)) << Shown();
  Shot("alliance-04-request");

  // A accepts: B is told it was accepted and joins the channel, both read the member notice,
  // the request is gone and the server lists B.
  ASSERT_NO_FATAL_FAILURE(Click("ACCEPT"));
  ASSERT_TRUE(WaitForPeer("teamstatus 2"));
  ASSERT_TRUE(WaitForPeer("joined " + team));
  const std::string joined = std::string(kName) + " joined";
  ASSERT_TRUE(UntilDrawn(joined)) << Shown();
  EXPECT_TRUE(UntilDrawn(asks, false)) << "the answered request stays: " << Shown();
  EXPECT_TRUE(BSees(joined));
  EXPECT_TRUE(BSees("You were accepted into Deep Diggers."));
  EXPECT_TRUE(Lists(ServerTeam(team), b, TeamRole::member));
  EXPECT_TRUE(Lists(ServerTeam(team), a, TeamRole::leader));

  // They chat: B's line reaches A's panel, and A relaunched reads it from the server's history.
  ASSERT_NO_FATAL_FAILURE(BSays("hello from below"));
  ASSERT_TRUE(UntilDrawn(Line("hello from below"))) << Shown();
  Shot("alliance-05-chat");
  ASSERT_TRUE(RestartA());
  ASSERT_NO_FATAL_FAILURE(Click("ALLIANCE"));
  ASSERT_TRUE(UntilDrawn(Line("hello from below"))) << "the history of a fresh start: " << Shown();

  // A mutes B: B's next line does not show for A, while A's own line after it does.
  ASSERT_NO_FATAL_FAILURE(Click("MUTE"));
  ASSERT_NO_FATAL_FAILURE(BSays("can you hear me"));
  ASSERT_TRUE(WaitForPeer("message " + team + " 0 " + b + " can you hear me"));
  ASSERT_NO_FATAL_FAILURE(ASays("quiet now"));
  ASSERT_TRUE(UntilDrawn(Line("quiet now"))) << Shown();
  EXPECT_FALSE(Drawn(Line("can you hear me"))) << "a muted player's line shows";
  EXPECT_TRUE(BSees(Line("quiet now")));

  // A removes B: B is told while running and leaves the channel; the server has B in no
  // alliance, with this one as its last.
  ASSERT_NO_FATAL_FAILURE(Click("KICK"));
  ASSERT_TRUE(WaitForPeer("teamstatus 1"));
  ASSERT_TRUE(B("team", "team - "));
  EXPECT_EQ(seen_.back(), "team - 3 " + team);
  EXPECT_TRUE(BSees("You were removed from your alliance."));
  const TeamInfo after = ServerTeam(team);
  ASSERT_EQ(after.members.size(), 1u);
  EXPECT_EQ(after.members[0].id, a);
  Draw();
  Shot("alliance-06-after-kick");
}

TEST_F(AllianceRoadTest, ATamperedMembersForgeriesAreNotRelayedAndAKickReachesItsNextStart) {
  const std::string b = LaunchBoth();
  ASSERT_FALSE(b.empty());
  const std::string a = PlayerId();
  ASSERT_NO_FATAL_FAILURE(Found("Open Burrow", "ModeOpen"));
  const std::string team = TeamManager::teamInfo.id;
  ASSERT_TRUE(StepUntilReal([&] { return ChatManager::Instance()->CanChatInChannel(team); }));

  // B joins from the random list a blank search gives.
  ASSERT_NO_FATAL_FAILURE(BFindsAndPresses("", "Open Burrow", "JOIN"));
  ASSERT_TRUE(WaitForPeer("joined " + team));
  ASSERT_TRUE(UntilDrawn(std::string(kName) + " joined")) << Shown();

  // B, tampered, deletes A's line and forges a join request naming A; then says a line of
  // its own. A reads B's line, so what came before it has been relayed or refused.
  ASSERT_NO_FATAL_FAILURE(ASays("keep this"));
  ASSERT_TRUE(WaitForPeer("message " + team + " 0 " + a + " keep this"));
  ASSERT_TRUE(B("forgedelete " + team + " " + a + " 0", "forged " + a));
  ASSERT_TRUE(B("forgerequest " + team + " " + a, "forged request"));
  ASSERT_NO_FATAL_FAILURE(BSays("after the forgeries"));
  ASSERT_TRUE(UntilDrawn(Line("after the forgeries"))) << Shown();
  EXPECT_TRUE(Drawn(Line("keep this"))) << "another's line was deleted by a member without the right";
  EXPECT_FALSE(Drawn(std::string(kName) + " asks to join")) << "a request naming another was relayed";
  // The same notice for B's own line goes through.
  ASSERT_TRUE(B("forgedelete " + team + " " + b + " 0", "forged " + b));
  EXPECT_TRUE(UntilDrawn(Line("after the forgeries"), false)) << "a sender's own delete did not arrive";

  // B quits; A removes it; B's next start tells it so.
  ASSERT_TRUE(peer_->Close(30));
  ASSERT_NO_FATAL_FAILURE(Click("KICK"));
  ASSERT_TRUE(UntilDrawn(std::string(kName) + " was removed by " + kName)) << Shown();
  seen_.clear();
  ASSERT_EQ(LaunchB(), b);
  ASSERT_TRUE(WaitForPeer("teamstatus 1"));
  ASSERT_TRUE(B("click START", "clicked START"));
  EXPECT_TRUE(BSees("You were removed from your alliance."));
  ASSERT_TRUE(B("team", "team - "));
  EXPECT_EQ(seen_.back(), "team - 3 " + team);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
