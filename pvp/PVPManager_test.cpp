// The raid manager against a fake cloud: the own record and when it is sent, the start-up
// with its penalty and the attacks while away, a raid's start and its settlement.

#include "pvp/PVPManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "pvp/PvpTestBed.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {
namespace {

namespace json = engine::json;
// Spelled out instead of taken from PVPManager::pvpPointsLostOnDC, so a changed key in the manager
// makes the penalty checks here fail.
constexpr const char* kPenaltyKey = "pvpStartBattlePoints";

// The server's answer to a record: what it stored, as the fake says.
std::string RecordReply(const std::string& name, int points) {
  // The name goes into the JSON as it is, so it must hold no quotes or backslashes.
  return R"({"success":true,"errorCode":"","pvpPlayerData":{"playerId":"P1","playerName":")" + name +
         R"(","pvpPoints":)" + std::to_string(points) + "}}";
}

// The title data and the profile are static and outlive a test. The constructor sets the values
// below anew each time, so a test may overwrite them without putting them back.
class PvpRaidsTest : public testing::PvpTestBed {
 protected:
  PvpRaidsTest() {
    auto& tuning = TitleData::pvpOpponentsData;
    // With 400 and 32, a player of 1000 points facing 1200 has a winning chance of 1 / (1 +
    // 10^0.5), about 0.24. A defeat then costs 32 × 0.24, rounded to 8, and a victory brings 24.
    // The raid test counts on both numbers.
    tuning.eloSmoothFactor = 400;
    tuning.eloScoreFactor = 32;
    tuning.plunderResourcesPercent = 0.3f;
    tuning.plunderCountLimit = 3;
    PlayerProfile::id = "P1";
    PlayerProfile::name = "Digger";
    map = &engine.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    StartThePlayerData();
    // Later expectations rest on these two values: 1000 soft currency gives the pillageable 100,
    // and level 7 differs from the level 2 that the start-up cases store to force a difference.
    player->Money = 1000;
    player->SetPlayerLevel(7);
  }

  // A battle on a raid's point (or on a plain one when `name` is empty).
  void FightOn(const std::string& opponentId, const std::string& name, int mine, int theirs) {
    // The UID is the raid's even when the name is empty, so the plain battle in the raid test
    // shows that the opponent's name decides, not the UID. No event is raised here; the caller
    // starts and ends the battle.
    auto point = std::make_shared<PointLocationData>();
    point->UID = "local_point_pvp";
    point->pvpOpponentPlayerId = opponentId;
    point->pvpOpponentPlayerName = name;
    point->pvpPreBattlePlayerPoints = mine;
    point->pvpPreBattleOpponentPoints = theirs;
    map->currentLocalPoint = point;
  }

  GlobalLocationsManager* map = nullptr;
};

TEST_F(PvpRaidsTest, TheOwnRecordComesFromTheLiveGame) {
  const PVPManager::PvpPlayerData record = pvp->GetUpToDateClientPvpData(321);
  EXPECT_EQ(record.playerId, "P1");
  EXPECT_EQ(record.playerName, "Digger");
  EXPECT_EQ(record.pvpPoints, 321);
  EXPECT_EQ(record.playerLevel, 7);
  EXPECT_EQ(record.resources.sc, 100);  // 0.3 × 1000 ÷ 3
  EXPECT_EQ(record.resources.pillagedCount, 0);
  EXPECT_TRUE(record.resources.pillagedBy.empty());
  EXPECT_TRUE(record.squad.empty());  // no shelter, no barracks

  // The share of the soft currency: the product first, the quotient second, then floored.
  struct Case {
    float percent;
    int limit, money, sc;
  };
  // Worked out: 0.3 × 35 ÷ 3 = 3.5 gives 3, 0.9 × 3 ÷ 2 = 1.35 gives 1, and 0.5 × 7 ÷ 4 = 0.875
  // gives 0, so rounding to the nearest would fail the first and the last of these. A limit of
  // zero must give 0 and not a division by zero.
  for (const Case& c : std::vector<Case>{{0.3f, 3, 0, 0}, {0.3f, 3, 35, 3}, {0.9f, 2, 3, 1}, {0.5f, 4, 7, 0},
                                         {0.3f, 0, 1000, 0}}) {
    TitleData::pvpOpponentsData.plunderResourcesPercent = c.percent;
    TitleData::pvpOpponentsData.plunderCountLimit = c.limit;
    player->Money = c.money;
    EXPECT_EQ(pvp->GetUpToDateClientPvpData(0).resources.sc, c.sc) << c.percent << " " << c.limit << " " << c.money;
  }
}

