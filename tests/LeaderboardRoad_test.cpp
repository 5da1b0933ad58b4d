// The leaderboard by clicks: 60 rated accounts on the server, a late-game player among them;
// the HUD's RANKING opens the panel on the server's ranks, a won raid climbs, and the reopened
// panel shows the climb against the last fill the preference holds.

#include <gtest/gtest.h>

#if BURROW_HAS_WINDOW

#include <set>
#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Animator.h"
#include "engine/Preferences.h"
#include "engine/Renderer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpLeaderboardEntryController.h"
#include "pvp/PvpLeaderboardUI.h"
#include "pvp/PvpOpponentSelectButton.h"
#include "pvp/PvpScreenUI.h"
#include "tests/LeaderboardRoads.h"
#include "tests/SeededBattleRoadTest.h"
#include "ui/GameHUD.h"
#include "world/map/GlobalLocation.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

// Helpers use fatal assertions, and a fatal assertion only returns from the function it sits in.
// That is why calls to them are wrapped in ASSERT_NO_FATAL_FAILURE: without the wrapper the caller
// would carry on after a failed step.
class LeaderboardRoadTest : public SeededBattleRoadTest {
 protected:
  void Start() {
    LaunchLateGame([this] {
      EditState("tutorialsStatesData", [](json::Value& flags) { flags["pvpTutorialState"] = "COMPLETED"; });
      const int points = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
      // The backend object is released before the ratings are written into its sqlite file, and
      // MakeBackend then starts one over the seeded file. The player's points are read beforehand,
      // so the seeding can work from them. Capture has to follow MakeBackend, because it is given
      // the new object.
      backend_.reset();
      SeedRatings((dir_ / "backend.sqlite").string(), PlayerId(), points);
      MakeBackend();
      // The server's last reply, to compare the panel with.
      replies_.Capture(*backend_);
      CountCalls("ProcessPvpBattle");
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    StepSeconds(1);
  }
  PvpLeaderboardUI& Panel() { return *client_->engine().FindObjectOfType<PvpLeaderboardUI>(); }
  PvpScreenUI& Screen() { return *client_->engine().FindObjectOfType<PvpScreenUI>(); }
  int Replies() const { return replies_.Count(); }
  json::Value LastReply() const { return replies_.Last(); }
  // The player's position in the server's last reply.
  int ServerPosition() {
    const int position = replies_.PositionOf(PlayerId());
    if (position < 0) ADD_FAILURE() << "the player is not in the server's reply";
    return position;
  }

  // A finger pressed at `from`, moved to `to` over a few frames and lifted there.
  void Drag(engine::Vector2 from, engine::Vector2 to) {
    input_.PointerDown(from, frame_);
    Step();
    for (int i = 1; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12;
      input_.PointerMove({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Step();
    }
    input_.PointerUp(to, frame_);
    Step();
  }
  // RANKING, the loading, then the rows.
  void OpenTheBoard() {
    // Counted before the click, so the wait below needs a reply newer than this opening. On a
    // second opening the replies of the first would otherwise satisfy it at once.
    const int before = Replies();
    GameHUD& hud = *GameHUD::Instance();
    ASSERT_TRUE(hud.openLeaderboardButton->gameObject().activeInHierarchy()) << Shown();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*hud.openLeaderboardButton));
    ASSERT_TRUE(Panel().IsOpen());
    StepSeconds(0.1);
    ASSERT_TRUE(StepUntil([&] { return Replies() > before && !Panel().IsLoading(); }, 5));
    StepSeconds(0.5);  // the slide
    Draw();
  }
  void CloseTheBoard() {
    ASSERT_NO_FATAL_FAILURE(ClickButton(*Panel().backButton));
    StepSeconds(0.5);
    ASSERT_FALSE(Panel().IsOpen());
  }

  // A raid won through the PvP screen's first card.
  void WinARaid() {
    ASSERT_NO_FATAL_FAILURE(ClickThePvpLocation());
    ASSERT_TRUE(Screen().IsShown()) << Shown();
    ASSERT_TRUE(StepUntil([&] { return !Screen().isSettingUp; }, 8));
    StepSeconds(0.6);
    const PvpOpponentSelectButton* card = nullptr;
    // Keeps the first card in use; null entries and cards not in use are passed over.
    for (const auto& c : Screen().pvpOpponentSelectButtons) {
      if (c && c->IsInUse() && !card) card = c.get();
    }
    ASSERT_NE(card, nullptr) << Shown();
    ASSERT_NO_FATAL_FAILURE(ClickButton(*card->selectButton));
    StepSeconds(0.6);
    ASSERT_NO_FATAL_FAILURE(Click("BATTLE"));
    StepSeconds(0.5);
    ASSERT_NO_FATAL_FAILURE(Click("GO"));
    auto* warning = client_->engine().FindObjectOfType<PopupExplorerTeamEquipmentWarning>();
    StepSeconds(0.3);
    // The equipment warning is optional: the raid goes on without it, and YES is clicked only when
    // it is up.
    if (warning && warning->Shown()) {
      ASSERT_NO_FATAL_FAILURE(Click("YES"));
    }
    ASSERT_TRUE(StepUntil([this] { return SceneUp() && BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
    StepSeconds(11);
    ASSERT_TRUE(DefeatTheEnemies());
    ASSERT_TRUE(StepUntil([this] { return !ends_.empty(); }, 5));
    ASSERT_EQ(ends_, std::vector<bool>{true});
    // Both sides must be done: the server has had the battle call and the client has finished
    // handling the end. Reopening the board earlier could show ranks from before the win.
    ASSERT_TRUE(StepUntil([this] { return CallsOf("ProcessPvpBattle") == 1 && !PVPManager::Instance()->IsProcessingEndBattle(); }));
    StepSeconds(2);
    // The popup's closing event is raised directly instead of through a click, and the battle
    // scene is then expected to go away.
    GameEvents::OnBattleWinPopupWasClosed.Invoke();
    ASSERT_TRUE(StepUntil([this] { return !SceneUp(); }, 5));
    StepSeconds(1.5);
  }

  LeaderboardReplies replies_;
};

TEST_F(LeaderboardRoadTest, TheRankingShowsTheServersRanksAndAWonRaidsClimb) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
  // This reference and `own` below are used again after the raid, so the test relies on the same
  // panel and player row living through the battle.
  PvpLeaderboardUI& panel = Panel();
  const json::Value first = LastReply();
  const int was = ServerPosition();
  ASSERT_EQ(was, 55) << "behind the 55 accounts ahead";
  const PvpLeaderboardEntryController& own = *panel.playerEntry;
  EXPECT_EQ(Drawn(*own.placeText), Utils::FormatN0(was + 1)) << Shown();
  EXPECT_EQ(Drawn(*own.playerNameText), "Late Gamer");
  EXPECT_EQ(Drawn(*own.placementDeltaText), "=");
  EXPECT_TRUE(Drawn("YOUR POINTS"));
  EXPECT_EQ(Drawn(*panel.playerPvpPointsDisplay), Utils::FormatN0(PlayerProfile::pvpPlayerData.pvpPoints));
  Shot("leaderboard-first");

  // Dragged down, the list shows its top.
  ASSERT_GE(first["topLeaderboard"].size(), 3u);
  // An empty drawn text means the first row is not on view yet. Dragging stops as soon as its
  // place appears, and the limit of 8 keeps a list that never gets there from looping forever; the
  // checks below then fail.
  for (int drag = 0; drag < 8 && Drawn(*panel.top3Entries[0]->placeText).empty(); ++drag) {
    Drag({270, 250}, {270, 800});
    Draw();
  }
  for (size_t i = 0; i < 3; ++i) {
    const PvpLeaderboardEntryController& row = *panel.top3Entries[i];
    const std::string name = first["topLeaderboard"][i]["DisplayName"].get<std::string>();
    // The panel shows the server's DisplayName without its last two characters, so a ten-character
    // name is expected as its first eight.
    EXPECT_EQ(Drawn(*row.playerNameText), name.substr(0, name.size() - 2)) << Shown();
    EXPECT_EQ(Drawn(*row.placeText), std::to_string(i + 1));
  }
  EXPECT_EQ(Drawn(*own.placeText), "") << "the player's row scrolled away";
  Shot("leaderboard-top");
  ASSERT_NO_FATAL_FAILURE(CloseTheBoard());

  ASSERT_NO_FATAL_FAILURE(WinARaid());
  ASSERT_NO_FATAL_FAILURE(OpenTheBoard());
  const int now = ServerPosition();
  // A smaller position is a better rank. Going from 55 to 52, for example, would show place 53, a
  // delta of 3 and the up arrow alone.
  ASSERT_LT(now, was) << "the won raid's points pass accounts just ahead";
  EXPECT_EQ(Drawn(*own.placeText), Utils::FormatN0(now + 1)) << Shown();
  EXPECT_EQ(Drawn(*own.placementDeltaText), Utils::FormatN0(was - now));
  EXPECT_TRUE(own.upArrow->activeInHierarchy());
  EXPECT_FALSE(own.downArrow->activeInHierarchy());
  Shot("leaderboard-climb");

  // The preference holds this fill: every shown row once, the player at the new rank.
  const auto stored = json::Value::parse(engine::PlayerPrefs::GetString("historicalLeaderboard"));
  ASSERT_EQ(stored["keys"].size(), panel.allLeaderboardEntries.size());
  for (size_t i = 0; i < panel.allLeaderboardEntries.size(); ++i) {
    EXPECT_EQ(stored["keys"][i], panel.allLeaderboardEntries[i].PlayFabId);
    EXPECT_EQ(stored["values"][i]["PlayFabId"], panel.allLeaderboardEntries[i].PlayFabId);
    if (stored["keys"][i] == PlayerId()) {
      // The stored position stays zero-based like the server's; one is added only for display.
      EXPECT_EQ(stored["values"][i]["Position"], now);
    }
  }
  // A set drops repeats, so an equal size proves that no id was stored twice.
  std::set<std::string> ids;
  for (const json::Value& id : stored["keys"]) ids.insert(id.get<std::string>());
  EXPECT_EQ(ids.size(), stored["keys"].size()) << "an id twice";
  EXPECT_GT(ids.size(), LastReply()["topLeaderboard"].size()) << "the rows around the player after the top list";
  // This button has to do two things: close the leaderboard and bring up the PvP screen, with no
  // visit to the map location in between.
  ASSERT_NO_FATAL_FAILURE(ClickButton(*panel.goToPvPButton));
  StepSeconds(0.5);
  EXPECT_FALSE(panel.IsOpen());
  EXPECT_TRUE(Screen().IsShown());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
