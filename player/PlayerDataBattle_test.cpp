// The battle's requests of the player data against the backend service on a fake cloud:
// what the end of a battle sends, the rewards it asks for, the reward-item grant's key.

#include "player/PlayerData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/DestroyedItemsData.h"
#include "backend/records/GlobalLocationData.h"
#include "backend/records/PlayerItemReward.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "player/BattleRewardEvents.h"
#include "player/GameSceneManagers.h"
#include "player/SceneManagersStub.h"

namespace burrow {
namespace {

namespace json = engine::json;
using Type = ErrorManager::GameExceptionType;
using testing::FakeCloud;
constexpr double kFrame = 1.0 / 60;

// The world map, the squad and the item model as far as a battle reaches them.
class BattleScene final : public testing::SceneManagersStub {
 public:
  std::vector<std::shared_ptr<GlobalLocationData>> locations;
  std::shared_ptr<PointLocationData> current;
  std::vector<std::shared_ptr<UnitInfoData>> squad;
  std::map<std::string, ZizerizModuleData> rooms;
  bool itemsOn = true;
  // What the wear finds: ids to destroy, worn records, blueprints gained.
  std::vector<std::string> wearDestroys;
  std::vector<profile::PlayerItem> wearWorn;
  profile::Blueprints wearGained;
  int wearCalls = 0;
  std::vector<std::string> removed;
  std::vector<PlayerItemReward> granted;
  int revived = 0;

