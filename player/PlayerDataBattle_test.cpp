// The battle's requests of the player data against the backend service on a fake cloud:
// what the end of a battle sends, the rewards it asks for, the reward-item grants' key; and
// the player data's look-ups of the map, the squad and the stored battle loot.

#include "player/PlayerData.h"

// Records are built with designated initializers: the fields left out keep their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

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
// Length of one simulated frame in seconds, so sixty frames make a second of engine time. The
// tests step a manual clock by this amount and need no real waiting.
constexpr double kFrame = 1.0 / 60;

// The world map, the squad and the item model as far as a battle reaches them.
class BattleScene final : public testing::SceneManagersStub {
 public:
  // The look-ups below walk these locations and their points in order and hand out raw pointers to
  // the first match. The shared pointers held here keep those objects alive, so a test may change
  // a point or location through its own handle and the player data sees the change.
  std::vector<std::shared_ptr<GlobalLocationData>> locations;
  // Stays null until SetCurrentLocalPoint finds a match or a test assigns it directly.
  std::shared_ptr<PointLocationData> current;
  std::vector<std::shared_ptr<UnitInfoData>> squad;
  std::map<std::string, ZizerizModuleData> rooms;
  bool itemsOn = true;
  // What the wear finds: ids to destroy, worn records, blueprints gained.
  std::vector<std::string> wearDestroys;
  std::vector<profile::PlayerItem> wearWorn;
  profile::Blueprints wearGained;
  // Counts how often the wear was asked for, which tells a battle that skipped the wear (0) from
  // one that computed it and then dropped the result (1).
  int wearCalls = 0;
  // This list and the next grow with each call and are not reset by the scene, so a test that runs
  // several cases clears what it compares, and one that fights twice sees the grants of both
  // battles in order.
  std::vector<std::string> removed;
  std::vector<PlayerItemReward> granted;
  int revived = 0;
  std::vector<DwellerCharacter> characters;
  std::vector<DwellerCharacter> DwellerCharacters() override { return characters; }
  FTUEStep tutorialStep = FTUEStep::NONE;
  FTUEStep TutorialCurrentStep() override { return tutorialStep; }

  bool ItemsFeatureAvailable() override { return itemsOn; }
  // Returns a pointer into the map, which stays valid while other rooms are added because std::map
  // does not move its nodes. It uses find and not operator[], so asking for an unknown uid gives
  // null and does not create a room.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override {
    const auto it = rooms.find(uid);
    return it == rooms.end() ? nullptr : &it->second;
  }
  // Dwellers and SquadUnits both answer with the same squad, one by reference and one as a copied
  // vector. The copy still shares the units themselves, so a flag changed through either one shows
  // in the other.
  const std::vector<std::shared_ptr<UnitInfoData>>& Dwellers() override { return squad; }

  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& uid) override {
    for (const auto& l : locations) {
      if (l->UID == uid) return l.get();
    }
    return nullptr;
  }
  // The caller passes a plain reference, so the owning shared pointer is found by comparing
  // addresses. A point that belongs to no location leaves the current one as it was.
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
  // An unknown uid gives null. The tests of the stored grants use this with "local_point_gone", a
  // point that no location holds.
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
  // Overwrites the three outputs with what the test prepared, whatever they held before. It
  // removes no items itself, so any entry in the removed list comes from a separate call to
  // RemoveBrokenItems.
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
  // The prefix marks data that came through this look-up: "broken_1" becomes "template_broken_1",
  // and the won battle's test finds that ID in the event about destroyed items.
  std::optional<ItemData> GetItemDataByInstanceId(const std::string& id) override {
    ItemData data;
    data.ID = "template_" + id;
    return data;
  }
  void NewItemsFromRewards(const std::vector<PlayerItemReward>& items) override {
    granted.insert(granted.end(), items.begin(), items.end());
  }
  // Every uid is a dweller the game knows; who joins the shelter is recorded.
  std::optional<DwellerData> GetDwellerDataByUID(const std::string& uid) override {
    DwellerData d;
    d.uid = uid;
    return d;
  }
  // One entry per call, not one per dweller. A call with nobody in it would leave one empty list
  // here, so an empty outer list proves that no call was made.
  std::vector<std::vector<std::string>> joined;
  void NewUnitsFromBattleReward(const std::vector<DwellerData>& rescued) override {
    std::vector<std::string> uids;
    for (const DwellerData& d : rescued) uids.push_back(d.uid);
    joined.push_back(uids);
  }
};