// This equality decides whether SendClientPvpDataToServer sends anything. A field left out of it
// would let a change go unsent, and a field too many would cause needless sends.
TEST_F(PvpRaidsTest, RecordsDifferOnlyInWhatTheServerKeepsForThePlayer) {
  PVPManager::PvpPlayerData base;
  base.playerId = "P1";
  base.playerName = "Digger";
  base.pvpPoints = 100;
  base.playerLevel = 4;
  base.resources.sc = 30;
  base.squad = {{"d1", 3, "rifle", "coat"}};
  struct Case {
    const char* name;
    std::function<void(PVPManager::PvpPlayerData&)> change;
    bool equal;
  };
  // The map place and the victories are the two changes that leave records equal. The name is
  // compared with regard to case, and the squad by its length as well as by each member's weapon,
  // outfit and training.
  const Case cases[] = {
      {"map place", [](auto& r) { r.playerMapPositionIndex = 4; }, true},
      {"victories", [](auto& r) { r.victories = 2; }, true},
      {"id", [](auto& r) { r.playerId = "P2"; }, false},
      {"name", [](auto& r) { r.playerName = "digger"; }, false},
      {"points", [](auto& r) { r.pvpPoints = 101; }, false},
      {"level", [](auto& r) { r.playerLevel = 5; }, false},
      {"pillageable", [](auto& r) { r.resources.sc = 31; }, false},
      {"attacks counted", [](auto& r) { r.resources.pillagedCount = 1; }, false},
      {"an attacker", [](auto& r) { r.resources.pillagedBy.push_back({}); }, false},
      {"a weapon", [](auto& r) { r.squad[0].weaponId = "pistol"; }, false},
      {"an outfit", [](auto& r) { r.squad[0].armorId.clear(); }, false},
      {"training", [](auto& r) { r.squad[0].training = 4; }, false},
      {"one more member", [](auto& r) { r.squad.push_back({"d2", 1, "", ""}); }, false},
      {"no squad", [](auto& r) { r.squad.clear(); }, false},
  };
  for (const Case& c : cases) {
    PVPManager::PvpPlayerData changed = base;
    c.change(changed);
    // Checked from both sides, as the comparison must not depend on which record is the stored
    // one.
    EXPECT_EQ(changed == base, c.equal) << c.name;
    EXPECT_EQ(base == changed, c.equal) << c.name;
  }
}

