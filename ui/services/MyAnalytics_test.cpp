#include "ui/services/MyAnalytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "backend/records/DwellerMoodData.h"
#include "backend/records/MissionProgress.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/records/UnitInfoData.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "platform/CloudOnlyBackendClient.h"
#include "player/PlayerData.h"
#include "player/SceneManagersStub.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {
namespace {

TEST(MyAnalyticsTest, EngineEventsGoOutInChunksOfTen) {
  struct Case {
    // How many parameters to send, then the chunk names and chunk sizes expected for them.
    size_t params;
    std::vector<std::string> names;
    std::vector<size_t> sizes;
  };
  // The counts sit on the edges of the chunking: 0 sends nothing, 3 fits in one chunk, 10 fills
  // one exactly without an empty "end_battle.1" after it, and 31 leaves a fourth chunk holding a
  // single parameter.
  for (const Case& c : {Case{0, {}, {}}, Case{3, {"end_battle.0"}, {3}}, Case{10, {"end_battle.0"}, {10}},
                        Case{31, {"end_battle.0", "end_battle.1", "end_battle.2", "end_battle.3"}, {10, 10, 10, 1}}}) {
    // A fresh recorder for each count, so events of the previous case can't be counted again.
    auto analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::ScopedAnalytics scoped(analytics);
    platform::IAnalytics::Params params;
    // Keys and values carry their index, so a lost, doubled or swapped parameter makes the joined
    // list differ from the one sent.
    for (size_t i = 0; i < c.params; ++i) params.emplace_back("p" + std::to_string(i), std::to_string(i));

    MyAnalytics::TrackCustomEventEngine("end_battle", params);

    std::vector<std::string> names;
    std::vector<size_t> sizes;
    platform::IAnalytics::Params all;
    for (const auto& e : analytics->events) {
      names.push_back(e.name);
      sizes.push_back(e.params.size());
      // Joins the chunks back together in sending order for the comparison with the input.
      all.insert(all.end(), e.params.begin(), e.params.end());
    }
    EXPECT_EQ(names, c.names) << c.params;
    EXPECT_EQ(sizes, c.sizes) << c.params;
    EXPECT_EQ(all, params) << c.params;  // every parameter once, in order
  }
}

TEST(MyAnalyticsTest, AFailingServiceNeverReachesTheCaller) {
  // An engine service that throws from each of its operations, as if the device had no connection.
  struct Broken : platform::IAnalytics {
    void CustomEvent(const std::string&, const Params&) override { throw std::runtime_error("offline"); }
    void SetUserId(const std::string&) override { throw std::runtime_error("offline"); }
    void Transaction(const std::string&, double, const std::string&) override { throw std::runtime_error("offline"); }
  };
  platform::ScopedAnalytics scoped(std::make_shared<Broken>());
  // Has to exist before the calls below, because the failure is visible only as a log line.
  engine::LogCapture log;
  EXPECT_NO_THROW(MyAnalytics::TrackError("CLIENT_LOGIC", "NONE", ""));
  EXPECT_NO_THROW(MyAnalytics::SetUserId("id"));
  // The exception is swallowed but not lost: its text must appear in the log at warning level.
  EXPECT_TRUE(log.Contains("offline", engine::LogLevel::Warning));
}

// The backend's player-event log as the facade reaches it.
class EventLogClient final : public platform::CloudOnlyBackendClient {
 public:
  // Answer to IsClientLoggedIn; a test sets it to false to play a player who is not signed in.
  bool loggedIn = true;
  // The requests in the order they were written, kept as copies so a test can look at them after
  // the call has returned.
  std::vector<platform::WriteEventRequest> written;

  // Records the request and calls neither callback, so what the facade does with a reply or an
  // error is not exercised here.
  void WritePlayerEvent(const platform::WriteEventRequest& req, platform::ResultCallback<platform::EmptyResult>,
                        platform::ErrorCallback) override {
    written.push_back(req);
  }
  void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest&,
                          platform::ResultCallback<platform::ExecuteCloudScriptResult>,
                          platform::ErrorCallback) override {}
  bool IsClientLoggedIn() const override { return loggedIn; }
};

