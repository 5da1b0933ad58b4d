// Roads of a battle played end to end: the food paid on entry, the one end-of-battle
// request, the totals the server answers, the reward items granted once even when the
// client stops before their reply or a later win is granted first, and a tampered client's
// wins that the server pays not. A win pays only a battle fought for at least ten seconds of
// the server's time since its entry, so the battles here last that long.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/DestroyedItemsData.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "platform/BackendClient.h"
#include "tests/BattleRoads.h"
#include "tests/RoadTest.h"
#include "tests/ScriptedBackendClient.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow::tests {
namespace {
namespace json = engine::json;

constexpr const char* kCity = "global_location_0";
// The city's second point: 8 food, 70 SC, 17 food and one common blueprint for a win, and
// one outfit as its reward item.
constexpr const char* kPoint = "local_point_0_1";
constexpr const char* kRewardItem = "US_armor_suit02_A";
// Longer than the server's least time from the entry to a win of these squads.
constexpr double kFightSeconds = 30;

class BattleRoadTest : public RoadTest {
 protected:
  void TearDown() override {
    RoadTest::TearDown();
    ForgetRecoveryPlans();
  }
  // A player past the tutorial whose first city point is won, so the second one is open.
  void PrepareServer() {
    Edit("playerProgressData", [](json::Value& progress) {
      PastTheTutorial(progress);
      progress["globalLocationsProgress"] = json::Value::array({LocationProgress(kCity, 1)});
    });
    Edit("zizerizProgressData", [](json::Value& rooms) {
      for (json::Value& room : rooms["modules"]) {
        if (room["uid"] == "zizeriz_module_2_0") {
          room["settingsDataUID"] = "zizeriz_module_gym";
          room["currentLevel"] = 1;
        }
      }
    });
  }
  void Edit(std::string_view key, const std::function<void(json::Value&)>& edit) {
    json::Value value = ServerState(key);
    edit(value);
    backend_->SetPlayerState(PlayerId(), key, value);
  }

  // The point on the world map, selected there as the pre-battle pop-up does. The player
  // opens the world view first; the way back from the battle switches to the shelter view.
  PointLocationData& SelectPoint(const char* uid = kPoint) {
    if (Player().CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) GameEvents::OnChangeGameView.Invoke();
    GlobalLocationsManager& map = *GlobalLocationsManager::Instance();
    for (const auto& location : map.GlobalLocations()) {
      if (location->UID == kCity) map.GlobalLocationSelected = location;
    }
    PointLocationData* point = map.GetLocalPointDataBasedOnUID(uid);
    EXPECT_NE(point, nullptr);
    return *point;
  }

  // The server's clock runs a fight's length while the battle stands still, so that the end
  // the test decides is the only one.
  void HoldTheFight() {
    client_->engine().set_timeScale(0);
    StepSeconds(kFightSeconds);
    client_->engine().set_timeScale(1);
  }

  // Enters the point's battle and ends it; the replies still to come.
  void Fight(PointLocationData& point, bool won) {
    GameEvents::GoToBattle.Invoke(point);
    HoldTheFight();
    GameEvents::BattleEnd.Invoke(won);
  }

  double ServerFood() { return ServerState("playerProgressData")["foodAmount"].get<double>(); }
  int ServerItems(const std::string& id) {
    const json::Value items = ServerState("items");
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const json::Value& i) { return i["id"] == id; }));
  }
  int ClientItems(const std::string& id) {
    const auto& items = PlayerItemsManager::Instance()->PlayerItems();
    return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const auto& i) { return i.id == id; }));
  }
  static int Calls(const engine::LogCapture& log, const std::string& function) {
    const std::string line = "functionName: <i>" + function + "</i>";
    return static_cast<int>(std::count_if(log.entries().begin(), log.entries().end(),
                                          [&](const engine::LogEntry& e) { return e.text.find(line) != std::string::npos; }));
  }
  bool GrantPending() { return engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey); }

  void ExpectClientShowsServerTotals() {
    const json::Value wallet = ServerState("virtualCurrency");
    EXPECT_EQ(Player().HardCurrency, wallet["HC"].get<int>());
    EXPECT_EQ(Player().Money, wallet["SC"].get<int>());
    EXPECT_EQ(Player().Food, std::floor(ServerFood()));
    const json::Value progress = ServerState("playerProgressData");
    for (const json::Value& entry : progress["playerBlueprints"]["blueprintCurrencies"]) {
      if (entry["rarity"] == "COMMON") {
        EXPECT_EQ(Player().BlueprintsCommon, entry["amount"].get<int>());
      }
    }
  }
};