TEST_F(PvpRaidsTest, StartUpSendsTheRecordWithTheInterruptedRaidsPenaltyOnce) {
  struct Case {
    const char* name;
    std::string tutorial;
    // The points in the stored record. The penalty is added to them, and an empty penalty means
    // that no raid was cut off.
    int stored;
    std::optional<int> penalty;
    bool somethingElseDiffers;
    std::optional<int> sentPoints;  // none: nothing sent
    bool keyKept;
  };
  // The penalty is added to the stored points: 100 - 12 = 88 is sent. With 5 stored the sum is -7,
  // and a negative override means "keep the stored points", so 5 goes out if something else
  // differs and nothing goes out if not. The preference is used up either way. Until the tutorial
  // is completed the penalty stays stored and nothing is sent.
  const Case cases[] = {
      {"tutorial not done", "STARTED", 100, -12, true, std::nullopt, true},
      {"penalty", "COMPLETED", 100, -12, false, 88, false},
      {"penalty below zero", "COMPLETED", 5, -12, true, 5, false},
      {"penalty below zero, nothing else", "COMPLETED", 5, -12, false, std::nullopt, false},
      {"nothing pending, nothing changed", "COMPLETED", 100, std::nullopt, false, std::nullopt, false},
      {"nothing pending, a change", "COMPLETED", 100, std::nullopt, true, 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& o = engine.CreateObject("Raids");
    PVPManager& raids = o.AddComponent<PVPManager>();
    PlayerProfile::tutorialsStatesData.pvpTutorialState = c.tutorial;
    // The stored record is built from the live one, so the two are equal apart from what the case
    // changes on purpose.
    PlayerProfile::pvpPlayerData = raids.GetUpToDateClientPvpData(c.stored);
    if (c.somethingElseDiffers) PlayerProfile::pvpPlayerData.playerLevel = 2;
    if (c.penalty) engine::PlayerPrefs::SetInt(kPenaltyKey, *c.penalty);
    cloud->calls.clear();
    // Cases that send nothing leave their answer unused; without the clearing it could be taken
    // for the reply of a later case.
    cloud->replies["UpdatePvpInfo"].clear();
    cloud->Answer("UpdatePvpInfo", RecordReply("Digger", c.sentPoints.value_or(0)));
    raids.Init();
    // Checked before the engine runs: with no attacks to settle, Init finishes within the call,
    // even while the tutorial is not done.
    EXPECT_TRUE(raids.IsInitialised());
    Run();
    const auto sent = Sent("UpdatePvpInfo");
    ASSERT_EQ(sent.size(), c.sentPoints ? 1u : 0u);
    if (c.sentPoints) {
      EXPECT_EQ(sent[0]["newClientPvpData"]["pvpPoints"], *c.sentPoints);
      // Level 7 is the live one. Where the case stored level 2, this shows that the record is
      // built afresh and not resent from the profile.
      EXPECT_EQ(sent[0]["newClientPvpData"]["playerLevel"], 7);
      EXPECT_EQ(sent[0]["newClientPvpData"]["resources"]["sc"], 100);
      EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, *c.sentPoints);  // the reply's record is stored
    }
    EXPECT_EQ(engine::PlayerPrefs::HasKey(kPenaltyKey), c.keyKept && c.penalty.has_value());
    // Preferences outlast the manager, so a penalty kept by one case would otherwise be charged in
    // the next.
    engine::PlayerPrefs::DeleteKey(kPenaltyKey);
    engine.Destroy(o);
    Run(kFrame);
  }
  EXPECT_TRUE(log.Contains(
      "<color=red>PvpManager</color> Player DC'd during a Pvp match. Apply [-12] penalty to points. Result PvpPoints: 88"));
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> Send Client Pvp Data to Server. Points [88], SC [100]"));
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> Sever Pvp Data Updated. Points [88]"));
}

TEST_F(PvpRaidsTest, AttacksWhileAwayAreReportedAndSettledBeforeTheRecordIsSent) {
  PlayerProfile::pvpPlayerData.pvpPoints = 500;
  PlayerProfile::pvpPlayerData.resources.sc = 40;
  PlayerProfile::pvpPlayerData.resources.pillagedCount = 2;
  // The last values, 17 and -9, are the attackers' own rating changes. Together they make 8, which
  // would cost the player 8 points, while the reply below goes from 500 to 491. The difference of
  // one tells whether the manager reports the server's result or its own sum.
  PlayerProfile::pvpPlayerData.resources.pillagedBy = {{"bot_1", "Raider", 3, 480, {}, true, 40, 17},
                                                       {"bot_2", "Lurker", 2, 450, {}, false, 0, -9}};
  std::vector<PVPManager::PvpResources> reports;
  // The events are static and the handlers capture locals of this test, so both are removed at its
  // end.
  PVPManager::OpenPillageReportUI.Add(this, [&](PVPManager::PvpResources& r) { reports.push_back(r); });
  std::vector<int> settled;
  PVPManager::OnOfflineBattlesSettled.Add(this, [&](int delta) { settled.push_back(delta); });
  // Holding the replies opens a gap between request and answer in which the order of the steps can
  // be checked.
  cloud->hold = true;
  cloud->Answer("ProcessOfflinePvpBattles",
                R"({"success":true,"errorCode":"","sc":960,"playerPvpData":{"playerId":"P1","pvpPoints":491}})");
  cloud->Answer("UpdatePvpInfo", RecordReply("Digger", 491));
  pvp->Init();
  Run();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].sc, 40);
  EXPECT_EQ(reports[0].pillagedCount, 2);
  EXPECT_EQ(reports[0].pillagedBy, PlayerProfile::pvpPlayerData.resources.pillagedBy);
  // Nothing else goes while the server has the attacks.
  ASSERT_EQ(cloud->functions(), std::vector<std::string>{"ProcessOfflinePvpBattles"});
  EXPECT_EQ(Sent("ProcessOfflinePvpBattles")[0]["pillagerData"].size(), 2u);
  // Start-up is not complete until the attacks are settled, which also keeps the change triggers
  // from sending a record with outdated points.
  EXPECT_FALSE(pvp->IsInitialised());
  EXPECT_TRUE(settled.empty());
  cloud->hold = false;
  cloud->Release();
  Run();
  EXPECT_EQ(settled, std::vector<int>{-9});  // the server's change, not the plan's -8
  // The order matters: a record sent first would carry the old 500 points and the attacks that are
  // still to be settled.
  EXPECT_EQ(cloud->functions(), (std::vector<std::string>{"ProcessOfflinePvpBattles", "UpdatePvpInfo"}));
  EXPECT_EQ(Sent("UpdatePvpInfo")[0]["newClientPvpData"]["pvpPoints"], 491);  // the settled points
  // The reply's sc is the new balance, 1000 less the 40 plundered, and is not an amount to add.
  EXPECT_EQ(player->Money, 960);
  EXPECT_TRUE(pvp->IsInitialised());
  PVPManager::OpenPillageReportUI.RemoveAll(this);
  PVPManager::OnOfflineBattlesSettled.RemoveAll(this);
}

