// The shelter attacked while away: the window minimised plans the attacks in the save file;
// started again after two of the three planned moments, the client reports the two due
// attackers, the server settles them once, and the HUD shows the server's outcome.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowedClient.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Preferences.h"
#include "engine/SaveFile.h"
#include "market/CurrencyHUD.h"
#include "player/PlayerData.h"
#include "pvp/COfflineAttacksManager.h"
#include "pvp/PVPManager.h"
#include "pvp/PvpAttackerDisplay.h"
#include "pvp/PvpPillageReportUI.h"
#include "pvp/PvpPlayerDataDisplay.h"
#include "pvp/PvpScreenUI.h"
#include "tests/OffscreenRoadTest.h"
#include "ui/GameHUD.h"
#include "ui/services/NotificationMgr.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;

class OfflineAttacksRoadTest : public OffscreenRoadTest {
 protected:
  void SetUp() override {
    OffscreenRoadTest::SetUp();
    PVPManager::OpenPillageReportUI.Add(this, [this](PVPManager::PvpResources& r) { reports.push_back(r); });
  }
  void TearDown() override {
    PVPManager::OpenPillageReportUI.RemoveAll(this);
    OffscreenRoadTest::TearDown();
  }
  // A start of the stopped client on the same data, into the shelter.
  void Relaunch() {
    ASSERT_TRUE(Launch(false));
    InstallTouches();
    ASSERT_TRUE(ClickStart());
    StepSeconds(3);
    ASSERT_TRUE(PVPManager::Instance()->IsInitialised());
  }
  // The plan as the client left it in its save file.
  void ReadPlan(std::vector<int64_t>& times, std::vector<bool>& outcomes) {
    engine::ScopedSaveFile file(std::make_shared<engine::PreferenceStore>((dir_ / "savefile.json").string()));
    times = engine::SaveFile::GetDateTimeList(COfflineAttacksManager::kAttacksQueueKey).value_or(std::vector<int64_t>{});
    outcomes =
        engine::SaveFile::GetBoolList(COfflineAttacksManager::kAttacksResultsQueueKey).value_or(std::vector<bool>{});
  }
  // The analytics lines of the defence event (its first chunk names the counts).
  std::vector<json::Value> Defences() const {
    std::vector<json::Value> lines;
    for (const json::Value& line : AnalyticsLines()) {
      if (line.contains("event") && line.at("event") == "pvp_battle_defense.0") lines.push_back(line);
    }
    return lines;
  }

  std::vector<PVPManager::PvpResources> reports;
};