  bool ItemsFeatureAvailable() override { return itemsOn; }
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override {
    const auto it = rooms.find(uid);
    return it == rooms.end() ? nullptr : &it->second;
  }
  const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() override { return squad; }

  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& uid) override {
    for (const auto& l : locations) {
      if (l->UID == uid) return l.get();
    }
    return nullptr;
  }
  void SetCurrentLocalPoint(PointLocationData& point) override {
    for (const auto& l : locations) {
      for (const auto& p : l->PointLocations) {
        if (p.get() == &point) current = p;
      }
    }
  }
  PointLocationData* CurrentLocalPoint() override { return current.get(); }
  GlobalLocationData* GetGlobalLocationOfPoint(const PointLocationData& point) override {
    for (const auto& l : locations) {
      for (const auto& p : l->PointLocations) {
        if (p.get() == &point) return l.get();
      }
    }
    return nullptr;
  }
  PointLocationData* GetLocalPointDataBasedOnUID(const std::string& uid) override {
    for (const auto& l : locations) {
      for (const auto& p : l->PointLocations) {
        if (p->UID == uid) return p.get();
      }
    }
    return nullptr;
  }
  std::vector<std::shared_ptr<UnitInfoData>> SquadUnits() override { return squad; }
  void ReviveAllAfterLosingBattle() override { ++revived; }
  void UpdateDurabilityItemsOnBattle(std::vector<std::string>& toDestroy, std::vector<profile::PlayerItem>& worn,
                                     profile::Blueprints& gained) override {
    ++wearCalls;
    toDestroy = wearDestroys;
    worn = wearWorn;
    gained = wearGained;
  }
  void RemoveBrokenItems(const std::vector<std::string>& ids) override {
    removed.insert(removed.end(), ids.begin(), ids.end());
  }
  std::optional<ItemData> GetItemDataByInstanceId(const std::string& id) override {
    ItemData data;
    data.ID = "template_" + id;
    return data;
  }
  void NewItemsFromRewards(const std::vector<PlayerItemReward>& items) override {
    granted.insert(granted.end(), items.begin(), items.end());
  }
};

class BattleTest : public ::testing::Test {
 protected:
  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }
  BattleTest() : host_(Host()) {
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    engine.Step(kFrame);
    player->SetSceneManagers(scene);
    player->SetCapacities(1000, 1000, 1000);
    player->SetFTUEWasCompleted(true);
    player->Money = 100;
    player->HardCurrency = 50;
    player->Food = 10;
    player->Gunpowder = 5;

    // The city with nine points won (past the first eight, items wear), and its tenth.
    auto city = std::make_shared<GlobalLocationData>();
    city->UID = "global_location_0";
    for (int i = 0; i < 10; ++i) {
      auto p = std::make_shared<PointLocationData>();
      p->UID = "local_point_0_" + std::to_string(i);
      p->WasCompleted = i < 9;
      city->PointLocations.push_back(p);
    }
    point = city->PointLocations.back();
    point->BattleCost = 8;
    LootDataStruct loot;
    loot.items = {"weapon_a", "cloth_b"};
    loot.itemsDurability = {5, 5};
    loot.food = 20;
    loot.softCurrency = 70;
    loot.hardCurrency = 3;
    loot.gunpowder = 4;
    loot.blueprints = profile::Blueprints(1, 0, 0, 0, 0);
    point->LootsData = {loot};
    scene->locations.push_back(city);
    auto unit = std::make_shared<UnitInfoData>();
    unit->UID = "dweller_1";
    unit->ModuleUID = "zizeriz_module_0_1";
    unit->IsSquadTeamMemberDead = true;
    unit->IsOutsideZizeriz = true;
    scene->squad.push_back(unit);
    scene->rooms["zizeriz_module_0_1"].UID = "zizeriz_module_0_1";
    scene->rooms["zizeriz_module_0_1"].DwellersInside = {"dweller_1"};
    scene->rooms["zizeriz_module_0_0"].UID = "zizeriz_module_0_0";
    scene->wearDestroys = {"broken_1"};
    scene->wearWorn = {Item("worn_1", 3)};
    scene->wearGained = profile::Blueprints(0, 1, 0, 0, 0);

    for (auto [event, name] : {std::pair{&GameEvents::OnStartWaiting, "start"}, {&GameEvents::OnEndWaiting, "end"},
                               {&GameEvents::OnHardCurrencyHasChanged, "HC"}, {&GameEvents::OnSoftCurrencyHasChanged, "SC"},
                               {&GameEvents::OnFoodHasChanged, "FOOD"}, {&GameEvents::OnGunpowderHasChanged, "GP"},
                               {&GameEvents::OnBlueprintCurrencyChanged, "BP"}, {&GameEvents::OnRestartGame, "restart"}}) {
      event->Add(this, [this, n = std::string(name)] { events.push_back(n); });
    }
    GameEvents::OnDestroyedItemsAfterBattle.Add(this, [this](DestroyedItemsData& d) { destroyed.push_back(d); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException r) { reports.push_back(r); });
    cloud->fallback.result = json::Value{{"success", true}};
  }
  ~BattleTest() override {
    for (auto* event : {&GameEvents::OnStartWaiting, &GameEvents::OnEndWaiting, &GameEvents::OnHardCurrencyHasChanged,
                        &GameEvents::OnSoftCurrencyHasChanged, &GameEvents::OnFoodHasChanged,
                        &GameEvents::OnGunpowderHasChanged, &GameEvents::OnBlueprintCurrencyChanged,
                        &GameEvents::OnRestartGame}) {
      event->RemoveAll(this);
    }
    GameEvents::OnDestroyedItemsAfterBattle.RemoveAll(this);
    GameEvents::OnThrowException.RemoveAll(this);
    platform::BackendClient::Set(std::move(previous_));
    MyProfile::sessionTicket.clear();
  }