// Sets up a player data component with a fake cloud, a scene and a recorder of events, then lets
// tests drive it through the game events as the game would. The starting amounts, the point's loot
// and the squad built in the constructor are the numbers that the expectations below are worked
// out from.
class BattleTest : public ::testing::Test {
 protected:
  static std::shared_ptr<engine::BasicApplicationHost> Host() {
    auto host = std::make_shared<engine::BasicApplicationHost>();
    host->versionText = "1.0.0";
    return host;
  }
  // The fake cloud and the session ticket are in place before the component is created, so
  // requests go to the fake from the start. One frame runs before the component is given its scene
  // and starting amounts.
  BattleTest() : host_(Host()) {
    previous_ = platform::BackendClient::Set(cloud);
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    engine.Step(kFrame);
    player->SetSceneManagers(scene);
    // A capacity of 1000 each bounds the rewards: with 900 held there is room for 100 more.
    player->SetCapacities(1000, 1000, 1000);
    player->SetFTUEWasCompleted(true);
    player->Money = 100;
    // The starting amounts combine with the loot further down: 50 and 3 hard currency make the 53
    // of the won reply, 100 and 70 soft currency its 170, 5 and 4 gunpowder its 9.
    player->HardCurrency = 50;
    player->Food = 10;
    player->Gunpowder = 5;

    // The city with nine points won (past the first eight, items wear), and its tenth.
    auto city = std::make_shared<GlobalLocationData>();
    city->UID = "global_location_0";
    for (int i = 0; i < 10; ++i) {
      auto p = std::make_shared<PointLocationData>();
      p->UID = "local_point_0_" + std::to_string(i);
      // Indexes 0 to 8 are won and index 9 is not, so a win at the last point brings the city from
      // nine to ten of ten and completes it.
      p->WasCompleted = i < 9;
      city->PointLocations.push_back(p);
    }
    // The default battlefield, "local_point_0_9". The tests reach it through this handle, while
    // the city holds the same object.
    point = city->PointLocations.back();
    // The cost is charged on going to battle: it is the amount that removeFood sends, and it would
    // take the 10 food held down to the 2 that the scripted replies name.
    point->BattleCost = 8;
    LootDataStruct loot;
    loot.items = {"weapon_a", "cloth_b"};
    // Runs parallel to the item list, entry by entry, and goes to the server with it as
    // items_durability.
    loot.itemsDurability = {5, 5};
    loot.food = 20;
    loot.softCurrency = 70;
    loot.hardCurrency = 3;
    loot.gunpowder = 4;
    // The first argument is the COMMON amount and the second the UNCOMMON one, so the loot here is
    // one common blueprint, while the wear set up below yields one uncommon one.
    loot.blueprints = profile::Blueprints(1, 0, 0, 0, 0);
    point->LootsData = {loot};
    scene->locations.push_back(city);
    auto unit = std::make_shared<UnitInfoData>();
    unit->UID = "dweller_1";
    unit->ModuleUID = "zizeriz_module_0_1";
    // The unit starts out both dead and outside, so a test can see either mark being cleared. With
    // both unset, the checks after a lost battle would pass even if nothing had happened.
    unit->IsSquadTeamMemberDead = true;
    unit->IsOutsideZizeriz = true;
    scene->squad.push_back(unit);
    scene->rooms["zizeriz_module_0_1"].UID = "zizeriz_module_0_1";
    // Places the squad's dweller in this room, whose list is what the end of a battle sends as
    // barracksDwellers.
    scene->rooms["zizeriz_module_0_1"].DwellersInside = {"dweller_1"};
    scene->rooms["zizeriz_module_0_0"].UID = "zizeriz_module_0_0";
    scene->wearDestroys = {"broken_1"};
    scene->wearWorn = {Item("worn_1", 3)};
    scene->wearGained = profile::Blueprints(0, 1, 0, 0, 0);

    // Only the first entry spells out std::pair, and the braces after it take its type, so an
    // event can join this list only if it has the same handler signature. An event added here must
    // also be added to the destructor's list.
    for (auto [event, name] : {std::pair{&GameEvents::OnStartWaiting, "start"}, {&GameEvents::OnEndWaiting, "end"},
                               {&GameEvents::OnHardCurrencyHasChanged, "HC"}, {&GameEvents::OnSoftCurrencyHasChanged, "SC"},
                               {&GameEvents::OnFoodHasChanged, "FOOD"}, {&GameEvents::OnGunpowderHasChanged, "GP"},
                               {&GameEvents::OnBlueprintCurrencyChanged, "BP"}, {&GameEvents::OnRestartGame, "restart"}}) {
      // The handler outlives the loop, so it keeps its own copy of the name. All of these events
      // go into one list, which lets a test check their order relative to each other and not just
      // their number.
      event->Add(this, [this, n = std::string(name)] { events.push_back(n); });
    }
    GameEvents::OnDestroyedItemsAfterBattle.Add(this, [this](DestroyedItemsData& d) { destroyed.push_back(d); });
    GameEvents::OnThrowException.Add(this, [this](ErrorManager::GameException r) { reports.push_back(r); });
    // The answer for calls that a test does not script, such as removeFood in tests that prepare
    // only processEndBattle. It says success and carries no totals.
    cloud->fallback.result = json::Value{{"success", true}};
  }
  // The events and the backend client are global and outlive the fixture, while the handlers hold
  // a pointer to it. Without the removal, an event raised by a later test would call into a
  // destroyed object. The former client and an empty ticket are put back for the same reason.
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
  // Turns seconds into whole frames. The added 0.5 rounds to the nearest frame, since the division
  // can land just under a whole number and the cast would then drop a frame: 0.2 seconds are 12
  // frames. Requests and their follow-ups need these frames to finish before a test looks at the
  // result.
  void Run(double seconds = 0.2) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) engine.Step(kFrame);
  }
  int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
  // The parameters of the last call of `function`, without the gateway's keys.
  json::Value Sent(const std::string& function) const {
    // Walks the calls from the newest back, so after several battles the last request is the one
    // examined. A function that was not called gives an empty value.
    for (auto it = cloud->calls.rbegin(); it != cloud->calls.rend(); ++it) {
      if (it->function == function) return json::Value::parse(it->parameters);
    }
    return json::Value();
  }
  int Calls(const std::string& function) const {
    const auto names = cloud->functions();
    return static_cast<int>(std::count(names.begin(), names.end(), function));
  }
  void Fight(bool won) { FightAt(*point, won); }
  // Plays one battle from departure to result. The first run of frames lets the food payment
  // finish before the end is raised, and the second lets the end request, its reply and the item
  // grant that follows a win complete, so callers can check the results at once.
  void FightAt(PointLocationData& at, bool won) {
    GameEvents::GoToBattle.Invoke(at);
    Run();
    GameEvents::BattleEnd.Invoke(won);
    Run();
  }
  static std::vector<std::string> InstanceIds(const std::vector<PlayerItemReward>& items) {
    std::vector<std::string> ids;
    for (const PlayerItemReward& item : items) ids.push_back(item.instanceId);
    return ids;
  }
  // Gives totals after the booking, not amounts to add. It names no rescued dwellers, so a win
  // answered with it brings nobody into the shelter.
  static constexpr const char* kWonReply =
      R"({"success":true,"hc":53,"sc":170,"food":28,"gunpowder":9,
          "blueprints":{"blueprintCurrencies":[{"rarity":"COMMON","amount":2},{"rarity":"UNCOMMON","amount":1}]}})";

  // Members are built in this order and destroyed in reverse, so the application host and the
  // preference store exist before the engine and outlast it. The same holds for the cloud and the
  // scene, which the constructor body already uses.
  engine::ScopedApplicationHost host_;
  engine::ScopedPreferenceStore prefs_;
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<FakeCloud> cloud = std::make_shared<FakeCloud>();
  std::shared_ptr<platform::IBackendClient> previous_;
  std::shared_ptr<BattleScene> scene = std::make_shared<BattleScene>();
  // Not owned: the component belongs to the object created in the engine, and the pointer is valid
  // as long as the engine is.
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
  // The expected value is the smaller of the reward and the free room, and not below zero. With
  // capacity 1000, holding 900 turns a reward of 500 into 100, and holding 1200 gives a room of
  // -200, which must come out as 0 and not as a deduction.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->Food = c.held;
    player->Money = static_cast<int>(c.held);
    player->Gunpowder = c.held;
    LootDataStruct& loot = point->LootsData[0];
    loot.food = loot.softCurrency = loot.gunpowder = c.reward;
    // Well above 1000, so a cap applied to hard currency by mistake would show.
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
  // The outputs start at values that the call must replace: -1 for the amounts and one blueprint
  // of each rarity. The check therefore covers that they are reset and not merely left alone.
  int food = -1, sc = -1, hc = -1, gunpowder = -1;
  profile::Blueprints blueprints(1, 1, 1, 1, 1);
  player->GetResourceBattleRewards(*point, food, sc, hc, gunpowder, blueprints);
  EXPECT_EQ(std::vector<int>({food, sc, hc, gunpowder}), std::vector<int>({0, 0, 0, 0}));
  EXPECT_TRUE(blueprints.blueprintCurrencies.empty());
}

