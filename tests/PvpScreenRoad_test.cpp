// A raid by clicks: past the PvP tutorial, with the day's opponents expired, the world view's
// PvP location opens the PvP screen, which loads the server's new set, and the second card's
// Battle leads through the pre-battle pop-up to a won raid that the server settles.

#include <gtest/gtest.h>

#if BURROW_HAS_WINDOW

#include <string>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/screens/PreBattlePopup.h"
#include "core/GameEvents.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Renderer.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"
#include "player/PlayerData.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpOpponentSelectButton.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpPoints.h"
#include "pvp/PvpScreenUI.h"
#include "server/ServerRules.h"
#include "tests/SeededBattleRoadTest.h"
#include "world/events/PopupNewEvent.h"
#include "world/map/GlobalLocation.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;
using Opponent = PVPManager::PvpPlayerData;

class PvpScreenRoadTest : public SeededBattleRoadTest {
 protected:
  void Start() {
    LaunchLateGame([this] {
      EditState("tutorialsStatesData", [](json::Value& flags) { flags["pvpTutorialState"] = "COMPLETED"; });
      EditState("pvpTargetsData", [](json::Value& targets) { targets["expirationTimestamp"] = 0; });
      CountCalls("SetDailyPvpTargets");
      CountCalls("ProcessPvpBattle");
    });
    InstallTouches();
    ASSERT_TRUE(ClickStart());
  }
  PvpScreenUI& Screen() { return *client_->engine().FindObjectOfType<PvpScreenUI>(); }
  PreBattlePopup& PreBattle() { return *client_->engine().FindObjectOfType<PreBattlePopup>(); }

  void ClickThePvpLocation() {
    ASSERT_NO_FATAL_FAILURE(OffscreenRoadTest::ClickThePvpLocation());
    ASSERT_TRUE(Screen().IsShown()) << Shown();
  }
  std::vector<const PvpOpponentSelectButton*> Cards() {
    std::vector<const PvpOpponentSelectButton*> cards;
    for (const auto& card : Screen().pvpOpponentSelectButtons) {
      if (card && card->IsInUse()) cards.push_back(card.get());
    }
    return cards;
  }
  // The opening's loading, then the cards: each undefeated opponent of the server's set.
  void LoadAndCheckTheCards() {
    StepSeconds(2.5);
    EXPECT_TRUE(Drawn("LOOKING FOR OPPONENTS...")) << Shown();
    EXPECT_TRUE(Cards().empty());
    StepSeconds(1);
    ASSERT_FALSE(Screen().isSettingUp);
    StepSeconds(0.6);  // the map's glide
    Draw();
    const json::Value server = ServerState("pvpTargetsData");
    std::vector<std::string> expected, shown;
    const json::Value& opponents = server["opponents"];
    for (size_t i = 0; i < opponents.size(); ++i) {
      bool defeated = false;
      for (const json::Value& beaten : server["opponentsDefeated"]) defeated = defeated || beaten.get<size_t>() == i;
      if (!defeated) expected.push_back(opponents[i]["playerId"].get<std::string>());
    }
    for (const PvpOpponentSelectButton* card : Cards()) {
      const Opponent& p = card->PlayerData();
      shown.push_back(p.playerId);
      EXPECT_EQ(Drawn(*card->details->_txtName), p.playerName);
      EXPECT_EQ(Drawn(*card->details->_txtPoints), Utils::FormatN0(p.pvpPoints) + " pts");
    }
    EXPECT_EQ(shown, expected) << "the server's set, beaten ones left out";
  }
};