  static profile::PlayerItem Item(const std::string& id, int durability) {
    profile::PlayerItem item;
    item.instanceId = id;
    item.id = "weapon_" + id;
    item.durability = durability;
    return item;
  }
  void Run(double seconds = 0.2) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine.Step(kFrame);
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  // The parameters of the last call of `function`, without the gateway's keys.
  json::Value Sent(const std::string& function) const {
    for (auto it = cloud->calls.rbegin(); it != cloud->calls.rend(); ++it) {
      if (it->function == function) return json::Value::parse(it->parameters);
    }
    return json::Value();
  }
  int Calls(const std::string& function) const {
    const auto names = cloud->functions();
    return static_cast<int>(std::count(names.begin(), names.end(), function));
  }
  void Fight(bool won) {
    GameEvents::GoToBattle.Invoke(*point);
    Run();
    GameEvents::BattleEnd.Invoke(won);
    Run();
  }
  static constexpr const char* kWonReply =
      R"({"success":true,"hc":53,"sc":170,"food":28,"gunpowder":9,
          "blueprints":{"blueprintCurrencies":[{"rarity":"COMMON","amount":2},{"rarity":"UNCOMMON","amount":1}]}})";

  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::shared_ptr<BattleScene> scene = std::make_shared<BattleScene>();
  PlayerData* player = nullptr;
  std::shared_ptr<PointLocationData> point;
  std::vector<std::string> events;
  std::vector<DestroyedItemsData> destroyed;
  std::vector<ErrorManager::GameException> reports;
  engine::LogCapture log;
};

// ---- rewards