// Checks the draws by replaying them: the generator is seeded, the rewards are drawn, then the
// same seed is set again and the test draws by hand in the expected order. A changed order would
// give each reward a number from another place in the sequence. The ranges do not overlap either,
// so a swapped pair of rewards would be visible.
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
  // With nothing held the free room is 1000, above the largest possible draw of 700, so no cap
  // alters the numbers compared below.
  player->Food = player->Gunpowder = 0;
  player->Money = 0;

  engine::SharedRandom().InitState(1234);
  int food = 0, sc = 0, hc = 0, gunpowder = 0;
  profile::Blueprints blueprints;
  player->GetResourceBattleRewards(*point, food, sc, hc, gunpowder, blueprints);

  engine::SharedRandom().InitState(1234);
  auto& rng = engine::SharedRandom();
  // The upper bound of Range is exclusive for integers, hence the 101 for a box whose food goes
  // from 0 to 100 inclusive.
  EXPECT_EQ(food, rng.Range(0, 101));
  EXPECT_EQ(sc, rng.Range(200, 301));
  EXPECT_EQ(hc, rng.Range(400, 501));
  EXPECT_EQ(gunpowder, rng.Range(600, 701));
  const int common = rng.Range(1, 51);
  // Follows the common draw directly: the uncommon range was left unset, so it yields 0 and must
  // not use up a number in between, or the rare amount would differ.
  const int rare = rng.Range(60, 91);
  EXPECT_EQ(blueprints.GetBlueprintAmountByRarity(ItemData::ItemRarity::COMMON), common);
  EXPECT_EQ(blueprints.GetBlueprintAmountByRarity(ItemData::ItemRarity::RARE), rare);
  // The draws are also stored on the point, which is what lets a later call in the same battle
  // return them again.
  EXPECT_EQ(point->FoodReward, food);
  EXPECT_EQ(point->SoftCurrencyReward, sc);
  EXPECT_EQ(point->HardCurrencyReward, hc);
  EXPECT_EQ(point->GunpowderReward, gunpowder);
  EXPECT_EQ(point->commonBlueprintsReward, common);
  EXPECT_EQ(point->rareBlueprintsReward, rare);
  EXPECT_EQ(point->uncommonBlueprintsReward, 0);
}

TEST_F(BattleTest, ALootboxPointDrawsOncePerBattleSoTheAnalyticsAndTheEndRequestAgree) {
  titledata::LootboxReward box;
  box.id = "reward_1";
  box.food = {0, 100};
  box.sc = {200, 300};
  box.hc = {400, 500};
  box.gunpowder = {600, 700};
  box.rareBlueprints = {60, 90};
  point->lootbox = box;
  player->Food = player->Gunpowder = 0;
  player->Money = 0;
  // Asks for the rewards the way each caller does and gathers them in one vector, so two askings
  // can be compared whole.
  const auto draw = [&] {
    int food = 0, sc = 0, hc = 0, gunpowder = 0;
    profile::Blueprints blueprints;
    player->GetResourceBattleRewards(*point, food, sc, hc, gunpowder, blueprints);
    return std::vector<int>{food, sc, hc, gunpowder, blueprints.GetBlueprintAmountByRarity(ItemData::ItemRarity::RARE)};
  };
  // Going to battle discards the draws kept from the previous battle at this point. Between two
  // such events the kept values are returned and the generator is not consulted, which is why
  // reseeding with 99 changes nothing on the second asking.
  GameEvents::GoToBattle.Invoke(*point);
  engine::SharedRandom().InitState(1234);
  const std::vector<int> first = draw();
  engine::SharedRandom().InitState(99);  // another draw would differ
  EXPECT_EQ(draw(), first);
  // The next battle at the point draws anew.
  GameEvents::GoToBattle.Invoke(*point);
  engine::SharedRandom().InitState(99);
  const std::vector<int> next = draw();
  EXPECT_NE(next, first);
  // The seed is set before the event this time. The result can match the first draw only if going
  // to battle takes no numbers from the shared generator itself.
  engine::SharedRandom().InitState(1234);
  GameEvents::GoToBattle.Invoke(*point);
  EXPECT_EQ(draw(), first);
}

// ---- the end of a battle