TEST_F(PvpScreenRoadTest, PastTheTutorialExpiredTargetsAreReplacedAndTheSecondCardsRaidIsWon) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(ClickThePvpLocation());
  ASSERT_TRUE(StepUntil([this] { return CallsOf("SetDailyPvpTargets") == 1; }, 2));
  ASSERT_NO_FATAL_FAILURE(LoadAndCheckTheCards());
  ASSERT_GE(Cards().size(), 2u);
  Shot("pvp-screen");

  // The second card: its border, its detail card and cost.
  const PvpOpponentSelectButton& second = *Cards()[1];
  const Opponent target = second.PlayerData();
  ClickButton(*second.selectButton);
  StepSeconds(0.6);
  Draw();
  EXPECT_TRUE(second._selectedBorder->activeSelf());
  EXPECT_EQ(Screen().selectedOpponentData->playerId, target.playerId);
  const int mine = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
  const PvpPoints& preview = *Screen().opponentDetailPanel->vsPvpPoints;
  const EloRatingSystem& elo = PVPManager::Instance()->Elo();
  EXPECT_EQ(Drawn(*preview._txtWin), Utils::FormatN0(elo.WinningScore(mine, target.pvpPoints)));
  EXPECT_EQ(Drawn(*preview._txtLose), Utils::FormatN0(elo.LosingScore(mine, target.pvpPoints)));
  const int cost = PVPManager::GetCostOfBattle(target);
  EXPECT_EQ(Drawn(*Screen().battleCostText), Utils::FormatN0(cost));
  Shot("pvp-screen-second");

  // Battle: the pre-battle pop-up on the raid's point, with its cost and points.
  Click("BATTLE");
  StepSeconds(0.5);
  PreBattlePopup& popup = PreBattle();
  ASSERT_TRUE(popup.Shown()) << Shown();
  ASSERT_NE(popup.Point(), nullptr);
  EXPECT_EQ(popup.Point()->pvpOpponentPlayerId, target.playerId);
  Draw();
  EXPECT_EQ(Drawn(*popup._txtBattleCost), Utils::FormatN0(cost)) << Shown();
  EXPECT_EQ(Drawn(*popup.pvpPoints->_txtWin), Utils::FormatN0(elo.WinningScore(mine, target.pvpPoints)));
  Shot("pvp-prebattle");

  // The raid, won; the server settles points and coins.
  const int coins = ServerState("virtualCurrency")["SC"].get<int>();
  Click("GO");
  auto* warning = client_->engine().FindObjectOfType<PopupExplorerTeamEquipmentWarning>();
  StepSeconds(0.3);
  if (warning && warning->Shown()) Click("YES");
  ASSERT_TRUE(StepUntil([this] { return SceneUp() && BattleManager::Instance() && BattleManager::Instance()->BattleStarted(); }, 10));
  EXPECT_FALSE(Screen().IsShown()) << "the battle's loading closed the screen";
  StepSeconds(11);
  ASSERT_TRUE(DefeatTheEnemies());
  ASSERT_TRUE(StepUntil([this] { return !ends_.empty(); }, 5));
  ASSERT_EQ(ends_, std::vector<bool>{true});
  ASSERT_TRUE(StepUntil([this] { return CallsOf("ProcessPvpBattle") == 1 && !PVPManager::Instance()->IsProcessingEndBattle(); }));
  const platform::server::EloRating rule{TitleData::pvpOpponentsData.eloSmoothFactor,
                                         TitleData::pvpOpponentsData.eloScoreFactor};
  const int won = mine + static_cast<int>(rule.Win(mine, target.pvpPoints));
  EXPECT_EQ(ServerState("pvpPlayerData")["pvpPoints"], won);
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, won);
  StepSeconds(2);
  const int paid = ServerState("virtualCurrency")["SC"].get<int>();
  EXPECT_GE(paid, coins) << "a won raid takes the opponent's coins, never gives any";
  EXPECT_EQ(Player().Money, paid);
  GameEvents::OnBattleWinPopupWasClosed.Invoke();
  ASSERT_TRUE(StepUntil([this] { return !SceneUp(); }, 5));
  StepSeconds(1);

  // The next opening: the same set, that card gone, no new proposal.
  ASSERT_NO_FATAL_FAILURE(ClickThePvpLocation());
  ASSERT_NO_FATAL_FAILURE(LoadAndCheckTheCards());
  for (const PvpOpponentSelectButton* card : Cards()) EXPECT_NE(card->PlayerData().playerId, target.playerId);
  EXPECT_EQ(CallsOf("SetDailyPvpTargets"), 1);
  // The invasion announced as the world view came back stands over the screen: closed first.
  if (auto* event = client_->engine().FindObjectOfType<PopupNewEvent>(); event && event->Shown()) event->Close();
  StepSeconds(0.5);
  ASSERT_NO_FATAL_FAILURE(ClickButton(*Screen().backButton));
  EXPECT_FALSE(Screen().IsShown());
  EXPECT_FALSE(PVPManager::Instance()->IsOpen);

  // Past the set's expiry: a new one is proposed and shown.
  const int64_t expiry = ServerState("pvpTargetsData")["expirationTimestamp"].get<int64_t>();
  ASSERT_TRUE(reports_.empty()) << reports_.front();
  const int started = initialized_;
  clock_->Advance(static_cast<double>(expiry - clock_->UtcMilliseconds()) / 1000 + 60);
  // A day's jump signs in again (the old ticket's expiry reported) and starts the game scene anew.
  if (StepUntil([&] { return initialized_ > started; }, 10)) {
    StepSeconds(1.5);
    ASSERT_TRUE(ClickStart());
  }
  for (const std::string& report : reports_) EXPECT_TRUE(report.ends_with("The session ticket has expired")) << report;
  reports_.clear();
  ASSERT_NO_FATAL_FAILURE(ClickThePvpLocation());
  ASSERT_TRUE(StepUntil([this] { return CallsOf("SetDailyPvpTargets") == 2; }, 2));
  ASSERT_NO_FATAL_FAILURE(LoadAndCheckTheCards());
  EXPECT_GT(ServerState("pvpTargetsData")["expirationTimestamp"].get<int64_t>(), expiry);
  EXPECT_FALSE(Cards().empty());
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