TEST_F(BattleTest, RewardsAreCappedByTheFreeRoomExceptHardCurrencyAndBlueprints) {
  struct Case {
    const char* name;
    float held;  // food, soft currency and gunpowder held
    int reward;  // of each of the three
    int expected;
  };
  const std::vector<Case> cases = {
      {"fits", 100, 500, 500},
      {"overfills", 900, 500, 100},
      {"fills exactly", 500, 500, 500},
      {"already above the capacity", 1200, 50, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->Food = c.held;
    player->Money = static_cast<int>(c.held);
    player->Gunpowder = c.held;
    LootDataStruct& loot = point->LootsData[0];
    loot.food = loot.softCurrency = loot.gunpowder = c.reward;
    loot.hardCurrency = 5000;
    int food = -1, sc = -1, hc = -1, gunpowder = -1;
    profile::Blueprints blueprints;
    player->GetResourceBattleRewards(*point, food, sc, hc, gunpowder, blueprints);
    EXPECT_EQ(food, c.expected);
    EXPECT_EQ(sc, c.expected);
    EXPECT_EQ(gunpowder, c.expected);
    EXPECT_EQ(hc, 5000);
    EXPECT_EQ(blueprints, loot.blueprints);
  }
  // No loot: nothing at all.
  point->LootsData.clear();
  int food = -1, sc = -1, hc = -1, gunpowder = -1;
  profile::Blueprints blueprints(1, 1, 1, 1, 1);
  player->GetResourceBattleRewards(*point, food, sc, hc, gunpowder, blueprints);
  EXPECT_EQ(std::vector<int>({food, sc, hc, gunpowder}), std::vector<int>({0, 0, 0, 0}));
  EXPECT_TRUE(blueprints.blueprintCurrencies.empty());
}

TEST_F(BattleTest, ALootboxPointDrawsFoodThenSoftThenHardThenGunpowderThenBlueprintsAndKeepsTheDraws) {
  titledata::LootboxReward box;
  box.id = "reward_1";
  box.food = {0, 100};
  box.sc = {200, 300};
  box.hc = {400, 500};
  box.gunpowder = {600, 700};
  box.commonBlueprints = {1, 50};
  box.rareBlueprints = {60, 90};
  point->lootbox = box;
  player->Food = player->Gunpowder = 0;
  player->Money = 0;

  engine::SharedRandom().InitState(1234);
  int food = 0, sc = 0, hc = 0, gunpowder = 0;
  profile::Blueprints blueprints;
  player->GetResourceBattleRewards(*point, food, sc, hc, gunpowder, blueprints);

  engine::SharedRandom().InitState(1234);
  auto& rng = engine::SharedRandom();
  EXPECT_EQ(food, rng.Range(0, 101));
  EXPECT_EQ(sc, rng.Range(200, 301));
  EXPECT_EQ(hc, rng.Range(400, 501));
  EXPECT_EQ(gunpowder, rng.Range(600, 701));
  const int common = rng.Range(1, 51);
  const int rare = rng.Range(60, 91);
  EXPECT_EQ(blueprints.GetBlueprintAmountByRarity(ItemData::ItemRarity::COMMON), common);
  EXPECT_EQ(blueprints.GetBlueprintAmountByRarity(ItemData::ItemRarity::RARE), rare);
  EXPECT_EQ(point->FoodReward, food);
  EXPECT_EQ(point->SoftCurrencyReward, sc);
  EXPECT_EQ(point->HardCurrencyReward, hc);
  EXPECT_EQ(point->GunpowderReward, gunpowder);
  EXPECT_EQ(point->commonBlueprintsReward, common);
  EXPECT_EQ(point->rareBlueprintsReward, rare);
  EXPECT_EQ(point->uncommonBlueprintsReward, 0);
}

// ---- the end of a battle

TEST_F(BattleTest, AWonBattleIsBookedOnceThenItsTotalsAndItsItemsArrive) {
  cloud->Answer("removeFood", R"({"success":true,"playerProgressData":{"foodAmount":2}})");
  cloud->Answer("processEndBattle", kWonReply);
  cloud->Answer("getBattleRewardItems",
                R"({"success":true,"newPlayerItems":[{"itemId":"weapon_a","instanceId":"00aa","durability":4}]})");
  Fight(true);

  EXPECT_EQ(cloud->functions(), (std::vector<std::string>{"removeFood", "processEndBattle", "getBattleRewardItems"}));
  EXPECT_EQ(Sent("removeFood")["amount"], 8);
  const json::Value sent = Sent("processEndBattle");
  EXPECT_EQ(sent["wonBattle"], true);
  EXPECT_EQ(sent["currentGlobalLocationUID"], "global_location_0");
  EXPECT_EQ(sent["progressAmount"], 10);
  EXPECT_EQ(sent["progressCompleted"], true);
  EXPECT_EQ(sent["localPointUID"], "local_point_0_9");
  EXPECT_EQ(sent["foodReward"], 20);
  EXPECT_EQ(sent["scReward"], 70);
  EXPECT_EQ(sent["hcReward"], 3);
  EXPECT_EQ(sent["gunpowderReward"], 4);
  EXPECT_EQ(sent["itemsToDestroy"], json::Value::array({"broken_1"}));
  EXPECT_EQ(sent["itemsToUpdateDurability"][0]["instanceId"], "worn_1");
  EXPECT_EQ(sent["barracksDwellers"], json::Value::array({"dweller_1"}));
  EXPECT_EQ(Sent("getBattleRewardItems")["items"], json::Value::array({"weapon_a", "cloth_b"}));

  // Each total with its event, HC first, then the blueprints once.
  EXPECT_EQ(events, (std::vector<std::string>{"FOOD", "start", "HC", "SC", "FOOD", "GP", "BP", "end"}));
  EXPECT_EQ(player->HardCurrency, 53);
  EXPECT_EQ(player->Money, 170);
  EXPECT_EQ(player->Food, 28);
  EXPECT_EQ(player->BlueprintsCommon, 2);
  EXPECT_EQ(player->BlueprintsUncommon, 1);
  EXPECT_TRUE(point->WasCompleted);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::BattleFinishedKey, -1), 1);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].DestroyedItems[0].ID, "template_broken_1");
  EXPECT_EQ(scene->removed, std::vector<std::string>{"broken_1"});
  ASSERT_EQ(scene->granted.size(), 1u);
  EXPECT_EQ(scene->granted[0].instanceId, "00aa");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
  EXPECT_TRUE(reports.empty());
}