TEST_F(BattleTest, AWonBattleIsBookedOnceThenItsTotalsAndItsItemsArrive) {
  cloud->Answer("removeFood", R"({"success":true,"playerProgressData":{"foodAmount":2}})");
  cloud->Answer("processEndBattle", kWonReply);
  cloud->Answer("getBattleRewardItems",
                R"({"success":true,"newPlayerItems":[{"itemId":"weapon_a","instanceId":"00aa","durability":4}]})");
  Fight(true);

  // The whole list is compared, so a second booking or a grant asked for before the booking would
  // fail here, not just an absent call.
  EXPECT_EQ(cloud->functions(), (std::vector<std::string>{"removeFood", "processEndBattle", "getBattleRewardItems"}));
  EXPECT_EQ(Sent("removeFood")["amount"], 8);
  const json::Value sent = Sent("processEndBattle");
  EXPECT_EQ(sent["wonBattle"], true);
  EXPECT_EQ(sent["currentGlobalLocationUID"], "global_location_0");
  // Nine points won before plus this one. The progress sent already includes the battle being
  // booked, and ten of ten makes it complete.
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
  // The totals come from the reply and are not added up locally: the food paid for left 2, and 2
  // plus the loot's 20 would be 22, while the reply's 28 is what must stand.
  EXPECT_EQ(player->HardCurrency, 53);
  EXPECT_EQ(player->Money, 170);
  EXPECT_EQ(player->Food, 28);
  EXPECT_EQ(player->BlueprintsCommon, 2);
  EXPECT_EQ(player->BlueprintsUncommon, 1);
  EXPECT_TRUE(point->WasCompleted);
  // The key holds 1 for a win and 0 for a loss. The default of -1 tells a loss from a key that was
  // not written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::BattleFinishedKey, -1), 1);
  ASSERT_EQ(destroyed.size(), 1u);
  EXPECT_EQ(destroyed[0].DestroyedItems[0].ID, "template_broken_1");
  EXPECT_EQ(scene->removed, std::vector<std::string>{"broken_1"});
  // Two items were asked for and the reply grants one, so what reaches the scene is the reply's
  // list and not the point's loot.
  ASSERT_EQ(scene->granted.size(), 1u);
  EXPECT_EQ(scene->granted[0].instanceId, "00aa");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
  EXPECT_TRUE(reports.empty());
}

// The point names its survivors and the client sends them; who joins, and what the victory
// screen counts, is what the reply names: a survivor already in the shelter comes again as no one.
TEST_F(BattleTest, OnlyTheSurvivorsTheReplyNamesJoinAndAreCredited) {
  struct Case {
    const char* reply;  // the reply's "rescuedDwellers"
    std::vector<std::string> joined;
  };
  const Case cases[] = {
      {"[]", {}},
      {R"(["dweller_8"])", {"dweller_8"}},
      {R"(["dweller_9","dweller_8"])", {"dweller_9", "dweller_8"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply);
    point->CharactersUIDReward = {"dweller_9", "dweller_8"};
    // The previous case's win marked the point as completed, so it is set back to make each case a
    // first win.
    point->WasCompleted = false;
    scene->joined.clear();
    cloud->replies.clear();  // a lone reply stays for later calls: each case answers anew
    std::vector<std::vector<std::string>> credited;
    // The handler writes into a vector local to this pass of the loop, so it is removed again
    // before the pass ends and the vector goes away.
    BattleRewardEvents::OnBattleRewardsCredited.Add(
        this, [&credited](BattleRewardsCredited& r) { credited.push_back(r.survivors); });
    cloud->Answer("removeFood", R"({"success":true,"playerProgressData":{"foodAmount":2}})");
    cloud->Answer("processEndBattle", std::string(R"({"success":true,"hc":53,"sc":170,"food":28,"gunpowder":9,)") +
                                          R"("rescuedDwellers":)" + c.reply + "}");
    cloud->Answer("getBattleRewardItems", R"({"success":true,"newPlayerItems":[]})");
    Fight(true);
    BattleRewardEvents::OnBattleRewardsCredited.RemoveAll(this);
    EXPECT_EQ(Sent("processEndBattle")["rescuedDwellers"].size(), 2u) << "the client still tells what it saw";
    // The credit is announced exactly once in each case, even with an empty list of survivors. The
    // scene, in contrast, is not called at all when nobody joins, as the next check shows.
    EXPECT_EQ(credited, std::vector<std::vector<std::string>>{c.joined});
    EXPECT_EQ(scene->joined,
              c.joined.empty() ? std::vector<std::vector<std::string>>{} : std::vector<std::vector<std::string>>{c.joined});
  }
}

TEST_F(BattleTest, ALostBattleSendsThePointsRewardsButNoRescueAndBringsTheSquadHome) {
  point->LootsData[0].food = 1500;  // capped by the free room, as for a win
  cloud->Answer("removeFood", R"({"success":true,"playerProgressData":{"foodAmount":2}})");
  point->CharactersUIDReward = {"dweller_9"};
  // Loot left in the preferences by an earlier win, planted so that the test can see the loss
  // clear it.
  engine::PlayerPrefs::SetInt(PlayerData::LootFoodKey, 40);
  cloud->Answer("processEndBattle", R"({"success":true,"hc":50,"sc":100,"food":10,"gunpowder":5})");
  Fight(false);

  const json::Value sent = Sent("processEndBattle");
  EXPECT_EQ(sent["wonBattle"], false);
  // A loss names the home base as the location and reports no progress, although the battle took
  // place in the city.
  EXPECT_EQ(sent["currentGlobalLocationUID"], "zizeriz");
  EXPECT_EQ(sent["progressAmount"], 0);
  EXPECT_EQ(sent["progressCompleted"], false);
  EXPECT_EQ(sent["unlockGlobalLocation"], "");
  EXPECT_EQ(sent["rescuedDwellers"], json::Value::array());
  // The rewards computed for the point go with a loss too; the server pays a loss nothing.
  EXPECT_EQ(sent["foodReward"], 998);
  // The food just above is the free room: paying for the battle left 2, and 1000 minus 2 is 998,
  // below the 1500 of the loot. The other amounts fit and go out whole.
  EXPECT_EQ(sent["scReward"], 70);
  EXPECT_EQ(sent["hcReward"], 3);
  EXPECT_EQ(sent["gunpowderReward"], 4);
  EXPECT_EQ(sent["blueprintReward"]["blueprintCurrencies"][0]["rarity"], "COMMON");
  EXPECT_EQ(sent["blueprintReward"]["blueprintCurrencies"][0]["amount"], 1);
  EXPECT_EQ(sent["dwellersToUpdate"][0]["isOutsideZizeriz"], false);
  EXPECT_FALSE(scene->squad[0]->IsSquadTeamMemberDead);
  EXPECT_EQ(scene->revived, 1);
  EXPECT_FALSE(point->WasCompleted);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::LootFoodKey));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PlayerData::BattleFinishedKey, -1), 0);
  EXPECT_EQ(Calls("getBattleRewardItems"), 0);
  EXPECT_EQ(Count("restart"), 0);
}