// Shared setup for tests that look at both sides at once. It owns an engine, the two recorders and
// the backend client that was installed before the test.
class AnalyticsFacadeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set hands back the client it replaces; it is kept so that TearDown can put it back.
    previousClient_ = platform::BackendClient::Set(backend);
    // Non-zero balances, so that a total can be told apart from the amount earned: with 500 here,
    // a win of 50 must report 550.
    PlayerProfile::sc = 500;
    PlayerProfile::hc = 40;
  }
  void TearDown() override {
    // Reinstalls the earlier client, so later tests in the same process don't write into this
    // test's recorder.
    platform::BackendClient::Set(std::move(previousClient_));
    PlayerProfile::sc = 0;
    PlayerProfile::hc = 0;
    // The configuration is static too; left in place, a later test could find an invasion level it
    // never set up.
    TitleData::invasionEventData = {};
  }

  // Every parameter the engine's service received, in order, and the chunk names.
  platform::IAnalytics::Params EngineParams() const {
    platform::IAnalytics::Params all;
    // Chunk borders disappear here, so tests can compare keys and values without knowing which
    // chunk carried them.
    for (const auto& e : analytics->events) all.insert(all.end(), e.params.begin(), e.params.end());
    return all;
  }
  std::vector<std::string> EngineNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics->events) names.push_back(e.name);
    return names;
  }
  // Gives the first value stored under the key. An absent key yields "<missing>" rather than an
  // empty string, because an empty string is itself a legitimate value, for example level_invasion
  // outside an invasion.
  static std::string Value(const platform::IAnalytics::Params& params, const std::string& key) {
    const auto it = std::find_if(params.begin(), params.end(), [&](const auto& p) { return p.first == key; });
    return it == params.end() ? "<missing>" : it->second;
  }

  // Declared first and therefore destroyed last, after the recorders and the analytics scope.
  // Tests create their PlayerData object in it.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
  // Must follow analytics, since members are initialized in declaration order and this one
  // installs that recorder.
  platform::ScopedAnalytics scoped{analytics};
  std::shared_ptr<EventLogClient> backend = std::make_shared<EventLogClient>();
  std::shared_ptr<platform::IBackendClient> previousClient_;
};

Blueprints RewardBlueprints() {
  Blueprints b;
  // Deliberately not in rarity order and with one unknown name. The unknown 9 must not show up
  // anywhere: the end-battle test expects exactly the five known rarities, with 3 for rare and 0
  // for epic.
  b.blueprintCurrencies = {{"RARE", 3}, {"COMMON", 2}, {"NOT_A_RARITY", 9}};
  return b;
}