TEST_F(BattleRoadTest, AWonPointPaysItsFoodOnEntryIsBookedOnceAndGrantsItsItem) {
  LaunchWithServerState([this] { PrepareServer(); });
  const double food = ServerFood();
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();
  const int items = ServerItems(kRewardItem);
  engine::LogCapture log;

  PointLocationData& point = SelectPoint();
  GameEvents::GoToBattle.Invoke(point);
  ASSERT_TRUE(StepUntil([&] { return ServerFood() == food - 8; }));
  HoldTheFight();
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::BATTLE);
  EXPECT_EQ(Player().Food, food - 8);

  GameEvents::BattleEnd.Invoke(true);
  ASSERT_TRUE(StepUntil([&] { return ClientItems(kRewardItem) == items + 1 && !GrantPending(); }));
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "processEndBattle"), 1);
  EXPECT_EQ(Calls(log, "getBattleRewardItems"), 1);
  EXPECT_EQ(ServerItems(kRewardItem), items + 1);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], sc + 70);
  EXPECT_EQ(ServerFood(), food - 8 + 17);
  ExpectClientShowsServerTotals();
  EXPECT_TRUE(point.WasCompleted);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::BattleFinishedKey, -1), 1);
  EXPECT_EQ(ServerState("playerProgressData")["globalLocationsProgress"][0]["mainProgressAmount"], 2);

  GameEvents::BackFromBattle.Invoke(point, true);
  StepSeconds(0.5);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::BattleFinishedKey));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(BattleRoadTest, AGrantCutShortByAStopIsAskedAgainAtTheNextStartAndNeverDuplicated) {
  LaunchWithServerState([this] { PrepareServer(); });
  const int items = ServerItems(kRewardItem);
  // The grant's request gets no answer before the client stops.
  int asked = 0;
  backend_->RegisterCloudFunction("getBattleRewardItems", [&asked](platform::CloudContext&) -> json::Value {
    ++asked;
    throw std::runtime_error("the client stopped before the reply");
  });
  PointLocationData& point = SelectPoint();
  GameEvents::GoToBattle.Invoke(point);
  HoldTheFight();
  GameEvents::BattleEnd.Invoke(true);
  ASSERT_TRUE(StepUntil([&] { return asked == 1; }));
  EXPECT_TRUE(GrantPending());
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), kPoint);
  EXPECT_EQ(ServerItems(kRewardItem), items);
  Quit();

  // The next start, with the server's own grant function again.
  MakeBackend();
  reports_.clear();
  engine::LogCapture log;
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(StepUntil([&] { return !GrantPending(); }));
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "getBattleRewardItems"), 1);
  EXPECT_EQ(ServerItems(kRewardItem), items + 1);
  EXPECT_EQ(ClientItems(kRewardItem), items + 1);

  // The reply of a grant the server made gets lost: asked once more, the same item comes back.
  engine::PlayerPrefs::SetString(PlayerData::_battleRewardItemsKey, kPoint);
  engine::PlayerPrefs::Save();
  Quit();
  ASSERT_TRUE(Launch());
  ASSERT_TRUE(StepUntil([&] { return !GrantPending(); }));
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "getBattleRewardItems"), 2);
  EXPECT_EQ(ServerItems(kRewardItem), items + 1);
  EXPECT_EQ(ClientItems(kRewardItem), items + 1);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(BattleRoadTest, AWinsFailedGrantOutlivesALaterWinsGrantAndTheNextStartBringsItsItem) {
  // The city's third point, open once the second is won: one bayonet as its reward item.
  constexpr const char* kThirdPoint = "local_point_0_2";
  constexpr const char* kThirdItem = "weapon_GE_bayonet01_A";
  LaunchWithServerState([this] { PrepareServer(); });
  const int outfits = ServerItems(kRewardItem);
  const int bayonets = ServerItems(kThirdItem);
  // The first grant does not reach the server; later ones do.
  const platform::CloudFunction grant = backend_->RegisteredCloudFunction("getBattleRewardItems");
  int asked = 0;
  backend_->RegisterCloudFunction("getBattleRewardItems", [&asked, grant](platform::CloudContext& ctx) {
    if (++asked == 1) throw std::runtime_error("the server could not be reached");
    return grant(ctx);
  });
  engine::LogCapture log;

  PointLocationData& second = SelectPoint();
  Fight(second, true);
  ASSERT_TRUE(StepUntil([&] { return asked == 1; }));
  StepSeconds(0.5);
  GameEvents::BackFromBattle.Invoke(second, true);
  StepSeconds(0.5);
  EXPECT_EQ(PlayerData::PendingBattleRewardGrants(), std::vector<std::string>{kPoint});
  EXPECT_EQ(ServerItems(kRewardItem), outfits);  // owed on the server, not yet granted

  Fight(SelectPoint(kThirdPoint), true);
  ASSERT_TRUE(StepUntil([&] { return ClientItems(kThirdItem) == bayonets + 1; }));
  StepSeconds(0.5);
  EXPECT_EQ(ServerItems(kThirdItem), bayonets + 1);
  // The later win's grant went through; the earlier win's is still owed.
  EXPECT_EQ(PlayerData::PendingBattleRewardGrants(), std::vector<std::string>{kPoint});
  EXPECT_EQ(ServerItems(kRewardItem), outfits);
  Quit();

  ASSERT_TRUE(Launch());
  ASSERT_TRUE(StepUntil([&] { return !GrantPending(); }));
  StepSeconds(0.5);
  EXPECT_EQ(Calls(log, "getBattleRewardItems"), 3);
  EXPECT_EQ(ServerItems(kRewardItem), outfits + 1);
  EXPECT_EQ(ClientItems(kRewardItem), outfits + 1);
  EXPECT_EQ(ServerItems(kThirdItem), bayonets + 1);
  EXPECT_EQ(ClientItems(kThirdItem), bayonets + 1);
}