// A battle can still be under way when its event finishes. Such a win is dropped before wear and
// booking, but the waiting that was started must end, or the player would be stuck behind it.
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
  // The wear is still computed once. Only its result is discarded, which is why the prepared
  // "broken_1" shows up neither in the request nor in the scene.
  EXPECT_EQ(scene->wearCalls, 1);
}

TEST_F(BattleTest, NoWearUntilTheCityHasMoreWonPointsThanTheThreshold) {
  // Takes back the win at index 8, which leaves indexes 0 to 7, exactly eight.
  for (int i = 8; i < 10; ++i) scene->locations[0]->PointLocations[static_cast<size_t>(i)]->WasCompleted = false;
  EXPECT_FALSE(player->CanItemDurabilityBeUpdated());  // eight won: not more than eight
  cloud->Answer("processEndBattle", kWonReply);
  Fight(true);
  // The win being booked does not count towards the threshold yet: with it there would be nine,
  // more than eight, and the wear would have run.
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
  // These cases raise the end of the battle without going to it first, so the scene is told by
  // hand which point the battle was at.
  scene->current = point;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Replies, events, reports and the stored grant of the previous case are all dropped, since
    // each case must show that it produced its own.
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
    // Still the starting amount: a battle that was not booked credits nothing locally.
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
    // Holding the replies freezes the moment between request and answer. The key must already be
    // stored then, so that a game stopped at this point still knows at its next start what it is
    // owed.
    cloud->hold = true;
    player->GrantRewardItemsFromBattle(*point);
    Run();
    ASSERT_EQ(cloud->calls.back().function, "getBattleRewardItems");
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), "local_point_0_9");
    cloud->hold = false;
    cloud->Release();
    Run();
    EXPECT_EQ(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey), c.keyKept);
    // A refused or failed grant hands out nothing and keeps the key, and a successful one hands
    // out its item and drops the key. An item given out while the key stayed would be asked for
    // again.
    EXPECT_EQ(scene->granted.size(), c.keyKept ? 0u : 1u);
  }
}

TEST_F(BattleTest, AtStartTheStoredGrantIsAskedAgainAndAnUnknownPointIsLeftAlone) {
  // The look-up returns null for this uid, so there is no loot to name in a request. The entry is
  // kept and not thrown away.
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
  // The request is rebuilt from the point's loot, since the key stores nothing but the point's
  // uid.
  EXPECT_EQ(Sent("getBattleRewardItems")["items_durability"], json::Value::array({5, 5}));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
}

TEST_F(BattleTest, AnEarlierWinsFailedGrantStaysOwedThroughALaterWinAndTheNextStartGrantsIt) {
  // A point that was won before. A second win there is booked and granted like a first one, which
  // is what this test needs for two grants in a row.
  std::shared_ptr<PointLocationData> second = scene->locations[0]->PointLocations[8];
  LootDataStruct knife;
  knife.items = {"knife_c"};
  knife.itemsDurability = {4};
  second->LootsData = {knife};
  cloud->Answer("processEndBattle", kWonReply);
  // The three answers queue up and are used in the order given: the failure for the first win, the
  // knife for the second, and the pair of items for the request repeated at the next start.
  cloud->Fail("getBattleRewardItems", 2, "down");  // the first win's grant
  cloud->Answer("getBattleRewardItems", R"({"success":true,"newPlayerItems":[{"itemId":"knife_c","instanceId":"0c"}]})");
  cloud->Answer("getBattleRewardItems",
                R"({"success":true,"newPlayerItems":[{"itemId":"weapon_a","instanceId":"0a"},{"itemId":"cloth_b","instanceId":"0b"}]})");

  Fight(true);
  EXPECT_EQ(PlayerData::PendingBattleRewardGrants(), std::vector<std::string>{"local_point_0_9"});
  FightAt(*second, true);
  EXPECT_EQ(Sent("getBattleRewardItems")["items"], json::Value::array({"knife_c"}));
  // The failed first grant left nothing here, so the knife stands alone. The list keeps growing,
  // and the two owed items join behind it at the end of the test.
  EXPECT_EQ(InstanceIds(scene->granted), std::vector<std::string>{"0c"});
  // The later win's grant went through; the earlier one is still owed.
  EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), "local_point_0_9");

  // The next start asks for it again.
  player->CheckLastBattleRewardItemsGranted();
  Run();
  EXPECT_EQ(Calls("getBattleRewardItems"), 3);
  EXPECT_EQ(Sent("getBattleRewardItems")["items"], json::Value::array({"weapon_a", "cloth_b"}));
  EXPECT_EQ(InstanceIds(scene->granted), (std::vector<std::string>{"0c", "0a", "0b"}));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
}