TEST_F(AnalyticsFacadeTest, EndBattleGoesOutAsFourEngineChunksAndOneBackendEventWithTheTotals) {
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  profile::PlayerProgressData progress;
  // Fractional amounts, to pin down that totals are cut to whole numbers and not rounded: 120.9 is
  // reported as 120 after a lost battle.
  progress.foodAmount = 120.9f;
  progress.gunpowderAmount = 30.2f;
  player.SetPlayerProgressData(progress);
  player.BlueprintsCommon = 4;
  player.BlueprintsRare = 1;
  titledata::InvasionEventConfig invasion;
  // The same id is passed to TrackEndBattle below; the level 6 reported as level_invasion comes
  // from this entry, not from the call.
  invasion.id = "invasion_2";
  invasion.level = 6;
  TitleData::invasionEventData.eventConfigs = {invasion};

  struct Case {
    bool won;
    // The totals expected after the battle, as the engine's service sees them in text form.
    std::string totalSc, totalHc, totalFood, totalGunpowder, totalCommon, totalRare;
  };
  // A win adds the rewards to the balances: 500 + 50 = 550 SC, 40 + 3 = 43 HC, 120.9 + 7 cut to
  // 127 food, 30.2 + 8 cut to 38 gunpowder, 4 + 2 = 6 common and 1 + 3 = 4 rare blueprints. A
  // defeat reports the balances unchanged.
  for (const Case& c : {Case{true, "550", "43", "127", "38", "6", "4"}, Case{false, "500", "40", "120", "30", "4", "1"}}) {
    SCOPED_TRACE(c.won ? "won" : "lost");
    // Both cases share the fixture's recorders, so the first case's events have to go before the
    // second is counted.
    analytics->events.clear();
    backend->written.clear();
    MyAnalytics::TrackEndBattle("battle_9", c.won, "global_location_1", "local_point_2", 2, 50, 7, 3, 8, "gun_1,hat_2",
                                90, 80, 321, 1, "invasion_2", "invasion_battle_4", RewardBlueprints());

    EXPECT_EQ(EngineNames(), (std::vector<std::string>{"end_battle.0", "end_battle.1", "end_battle.2", "end_battle.3"}));
    std::vector<size_t> sizes;
    for (const auto& e : analytics->events) sizes.push_back(e.params.size());
    // 31 parameters make three full chunks and one with the last parameter alone.
    EXPECT_EQ(sizes, (std::vector<size_t>{10, 10, 10, 1}));

    const auto params = EngineParams();
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    const std::vector<std::string> expectedKeys = {
        "battle_id", "won_battle", "current_location_uid", "local_point_uid", "survivors", "earn_sc", "earn_food",
        "earn_hc", "earn_gunpowder", "earn_blueprint_common", "earn_blueprint_uncommon", "earn_blueprint_rare",
        "earn_blueprint_epic", "earn_blueprint_legendary", "total_sc", "total_hc", "total_food", "total_gunpowder",
        "total_blueprint_common", "total_blueprint_uncommon", "total_blueprint_rare", "total_blueprint_epic",
        "total_blueprint_legendary", "earn_items", "weapons_durability", "cloths_durability", "explorers_power",
        "units_rescued", "id_invasion", "id_battle_invasion", "level_invasion"};
    // Compares order as well as content, because the position of a key decides which chunk it
    // travels in.
    EXPECT_EQ(keys, expectedKeys);
    EXPECT_EQ(Value(params, "won_battle"), c.won ? "true" : "false");
    // Expected for both cases: the earn_ values repeat the rewards passed in even when the battle
    // was lost, and only the totals depend on winning.
    EXPECT_EQ(Value(params, "earn_blueprint_rare"), "3");
    EXPECT_EQ(Value(params, "earn_blueprint_epic"), "0");
    EXPECT_EQ(Value(params, "total_sc"), c.totalSc);
    EXPECT_EQ(Value(params, "total_hc"), c.totalHc);
    EXPECT_EQ(Value(params, "total_food"), c.totalFood);
    EXPECT_EQ(Value(params, "total_gunpowder"), c.totalGunpowder);
    EXPECT_EQ(Value(params, "total_blueprint_common"), c.totalCommon);
    EXPECT_EQ(Value(params, "total_blueprint_rare"), c.totalRare);
    EXPECT_EQ(Value(params, "level_invasion"), "6");

    // The backend side is not chunked: one event under the plain name, without a ".0" suffix,
    // holding all 31 parameters.
    ASSERT_EQ(backend->written.size(), 1u);
    const auto& event = backend->written[0];
    EXPECT_EQ(event.eventName, "end_battle");
    EXPECT_EQ(event.body.size(), 31u);
    // The backend body keeps typed values, a boolean here and a number for the level, where the
    // engine's side gets the text "true" or "6".
    EXPECT_EQ(event.body.at("won_battle"), c.won);
    EXPECT_EQ(event.body.at("earn_items"), "gun_1,hat_2");
    EXPECT_EQ(event.body.at("level_invasion"), 6);
  }
}