TEST_F(BattleRoadTest, ALostPointPaysNothingAndTheSquadComesHome) {
  LaunchWithServerState([this] { PrepareServer(); });
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();
  const double food = ServerFood();
  const int items = ServerItems(kRewardItem);
  engine::LogCapture log;

  PointLocationData& point = SelectPoint();
  GameEvents::GoToBattle.Invoke(point);
  StepSeconds(0.5);
  GameEvents::BattleEnd.Invoke(false);
  ASSERT_TRUE(StepUntil([&] { return engine::PlayerPrefs::HasKey(PlayerData::BattleFinishedKey); }));
  StepSeconds(0.5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::BattleFinishedKey, -1), 0);
  EXPECT_EQ(Calls(log, "processEndBattle"), 1);
  EXPECT_EQ(Calls(log, "getBattleRewardItems"), 0);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], sc);
  EXPECT_EQ(ServerFood(), food - 8);  // the entry was paid, nothing came back
  EXPECT_EQ(ServerItems(kRewardItem), items);
  EXPECT_EQ(ServerState("playerProgressData")["globalLocationsProgress"][0]["mainProgressAmount"], 1);
  EXPECT_EQ(ServerState("explorerTeamData")["currentGlobalLocation"], "zizeriz");
  const json::Value dwellers = ServerState("playerDwellersData");
  for (const json::Value& dweller : dwellers["dwellers"]) {
    EXPECT_EQ(dweller["isOutsideZizeriz"], false);
    EXPECT_EQ(dweller["isSquadTeamMemberDead"], false);
  }
  ExpectClientShowsServerTotals();
  EXPECT_FALSE(point.WasCompleted);
  EXPECT_FALSE(GrantPending());

  GameEvents::BackFromBattle.Invoke(point, false);
  StepSeconds(0.5);
  EXPECT_EQ(Player().CurrentScreen(), PlayerData::ScreenType::ZIZERIZ);
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(BattleRoadTest, AnEndOfBattleTheServerRefusesLoadsThePlayersStateAgain) {
  LaunchWithServerState([this] { PrepareServer(); });
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();
  PointLocationData& point = SelectPoint();
  point.UID = "local_point_nowhere";  // a point the server does not know: refused
  GameEvents::GoToBattle.Invoke(point);
  StepSeconds(0.5);
  GameEvents::BattleEnd.Invoke(true);
  // The local win (a completed point) is not kept: the game comes up again from the server.
  ASSERT_TRUE(StepUntil([&] { return initialized_ == 2; }, 60));
  StepSeconds(1.5);
  const PointLocationData* reloaded = GlobalLocationsManager::Instance()->GetLocalPointDataBasedOnUID(kPoint);
  ASSERT_NE(reloaded, nullptr);
  EXPECT_FALSE(reloaded->WasCompleted);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], sc);
  ExpectClientShowsServerTotals();
  EXPECT_FALSE(reports_.empty());  // the refusal was reported
}