TEST_F(OfflineAttacksRoadTest, MinimisedThenStartedAfterTwoOfThreeAttacksReportsAndSettlesThoseTwoOnce) {
  LaunchLateGame([this] {
    EditState("tutorialsStatesData", [](json::Value& flags) { flags["pvpTutorialState"] = "COMPLETED"; });
    CountCalls("ProcessOfflinePvpBattles");
  });
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  StepSeconds(3);
  ASSERT_TRUE(PVPManager::Instance()->IsInitialised());
  ASSERT_TRUE(NotificationMgr::Instance()->NotificationsEnabled());
  ASSERT_TRUE(NotificationMgr::Instance()->ftueCompleted());
  EXPECT_EQ(CallsOf("ProcessOfflinePvpBattles"), 0) << "nothing planned yet";

  // The window goes away as the desktop's loop tells it.
  const int64_t away = clock_->UtcMilliseconds();
  WindowPause pause;
  pause.Follow(client_->engine(), true);
  StepSeconds(1);  // the pause time reaches the server
  std::vector<int64_t> times;
  std::vector<bool> outcomes;
  ReadPlan(times, outcomes);
  const int planned = TitleData::pvpOpponentsData.beAttackedConfig.maxAttacksReceived;
  ASSERT_EQ(planned, 3);
  ASSERT_EQ(times.size(), 3u);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_GE(times[0], away + 3'600'000);
  EXPECT_LT(times[0], times[1]);
  EXPECT_LT(times[1], times[2]);
  // Closing the game on the desktop plans again, like any trip to the background: the file
  // holds what the next start reads.
  Quit();
  ReadPlan(times, outcomes);
  ASSERT_EQ(times.size(), 3u);
  ASSERT_EQ(outcomes.size(), 3u);

  const int pointsAway = ServerState("pvpPlayerData")["pvpPoints"].get<int>();
  // Back between the second and the third moment, on both clocks.
  clock_->SetUtcMilliseconds(times[1] + (times[2] - times[1]) / 2);
  Relaunch();
  ASSERT_EQ(CallsOf("ProcessOfflinePvpBattles"), 1);
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].pillagedCount, 2);
  ASSERT_EQ(reports[0].pillagedBy.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const auto& attacker = reports[0].pillagedBy[i];
    EXPECT_EQ(attacker.didWin, !outcomes[i]);
    EXPECT_FALSE(attacker.name.empty());
    EXPECT_EQ(attacker.pillagedSc, attacker.didWin ? reports[0].sc : 0);
  }
  ReadPlan(times, outcomes);
  EXPECT_TRUE(times.empty() && outcomes.empty()) << "the plan is consumed";

  // The client shows the server's settlement, once the counters have counted to it.
  StepSeconds(3);
  const json::Value record = ServerState("pvpPlayerData");
  const int serverSc = ServerState("virtualCurrency")["SC"].get<int>();
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, record["pvpPoints"].get<int>());
  EXPECT_EQ(Player().Money, serverSc);
  const PvpPlayerDataDisplay* plate = GameHUD::Instance()->profileDisplay.get();
  ASSERT_TRUE(plate && plate->_txtPoints);
  EXPECT_EQ(plate->_txtPoints->text, Utils::FormatN0(record["pvpPoints"].get<int>()) + plate->pointsSuffix);
  bool counted = false;
  for (const CurrencyHUD_SC* counter : client_->engine().FindObjectsOfType<CurrencyHUD_SC>()) {
    if (!counter->currentCurrencyText) continue;
    EXPECT_EQ(counter->currentCurrencyText->text, Utils::GetKiloFormatNumber(serverSc));
    counted = true;
  }
  EXPECT_TRUE(counted) << "no soft-currency counter";
  const std::vector<json::Value> defences = Defences();
  ASSERT_EQ(defences.size(), 1u);
  EXPECT_EQ(defences[0]["params"]["attacksReceived"], "2");
  const int held = !reports[0].pillagedBy[0].didWin + !reports[0].pillagedBy[1].didWin;
  EXPECT_EQ(defences[0]["params"]["attacksDefended"], std::to_string(held));

  // The report: a row per attacker as planned, the total as the server settled it.
  PvpPillageReportUI* report = client_->engine().FindObjectOfType<PvpPillageReportUI>();
  ASSERT_NE(report, nullptr);
  ASSERT_TRUE(report->IsShown());
  Draw();
  int rows = 0;
  for (const auto& row : report->attackerDisplayPool) {
    if (!row || !row->gameObject().activeInHierarchy()) continue;
    const auto& attacker = reports[0].pillagedBy[rows];
    EXPECT_EQ(Drawn(*row->pvpPlayerDataDisplay->_txtName), attacker.name);
    EXPECT_EQ(row->victory->activeSelf(), !attacker.didWin);
    ++rows;
  }
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(Drawn(*report->pvpPointsDeltaText), Utils::FormatN0(record["pvpPoints"].get<int>() - pointsAway))
      << "the server decided the attacks";
  Shot("offline-attacks-report");
  ClickButton(*report->okButton);
  StepSeconds(0.5);
  EXPECT_FALSE(report->IsShown());
  const PvpScreenUI* screen = client_->engine().FindObjectOfType<PvpScreenUI>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->IsShown());
  Quit();

  // The next start has nothing to report.
  clock_->Advance(60);
  Relaunch();
  EXPECT_EQ(CallsOf("ProcessOfflinePvpBattles"), 1);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_EQ(Defences().size(), 1u);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests

#endif