TEST_F(PvpRaidsTest, EachChangeSendsOnlyOnceStartedAndUnlocked) {
  struct Trigger {
    const char* name;
    std::function<void()> raise;
    bool sends;  // when started and unlocked
  };
  // The events are raised bare, with no change to the player data behind them. Leaving for the
  // world is the one that must stay silent even when sending is allowed.
  const Trigger triggers[] = {
      {"barracks", [] { GameEvents::OnBarracksDwellersHasChanged.Invoke(); }, true},
      {"inventory closed", [] { InventoryEvents::OnClose.Invoke(); }, true},
      {"soft currency", [] { GameEvents::OnSoftCurrencyHasChanged.Invoke(); }, true},
      {"back to the shelter", [] { GameEvents::OnScreenHasChanged.Invoke(ScreenType::ZIZERIZ); }, true},
      {"to the world", [] { GameEvents::OnScreenHasChanged.Invoke(ScreenType::GLOBAL_VIEW); }, false},
      {"level", [] { GameEvents::OnPlayerLevelChanged.Invoke(8); }, true},
  };
  // The server's stored record always differs from the live one, so every allowed trigger sends.
  cloud->Answer("UpdatePvpInfo", RecordReply("Someone else", 100));
  struct State {
    bool init, unlocked;
  };
  // Started and unlocked are each tried without the other, since neither may be enough by itself.
  for (const State s : {State{false, true}, State{true, false}, State{true, true}}) {
    engine::GameObject& o = engine.CreateObject("Raids");
    PVPManager& raids = o.AddComponent<PVPManager>();
    // The events are static and reach each living manager, so an unlocked second one could add its
    // own sends to the count.
    pvp->SetPvpUnlocked(false);  // the fixture's own manager stays quiet
    PlayerProfile::tutorialsStatesData.pvpTutorialState = s.init ? "COMPLETED" : "STARTED";
    if (s.init) {
      raids.Init();
      Run();
    }
    ASSERT_EQ(raids.IsInitialised(), s.init);
    // Set after Init, so the state under test holds whatever start-up does to the flag. The record
    // sent by start-up is dropped from the count when the calls are cleared for each trigger.
    raids.SetPvpUnlocked(s.unlocked);
    for (const Trigger& t : triggers) {
      cloud->calls.clear();
      t.raise();
      Run();
      EXPECT_EQ(Sent("UpdatePvpInfo").size(), s.init && s.unlocked && t.sends ? 1u : 0u)
          << t.name << " init " << s.init << " unlocked " << s.unlocked;
    }
    engine.Destroy(o);
    Run(kFrame);
  }
  // A destroyed manager hears nothing more.
  cloud->calls.clear();
  // The manager destroyed last was started and unlocked, and the fixture's own is locked, so a
  // send here could come only from a handler left behind.
  GameEvents::OnBarracksDwellersHasChanged.Invoke();
  Run();
  EXPECT_TRUE(cloud->calls.empty());
}