TEST_F(BattleTest, ALostBattleAsksForNoRewardAndBringsTheSquadHome) {
  point->LootsData[0].food = 500;
  point->CharactersUIDReward = {"dweller_9"};
  engine::PlayerPrefs::SetInt(PlayerData::LootFoodKey, 40);
  cloud->Answer("processEndBattle", R"({"success":true,"hc":50,"sc":100,"food":10,"gunpowder":5})");
  Fight(false);

  const json::Value sent = Sent("processEndBattle");
  EXPECT_EQ(sent["wonBattle"], false);
  EXPECT_EQ(sent["currentGlobalLocationUID"], "zizeriz");
  EXPECT_EQ(sent["progressAmount"], 0);
  EXPECT_EQ(sent["progressCompleted"], false);
  EXPECT_EQ(sent["unlockGlobalLocation"], "");
  EXPECT_EQ(sent["rescuedDwellers"], json::Value::array());
  // The server pays a loss nothing: the client asks for nothing either.
  for (const char* key : {"foodReward", "scReward", "hcReward", "gunpowderReward"}) EXPECT_EQ(sent[key], 0) << key;
  EXPECT_EQ(sent["blueprintReward"]["blueprintCurrencies"], json::Value::array());
  EXPECT_EQ(sent["dwellersToUpdate"][0]["isOutsideZizeriz"], false);
  EXPECT_FALSE(scene->squad[0]->IsSquadTeamMemberDead);
  EXPECT_EQ(scene->revived, 1);
  EXPECT_FALSE(point->WasCompleted);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::LootFoodKey));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::BattleFinishedKey, -1), 0);
  EXPECT_EQ(Calls("getBattleRewardItems"), 0);
  EXPECT_EQ(Count("restart"), 0);
}

TEST_F(BattleTest, AWinAtAFinishedEventWearsNothingAndSendsNothing) {
  GlobalLocationData& location = *scene->locations[0];
  location.IsEvent = true;
  location.WasFinished = true;
  Fight(true);
  EXPECT_EQ(scene->wearCalls, 0);
  EXPECT_TRUE(destroyed.empty());
  EXPECT_TRUE(scene->removed.empty());
  EXPECT_EQ(Calls("processEndBattle"), 0);
  EXPECT_EQ(Count("start"), 1);
  EXPECT_EQ(events.back(), "end");
  EXPECT_FALSE(point->WasCompleted);
  EXPECT_EQ(Count("restart"), 0);
}

TEST_F(BattleTest, WithTheItemFeatureOffNoItemIsDestroyedOrSentAsDestroyed) {
  scene->itemsOn = false;
  cloud->Answer("processEndBattle", kWonReply);
  Fight(true);
  const json::Value sent = Sent("processEndBattle");
  EXPECT_EQ(sent["itemsToDestroy"], json::Value::array());
  EXPECT_EQ(sent["blueprintsFromDestroyedItems"]["blueprintCurrencies"], json::Value::array());
  EXPECT_TRUE(destroyed.empty());
  EXPECT_TRUE(scene->removed.empty());
  EXPECT_EQ(scene->wearCalls, 1);
}

TEST_F(BattleTest, NoWearUntilTheCityHasMoreWonPointsThanTheThreshold) {
  for (int i = 8; i < 10; ++i) scene->locations[0]->PointLocations[static_cast<size_t>(i)]->WasCompleted = false;
  EXPECT_FALSE(player->CanItemDurabilityBeUpdated());  // eight won: not more than eight
  cloud->Answer("processEndBattle", kWonReply);
  Fight(true);
  EXPECT_EQ(scene->wearCalls, 0);
  EXPECT_EQ(Sent("processEndBattle")["itemsToDestroy"], json::Value::array());
}

TEST_F(BattleTest, ABattleTheServerDidNotBookReloadsThePlayersState) {
  struct Case {
    const char* name;
    std::function<void(FakeCloud&)> answer;
  };
  const std::vector<Case> cases = {
      {"refused", [](FakeCloud& c) { c.Answer("processEndBattle", R"({"success":false,"errorCode":"REFUSED"})"); }},
      {"failed", [](FakeCloud& c) { c.Fail("processEndBattle", 2, "down"); }},
  };
  scene->current = point;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    events.clear();
    reports.clear();
    engine::PlayerPrefs::DeleteKey(PlayerData::_battleRewardItemsKey);
    c.answer(*cloud);
    GameEvents::BattleEnd.Invoke(true);
    Run();
    EXPECT_EQ(Calls("getBattleRewardItems"), 0);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().type, Type::END_BATTLE);
    // Waiting ends first, then the state comes back from the server.
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2], "end");
    EXPECT_EQ(events.back(), "restart");
    EXPECT_EQ(Count("restart"), 1);
    EXPECT_EQ(player->HardCurrency, 50);
    // A reply that never came may hide a win the server booked: the next start asks for its
    // items, and the server grants nothing for a win it did not book.
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), "local_point_0_9");
  }
}