TEST_F(BattleTest, EveryStoredGrantIsAskedForOnceAndOnlyItsOwnEntryGoesWithItsSuccess) {
  // Each case starts from a comma-separated key as it was found in the preferences, runs the check
  // once and compares the number of requests and the entries that remain.
  struct Case {
    const char* name;
    const char* stored;  // the key as a game stopped with it
    std::vector<std::function<void(FakeCloud&)>> answers;  // in the order asked
    int asked;
    const char* left;  // "" for no key
  };
  const auto granted = [](FakeCloud& c) { c.Answer("getBattleRewardItems", R"({"success":true,"newPlayerItems":[]})"); };
  const auto down = [](FakeCloud& c) { c.Fail("getBattleRewardItems", 2, "down"); };
  const std::vector<Case> cases = {
      {"one point, as earlier versions stored it", "local_point_0_9", {granted}, 1, ""},
      {"a point won twice, one grant failing", "local_point_0_9,local_point_0_9", {down, granted}, 2, "local_point_0_9"},
      {"an unknown point stays", "local_point_gone,local_point_0_9", {granted}, 1, "local_point_gone"},
      {"empty entries are no grants", ",local_point_0_9,", {granted}, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cloud->replies.clear();
    // Calls counts everything since the list was last emptied, so the requests of the previous
    // case must go before this one's are counted.
    cloud->calls.clear();
    for (const auto& answer : c.answers) answer(*cloud);
    engine::PlayerPrefs::SetString(PlayerData::_battleRewardItemsKey, c.stored);
    player->CheckLastBattleRewardItemsGranted();
    Run();
    // A point stored twice means two wins, each with its own grant: two requests go out, the
    // failed one keeps its entry, the granted one removes one entry and not both, and a single
    // "local_point_0_9" is left.
    EXPECT_EQ(Calls("getBattleRewardItems"), c.asked);
    EXPECT_EQ(engine::PlayerPrefs::GetString(PlayerData::_battleRewardItemsKey), c.left);
    // Reading an absent key also gives an empty string, so this second check makes sure that the
    // key is gone and was not stored as an empty text.
    EXPECT_EQ(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey), std::string(c.left) != "");
  }
}

TEST_F(BattleTest, ALootboxGrantNamesItsRewardAndAnEmptyOneAsksNothing) {
  titledata::LootboxReward box;
  box.id = "reward_event_1";
  point->lootbox = box;  // no container: no items to grant
  player->GrantLootboxRewardItemsFromBattle(*point);
  Run();
  EXPECT_EQ(Calls("GrantLootboxRewardItems"), 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));

  // With a container there is something to grant. The request then names the reward by the box's
  // id, and the server's reply decides which items come out.
  point->lootbox->playfab_container_id = "container_1";
  cloud->Answer("GrantLootboxRewardItems", R"({"success":true,"newPlayerItems":[{"itemId":"x","instanceId":"9"}]})");
  std::vector<PlayerItemReward> shown;
  BattleRewardEvents::OnRecievedLootboxItems.Add(this, [&shown](std::vector<PlayerItemReward>& items) { shown = items; });
  player->GrantLootboxRewardItemsFromBattle(*point);
  Run();
  // Removed before the assertion below, because a failing ASSERT leaves the test at once and the
  // handler would keep a reference to the local list.
  BattleRewardEvents::OnRecievedLootboxItems.RemoveAll(this);
  EXPECT_EQ(Sent("GrantLootboxRewardItems")["rewardId"], "reward_event_1");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].instanceId, "9");
  EXPECT_EQ(scene->granted.size(), 1u);
  // The lootbox grant leaves no entry in the key that holds owed battle grants.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(PlayerData::_battleRewardItemsKey));
}

// ---- look-ups of the map, the squad and the stored battle loot

TEST_F(BattleTest, APointCountsAsWonOnlyWhenSomeLocationHoldsItCompleted) {
  EXPECT_TRUE(player->BattleWasWon("local_point_0_8"));
  EXPECT_FALSE(player->BattleWasWon("local_point_0_9"));  // not won yet
  EXPECT_FALSE(player->BattleWasWon("local_point_gone"));
  // No reply is scripted, so the plain success of the fallback books the win, and that alone is
  // enough to mark the point as completed.
  Fight(true);
  EXPECT_TRUE(player->BattleWasWon("local_point_0_9"));
}

TEST_F(BattleTest, OnlyAFinishedEventOrAnUnknownLocationEndsTheCurrentGoal) {
  struct Case {
    const char* name;
    bool isEvent;
    bool finished;
    bool ended;
  };
  const std::vector<Case> cases = {
      {"a location that is no event", false, false, false},
      {"an event still running", true, false, false},
      {"an event over", true, true, true},
      {"finished but no event", false, true, false},
  };
  // One location is reused for all cases. Both flags are set in each pass, so nothing carries over
  // from the case before.
  GlobalLocationData& city = *scene->locations[0];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    city.IsEvent = c.isEvent;
    city.WasFinished = c.finished;
    EXPECT_EQ(player->CurrentGoalIsEndedEvent("global_location_0"), c.ended);
  }
  // A goal whose location cannot be found counts as ended, so the player is not left with a goal
  // that leads nowhere.
  EXPECT_TRUE(player->CurrentGoalIsEndedEvent("global_location_gone"));
}

TEST_F(BattleTest, TheBarracksCapacityIsTheNextLevelsRowAndASlotOpensAtTheFirstLevelThatHoldsIt) {
  auto barracks = std::make_shared<ZizerizModuleSettingData>();
  barracks->UID = "zizeriz_module_barracks";
  titledata::ZizerizModuleSettings kind{.uid = "zizeriz_module_barracks"};
  // The same three capacities are put into the settings loaded by the room and into the global
  // title data. The slot look-up is static and has no room to ask, so it depends on the second.
  for (const int capacity : {2, 3, 5}) {
    barracks->Levels.push_back({.dwellersCapacity = capacity});
    kind.levels.push_back({.dwellers_capacity = capacity});
  }
  TitleData::gameData.zizerizModuleSettings = {kind};
  ZizerizModuleData& room = scene->rooms["zizeriz_module_0_1"];
  room.LoadSettings(barracks);
  // The current level is used directly as the index of the row: level 0 reads the first row with
  // 2, level 2 the third with 5. At level 3 there is no row left and the capacity is 0.
  for (const auto& [level, capacity] : std::vector<std::pair<int, int>>{{0, 2}, {1, 3}, {2, 5}, {3, 0}}) {
    room.CurrentLevel = level;
    EXPECT_EQ(player->GetCurrentBarracksCapacity(), capacity) << "level " << level;
  }
  // Slots count from 0, so a slot needs a capacity above its own number. Slot 2 does not fit into
  // 2 but fits into the second row's 3, which gives level 2, and slots 3 and 4 need the 5 of level
  // 3. No row holds slot 5, and the answer is then 10.
  for (const auto& [slot, level] : std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 10}}) {
    EXPECT_EQ(PlayerData::GetBarrackLevelToUnlockExplorerSlot(slot), level) << "slot " << slot;
  }
  scene->rooms.erase("zizeriz_module_0_1");
  EXPECT_EQ(player->GetCurrentBarracksCapacity(), 0);
  // Empties the global data for the tests that follow and at the same time checks the case without
  // any rows, where even the first slot gets 10.
  TitleData::gameData.zizerizModuleSettings.clear();
  EXPECT_EQ(PlayerData::GetBarrackLevelToUnlockExplorerSlot(0), 10);
}