TEST_F(PvpRaidsTest, ARaidStoresItsPenaltyAndIsSettledWithTheRatingsItShowed) {
  cloud->Answer("UpdatePvpInfo", RecordReply("Someone else", 1000));
  pvp->Init();
  Run();
  pvp->SetPvpUnlocked(true);

  // A battle on a point without an opponent's name is no raid.
  FightOn("bot_7", "", 1000, 1200);
  cloud->calls.clear();
  // Both ends of a battle are checked on the plain point: the start must store no penalty and the
  // end must ask for no settlement.
  GameEvents::OnBattleWillStart.Invoke(90);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(kPenaltyKey));
  GameEvents::BattleEnd.Invoke(true);
  Run();
  EXPECT_TRUE(Sent("ProcessPvpBattle").empty());

  FightOn("bot_7", "Rival", 1000, 1200);
  GameEvents::OnBattleWillStart.Invoke(90);
  // The default of 1 can't be mistaken for a loss, which is zero or negative, so a missing key
  // fails here.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(kPenaltyKey, 1), -8);  // 1000 against 1200 loses 8

  cloud->hold = true;
  cloud->Answer("ProcessPvpBattle",
                R"({"success":true,"errorCode":"","sc":1300,"playerPvpData":{"playerId":"P1","pvpPoints":1024}})");
  cloud->calls.clear();
  GameEvents::BattleEnd.Invoke(true);
  // The penalty goes before the server has answered. Left in place, it would be charged at the
  // next start on top of the settled result if the app ended now.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(kPenaltyKey));
  EXPECT_TRUE(pvp->IsProcessingEndBattle());
  // The raid's reward reaches the counters meanwhile: no record goes with it.
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
  Run();
  ASSERT_EQ(cloud->functions(), std::vector<std::string>{"ProcessPvpBattle"});
  const json::Value sent = Sent("ProcessPvpBattle")[0];
  EXPECT_EQ(sent["pvpTargetId"], "bot_7");
  EXPECT_EQ(sent["battleWon"], true);
  // The ratings are those noted on the battle point before the fight, and the two factors come
  // from the title data.
  EXPECT_EQ(sent["eloInfo"], json::Value::parse(
                                 R"({"smoothFactor":400.0,"scoreFactor":32.0,"attackerRating":1000,"targetRating":1200})"));
  cloud->hold = false;
  cloud->Release();
  Run();
  EXPECT_FALSE(pvp->IsProcessingEndBattle());
  EXPECT_EQ(PlayerProfile::pvpPlayerData.pvpPoints, 1024);
  // The balance is replaced: 1000 becomes 1300, not 2300.
  EXPECT_EQ(player->Money, 1300);  // the reply's balance
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> PVP Battle won. Process in backend..."));
  EXPECT_TRUE(log.Contains("<color=red>PvpManager</color> PVP Battle Processed! New PvpPoints: 1024"));
  // Settled: soft currency sends the record again.
  cloud->calls.clear();
  GameEvents::OnSoftCurrencyHasChanged.Invoke();
  Run();
  EXPECT_EQ(Sent("UpdatePvpInfo").size(), 1u);

  // A failed settlement clears the flag all the same.
  cloud->Fail("ProcessPvpBattle", 1000, "down");
  // The same raid is still the map's current point, so ending the battle again is enough to ask
  // for another settlement. If the flag stayed set after the failure, later changes would no
  // longer send the record.
  GameEvents::BattleEnd.Invoke(false);
  Run();
  EXPECT_FALSE(pvp->IsProcessingEndBattle());
}

TEST_F(PvpRaidsTest, OpeningTheScreenHandsItTheLiveRecordWithTheStoredPoints) {
  // The points come from the profile, while the pillageable 100 is worked out from the live
  // balance, so the two sources can be told apart.
  PlayerProfile::pvpPlayerData.pvpPoints = 640;
  std::vector<PVPManager::PvpPlayerData> opened;
  PVPManager::OpenPvpScreenUI.Add(this, [&](PVPManager::PvpPlayerData& r) { opened.push_back(r); });
  pvp->OpenPvpScreen();
  EXPECT_TRUE(pvp->IsOpen);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].pvpPoints, 640);
  EXPECT_EQ(opened[0].resources.sc, 100);
  PVPManager::OpenPvpScreenUI.RemoveAll(this);
}

TEST_F(PvpRaidsTest, AStartWithoutAPositiveSmoothFactorSaysSo) {
  // Changed before Init, because that is when the rating system takes over the title data's
  // factors.
  TitleData::pvpOpponentsData.eloSmoothFactor = 0;
  pvp->Init();
  EXPECT_EQ(log.Count(engine::LogLevel::Error) >= 1, true);
  EXPECT_TRUE(log.Contains("is not positive: raids can't be rated", engine::LogLevel::Error));
  // Half of the score factor 32, in spite of the 1000 points between the two: without a usable
  // smooth factor the chance is taken as even and nothing is divided by zero.
  EXPECT_EQ(pvp->Elo().WinningScore(1000, 2000), 16);  // the even chance of the previews
}

}  // namespace
}  // namespace burrow