// A tampered client claims wins it never entered, twice in a row and with rewards of its
// own; the server books none of them. A battle entered through the game afterwards is paid.
TEST_F(BattleRoadTest, WinsClaimedWithoutAnEntryPayNothingAndARealBattleAfterwardsIsPaid) {
  LaunchWithServerState([this] { PrepareServer(); });
  auto tampered = std::make_shared<ScriptedClient>(platform::BackendClient::Set(nullptr), client_->engine().sharedQueue());
  platform::BackendClient::Set(tampered);
  tampered->editParameters["processEndBattle"] = [](json::OrderedValue& params) {
    params["wonBattle"] = true;
    params["scReward"] = 5000;
    params["hcReward"] = 500;
    params["foodReward"] = 500;
    params["progressAmount"] = 9;
    params["unlockGlobalLocation"] = "global_location_1";
  };
  const auto totals = [this] {
    const json::Value progress = ServerState("playerProgressData");
    return json::Value{{"wallet", ServerState("virtualCurrency")},
                       {"food", progress["foodAmount"]},
                       {"blueprints", progress["playerBlueprints"]},
                       {"locations", progress["globalLocationsProgress"]},
                       {"items", ServerState("items")},
                       {"grants", ServerState("_grants")}};
  };
  const json::Value before = totals();
  const int items = ServerItems(kRewardItem);
  engine::LogCapture log;

  // The battle's end without its entry: the point is made current as the entry would, but
  // no food is paid for it.
  PointLocationData& point = SelectPoint();
  GlobalLocationsManager::Instance()->SetCurrentLocalPoint(point);
  for (int claim = 1; claim <= 2; ++claim) {
    SCOPED_TRACE(claim);
    GameEvents::BattleEnd.Invoke(true);
    ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == claim && !GrantPending(); }));
    HoldTheFight();
    EXPECT_EQ(totals(), before);
    EXPECT_EQ(ClientItems(kRewardItem), items);
    ExpectClientShowsServerTotals();
  }
  EXPECT_EQ(Calls(log, "removeFood"), 0);
  EXPECT_EQ(tampered->lastParameters["processEndBattle"]["scReward"], 5000);
  EXPECT_TRUE(log.Contains("Local backend: processEndBattle gives nothing for a win at 'local_point_0_1': no battle "
                           "was entered there"));

  // The same client untampered: entered through the game and fought long enough, the win pays.
  tampered->editParameters.clear();
  GameEvents::BackFromBattle.Invoke(point, true);
  StepSeconds(0.5);
  const double food = ServerFood();
  const int sc = ServerState("virtualCurrency")["SC"].get<int>();
  GameEvents::GoToBattle.Invoke(SelectPoint());
  ASSERT_TRUE(StepUntil([&] { return ServerFood() == food - 8; }));
  HoldTheFight();
  GameEvents::BattleEnd.Invoke(true);
  ASSERT_TRUE(StepUntil([&] { return ClientItems(kRewardItem) == items + 1 && !GrantPending(); }));
  StepSeconds(0.5);
  EXPECT_EQ(ServerState("virtualCurrency")["SC"], sc + 70);
  EXPECT_EQ(ServerState("virtualCurrency")["HC"], before["wallet"]["HC"]);
  EXPECT_EQ(ServerFood(), food - 8 + 17);
  EXPECT_EQ(ServerItems(kRewardItem), items + 1);
  EXPECT_EQ(ServerState("playerProgressData")["globalLocationsProgress"][0]["mainProgressAmount"], 2);
  ExpectClientShowsServerTotals();
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// The late-game squad wins: the client wears its items by the server's rule, so both sides
// hold the same durabilities, and an item at 1 is gone on both with its blueprint counted.
TEST_F(BattleRoadTest, AWonLateGameBattleWearsTheSquadsItemsAsTheServerDoes) {
  std::vector<std::string> squadItems;
  std::string broken;
  LaunchLateGame([&] {
    json::Value rooms = ServerState("zizerizProgressData");
    const json::Value squad = Room(rooms, "zizeriz_module_0_1")["dwellersInside"];
    for (const json::Value& uid : squad) {
      const json::Value dwellers = ServerState("playerDwellersData");
      for (const json::Value& d : dwellers["dwellers"]) {
        if (d["uid"] != uid) continue;
        for (const char* key : {"clothEquippedUID", "weaponEquippedUID"}) {
          if (!d[key].get<std::string>().empty()) squadItems.push_back(d[key].get<std::string>());
        }
      }
    }
    ASSERT_FALSE(squadItems.empty());
    broken = squadItems.front();
    Edit("items", [&](json::Value& items) {
      for (json::Value& item : items) {
        if (item["instanceId"] == broken) item["durability"] = 1;
      }
    });
  });
  ASSERT_FALSE(broken.empty());
  const auto serverDurability = [this](const std::string& id) {
    for (const json::Value& item : ServerState("items")) {
      if (item["instanceId"] == id) return item["durability"].get<int>();
    }
    return -1;
  };
  int wornOut = 0;
  int shown = 0;
  GameEvents::OnDestroyExplorersItems.Add(this, [&](std::map<std::string, std::vector<ItemData*>>&) { ++wornOut; });
  GameEvents::OnDestroyedItemsAfterBattle.Add(this, [&](DestroyedItemsData&) { ++shown; });
  engine::LogCapture log;

  // The late-game squad beats the city's point in the battle scene well before the end the
  // other roads raise: the fight's own end is the one booked.
  std::vector<bool> ends;
  GameEvents::BattleEnd.Add(this, [&ends](bool won) { ends.push_back(won); });
  GameEvents::GoToBattle.Invoke(SelectPoint());
  ASSERT_TRUE(StepUntil([&] { return !ends.empty(); }, 60));
  GameEvents::BattleEnd.RemoveAll(this);
  EXPECT_EQ(ends, std::vector<bool>{true});
  ASSERT_TRUE(StepUntil([&] { return Calls(log, "processEndBattle") == 1 && !GrantPending(); }));
  StepSeconds(1);
  GameEvents::OnDestroyExplorersItems.RemoveAll(this);
  GameEvents::OnDestroyedItemsAfterBattle.RemoveAll(this);

  const PlayerItemsManager& model = *PlayerItemsManager::Instance();
  EXPECT_EQ(serverDurability(broken), -1);
  EXPECT_EQ(model.GetPlayerItemIndex(broken), -1);
  for (const std::string& id : squadItems) {
    if (id == broken) continue;
    SCOPED_TRACE(id);
    EXPECT_EQ(model.GetPlayerItemByInstanceId(id).durability, serverDurability(id));
  }
  EXPECT_EQ(wornOut, 1);
  EXPECT_EQ(shown, 1);
  // The server compares the client's wear with its own and says when they differ.
  for (const char* differs : {"processEndBattle destroys", "processEndBattle wears", "processEndBattle gives its own",
                              "processEndBattle wears no items yet"}) {
    EXPECT_FALSE(log.Contains(differs)) << differs;
  }
  EXPECT_TRUE(log.Contains("<b>RemovePlayerItems</b> from <i>1</i> dwellers"));
  std::map<std::string, int> totals;
  const json::Value progress = ServerState("playerProgressData");
  for (const json::Value& entry : progress["playerBlueprints"]["blueprintCurrencies"]) {
    totals[entry["rarity"].get<std::string>()] = entry["amount"].get<int>();
  }
  EXPECT_EQ((std::vector<int>{Player().BlueprintsCommon, Player().BlueprintsUncommon, Player().BlueprintsRare,
                              Player().BlueprintsEpic, Player().BlueprintsLegendary}),
            (std::vector<int>{totals["COMMON"], totals["UNCOMMON"], totals["RARE"], totals["EPIC"], totals["LEGENDARY"]}));
  EXPECT_TRUE(reports_.empty()) << reports_.front();
}

}  // namespace
}  // namespace burrow::tests