TEST_F(BattleTest, TheFirstRoomsTakeTheGameDatasLevelDwellersAndKindAndTheDwellersGoToTheServerInOneRequest) {
  auto gym = std::make_shared<ZizerizModuleSettingData>();
  gym->UID = "zizeriz_module_gym";
  // Gives the room settings of another kind beforehand, so that the configuration has something to
  // replace.
  scene->rooms["zizeriz_module_0_0"].LoadSettings(gym);
  player->GameData.firstZizerizModulesConfiguration = {
      {.uid = "zizeriz_module_0_0", .settingsDataUID = "zizeriz_module_command", .currentLevel = 1,
       .dwellersInside = {"dweller_2"}},
      {.uid = "zizeriz_module_0_1", .settingsDataUID = "zizeriz_module_barracks", .currentLevel = 2,
       .dwellersInside = {"dweller_1", "dweller_3"}},
      {.uid = "zizeriz_module_9_9", .settingsDataUID = "zizeriz_module_gym", .currentLevel = 3},
  };
  // Each entry is applied to the room with its uid, replacing level, dwellers and kind. The third
  // entry names a room that the scene does not have and is passed over without creating one.
  player->LoadFirstConfigurationOfZizerizModules();
  const ZizerizModuleData& command = scene->rooms["zizeriz_module_0_0"];
  EXPECT_EQ(command.CurrentLevel, 1);
  EXPECT_EQ(command.DwellersInside, std::vector<std::string>{"dweller_2"});
  EXPECT_EQ(command.SettingsDataUID, "zizeriz_module_command");
  EXPECT_EQ(command.SettingsData(), nullptr);  // the gym it held is no longer its kind
  const ZizerizModuleData& barracks = scene->rooms["zizeriz_module_0_1"];
  EXPECT_EQ(barracks.CurrentLevel, 2);
  EXPECT_EQ(barracks.DwellersInside, (std::vector<std::string>{"dweller_1", "dweller_3"}));
  EXPECT_EQ(barracks.SettingsDataUID, "zizeriz_module_barracks");
  EXPECT_EQ(scene->rooms.count("zizeriz_module_9_9"), 0u);

  for (const char* uid : {"dweller_1", "dweller_2"}) {
    auto dweller = std::make_shared<UnitInfoData>();
    dweller->UID = uid;
    scene->characters.push_back({dweller, {}});
  }
  player->LoadFirstDwellersAtServer().Forget();
  Run();
  EXPECT_EQ(Calls("updateDwellersData"), 1);
  const json::Value sent = Sent("updateDwellersData");
  // Both dwellers travel in the single request, in the order in which the scene lists them.
  ASSERT_EQ(sent["dwellers"].size(), 2u);
  EXPECT_EQ(sent["dwellers"][0]["uid"], "dweller_1");
  EXPECT_EQ(sent["dwellers"][1]["uid"], "dweller_2");
  EXPECT_TRUE(log.Contains("<color=magenta><b>LoadFirstDwellersAtServer</b></color>"));
  EXPECT_TRUE(reports.empty());

  cloud->Fail("updateDwellersData", 2, "down");
  bool thrown = false;
  // The coroutine takes its data as parameters and captures nothing. Parameters are kept in the
  // coroutine's own frame, while the lambda is a temporary that is gone after this statement, so
  // captures would be read after its end once the coroutine resumes. The flag is passed by
  // reference and outlives the frames run below.
  [](PlayerData* p, bool& thrown) -> engine::Task<void> {
    try {
      co_await p->LoadFirstDwellersAtServer();
    } catch (...) {
      thrown = true;
    }
  }(player, thrown).Forget();
  Run();
  // A failure reaches the caller as an exception and is reported as well, so whoever waits for
  // this task has to expect it to throw.
  EXPECT_TRUE(thrown);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().type, Type::LOAD_FIRST_DWELLERS_AT_SERVER);
  EXPECT_EQ(reports.back().origin, ErrorManager::GameExceptionOrigin::CLIENT_LOGIC);
  EXPECT_TRUE(log.Contains("Load first dwellers at server. Error: "));
}