TEST_F(AnalyticsFacadeTest, StartBattleOutsideAnInvasionCarriesNoLevelAndTheFoodLeftAfterTheCost) {
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  profile::PlayerProgressData progress;
  // 100.5 minus the cost of 12 is 88.5, which must be reported as 88.
  progress.foodAmount = 100.5f;
  player.SetPlayerProgressData(progress);

  MyAnalytics::TrackStartBattle("battle_1", "global_location_1", "local_point_0", 12, 2, 150, 3, 90, "", "");

  EXPECT_EQ(EngineNames(), (std::vector<std::string>{"start_battle.0", "start_battle.1"}));
  ASSERT_EQ(analytics->events.size(), 2u);
  // Fourteen parameters in total: ten in the first chunk and the remaining four here.
  EXPECT_EQ(analytics->events[1].params.size(), 4u);
  const auto params = EngineParams();
  EXPECT_EQ(Value(params, "battle_cost"), "12");
  EXPECT_EQ(Value(params, "total_food"), "88");
  EXPECT_EQ(Value(params, "id_invasion"), "");
  EXPECT_EQ(Value(params, "level_invasion"), "");
  ASSERT_EQ(backend->written.size(), 1u);
  // A level that doesn't exist differs by side: empty text for the engine's service, a JSON null
  // for the backend. The empty invasion id stays an empty string on both.
  EXPECT_TRUE(backend->written[0].body.at("level_invasion").is_null());
  EXPECT_EQ(backend->written[0].body.at("id_invasion"), "");
}