// ---- the reward-item grant and its key

TEST_F(BattleTest, TheGrantKeyIsWrittenBeforeTheRequestAndGoesOnlyWithItsSuccess) {
  struct Case {
    const char* name;
    std::function<void(FakeCloud&)> answer;
    bool keyKept;
  };
  const std::vector<Case> cases = {
      {"granted",
       [](FakeCloud& c) {
         c.Answer("getBattleRewardItems", R"({"success":true,"newPlayerItems":[{"itemId":"weapon_a","instanceId":"1"}]})");
       },
       false},
      {"refused", [](FakeCloud& c) { c.Answer("getBattleRewardItems", R"({"success":false,"error":"no"})"); }, true},
      {"failed", [](FakeCloud& c) { c.Fail("getBattleRewardItems", 2, "down"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    scene->granted.clear();
    engine::PlayerPrefs::DeleteKey(PlayerData::_battleRewardItemsKey);
    c.answer(*cloud);
    cloud->hold = true;
    player->GrantRewardItemsFromBattle(*point);
    Run();
    ASSERT_EQ(cloud->calls.back().function, "getBattleRewardItems");
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), "local_point_0_9");
    cloud->hold = false;
    cloud->Release();
    Run();
    EXPECT_EQ(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey), c.keyKept);
    EXPECT_EQ(scene->granted.size(), c.keyKept ? 0u : 1u);
  }
}

TEST_F(BattleTest, AtStartTheStoredGrantIsAskedAgainAndAnUnknownPointIsLeftAlone) {
  engine::PlayerPrefs::SetString(PlayerData::_battleRewardItemsKey, "local_point_gone");
  player->CheckLastBattleRewardItemsGranted();
  Run();
  EXPECT_EQ(Calls("getBattleRewardItems"), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), "local_point_gone");

  engine::PlayerPrefs::SetString(PlayerData::_battleRewardItemsKey, "local_point_0_9");
  cloud->Answer("getBattleRewardItems", R"({"success":true,"newPlayerItems":[]})");
  player->CheckLastBattleRewardItemsGranted();
  Run();
  EXPECT_EQ(Calls("getBattleRewardItems"), 1);
  EXPECT_EQ(Sent("getBattleRewardItems")["items_durability"], json::Value::array({5, 5}));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
}

TEST_F(BattleTest, ALootboxGrantNamesItsRewardAndAnEmptyOneAsksNothing) {
  titledata::LootboxReward box;
  box.id = "reward_event_1";
  point->lootbox = box;  // no container: no items to grant
  player->GrantLootboxRewardItemsFromBattle(*point);
  Run();
  EXPECT_EQ(Calls("GrantLootboxRewardItems"), 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));

  point->lootbox->playfab_container_id = "container_1";
  cloud->Answer("GrantLootboxRewardItems", R"({"success":true,"newPlayerItems":[{"itemId":"x","instanceId":"9"}]})");
  std::vector<PlayerItemReward> shown;
  BattleRewardEvents::OnRecievedLootboxItems.Add(this, [&shown](std::vector<PlayerItemReward>& items) { shown = items; });
  player->GrantLootboxRewardItemsFromBattle(*point);
  Run();
  BattleRewardEvents::OnRecievedLootboxItems.RemoveAll(this);
  EXPECT_EQ(Sent("GrantLootboxRewardItems")["rewardId"], "reward_event_1");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].instanceId, "9");
  EXPECT_EQ(scene->granted.size(), 1u);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
}

}  // namespace
}  // namespace burrow