TEST_F(BattleTest, TheStoredLootIsReadAsListsAndAmountsAndTheDeadSquadIsMarkedAlive) {
  EXPECT_EQ(PlayerData::GetItemsFromLootAsString({}), "");
  EXPECT_EQ(PlayerData::GetItemsFromLootAsString({"a"}), "a");
  EXPECT_EQ(PlayerData::GetItemsFromLootAsString({"a", "b", "c"}), "a,b,c");

  EXPECT_FALSE(PlayerData::CheckLastWonBattleLootItems());
  // A key that exists but holds an empty text counts as no loot, the same as an absent key.
  engine::PlayerPrefs::SetString(PlayerData::LootItemsKey, "");
  EXPECT_FALSE(PlayerData::CheckLastWonBattleLootItems());
  engine::PlayerPrefs::SetString(PlayerData::LootItemsKey, "weapon_a,cloth_b");
  EXPECT_TRUE(PlayerData::CheckLastWonBattleLootItems());

  EXPECT_FALSE(PlayerData::CheckLastWonBattleLootRewards());  // missing keys count as 0
  // Each key is tried alone, and one positive amount is enough. Deleting it at the end of the pass
  // matters, since an amount left over would make the next key's check at 0 fail.
  for (const char* key : {PlayerData::LootFoodKey, PlayerData::LootSCKey, PlayerData::LootHCKey}) {
    SCOPED_TRACE(key);
    engine::PlayerPrefs::SetInt(key, 0);
    EXPECT_FALSE(PlayerData::CheckLastWonBattleLootRewards());
    engine::PlayerPrefs::SetInt(key, 3);
    EXPECT_TRUE(PlayerData::CheckLastWonBattleLootRewards());
    engine::PlayerPrefs::DeleteKey(key);
  }

  engine::PlayerPrefs::SetString(PlayerData::LootSurvivorsKey, "dweller_1,dweller_7,dweller_8");
  // Makes "dweller_1" someone the shelter already has, so that uid drops out of the stored
  // survivors and the other two remain in their stored order.
  scene->characters.push_back({scene->squad[0], {}});
  EXPECT_EQ(player->CheckLastWonBattleSurvivors(), (std::vector<std::string>{"dweller_7", "dweller_8"}));

  auto alive = std::make_shared<UnitInfoData>();
  alive->UID = "dweller_2";
  // A second unit that was alive all along, to show that the call leaves such a unit as it is.
  scene->squad.push_back(alive);
  ASSERT_TRUE(scene->squad[0]->IsSquadTeamMemberDead);
  player->MarkDwellersAsAlive();
  EXPECT_FALSE(scene->squad[0]->IsSquadTeamMemberDead);
  EXPECT_FALSE(alive->IsSquadTeamMemberDead);
  EXPECT_TRUE(scene->squad[0]->IsOutsideZizeriz);  // only the mark changes
}

TEST_F(BattleTest, NoPointIsSelectedAndNoBattleCameraIsSetBeforeABattle) {
  EXPECT_EQ(player->LastLocalPointSelected, nullptr);
  EXPECT_FALSE(player->CameraBattle);
  // The field shares ownership of the point, so it stays usable through this handle.
  player->LastLocalPointSelected = point;
  EXPECT_EQ(player->LastLocalPointSelected->UID, "local_point_0_9");
}

// The way back leads home, except after a win during the tutorial, whose next steps are
// played inside the location: its map stays, the world is not left. The win before the city's
// selection leads out to the world map instead.
TEST_F(BattleTest, TheWayBackLeadsHomeButATutorialsWinStaysInTheLocationOrGoesToTheWorldMapForTheCity) {
  using ScreenType = PlayerData::ScreenType;
  // The table pairs the result of the battle with the tutorial's state. The same step gives
  // different ways out: at SELECT_CITY_SECOND_TIME a win in the tutorial leads to the world map,
  // while a loss, or a win once the tutorial is over, leads home.
  const struct {
    bool won, tutorial;
    FTUEStep step;  // the tutorial's step as the battle is left
    ScreenType screen;
    int exits;  // of the location's map
  } cases[] = {
      {true, false, FTUEStep::NONE, ScreenType::ZIZERIZ, 1},
      {false, false, FTUEStep::NONE, ScreenType::ZIZERIZ, 1},
      {false, true, FTUEStep::SELECT_SECOND_LOCAL_POINT, ScreenType::ZIZERIZ, 1},
      {true, true, FTUEStep::SELECT_SECOND_LOCAL_POINT, ScreenType::INTERNAL_VIEW, 0},
      {true, true, FTUEStep::SELECT_EVENT_LOOT, ScreenType::INTERNAL_VIEW, 0},
      {true, true, FTUEStep::SELECT_CITY_SECOND_TIME, ScreenType::GLOBAL_VIEW, 1},
      {false, true, FTUEStep::SELECT_CITY_SECOND_TIME, ScreenType::ZIZERIZ, 1},
      // Once the tutorial is over its step counts for nothing.
      {true, false, FTUEStep::SELECT_CITY_SECOND_TIME, ScreenType::ZIZERIZ, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.won ? "won" : "lost") + (c.tutorial ? " in the tutorial at " : " at ") +
                 FTUEStepName(c.step));
    // The flag says that the tutorial is over, hence the negation. The step is set in each case,
    // even where it must be ignored.
    player->SetFTUEWasCompleted(!c.tutorial);
    scene->tutorialStep = c.step;
    int exits = 0, backs = 0;
    std::vector<ScreenType> screens;
    GameEvents::ExitGlobalLocation.Add(this, [&exits] { ++exits; });
    GameEvents::OnBackFromInternalView.Add(this, [&backs] { ++backs; });
    GameEvents::OnScreenHasChanged.Add(this, [&screens](ScreenType s) { screens.push_back(s); });
    // No frames are run between these two events and the checks, so the change of screen has to
    // happen within the handlers themselves.
    GameEvents::GoToBattle.Invoke(*point);
    GameEvents::BackFromBattle.Invoke(*point, c.won);
    // These three events are not in the fixture's own list, so they are released here. It happens
    // before the assertions, since a failing ASSERT would return with handlers that still refer to
    // this pass's locals.
    GameEvents::ExitGlobalLocation.RemoveAll(this);
    GameEvents::OnBackFromInternalView.RemoveAll(this);
    GameEvents::OnScreenHasChanged.RemoveAll(this);
    EXPECT_EQ(player->CurrentScreen(), c.screen);
    ASSERT_FALSE(screens.empty());
    // Only the last change is compared, as earlier ones may belong to going to the battle and not
    // to the way back.
    EXPECT_EQ(screens.back(), c.screen);
    EXPECT_EQ(exits, c.exits);
    // The world map's way out closes what the location's map had open, as its back button does.
    EXPECT_EQ(backs, c.screen == ScreenType::GLOBAL_VIEW ? 1 : 0);
  }
}

}  // namespace
}  // namespace burrow