TEST_F(AnalyticsFacadeTest, EachSideGetsOnlyWhatIsMeantForIt) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since none of the lambdas in this table captures
    // anything.
    void (*track)();
    std::vector<std::string> engineNames;
    std::vector<std::string> backendNames;
  };
  // The purchase row expects no event on either side because the service records purchases in a
  // list of their own, checked after the loop. The level row passes 2 to the power of 40, a value
  // beyond 32 bits.
  const std::vector<Case> cases = {
      // Events without parameters reach the backend with an empty body only.
      {"air drop", [] { MyAnalytics::TrackFirstTimeCheckAirDrop(); }, {}, {"first_time_check_air_drop"}},
      {"fragments", [] { MyAnalytics::TrackFragmentsCompleted(); }, {}, {"fragments_completed"}},
      {"missions", [] { MyAnalytics::TrackMissionFirstTime(); }, {}, {"missions_first_time"}},
      {"app start", [] { MyAnalytics::TrackAppStart(); }, {"AppStart"}, {}},
      {"purchase", [] { MyAnalytics::TrackPurchase("hc_pack_1", 4.99, "USD", "receipt", "sig"); }, {}, {}},
      {"ftue", [] { MyAnalytics::TrackFTUE(3, "EQUIP_WEAPON"); }, {"ftue.0"}, {"ftue"}},
      {"level", [] { MyAnalytics::TrackLevelUp(int64_t{1} << 40); }, {"player_level_up.0"}, {"player_level_up"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    analytics->events.clear();
    backend->written.clear();
    c.track();
    EXPECT_EQ(EngineNames(), c.engineNames);
    std::vector<std::string> backendNames;
    for (const auto& w : backend->written) {
      backendNames.push_back(w.eventName);
      // In these rows an event has nothing on the engine's side because it has no parameters, so a
      // backend body with content would contradict that.
      if (c.engineNames.empty()) {
        EXPECT_TRUE(w.body.empty());
      }
    }
    EXPECT_EQ(backendNames, c.backendNames);
  }
  // The loop clears only the events, so the one purchase made by the table is still recorded here.
  ASSERT_EQ(analytics->purchases.size(), 1u);
  EXPECT_EQ(analytics->purchases[0].productId, "hc_pack_1");
  EXPECT_EQ(analytics->purchases[0].amount, 4.99);
  EXPECT_EQ(analytics->purchases[0].currency, "USD");

  // Not signed in: the engine's service only, nothing queued for later.
  backend->loggedIn = false;
  backend->written.clear();
  // Both calls are made while signed out and must leave no trace in the log.
  MyAnalytics::TrackError("CLIENT_LOGIC", "NONE", "offline");
  MyAnalytics::TrackLevelUp(2);
  EXPECT_TRUE(backend->written.empty());
  backend->loggedIn = true;
  MyAnalytics::TrackLevelUp(3);
  // Exactly one event after signing in again, with level 3: had the earlier calls been queued, the
  // error and level 2 would be here as well.
  ASSERT_EQ(backend->written.size(), 1u);
  EXPECT_EQ(backend->written[0].body.at("level"), 3);
}

TEST_F(AnalyticsFacadeTest, UnitsEquipmentNamesTheWornTemplatesOrSaysNoneWasFound) {
  // The first unit wears a cloth but no weapon, and the second keeps its defaults, so filled and
  // empty slots are covered together.
  UnitInfoData first;
  first.ClothEquippedUID = "cloth_instance_1";
  first.Health = 30;
  first.MaxHealth = 50;
  UnitInfoData second;
  engine::LogCapture log;

  // No item manager in the scene: neither worn item is found.
  MyAnalytics::TrackBattleUnitsEquipment("local_point_3", first, second);

  const auto params = EngineParams();
  // More than the ten that fit in one chunk, so the list checked here is joined from two.
  EXPECT_EQ(params.size(), 13u);
  EXPECT_EQ(params.front(), (std::pair<std::string, std::string>{"local_point_uid", "local_point_3"}));
  EXPECT_EQ(Value(params, "dweller_0_cloth"), "cloth_instance_1");
  EXPECT_EQ(Value(params, "dweller_0_cloth_item_data"), "not found item data");
  // An empty slot reports an empty instance id, yet its template parameter carries the same "not
  // found item data" text as a worn item whose lookup failed.
  EXPECT_EQ(Value(params, "dweller_0_weapon"), "");
  EXPECT_EQ(Value(params, "dweller_0_weapon_item_data"), "not found item data");
  EXPECT_EQ(Value(params, "dweller_0_health"), "30");
  EXPECT_EQ(Value(params, "dweller_1_max_health"), "0");
  EXPECT_TRUE(log.Contains("<b>TRACK EVENT</b>: BATTLE UNITS EQUIPMENT, local point uid: local_point_3"));
}

TEST_F(AnalyticsFacadeTest, UnitsEquipmentAsksTheItemModelForEachWornItemsTemplate) {
  std::vector<std::string> asked;
  // Replaces the static lookup with one that notes each request and knows a single item. It
  // captures a local by reference, so it must not outlive this test.
  ItemTemplateLookup::byInstanceId = [&asked](const std::string& instanceId) -> std::optional<ItemData> {
    asked.push_back(instanceId);
    if (instanceId != "cloth_instance_1") return std::nullopt;
    ItemData cloth;
    cloth.ID = "cloth_leather";
    return cloth;
  };
  UnitInfoData first;
  first.ClothEquippedUID = "cloth_instance_1";
  first.WeaponEquippedUID = "weapon_instance_1";
  UnitInfoData second;

  MyAnalytics::TrackBattleUnitsEquipment("local_point_3", first, second);
  // Removed before the checks, so an ASSERT or a later test can't leave the hook pointing at the
  // destroyed list.
  ItemTemplateLookup::byInstanceId = nullptr;

  const auto params = EngineParams();
  EXPECT_EQ(Value(params, "dweller_0_cloth_item_data"), "cloth_leather");
  EXPECT_EQ(Value(params, "dweller_0_weapon"), "weapon_instance_1");
  EXPECT_EQ(Value(params, "dweller_0_weapon_item_data"), "not found item data");
  EXPECT_EQ(Value(params, "dweller_1_cloth_item_data"), "not found item data");
  // Pins the order of the lookups, cloth before weapon and first unit before second, and that
  // empty slots are asked for too instead of being skipped.
  EXPECT_EQ(asked, (std::vector<std::string>{"cloth_instance_1", "weapon_instance_1", "", ""}));
}

TEST_F(AnalyticsFacadeTest, PvpDefenceCountsTheAttacksHeldOffAndCarriesTheWrapperRecord) {
  pvp::PvpPillagerData won;
  won.id = "p1";
  // didWin is seen from the attacker's side, so this one counts as an attack the shelter did not
  // hold off.
  won.didWin = true;
  won.pillagedSc = 30;
  pvp::PvpPillagerData held;
  held.id = "p2";
  // The same record is passed twice on purpose: attacks are counted per entry, not per id, which
  // gives 3 received and 3 - 1 = 2 defended.
  MyAnalytics::TrackPvpBattleDefense({won, held, held});

  const auto params = EngineParams();
  EXPECT_EQ(Value(params, "attacksReceived"), "3");
  EXPECT_EQ(Value(params, "attacksDefended"), "2");
  // The attackers travel as one text parameter: a JSON object with the list under "pillagers", not
  // a bare array.
  const auto wrapper = engine::json::Value::parse(Value(params, "attackersJson"));
  ASSERT_EQ(wrapper.at("pillagers").size(), 3u);
  EXPECT_EQ(wrapper.at("pillagers")[0].at("pillagedSc"), 30);
  EXPECT_EQ(wrapper.at("pillagers")[1].at("didWin"), false);
}

// A mission whose reward lists SC twice and has no HC, so the events below must report 250 rather
// than 259 for SC, and 0 for HC.
MissionDataProgress Mission() {
  MissionDataProgress mission;
  mission.UID = "mission_3";
  mission.Type.UID = "UPGRADE_ROOM";
  mission.Reward.items = {"gun_1", "hat_2"};
  mission.Reward.resources = {{"FOOD", 40}, {"SC", 250}, {"SC", 9}};  // the first entry of a resource counts
  return mission;
}

// Only HC is rewarded, so SC and food must be reported as 0 instead of being left out.
MissionChapterDataProgress Chapter() {
  MissionChapterDataProgress chapter;
  chapter.uid = "chapter_1";
  chapter.rewards.items = {"rifle_4"};
  chapter.rewards.resources = {{"HC", 15}};
  return chapter;
}

// Each event with every parameter in its order, as the engine's service gets it, and the one
// backend event with the same keys.
TEST_F(AnalyticsFacadeTest, MissionAndMoodEventsCarryTheirParametersInOrder) {
  using Params = platform::IAnalytics::Params;
  // Shared, because the mood record holds its dweller through a shared pointer and the lambda in
  // the table keeps a copy of it.
  auto dweller = std::make_shared<UnitInfoData>();
  dweller->UID = "dweller_7";
  dweller->ModuleUID = "zizeriz_module_2_1";
  struct Case {
    const char* what;
    // Needs std::function, unlike the table of the earlier test, since the mood row captures the
    // dweller.
    std::function<void()> track;
    std::string event;
    Params params;
  };
  const std::vector<Case> cases = {
      {"details", [] { MyAnalytics::TrackShowMissionDetails(Mission(), "Upgrade the gym"); }, "mission_show_details",
       {{"mission_uid", "mission_3"},
        {"mission_description", "Upgrade the gym"},
        {"mission_type", "UPGRADE_ROOM"},
        {"mission_reward_sc", "250"},
        {"mission_reward_food", "40"},
        {"mission_reward_hc", "0"},
        {"mission_reward_items", "gun_1,hat_2"}}},
      {"completed", [] { MyAnalytics::TrackMissionCompleted("chapter_1", Mission(), "Upgrade the gym"); },
       "mission_completed",
       {{"mission_uid", "mission_3"},
        {"chapter_uid", "chapter_1"},
        {"mission_description", "Upgrade the gym"},
        {"mission_type", "UPGRADE_ROOM"},
        {"mission_reward_sc", "250"},
        {"mission_reward_food", "40"},
        {"mission_reward_hc", "0"},
        {"mission_reward_items", "gun_1,hat_2"}}},
      // A claim reports what was collected (capacities may cut it), not the reward.
      {"claimed", [] { MyAnalytics::TrackMissionClaimReward("chapter_1", Mission(), "Upgrade the gym", 200, 40, 1); },
       "mission_claim_reward",
       {{"mission_uid", "mission_3"},
        {"chapter_uid", "chapter_1"},
        {"mission_description", "Upgrade the gym"},
        {"mission_type", "UPGRADE_ROOM"},
        {"mission_reward_sc_collected", "200"},
        {"mission_reward_food_collected", "40"},
        {"mission_reward_hc_collected", "1"},
        {"mission_reward_items", "gun_1,hat_2"}}},
      {"chapter completed", [] { MyAnalytics::TrackMissionChapterCompleted(Chapter()); }, "mission_chapter_completed",
       {{"chapter_uid", "chapter_1"},
        {"chapter_reward_sc", "0"},
        {"chapter_reward_food", "0"},
        {"chapter_reward_hc", "15"},
        {"chapter_reward_items", "rifle_4"}}},
      {"chapter claimed", [] { MyAnalytics::TrackMissionChapterClaimReward(Chapter(), 3, 4, 12); },
       "mission_chapter_claim_reward",
       {{"chapter_uid", "chapter_1"},
        {"chapter_reward_sc", "3"},
        {"chapter_reward_food", "4"},
        {"chapter_reward_hc", "12"},
        {"chapter_reward_items", "rifle_4"}}},
      {"first show", [] { MyAnalytics::TrackMissionFirstTimeShow(Mission()); }, "missions_first_time_show",
       {{"mission_uid", "mission_3"}}},
      {"mood", [dweller] { MyAnalytics::TrackDwellerMoodCollected(DwellerMoodData{dweller}); },
       "dweller_mood_collected", {{"dweller_uid", "dweller_7"}, {"module_uid", "zizeriz_module_2_1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    analytics->events.clear();
    backend->written.clear();
    c.track();
    // No event here has more than eight parameters, so each one fits in a single chunk numbered 0.
    EXPECT_EQ(EngineNames(), std::vector<std::string>{c.event + ".0"});
    EXPECT_EQ(EngineParams(), c.params);
    ASSERT_EQ(backend->written.size(), 1u);
    EXPECT_EQ(backend->written[0].eventName, c.event);
    // Compares only the number of keys; the names and values were checked on the engine's side.
    EXPECT_EQ(backend->written[0].body.size(), c.params.size());
  }
  // A default mood has no dweller to name. This is a caller's mistake and is thrown, unlike a
  // failing service, which is only logged.
  EXPECT_THROW(MyAnalytics::TrackDwellerMoodCollected(DwellerMoodData{}), std::invalid_argument);
}

TEST_F(AnalyticsFacadeTest, TheAdvertisingIdGoesToTheBackendLogOnlyAndNeverFails) {
  MyAnalytics::TrackAdvertisingId(AdvertisingId{true, "gaid", "38400000-8cf0"});
  EXPECT_TRUE(analytics->events.empty());
  ASSERT_EQ(backend->written.size(), 1u);
  EXPECT_EQ(backend->written[0].eventName, "advertising_id");
  // Compares the whole body, so it also shows that the enabled flag is not part of the event.
  EXPECT_EQ(backend->written[0].body, (engine::json::Value{{"advertising_id", "38400000-8cf0"}, {"advertising_type", "gaid"}}));

  // A client that throws as soon as it is asked whether the player is signed in, before any event
  // could be written.
  struct Throwing final : platform::CloudOnlyBackendClient {
    void ExecuteCloudScript(const platform::ExecuteCloudScriptRequest&,
                            platform::ResultCallback<platform::ExecuteCloudScriptResult>,
                            platform::ErrorCallback) override {}
    bool IsClientLoggedIn() const override { throw std::runtime_error("client gone"); }
  };
  // Set returns the fixture's recorder, which goes back in place after the check so that TearDown
  // finds the usual state.
  auto previous = platform::BackendClient::Set(std::make_shared<Throwing>());
  EXPECT_NO_THROW(MyAnalytics::TrackAdvertisingId(AdvertisingId{}));
  platform::BackendClient::Set(std::move(previous));
}

TEST_F(AnalyticsFacadeTest, APackNamesTheCommandCentersLevelOnlyWhenItsSlotHoldsARoom) {
  // Answers for one slot only. If the facade asked for any other uid it would get null, and the
  // case with a command center would fail for lack of its level.
  struct Rooms final : testing::SceneManagersStub {
    std::optional<ZizerizModuleData> commandCenter;
    ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& uid) override {
      // The pointer leads into the optional held by this object, so it stays valid only while the
      // room is neither replaced nor reset.
      return uid == "zizeriz_module_0_0" && commandCenter ? &*commandCenter : nullptr;
    }
  };
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  engine.Step(1.0 / 60);  // awake and started, so the hand-over below starts nothing
  // The test keeps its own reference, so it can build the room after the player has already
  // received the managers.
  auto rooms = std::make_shared<Rooms>();
  player.SetSceneManagers(rooms);

  PackAnalyticData pack;
  pack.packID = "pack.starter_1";
  pack.openedByButton = true;
  pack.timeRemaining = "01:59:00";
  pack.itemsContainer.items = {PlayerItemReward{"gun_1", "I1", false, false, "", 5}};
  pack.units = {"unit_a", "unit_b"};
  pack.HCGranted = 30;
  pack.SCGranted = 500;
  pack.FoodGranted = 70;
  const std::vector<std::string> withoutLevel = {"packID",      "openedByButton", "HCGranted", "SCGranted",
                                                 "FoodGranted", "timeRemaining",  "items",     "units"};
  std::vector<std::string> withLevel = withoutLevel;
  // Index 6 lies between "timeRemaining" and "items", which is where the level belongs when there
  // is one.
  withLevel.insert(withLevel.begin() + 6, "commandCenterLevel");

  // The case without a room has to come first, because nothing removes the command center once it
  // has been built.
  for (const bool built : {false, true}) {
    SCOPED_TRACE(built ? "command center built" : "no command center");
    if (built) {
      rooms->commandCenter.emplace();
      rooms->commandCenter->CurrentLevel = 4;
    }
    analytics->events.clear();
    backend->written.clear();
    MyAnalytics::TrackPackRewardsGranted(pack);

    const auto params = EngineParams();
    std::vector<std::string> keys;
    for (const auto& [key, value] : params) keys.push_back(key);
    EXPECT_EQ(keys, built ? withLevel : withoutLevel);
    EXPECT_EQ(Value(params, "openedByButton"), "true");
    EXPECT_EQ(Value(params, "SCGranted"), "500");
    EXPECT_EQ(Value(params, "units"), "unit_a,unit_b");
    // Without a room the parameter is left out altogether; it is not sent as 0 or as empty text.
    EXPECT_EQ(Value(params, "commandCenterLevel"), built ? "4" : "<missing>");
    // The granted items are sent as the JSON text of the container record, so the list is found
    // under its "items" key.
    const auto items = engine::json::Value::parse(Value(params, "items"));
    ASSERT_EQ(items.at("items").size(), 1u);
    EXPECT_EQ(items.at("items")[0].at("itemId"), "gun_1");
    ASSERT_EQ(backend->written.size(), 1u);
    EXPECT_EQ(backend->written[0].eventName, "store_pack_purchased");
  }
}

TEST(AnalyticEventsTest, EveryKindIsNamedAfterItsMember) {
  // Samples from the start, the middle and the end of the enum (values 0, 6, 24 and 30), so names
  // that slipped out of step with the members would be noticed.
  EXPECT_EQ(MyAnalytics::GetEventName(AnalyticEvents::notifications_enabled), "notifications_enabled");
  EXPECT_EQ(MyAnalytics::GetEventName(AnalyticEvents::end_battle), "end_battle");
  EXPECT_EQ(MyAnalytics::GetEventName(AnalyticEvents::store_pack_purchased), "store_pack_purchased");
  EXPECT_EQ(MyAnalytics::GetEventName(AnalyticEvents::powerup_used), "powerup_used");
  // Compares addresses, not text: repeated calls must return the same stored string, so the
  // reference may be kept beyond the statement.
  EXPECT_EQ(&MyAnalytics::GetEventName(AnalyticEvents::error), &MyAnalytics::GetEventName(AnalyticEvents::error));
}

}  // namespace
}  // namespace burrow
