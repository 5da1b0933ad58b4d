// Items and repairs on the local backend, against the repository's game data: repair costs
// (rarity 1: 20 SC and 60 s per point, rarity 2: 40 SC and 120 s), speed-ups of 2 HC per
// started minute after a free minute, 100 SC per HC, dwellers taking 0/10/20/30 % off, level
// slots at repair-room levels 1, 3 and 6 and one premium slot for 250 HC.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "backend/records/ItemRecords.h"
#include "backend/records/PlayerProfileResponse.h"
#include "backend/records/SimpleResponse.h"
#include "server/MarketFunctions.h"
#include "server/ServerTestSupport.h"
#include "server/ShelterRules.h"
#include "server/StartingState.h"

namespace platform {
namespace {
namespace json = engine::json;
using testing::kTestNow;

constexpr const char* kRepairKind = "zizeriz_module_repair_workshop";
constexpr const char* kRepairRoom = "zizeriz_module_0_2";  // empty in the first layout
// Rarity sets both rates, and a repair restores an item to 5. A pistol at durability 3 lacks two
// points, so it costs 2 × 40 = 80 SC and 2 × 120 = 240 s, figures that return in most of the
// repair tests below.
constexpr const char* kPistol = "weapon_US_gun02_A";       // rarity 2
constexpr const char* kKnife = "weapon_GE_bayonet01_A";    // rarity 1
constexpr const char* kRare = "weapon_US_revolver03_A";    // rarity 3

// Builds an item in the form the state slice stores, with the backpack flags off. Several tests
// compare whole slices with this value, so a key added to stored items has to be added here too or
// those comparisons fail.
json::Value Item(const std::string& instanceId, const std::string& catalogId, int durability,
                 const std::string& wearer = "") {
  return {{"id", catalogId},
          {"type", "weapon"},
          {"instanceId", instanceId},
          {"is_at_backpack", false},
          {"is_at_dead_backpack", false},
          {"character_equipped", wearer},
          {"durability", durability}};
}

// An empty item id marks an idle slot. The expiration is an absolute time in milliseconds, so
// running slots are written as kTestNow plus the time left.
json::Value Slot(const std::string& id, const std::string& item = "", int64_t expiration = 0) {
  return {{"slotId", id}, {"playerItemInstanceId", item}, {"expirationTimestamp", expiration}};
}

// Builds the whole repair slice. The tutorial states used below are 0, 10 while the workshop is
// being built, 20 once built, 40 after the weapon is granted, 70 after its repair starts and 80 at
// the end.
json::Value Repair(json::Value slots, int state = 0, const std::string& tutorialItem = "") {
  return {
      {"repairWorkshopTutorialState", state}, {"repairItemInstanceId", tutorialItem}, {"slotDatas", std::move(slots)}};
}

// The helpers write state slices directly to set up a situation, then the tests send requests
// through Call and read the slices back. Nothing written by a helper passes the server's rules
// first, which lets a test start from states that are hard to reach by playing.
class ItemFunctionsTest : public testing::ServerTest {
 protected:
  explicit ItemFunctionsTest(bool debug = false) : ServerTest(debug) {}

  // A player with a repair workshop of `level` holding `inside`, the items given and the
  // repair slice given.
  Player Workshop(int level, json::Value items, json::Value repair, json::Value inside = json::Value::array()) {
    // The counter gives each workshop player a new device name, so tests that loop over cases
    // start every case with a fresh player on the same backend.
    Player p = NewPlayer("dev-" + std::to_string(++players_));
    SetRoom(p, kRepairRoom, kRepairKind, level, std::move(inside));
    SetState(p, kStateItems, items);
    SetState(p, kStateRepairWorkshopData, repair);
    // Prices below are read as differences from these round amounts. Hard currency is the first
    // amount and soft currency the second.
    SetWallet(p, 1000, 1000);
    return p;
  }

  // Reads the whole shelter slice, changes the room with the given uid and writes the slice back.
  // Defaults describe a room at rest; a uid that matches no room leaves the contents as they were,
  // without an error. Because the slice is replaced as a whole, a copy read before this call is
  // out of date after it.
  void SetRoom(const Player& p, const std::string& uid, const std::string& kind, int level,
               json::Value inside = json::Value::array(), bool building = false, int64_t start = 0, int duration = 0) {
    json::Value rooms = State(p, kStateZizerizProgressData);
    for (json::Value& room : rooms["modules"]) {
      if (room["uid"] != uid) continue;
      room["settingsDataUID"] = kind;
      room["currentLevel"] = level;
      // The list is moved away here, which relies on a uid matching a single room: a second match
      // would receive a moved-from value.
      room["dwellersInside"] = std::move(inside);
      room["isBuilding"] = building;
      room["timestampStartBuilding"] = start;
      room["buildingDuration"] = duration;
    }
    SetState(p, kStateZizerizProgressData, rooms);
  }

  json::Value Room(const Player& p, const std::string& uid) {
    // The slice is given a name so that it outlives the loop. Ranging directly over a member of a
    // returned temporary would not keep that temporary alive before C++23.
    const json::Value rooms = State(p, kStateZizerizProgressData);
    for (const json::Value& room : rooms["modules"]) {
      if (room["uid"] == uid) return room;
    }
    return {};
  }

  // Returns a copy of the item, or a default value if the player does not own it. Changing the
  // result does not change the stored state.
  json::Value ItemState(const Player& p, const std::string& instanceId) {
    for (const json::Value& item : State(p, kStateItems)) {
      if (item["instanceId"] == instanceId) return item;
    }
    return {};
  }

  // Every slice a repair may write, to show that a refusal wrote none.
  json::Value Everything(const Player& p) {
    // Slices are keyed by name in one object, so a single comparison of before and after covers
    // them all and a failure shows which one differs. A slice that a repair function newly writes
    // must join this list, or the "nothing changed" checks will not see it.
    json::Value all = json::Value::object();
    for (std::string_view key :
         {kStateItems, kStateRepairWorkshopData, kStateVirtualCurrency, kStateZizerizProgressData,
          kStatePlayerDwellersData, kStatePlayerProgressData, server::kStateRepairJobs}) {
      all[std::string(key)] = State(p, key);
    }
    return all;
  }

  int players_ = 0;
};

// The test framework builds fixtures without arguments, so the debug setting has to be fixed by a
// type of its own instead of being chosen inside a test.
class DebugItemFunctionsTest : public ItemFunctionsTest {
 protected:
  DebugItemFunctionsTest() : ItemFunctionsTest(true) {}
};

// ---- starting items, settlement

TEST_F(ItemFunctionsTest, ANewPlayerOwnsTheFourTutorialItemsInStorage) {
  const Player p = SignIn("fresh");
  const auto snapshot = Decoded<burrow::PlayerProfileResponse>(Call(p, "getAllUserData"));
  ASSERT_TRUE(snapshot.items.has_value());
  // This stops the test on a wrong count, since the loop below indexes four entries.
  ASSERT_EQ(snapshot.items->size(), 4u);
  const char* expected[][2] = {{"weapon_US_knife01_A", "weapon"},
                               {"US_armor_suit01_A", "cloth"},
                               {"weapon_US_knife01_A", "weapon"},
                               {"US_armor_suit02_A", "cloth"}};
  for (size_t i = 0; i < 4; ++i) {
    const burrow::PlayerItem& item = (*snapshot.items)[i];
    EXPECT_EQ(item.id, expected[i][0]);
    EXPECT_EQ(item.type, expected[i][1]);
    EXPECT_EQ(item.durability, 5);
    EXPECT_FALSE(item.is_at_backpack || item.is_at_dead_backpack);
    EXPECT_EQ(item.character_equipped, "");
    EXPECT_EQ(item.instanceId.size(), 16u);
  }
  // Entries 0 and 2 are the same knife in the catalog, so the instance id is all that tells them
  // apart.
  EXPECT_NE((*snapshot.items)[0].instanceId, (*snapshot.items)[2].instanceId);
  // No repair workshop in the first layout: no slots.
  EXPECT_TRUE(snapshot.repairWorkshopData.slotDatas.empty());
}

TEST_F(ItemFunctionsTest, ARepairCallFirstCompletesTheConstructionsThatAreDue) {
  const Player p = NewPlayer("builder");
  // The repair workshop's first build ends 1 s from now (within the tolerance); the command
  // center's upgrade to 2 is over; a supplies workshop ends in a minute.
  SetState(p, kStateRepairWorkshopData, Repair(json::Value::array(), 10));
  SetRoom(p, kRepairRoom, kRepairKind, 0, json::Value::array(), true, kTestNow - 59'000, 60);
  // The slice is read again after SetRoom has written it. Writing back a copy taken earlier would
  // undo the workshop's construction.
  json::Value rooms = State(p, kStateZizerizProgressData);
  rooms["modules"][0]["isBuilding"] = true;
  rooms["modules"][0]["timestampStartBuilding"] = kTestNow - 100'000;
  rooms["modules"][0]["buildingDuration"] = 30;
  rooms["modules"][0]["currentProductionAmount"] = 0;
  SetState(p, kStateZizerizProgressData, rooms);
  // This construction starts now and lasts 60 s, so the first call must leave it alone and a call
  // 60,000 ms later must complete it.
  SetRoom(p, "zizeriz_module_0_3", "zizeriz_module_supplies_workshop", 0, json::Value::array(), true, kTestNow, 60);
  // The print shop's upgrade ended an hour ago: it produces again from then on.
  SetRoom(p, "zizeriz_module_1_0", "zizeriz_module_print_shop", 1, json::Value::array(), true, kTestNow - 7'200'000,
          3600);
  // Both market entries start without news, so any flag that is set afterwards comes from the
  // constructions completed during the call.
  SetState(
      p, kStateMarketProgressData,
      {{"slots",
        {{{"uid", "training_0"}, {"cap", 3}, {"built", 0}, {"hasUpdates", false}, {"moduleUID", "zizeriz_module_gym"}},
         {{"uid", "support_1"},
          {"cap", 1},
          {"built", 0},
          {"hasUpdates", false},
          {"moduleUID", "zizeriz_module_vault"}}}},
       {"purchaseLog", json::Value::array()}});
  // Kept to show that completing the other rooms leaves the power-ups alone; only the supplies
  // workshop, still under construction at this point, changes them.
  const json::Value powerupsBefore = State(p, kStatePlayerPowerupsData);

  // Any repair call would do to complete the constructions, but this one also shows the order. The
  // stored tutorial state is 10, at which no weapon is granted, so the grant succeeds only because
  // the workshop is completed first and moves the state to 20.
  const auto reply = Decoded<burrow::GrantRepairTutorialItemResponse>(Call(p, "grantRepairTutorialItem"));
  ASSERT_TRUE(reply.success);
  const json::Value workshop = Room(p, kRepairRoom);
  EXPECT_EQ(workshop["currentLevel"], 1);
  EXPECT_EQ(workshop["isBuilding"], false);
  EXPECT_EQ(workshop["timestampStartBuilding"], 0);
  EXPECT_EQ(workshop["buildingDuration"], 0);
  // The construction ends at kTestNow + 1000, yet the stamp is the time of the call: a room
  // completed within the tolerance does not get a production start in the future.
  EXPECT_EQ(workshop["timestampLastProduction"], kTestNow);
  EXPECT_EQ(Room(p, "zizeriz_module_0_0")["currentLevel"], 2);
  EXPECT_EQ(Room(p, "zizeriz_module_0_3")["isBuilding"], true);  // not due yet
  const json::Value shop = Room(p, "zizeriz_module_1_0");
  EXPECT_EQ(shop["currentLevel"], 2);
  // The upgrade began 7,200,000 ms ago and took 3600 s, so it ended 3,600,000 ms ago. Stamping the
  // end and not the time of the call keeps the hour of production since then.
  EXPECT_EQ(shop["timestampLastProduction"], kTestNow - 3'600'000);
  // The first level slot came with level 1; the tutorial went 10 → 20 (built) → 40 (granted).
  ASSERT_EQ(reply.repairWorkshopData.slotDatas.size(), 1u);
  EXPECT_EQ(reply.repairWorkshopData.slotDatas[0].slotId, "repair_slot_1");
  EXPECT_EQ(reply.repairWorkshopData.repairWorkshopTutorialState, 40);
  // The vault needs the command center at 2: news in its market slot; the gym's was met before.
  const json::Value market = State(p, kStateMarketProgressData);
  EXPECT_EQ(market["slots"][0]["hasUpdates"], false);
  EXPECT_EQ(market["slots"][1]["hasUpdates"], true);
  EXPECT_EQ(State(p, kStatePlayerPowerupsData), powerupsBefore);

  // A minute later the supplies workshop is done: equip slot and the level-1 power-up types.
  now_ += 60'000;
  // Sent only to complete what is now due. The tutorial already stands at 40, so no second weapon
  // is granted.
  Call(p, "grantRepairTutorialItem");
  const json::Value powerups = State(p, kStatePlayerPowerupsData);
  EXPECT_EQ(powerups["unlockedEquipSlots"], 1);
  EXPECT_EQ(powerups["powerupUnlocks"], json::Value({{{"type", 1}, {"level", 1}}, {{"type", 2}, {"level", 1}}}));
}

TEST(ShelterRulesTest, ProductionCountsTheDwellersThatFitAndStopsWhileBuilding) {
  // One producing kind with a base of 10 per hour, room for two dwellers and a store of 100. These
  // rule tests call the functions directly on small hand-made data, with no backend or player.
  const json::Value game = {
      {"zizerizModuleSettings",
       {{{"uid", "mill"},
         {"type", 1},
         {"resource", 1},
         {"levels", {{{"production_per_hour", 10}, {"dwellers_capacity", 2}, {"max_production_amount", 100}}}}}}}};
  // Rows are looked up by food level counted from 1: level 1 adds 5 per hour and level 2 adds 8.
  const json::Value titleDwellers = {
      {"foodTrainingData", {{{"foodGenerationPerHour", 5}}, {{"foodGenerationPerHour", 8}}}}};
  const json::Value dwellers = {
      {"dwellers",
       {{{"uid", "a"}, {"foodLevel", 2}}, {{"uid", "b"}, {"foodLevel", 1}}, {{"uid", "c"}, {"foodLevel", 2}}}}};
  // The struct holds pointers to the title data, so both values must outlive it.
  const server::ShelterData data{&game, &titleDwellers, nullptr};
  // The last production is stamped 0, so the times passed below are also the milliseconds elapsed.
  // Three dwellers are listed for two places, and the first two in list order, a and b, are the
  // ones that count.
  json::Value room = {{"settingsDataUID", "mill"},         {"currentLevel", 1},
                      {"dwellersInside", {"a", "b", "c"}}, {"isBuilding", false},
                      {"timestampLastProduction", 0},      {"currentProductionAmount", 4.0}};
  // 10 + 8 + 5 (the third dweller does not fit) = 23 per hour.
  EXPECT_DOUBLE_EQ(server::ProductionRate(data, room, dwellers), 23);
  // 1,800,000 ms is half an hour, and half of 23 is 11.5, added to the 4 already in stock.
  EXPECT_DOUBLE_EQ(server::Stock(data, room, dwellers, 1'800'000), 4 + 11.5);
  // Ten hours would give 4 + 230 = 234, so the room's maximum applies.
  EXPECT_DOUBLE_EQ(server::Stock(data, room, dwellers, 36'000'000), 100);  // capped
  // The checkpoint stores the stock of 15.5 and moves the stamp forward together. Moving only the
  // stamp would lose the half hour, and storing only the amount would count it twice.
  server::Checkpoint(data, room, dwellers, 1'800'000);
  EXPECT_EQ(room["timestampLastProduction"], 1'800'000);
  room["isBuilding"] = true;
  // Two more hours at 23 would add 46. A room under construction adds nothing, so the stock stays
  // at the checkpoint's 15.5.
  EXPECT_DOUBLE_EQ(server::Stock(data, room, dwellers, 9'000'000), 15.5);
}

TEST(ShelterRulesTest, TheLatchKeepsAReadyJobReadyWhenDwellersLeave) {
  // The workshop is found by its kind's type, 9. The reduction table is indexed by the number of
  // dwellers inside, from 0 to 3.
  const json::Value game = {
      {"zizerizModuleSettings", {{{"uid", "repair"}, {"type", 9}, {"levels", {json::Value::object()}}}}},
      {"repairWorkshop", {{"reductionPerDweller", {0.0, 0.1, 0.2, 0.3}}}}};
  const auto rooms = [](json::Value inside) {
    return json::Value{
        {"modules", {{{"settingsDataUID", "repair"}, {"currentLevel", 1}, {"dwellersInside", std::move(inside)}}}}};
  };
  const json::Value crowded = rooms({"a", "b", "c", "d", "e"});  // past the table: its last row
  const json::Value empty = rooms(json::Value::array());
  // 100 s jobs; the dwellers take 30 s off: one has 32 s on the clock (ready), one 40 s.
  const int64_t now = kTestNow;
  // Both slots have 100 s jobs but different clocks, and the third slot is idle and has no job.
  const json::Value repair = Repair({Slot("s1", "x", now + 32'000), Slot("s2", "y", now + 40'000), Slot("s3")});
  // A readyAtMs of 0 means the job has not been latched yet; the latch replaces it with the time
  // at which the job was found ready.
  json::Value jobs = {{"s1", {{"itemInstanceId", "x"}, {"totalSec", 100}, {"adSpeedups", 0}, {"readyAtMs", 0}}},
                      {"s2", {{"itemInstanceId", "y"}, {"totalSec", 100}, {"adSpeedups", 0}, {"readyAtMs", 0}}}};
  // 32 s on the clock less 30 % of the 100 s total leaves 2 s. The share is taken from the whole
  // job, not from the time left, which would give 22.4 s.
  EXPECT_DOUBLE_EQ(server::RepairSecondsLeft(game, crowded, repair["slotDatas"][0], jobs, now), 2);
  // The result tells whether a job changed. The first job's 2 s are within the tolerance and it is
  // latched; the second has 40 − 30 = 10 s left and is not.
  EXPECT_TRUE(server::LatchRepairJobs(game, crowded, repair, jobs, now));
  EXPECT_EQ(jobs["s1"]["readyAtMs"], now);
  EXPECT_EQ(jobs["s2"]["readyAtMs"], 0);
  // Latching must not create an entry for an idle slot.
  EXPECT_FALSE(jobs.contains("s3"));
  EXPECT_FALSE(server::LatchRepairJobs(game, crowded, repair, jobs, now));  // nothing more to latch
  // The dwellers gone, the first stays ready; the second needs its full 40 s again.
  EXPECT_DOUBLE_EQ(server::RepairSecondsLeft(game, empty, repair["slotDatas"][0], jobs, now), 0);
  // With nobody inside the reduction is 0, and this job has no latch to hold it, so the whole
  // clock counts.
  EXPECT_DOUBLE_EQ(server::RepairSecondsLeft(game, empty, repair["slotDatas"][1], jobs, now), 40);
}

TEST(ShelterRulesTest, LevelSlotsComeInGameDataOrderAndNoSlotIsLost) {
  // Slots a and b cost nothing and come with levels 1 and 3. The paid slot also names level 1, but
  // its cost keeps it from being handed out by level.
  const json::Value game = {
      {"zizerizModuleSettings", {{{"uid", "repair"}, {"type", 9}, {"levels", {json::Value::object()}}}}},
      {"repairWorkshop",
       {{"slots",
         {{{"slotId", "a"}, {"unlockCost", 0}, {"unlockLevel", 1}},
          {{"slotId", "paid"}, {"unlockCost", 250}, {"unlockLevel", 1}},
          {{"slotId", "b"}, {"unlockCost", 0}, {"unlockLevel", 3}}}}}}};
  const auto rooms = [](int level) {
    return json::Value{{"modules", {{{"settingsDataUID", "repair"}, {"currentLevel", level}}}}};
  };
  // A bought slot, and one the game data no longer names that still holds an item.
  json::Value repair = Repair({Slot("gone", "x", 5), Slot("paid")});
  EXPECT_TRUE(server::RecomputeRepairSlots(game, rooms(0), repair));  // only the order changes
  // The paid slot is named in the game data and takes its place there; the unknown one goes to the
  // end, keeping its item and its clock.
  EXPECT_EQ(repair["slotDatas"], json::Value({Slot("paid"), Slot("gone", "x", 5)}));
  EXPECT_TRUE(server::RecomputeRepairSlots(game, rooms(3), repair));
  EXPECT_EQ(repair["slotDatas"], json::Value({Slot("a"), Slot("paid"), Slot("b"), Slot("gone", "x", 5)}));
  // Level 1 is below the 3 that slot b asks for, yet the slot stays. The result is false because
  // neither the set nor the order changed.
  EXPECT_FALSE(server::RecomputeRepairSlots(game, rooms(1), repair));  // never taken away
}

// ---- starting and finishing repairs

TEST_F(ItemFunctionsTest, StartingARepairChargesOurCostAndTakesTheFirstIdleSlot) {
  // The first slot is running and the second is idle, so the repair has to pass over the first.
  // The knife is whole and only shows that other items may be present.
  const Player p = Workshop(3, {Item("pistol", kPistol, 3), Item("knife", kKnife, 5)},
                            Repair({Slot("repair_slot_1", "other", kTestNow + 5000), Slot("repair_slot_2")}));
  // The client's cost and duration are wrong on purpose: the server works out both itself and
  // takes neither from the request.
  const auto reply = Decoded<burrow::StartItemRepairResponse>(
      Call(p, "startItemRepairs", {{"playerItemInstanceId", "pistol"}, {"scCost", 1}, {"duration", 1}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  // Two points of rarity 2: 80 SC and 240 s.
  EXPECT_EQ(reply.sc, 920);
  EXPECT_EQ(reply.slotId, "repair_slot_2");
  EXPECT_EQ(reply.expiration, kTestNow + 240'000);
  EXPECT_EQ(reply.repairWorkshopData.slotDatas.at(1).playerItemInstanceId, "pistol");
  EXPECT_EQ(State(p, kStateVirtualCurrency)["SC"], 920);
  // The job is stored under its slot's id and keeps the full 240 s. The dwellers' reduction is
  // worked out from this total whenever the time left is asked for, so the stored figure must not
  // already include it.
  EXPECT_EQ(State(p, server::kStateRepairJobs)["repair_slot_2"],
            json::Value({{"itemInstanceId", "pistol"}, {"totalSec", 240}, {"adSpeedups", 0}, {"readyAtMs", 0}}));
  // A cost that differs from the server's is logged and does not refuse the repair.
  EXPECT_TRUE(log_.Contains("Local backend: startItemRepairs charges 80, the client showed 1"));
}

TEST_F(ItemFunctionsTest, RepairRequestsTheClientWouldNotSendAreRefusedWithNothingChanged) {
  // Each case names the wallet it needs, and the short ones sit close under the price: 79 SC
  // against 80 for the pistol, 7 HC against 8 for an instant repair and 249 HC against 250 for the
  // premium slot.
  struct Case {
    const char* name;
    const char* error;
    int64_t sc;
    int64_t hc;
    const char* function;
    json::Value params;
  };
  // clang-format off
  const Case cases[] = {
      {"not owned", "REFUSED_NOT_OWNED", 1000, 0,
       "startItemRepairs", {{"playerItemInstanceId", "nope"}, {"scCost", 0}, {"duration", 0}}},
      {"at full durability", "REFUSED_NOT_OWNED", 1000, 0,
       "startItemRepairs", {{"playerItemInstanceId", "full"}, {"scCost", 0}, {"duration", 0}}},
      {"already in a slot", "REFUSED_BUSY", 1000, 0,
       "startItemRepairs", {{"playerItemInstanceId", "busy"}, {"scCost", 0}, {"duration", 0}}},
      {"short of soft currency", "cannot_afford", 79, 0,
       "startItemRepairs", {{"playerItemInstanceId", "worn"}, {"scCost", 0}, {"duration", 0}}},
      {"a key missing", "REFUSED_BAD_REQUEST", 1000, 0,
       "startItemRepairs", {{"playerItemInstanceId", "worn"}, {"scCost", 0}}},
      {"instant, short of hard currency", "REFUSED_NOT_ENOUGH_HC", 1000, 7,
       "instantItemRepair", {{"playerItemInstanceId", "worn"}, {"repairCost", 0}}},
      {"instant, in a slot", "REFUSED_BUSY", 1000, 99,
       "instantItemRepair", {{"playerItemInstanceId", "busy"}, {"repairCost", 0}}},
      {"claim too early", "REFUSED_NOT_READY", 0, 0,
       "claimRepairItem", {{"playerItemInstanceId", "busy"}, {"repairSlotId", "repair_slot_1"}}},
      {"claim of another slot's item", "REFUSED_NOT_FOUND", 0, 0,
       "claimRepairItem", {{"playerItemInstanceId", "worn"}, {"repairSlotId", "repair_slot_1"}}},
      {"claim of a slot not owned", "REFUSED_NOT_FOUND", 0, 0,
       "claimRepairItem", {{"playerItemInstanceId", "busy"}, {"repairSlotId", "repair_slot_3"}}},
      {"speed-up of another item", "REFUSED_NOT_FOUND", 0, 99,
       "speedUpRepairSlot", {{"slotId", "repair_slot_1"}, {"playerItemInstanceId", "worn"}, {"hcCost", 0}}},
      {"speed-up, short of hard currency", "REFUSED_NOT_ENOUGH_HC", 0, 5,
       "speedUpRepairSlot", {{"slotId", "repair_slot_1"}, {"playerItemInstanceId", "busy"}, {"hcCost", 0}}},
      {"ad on an idle slot", "REFUSED_NOT_FOUND", 0, 0,
       "speedUpRepairSlotWatchAd", {{"slotId", "repair_slot_2"}}},
      {"a slot that is not next", "REFUSED_NOT_FOUND", 0, 1000,
       "purchaseRepairSlot", {{"slotId", "repair_slot_3"}, {"hcCost", 0}}},
      {"a slot, short of hard currency", "REFUSED_NOT_ENOUGH_HC", 0, 249,
       "purchaseRepairSlot", {{"slotId", "repair_slot_premium"}, {"hcCost", 0}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    // Failures name the case, as all of them pass through the same expectations.
    SCOPED_TRACE(c.name);
    // "busy" has 200 s left of 240 (no dwellers inside): 8 HC to speed up.
    const Player p = Workshop(3, {Item("worn", kPistol, 3), Item("full", kPistol, 5), Item("busy", kKnife, 1)},
                              Repair({Slot("repair_slot_1", "busy", kTestNow + 200'000), Slot("repair_slot_2")}));
    // Replaces the 1000 of each currency that Workshop puts in the wallet.
    SetWallet(p, c.hc, c.sc);
    // The job matches its slot: a knife at 1 lacks four points, 4 × 60 = 240 s. Of the 200 s on
    // the clock, 198 remain after the tolerance, which makes four started minutes and 8 HC.
    SetState(p, server::kStateRepairJobs,
             {{"repair_slot_1", {{"itemInstanceId", "busy"}, {"totalSec", 240}, {"adSpeedups", 0}, {"readyAtMs", 0}}}});
    // Taken after the last piece of setup, so every difference found below was made by the call
    // itself.
    const json::Value before = Everything(p);
    const json::Value reply = Call(p, c.function, c.params);
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["errorCode"], c.error);
    EXPECT_EQ(Everything(p), before);
  }
}

TEST_F(ItemFunctionsTest, NoIdleSlotOrNoWorkshopMeansNoFreeSlot) {
  // The slot's clock runs out exactly now, so its repair is finished but not claimed. A finished
  // repair keeps its slot until the claim, so there is still no room for another.
  const Player busy =
      Workshop(1, {Item("a", kKnife, 1), Item("b", kKnife, 1)}, Repair({Slot("repair_slot_1", "b", kTestNow)}));
  const json::Value params = {{"playerItemInstanceId", "a"}, {"scCost", 0}, {"duration", 0}};
  EXPECT_EQ(Call(busy, "startItemRepairs", params)["errorCode"], "REFUSED_NO_FREE_SLOT");
  // This player keeps the first layout, which has no repair workshop and therefore no slots, and
  // gets the same refusal as one whose slots are taken.
  const Player none = NewPlayer("no-workshop");
  SetState(none, kStateItems, json::Value::array({Item("a", kKnife, 1)}));
  EXPECT_EQ(Call(none, "startItemRepairs", params)["errorCode"], "REFUSED_NO_FREE_SLOT");
}

TEST_F(ItemFunctionsTest, AClaimIsJudgedOnTheTimeTheDwellersLeaveAndRepeatsSucceedUnchanged) {
  // Three dwellers inside take 30 % off: 240 s of work are done after 168 s, 166 s with the
  // tolerance.
  const Player p = Workshop(1, {Item("pistol", kPistol, 3)}, Repair({Slot("repair_slot_1")}),
                            {"dweller_0", "dweller_1", "dweller_2"});
  ASSERT_TRUE(
      Call(p, "startItemRepairs", {{"playerItemInstanceId", "pistol"}, {"scCost", 80}, {"duration", 240}})["success"]);
  const json::Value claim = {{"playerItemInstanceId", "pistol"}, {"repairSlotId", "repair_slot_1"}};
  // 168 − 165 leaves 3 s, one more than the tolerance allows.
  now_ = kTestNow + 165'000;
  EXPECT_EQ(Call(p, "claimRepairItem", claim)["errorCode"], "REFUSED_NOT_READY");
  // 168 − 166 leaves exactly 2 s, which is enough: the limit itself counts as ready.
  now_ = kTestNow + 166'000;
  const auto claimed = Decoded<burrow::ClaimItemRepairResponse>(Call(p, "claimRepairItem", claim));
  ASSERT_TRUE(claimed.success) << claimed.errorCode;
  EXPECT_EQ(claimed.repairWorkshopData.slotDatas.at(0).playerItemInstanceId, "");
  EXPECT_EQ(ItemState(p, "pistol")["durability"], 5);
  // The claim removes the job along with the item. A job left behind could be taken for the next
  // repair in the same slot.
  EXPECT_EQ(State(p, server::kStateRepairJobs), json::Value::object());

  // The slot is now idle and the pistol whole. Claiming again must report success without writing,
  // unlike a claim for an item that still needs repair, which is refused in the table above.
  const json::Value after = Everything(p);
  const auto again = Decoded<burrow::ClaimItemRepairResponse>(Call(p, "claimRepairItem", claim));
  EXPECT_TRUE(again.success);
  EXPECT_EQ(Everything(p), after);
}

TEST_F(ItemFunctionsTest, ALatchedJobIsClaimableAfterTheDwellersLeft) {
  // Nobody is inside and 100 s are on the clock, so by time alone this claim would come too early.
  const Player p =
      Workshop(1, {Item("pistol", kPistol, 3)}, Repair({Slot("repair_slot_1", "pistol", kTestNow + 100'000)}));
  // The readyAtMs in the past is what decides: once latched, the job is ready whatever the clock
  // says.
  SetState(p, server::kStateRepairJobs,
           {{"repair_slot_1",
             {{"itemInstanceId", "pistol"}, {"totalSec", 240}, {"adSpeedups", 0}, {"readyAtMs", kTestNow - 1}}}});
  const json::Value reply =
      Call(p, "claimRepairItem", {{"playerItemInstanceId", "pistol"}, {"repairSlotId", "repair_slot_1"}});
  EXPECT_EQ(reply["success"], true) << reply.dump();
  EXPECT_EQ(ItemState(p, "pistol")["durability"], 5);
}

TEST_F(ItemFunctionsTest, SpeedUpsPriceTheReducedTimeLeft) {
  struct Case {
    // Time passed between the start of the repair and the speed-up, in milliseconds.
    int64_t elapsedMs;
    json::Value inside;
    int64_t price;
  };
  // 240 s of work: SP(s) = 2 × ⌈s / 60⌉ beyond 60 free seconds, on the time left less 2 s.
  const Case cases[] = {
      {0, json::Value::array(), 8},                     // 238 s
      {0, {"dweller_0", "dweller_1", "dweller_2"}, 6},  // 240 − 72 − 2 = 166 s
      {170'000, json::Value::array(), 4},               // 68 s
      {177'000, json::Value::array(), 4},               // 61 s
      {178'000, json::Value::array(), 0},               // 60 s, free
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    // The previous round moved the clock forward, so it is set back before the repair starts;
    // otherwise the elapsed times would add up from case to case.
    now_ = kTestNow;
    const Player p = Workshop(1, {Item("pistol", kPistol, 3)}, Repair({Slot("repair_slot_1")}), c.inside);
    ASSERT_TRUE(Call(p, "startItemRepairs",
                     {{"playerItemInstanceId", "pistol"}, {"scCost", 80}, {"duration", 240}})["success"]);
    now_ = kTestNow + c.elapsedMs;
    const auto reply = Decoded<burrow::SpeedUpRepairSlotResponse>(
        Call(p, "speedUpRepairSlot", {{"slotId", "repair_slot_1"}, {"playerItemInstanceId", "pistol"}, {"hcCost", 0}}));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    // Starting the repair took only soft currency, so the hard currency still stood at 1000 and
    // the difference is the speed-up's price alone. The request's hcCost of 0 plays no part.
    EXPECT_EQ(reply.hc, 1000 - c.price);
    // A speed-up also finishes the repair: the slot is emptied, the item made whole and the job
    // removed in the same call, with no claim to follow.
    EXPECT_EQ(reply.repairWorkshopData.slotDatas.at(0).playerItemInstanceId, "");
    EXPECT_EQ(ItemState(p, "pistol")["durability"], 5);
    EXPECT_EQ(State(p, server::kStateRepairJobs), json::Value::object());
  }
}

// A slot written without its job (an older state, a seeded profile) still counts the
// dwellers' share of the item's whole repair time, as the client does.
TEST_F(ItemFunctionsTest, ARunningSlotWithoutItsJobCountsTheDwellersShareOfTheItemsTime) {
  now_ = kTestNow;
  // 240 s of work ending in 200 s, three dwellers inside: 200 − 0.3 × 240 − 2 = 126 s → 6.
  json::Value slot = Slot("repair_slot_1");
  // The slot is filled directly in the state, so no call has recorded a job for it. The total has
  // to come from the pistol itself: two missing points at 120 s each.
  slot["playerItemInstanceId"] = "pistol";
  slot["expirationTimestamp"] = kTestNow + 200'000;
  const Player p = Workshop(1, {Item("pistol", kPistol, 3)}, Repair({slot}), {"dweller_0", "dweller_1", "dweller_2"});
  const auto reply = Decoded<burrow::SpeedUpRepairSlotResponse>(
      Call(p, "speedUpRepairSlot", {{"slotId", "repair_slot_1"}, {"playerItemInstanceId", "pistol"}, {"hcCost", 0}}));
  ASSERT_TRUE(reply.success) << reply.errorCode;
  // 126 s are three started minutes, so 6 HC.
  EXPECT_EQ(reply.hc, 1000 - 6);

  // The same slot is claimable once the reduced time has passed: 200 − 72 = 128 s.
  const Player q = Workshop(1, {Item("pistol", kPistol, 3)}, Repair({slot}), {"dweller_0", "dweller_1", "dweller_2"});
  // 128 − 126.5 leaves 1.5 s, within the tolerance. A second player is needed because the speed-up
  // has already finished the first one's repair.
  now_ = kTestNow + 126'500;
  EXPECT_TRUE(Call(q, "claimRepairItem", {{"playerItemInstanceId", "pistol"}, {"repairSlotId", "repair_slot_1"}})["success"]);
  EXPECT_EQ(ItemState(q, "pistol")["durability"], 5);
}

TEST_F(ItemFunctionsTest, AnInstantRepairCostsTheWholeTimeAndTheSoftCurrencyInHardCurrency) {
  struct Case {
    const char* catalogId;
    int durability;
    int64_t price;
  };
  // The two parts are priced apart and added. The time has a free first minute but no tolerance
  // taken off, and the soft currency is turned into hard currency at 100 to 1, rounded down. For
  // the rare weapon, 25 minutes give 50 and 400 SC give 4, so 54.
  const Case cases[] = {
      {kPistol, 3, 8},  // 240 s: 8; 80 SC: 0
      {kRare, 0, 54},   // 1500 s: 2 × 25; 400 SC: 4
      {kKnife, 4, 0},   // 60 s: free; 20 SC: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.catalogId);
    const Player p = Workshop(1, {Item("it", c.catalogId, c.durability)}, Repair({Slot("repair_slot_1")}));
    // The repairCost of 3 is wrong in every case, so a server that took the client's price would
    // fail here.
    const auto reply = Decoded<burrow::InstantItemRepairResponse>(
        Call(p, "instantItemRepair", {{"playerItemInstanceId", "it"}, {"repairCost", 3}}));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_EQ(reply.hc, 1000 - c.price);
    EXPECT_EQ(reply.repairItemId, "it");
    EXPECT_EQ(ItemState(p, "it")["durability"], 5);
    // The soft currency cost is paid through the hard currency price, so this balance must not
    // move.
    EXPECT_EQ(State(p, kStateVirtualCurrency)["SC"], 1000);
  }
}

// ---- slots, advertisements, the tutorial

TEST_F(ItemFunctionsTest, ThePremiumSlotIsBoughtOnceAndKeptInGameDataOrder) {
  // The workshop is at level 3 but its slot list is empty. The purchase call first adds the two
  // level slots that are owed, which is why three slots come back below.
  const Player p = Workshop(3, json::Value::array(), Repair(json::Value::array()));
  const json::Value buy = {{"slotId", "repair_slot_premium"}, {"hcCost", 250}};
  const auto bought = Decoded<burrow::PurchaseRepairSlotResponse>(Call(p, "purchaseRepairSlot", buy));
  ASSERT_TRUE(bought.success) << bought.errorCode;
  EXPECT_EQ(bought.hc, 750);
  ASSERT_EQ(bought.repairWorkshopData.slotDatas.size(), 3u);
  EXPECT_EQ(bought.repairWorkshopData.slotDatas[0].slotId, "repair_slot_1");
  EXPECT_EQ(bought.repairWorkshopData.slotDatas[1].slotId, "repair_slot_2");
  EXPECT_EQ(bought.repairWorkshopData.slotDatas[2].slotId, "repair_slot_premium");
  // A slot already owned is no longer offered, so buying it again is refused and the balance
  // checked next stays at 750.
  EXPECT_EQ(Call(p, "purchaseRepairSlot", buy)["errorCode"], "REFUSED_NOT_FOUND");
  EXPECT_EQ(State(p, kStateVirtualCurrency)["HC"], 750);

  // The workshop reaching level 6 adds the third level slot before the premium one.
  SetRoom(p, kRepairRoom, kRepairKind, 6);
  const auto later = Decoded<burrow::SpeedUpRepairSlotWatchAdResponse>(
      Call(p, "speedUpRepairSlotWatchAd", {{"slotId", "repair_slot_premium"}}));
  EXPECT_FALSE(later.success);  // idle: nothing to speed up, nothing changed
  // The refused advertisement is not relied on to add the new slot; this call succeeds and stores
  // the recomputed list. The tutorial state is 0, so it grants no weapon.
  Call(p, "grantRepairTutorialItem");
  const json::Value slots = State(p, kStateRepairWorkshopData)["slotDatas"];
  ASSERT_EQ(slots.size(), 4u);
  EXPECT_EQ(slots[2]["slotId"], "repair_slot_3");
  EXPECT_EQ(slots[3]["slotId"], "repair_slot_premium");
}

TEST_F(ItemFunctionsTest, AdvertisementsShortenAJobAFewTimes) {
  // Five missing points at rarity 3 make 1500 s, long enough that three advertisements do not
  // finish the job.
  const Player p = Workshop(1, {Item("rare", kRare, 0)}, Repair({Slot("repair_slot_1")}));
  ASSERT_TRUE(
      Call(p, "startItemRepairs", {{"playerItemInstanceId", "rare"}, {"scCost", 0}, {"duration", 0}})["success"]);
  // 1500 s of work; each advertisement takes 300 s off, three per job.
  const int64_t expected[] = {kTestNow + 1'200'000, kTestNow + 900'000, kTestNow + 600'000, kTestNow + 600'000};
  // The fourth round expects the third one's time again: past the limit the call still succeeds
  // but takes nothing off.
  for (const int64_t expiration : expected) {
    const auto reply = Decoded<burrow::SpeedUpRepairSlotWatchAdResponse>(
        Call(p, "speedUpRepairSlotWatchAd", {{"slotId", "repair_slot_1"}}));
    ASSERT_TRUE(reply.success) << reply.errorCode;
    EXPECT_EQ(reply.expirationTime, expiration);
    EXPECT_EQ(reply.repairWorkshopData.slotDatas.at(0).expirationTimestamp, expiration);
  }
  // The counter stops at the limit and does not count the fourth request.
  EXPECT_EQ(State(p, server::kStateRepairJobs)["repair_slot_1"]["adSpeedups"], 3);
}

TEST_F(ItemFunctionsTest, TheTutorialWeaponIsGrantedOnceAndRepairsForFree) {
  // State 20 is the step in which the weapon is granted.
  const Player p = Workshop(1, json::Value::array(), Repair({Slot("repair_slot_1")}, 20));
  // With both balances at 0, any charge in the tutorial would show up as a refusal.
  SetWallet(p, 0, 0);
  const auto granted = Decoded<burrow::GrantRepairTutorialItemResponse>(Call(p, "grantRepairTutorialItem"));
  ASSERT_TRUE(granted.success);
  EXPECT_EQ(granted.repairWorkshopData.repairWorkshopTutorialState, 40);
  EXPECT_EQ(granted.repairWorkshopData.repairItemInstanceId, granted.itemInstanceId);
  const json::Value item = ItemState(p, granted.itemInstanceId);
  EXPECT_EQ(item["id"], kPistol);
  // Four points are missing, which would normally cost 4 × 40 = 160 SC and take 480 s.
  EXPECT_EQ(item["durability"], 1);
  EXPECT_EQ(item["is_at_backpack"], false);

  // Asking again while the weapon is still owned must return the same id and write nothing, so a
  // repeated request cannot add a second weapon.
  const json::Value before = Everything(p);
  EXPECT_EQ(Decoded<burrow::GrantRepairTutorialItemResponse>(Call(p, "grantRepairTutorialItem")).itemInstanceId,
            granted.itemInstanceId);
  EXPECT_EQ(Everything(p), before);

  // Free with nothing in the wallet, and the speed-up too.
  const auto started = Decoded<burrow::StartItemRepairResponse>(Call(
      p, "startItemRepairs", {{"playerItemInstanceId", granted.itemInstanceId}, {"scCost", 0}, {"duration", 480}}));
  ASSERT_TRUE(started.success) << started.errorCode;
  // Starting this repair moves the tutorial to 70, and the speed-up below ends it at 80. The free
  // price holds only until then.
  EXPECT_EQ(started.repairWorkshopData.repairWorkshopTutorialState, 70);
  const auto sped = Decoded<burrow::SpeedUpRepairSlotResponse>(
      Call(p, "speedUpRepairSlot",
           {{"slotId", "repair_slot_1"}, {"playerItemInstanceId", granted.itemInstanceId}, {"hcCost", 0}}));
  ASSERT_TRUE(sped.success) << sped.errorCode;
  EXPECT_EQ(sped.repairWorkshopData.repairWorkshopTutorialState, 80);
  EXPECT_EQ(ItemState(p, granted.itemInstanceId)["durability"], 5);

  // After the tutorial the same weapon pays like any other.
  json::Value items = State(p, kStateItems);
  // One missing point costs 40 SC, and the wallet is still empty. The item is the same tutorial
  // weapon, so the refusal shows that the finished tutorial ends the exception, not a change of
  // item.
  items[0]["durability"] = 4;
  SetState(p, kStateItems, items);
  EXPECT_EQ(Call(p, "startItemRepairs",
                 {{"playerItemInstanceId", granted.itemInstanceId}, {"scCost", 0}, {"duration", 0}})["errorCode"],
            "cannot_afford");
}

// The weapon comes in the step after the workshop's first construction, and only once: a
// weapon sold or lost afterwards is not given again. The client takes any successful reply.
TEST_F(ItemFunctionsTest, TheTutorialWeaponIsGrantedOnlyInItsStepAndOnlyOnce) {
  struct Case {
    const char* name;
    int state;
    const char* tutorialItem;  // the stored weapon's id; "mine" is owned
    bool granted;
    const char* reply;  // when nothing is granted
  };
  // Only states 20 and 30 grant a weapon. At 40 the stored id is returned if that item is still
  // owned, and an empty id if it is not; no state gives an error.
  const Case cases[] = {
      {"no workshop yet", 0, "", false, ""},
      {"the workshop still building", 10, "", false, ""},
      {"the workshop built", 20, "", true, ""},
      {"the workshop built, a step the client never stores", 30, "", true, ""},
      {"granted before, the weapon gone", 40, "gone", false, ""},
      {"granted before, the weapon owned", 40, "mine", false, "mine"},
      {"the tutorial over", 80, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case already owns one pistol. That lets a granted weapon be recognised as the second
    // entry and shows that owning the same kind of weapon does not prevent the grant.
    const Player p = Workshop(1, {Item("mine", kPistol, 1)}, Repair({Slot("repair_slot_1")}, c.state, c.tutorialItem));
    const json::Value before = Everything(p);
    const auto reply = Decoded<burrow::GrantRepairTutorialItemResponse>(Call(p, "grantRepairTutorialItem"));
    // The call reports success even when it grants nothing, so the item id and the stored state
    // have to tell the cases apart.
    ASSERT_TRUE(reply.success) << reply.errorCode;
    const json::Value items = State(p, kStateItems);
    const json::Value repair = State(p, kStateRepairWorkshopData);
    if (c.granted) {
      ASSERT_EQ(items.size(), 2u);
      EXPECT_EQ(items[1]["instanceId"], reply.itemInstanceId);
      EXPECT_EQ(items[1]["id"], kPistol);
      EXPECT_EQ(items[1]["durability"], 1);
      EXPECT_NE(reply.itemInstanceId, "mine");
      EXPECT_EQ(repair["repairItemInstanceId"], reply.itemInstanceId);
      EXPECT_EQ(repair["repairWorkshopTutorialState"], 40);
    } else {
      EXPECT_EQ(reply.itemInstanceId, c.reply);
      EXPECT_EQ(Everything(p), before);
    }
    EXPECT_EQ(reply.repairWorkshopData.repairWorkshopTutorialState, repair["repairWorkshopTutorialState"]);
  }

  // Granted, sold, asked for again: nothing more.
  const Player p = Workshop(1, json::Value::array(), Repair({Slot("repair_slot_1")}, 20));
  const std::string first =
      Decoded<burrow::GrantRepairTutorialItemResponse>(Call(p, "grantRepairTutorialItem")).itemInstanceId;
  // Without this, a failed grant would return an empty id and the checks for an empty result
  // further down would pass for the wrong reason.
  ASSERT_FALSE(first.empty());
  // Removing the weapon leaves the tutorial state at 40. That state, not the list of items, is
  // what blocks a second grant.
  ASSERT_TRUE(Call(p, "removePlayerItems", {{"items", {first}}, {"catalogIds", {kPistol}}, {"grantBlueprints", false}})
                  ["success"]);
  ASSERT_TRUE(State(p, kStateItems).empty());
  const auto again = Decoded<burrow::GrantRepairTutorialItemResponse>(Call(p, "grantRepairTutorialItem"));
  ASSERT_TRUE(again.success);
  EXPECT_EQ(again.itemInstanceId, "");
  EXPECT_TRUE(State(p, kStateItems).empty());
  EXPECT_EQ(State(p, kStateRepairWorkshopData)["repairWorkshopTutorialState"], 40);
}

// ---- saving, creating and removing items

TEST_F(ItemFunctionsTest, SavingItemsTakesPlacesButNeverDurabilityOrAFalseWearer) {
  const Player p = NewPlayer("saver");
  json::Value dwellers = State(p, kStatePlayerDwellersData);
  // The dweller's own record decides who wears what. Only the item "worn" is named there, so only
  // its wearer can be confirmed.
  dwellers["dwellers"][0]["weaponEquippedUID"] = "worn";
  SetState(p, kStatePlayerDwellersData, dwellers);
  const std::string wearer = dwellers["dwellers"][0]["uid"];
  SetState(p, kStateItems, {Item("worn", kKnife, 2, wearer), Item("loose", kKnife, 2), Item("other", kKnife, 2)});
  // Builds an entry with the request's own key spelling, which differs from the stored one. Each
  // entry claims durability 5 while the stored items have 2, so a server that took the claim would
  // fail the comparison.
  const auto entry = [](const char* id, bool backpack, const std::string& equipped) {
    return json::Value{{"instanceId", id},
                       {"isAtBackpack", backpack},
                       {"isAtDeadBackpack", false},
                       {"characterEquipped", equipped},
                       {"durability", 5}};
  };
  // The second entry claims a wearer whose record names another weapon: its place is saved and the
  // wearer is not. The "-" is stored as sent, and the id the player does not own is skipped
  // without failing the call.
  const auto reply = Decoded<burrow::SimpleResponse>(Call(p, "updateIndividualPlayerItems",
                                                          {{"collectedItems",
                                                            {entry("worn", true, wearer), entry("loose", true, wearer),
                                                             entry("other", false, "-"), entry("ghost", true, "")}}}));
  EXPECT_TRUE(reply.success);
  EXPECT_EQ(State(p, kStateItems), json::Value({[&] {
                                                  json::Value i = Item("worn", kKnife, 2, wearer);
                                                  i["is_at_backpack"] = true;
                                                  return i;
                                                }(),
                                                [&] {
                                                  json::Value i = Item("loose", kKnife, 2);
                                                  i["is_at_backpack"] = true;
                                                  return i;
                                                }(),
                                                Item("other", kKnife, 2, "-")}));

  const json::Value before = Everything(p);
  // An entry lacking its other keys, a request without the list and a list that is not a list are
  // each refused as a whole.
  for (const json::Value& bad : {json::Value{{"collectedItems", {{{"instanceId", "worn"}}}}}, json::Value::object(),
                                 json::Value{{"collectedItems", "worn"}}}) {
    EXPECT_EQ(Call(p, "updateIndividualPlayerItems", bad)["errorCode"], "REFUSED_BAD_REQUEST");
  }
  EXPECT_EQ(Everything(p), before);
}

TEST_F(ItemFunctionsTest, RemovingItemsUnequipsThemAndDisassemblyGivesBlueprints) {
  const Player p = Workshop(1,
                            {Item("worn", kKnife, 2, "dweller_0"), Item("pistol", kPistol, 5), Item("rare", kRare, 5),
                             Item("busy", kKnife, 1)},
                            Repair({Slot("repair_slot_1", "busy", kTestNow + 60'000)}));
  json::Value dwellers = State(p, kStatePlayerDwellersData);
  // Equipping is recorded on both sides, in the item and in the dweller. The removal has to clear
  // the dweller's side, or it would point at an item that no longer exists.
  dwellers["dwellers"][0]["weaponEquippedUID"] = "worn";
  SetState(p, kStatePlayerDwellersData, dwellers);

  // The list mixes an item named twice, one lying in a repair slot and one not owned, and the
  // catalog ids do not match it. The server finds each item's kind from its own records.
  const auto reply = Decoded<burrow::DropDisassembleItemsResponse>(Call(
      p, "removePlayerItems",
      {{"items", {"worn", "pistol", "busy", "ghost", "worn"}}, {"catalogIds", {kKnife}}, {"grantBlueprints", true}}));
  ASSERT_TRUE(reply.success);
  ASSERT_EQ(reply.blueprints.blueprintCurrencies.size(), 5u);
  // Amounts go by rarity, from 1 upwards. The knife counts once although it is named twice, and
  // the pistol adds one at rarity 2; the item in the repair slot stays and gives nothing.
  const int expected[] = {1, 1, 0, 0, 0};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(reply.blueprints.blueprintCurrencies[i].amount, expected[i]) << i;
  EXPECT_EQ(State(p, kStateItems), json::Value({Item("rare", kRare, 5), Item("busy", kKnife, 1)}));
  EXPECT_EQ(State(p, kStatePlayerDwellersData)["dwellers"][0]["weaponEquippedUID"], "");

  // Dropped without blueprints: the totals come back unchanged.
  const auto dropped = Decoded<burrow::DropDisassembleItemsResponse>(
      Call(p, "removePlayerItems", {{"items", {"rare"}}, {"catalogIds", {kRare}}, {"grantBlueprints", false}}));
  // Entry 2 belongs to rarity 3, the dropped weapon's own rarity, so this is where a blueprint
  // given by mistake would appear.
  EXPECT_EQ(dropped.blueprints.blueprintCurrencies.at(2).amount, 0);
  EXPECT_EQ(State(p, kStateItems), json::Value({Item("busy", kKnife, 1)}));
  // The id is a number and not a string, so the request is refused.
  EXPECT_EQ(Call(p, "removePlayerItems",
                 {{"items", {7}}, {"catalogIds", json::Value::array()}, {"grantBlueprints", true}})["errorCode"],
            "REFUSED_BAD_REQUEST");
}

TEST_F(ItemFunctionsTest, CreatingItemsIsForDevelopersOnly) {
  const Player p = NewPlayer("cheater");
  const json::Value before = State(p, kStateItems);
  const auto refused = Decoded<burrow::NewItemResponse>(
      Call(p, "createNewPlayerItem", {{"itemCatalogId", kPistol}, {"itemDurability", 3}, {"itemAtBackpack", true}}));
  EXPECT_FALSE(refused.success);
  // This reply carries its reason in "error", where the repair functions use "errorCode".
  EXPECT_EQ(refused.error, "DEBUG_FUNCTIONS_DISABLED");
  EXPECT_EQ(State(p, kStateItems), before);
}

TEST_F(DebugItemFunctionsTest, ADeveloperCreatesAnyWeaponOrCloth) {
  const Player p = NewPlayer("developer");
  const auto created = Decoded<burrow::NewItemResponse>(
      Call(p, "createNewPlayerItem", {{"itemCatalogId", kPistol}, {"itemDurability", 9}, {"itemAtBackpack", true}}));
  ASSERT_TRUE(created.success) << created.error;
  const json::Value item = ItemState(p, created.newItemInstanceId);
  EXPECT_EQ(item["id"], kPistol);
  // The request asked for 9; the durability is limited to the 5 of a whole item.
  EXPECT_EQ(item["durability"], 5);
  EXPECT_EQ(item["is_at_backpack"], true);
  const json::Value unknown =
      Call(p, "createNewPlayerItem", {{"itemCatalogId", "nothing"}, {"itemDurability", 1}, {"itemAtBackpack", false}});
  EXPECT_EQ(unknown["error"], "REFUSED_NOT_FOUND");
}

// ---- server settings

// A data folder with the repository's title data, its catalog with a relic added, and
// server settings.
class ItemSettingsTest : public ::testing::Test {
 protected:
  // Every file is in place before the backend is created from the folder, and a login then
  // supplies the player id and ticket that the calls need.
  ItemSettingsTest() {
    namespace fs = std::filesystem;
    // The process id and the test's name keep runs at the same time from sharing a folder.
    dir_ = fs::temp_directory_path() / ("burrow-item-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short may have left a folder of the same name behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "server");
    fs::create_directories(dir_ / "catalogs");
    // The title data is used unchanged, so a link is enough. The catalogs get a real folder with
    // copies, because Items.json is rewritten below and through a link that would change the
    // repository's own file.
    fs::create_directory_symlink(fs::path(BURROW_DATA_DIR) / "title-data", dir_ / "title-data");
    for (const char* catalog : {"Inapp.json", "Characters.json"}) {
      fs::copy_file(fs::path(BURROW_DATA_DIR) / "catalogs" / catalog, dir_ / "catalogs" / catalog);
    }
    std::ifstream in(fs::path(BURROW_DATA_DIR) / "catalogs" / "Items.json");
    json::Value items = json::Value::parse(in);
    // The custom data is JSON inside a string, so the rarity has to be written as text and not as
    // a nested object.
    items.push_back({{"itemId", "relic_blade"},
                     {"itemClass", "weapon"},
                     {"displayName", "Relic"},
                     {"description", ""},
                     {"customData", R"({"rarity": 6})"},
                     {"virtualCurrencyPrices", json::Value::object()}});
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the backend reads it. The same holds for the settings below.
    std::ofstream(dir_ / "catalogs" / "Items.json") << items.dump();
    std::ofstream(dir_ / "server" / "backend.json")
        << R"({"startingItems": ["relic_blade", "no_such_item", "US_armor_suit02_A"],)"
        << R"( "repair": {"adSpeedupsPerJob": 1}})";
    LocalBackendOptions o;
    o.dataFolder = dir_.string();
    // The clock reads the fixture's member on each call, so the fixture must outlive the backend.
    // It does, because now_ is declared before backend_ and is destroyed after it.
    o.nowMs = [this] { return now_; };
    // A fixed seed keeps generated values the same from run to run.
    o.randomSeed = 3;
    backend_ = std::make_unique<LocalBackend>(o);
    const Reply reply =
        backend_->Handle("LoginWithAndroidDeviceID", {{"androidDeviceId", "dev"}, {"createAccount", true}}, "");
    player_ = reply.result.value("playFabId", "");
    ticket_ = reply.result.value("sessionTicket", "");
  }
  ~ItemSettingsTest() override { std::filesystem::remove_all(dir_); }

  // This fixture does not derive from ServerTest, so it wraps the request itself. The parameters
  // are taken by value because the version is added to them.
  json::Value Call(std::string_view function, json::Value params = json::Value::object()) {
    params["version"] = "_16";
    const Reply reply = backend_->Handle(
        "ExecuteCloudScript", {{"functionName", std::string(function)}, {"functionParameter", params}}, ticket_);
    // This covers an error of the request as a whole. A refusal by a function arrives inside its
    // result and passes this check.
    EXPECT_FALSE(reply.error);
    return reply.result.value("functionResult", json::Value());
  }

  // Declared before the backend and so built before it, which lets the capture include what is
  // logged while the settings and catalogs are read.
  engine::LogCapture log_;
  int64_t now_ = kTestNow;
  std::filesystem::path dir_;
  std::unique_ptr<LocalBackend> backend_;
  std::string player_;
  std::string ticket_;
};

TEST_F(ItemSettingsTest, TheSettingsChooseTheStartingItemsAndTheAdvertisementLimit) {
  Call("getAllUserData");
  const json::Value items = backend_->GetPlayerState(player_, kStateItems).value_or(json::Value());
  // Two of the three configured ids are in the catalog, and they keep the order of the settings.
  ASSERT_EQ(items.size(), 2u);  // the unknown id is never granted
  EXPECT_EQ(items[0]["id"], "relic_blade");
  EXPECT_EQ(items[1]["id"], "US_armor_suit02_A");
  EXPECT_TRUE(log_.Contains("no_such_item"));

  // A relic disassembled gives ten legendary blueprints.
  const json::Value removed =
      Call("removePlayerItems",
           {{"items", {items[0]["instanceId"]}}, {"catalogIds", json::Value::array()}, {"grantBlueprints", true}});
  // The reply has five rows, one per rarity, and entry 4 is the last. A relic's rarity of 6 lies
  // past them and is paid out there, ten at once.
  EXPECT_EQ(removed["blueprints"]["blueprintCurrencies"][4], json::Value({{"rarity", "LEGENDARY"}, {"amount", 10}}));

  // One advertisement per job.
  const std::string armor = items[1]["instanceId"];
  // The slot is stored without a job and without a workshop room. It stays because slots are not
  // taken away, and the advertisement must work on it all the same.
  backend_->SetPlayerState(player_, kStateRepairWorkshopData,
                           Repair({Slot("repair_slot_1", armor, kTestNow + 1'000'000)}));
  EXPECT_EQ(Call("speedUpRepairSlotWatchAd", {{"slotId", "repair_slot_1"}})["expirationTime"], kTestNow + 700'000);
  // The first advertisement took 300 s off the 1000 s. With the limit set to 1 the second succeeds
  // and leaves the time at 700 s.
  EXPECT_EQ(Call("speedUpRepairSlotWatchAd", {{"slotId", "repair_slot_1"}})["expirationTime"], kTestNow + 700'000);
}

// The repository's game data with a repair workshop in the first layout, so that a new player
// starts with its level slots.
struct RepairAtStartData {
  RepairAtStartData() : data(Tuned()) {}
  // Puts the workshop into the first empty room of the starting layout and changes nothing else.
  // The kind is found by its type, 9, so the helper does not depend on the kind's uid.
  static json::Value Game() {
    json::Value game = testing::GameDataCopy::Original("gameData");
    for (const json::Value& kind : game["zizerizModuleSettings"]) {
      if (kind.value("type", 0) != 9) continue;
      for (json::Value& room : game["firstZizerizModulesConfiguration"]) {
        // A room without a kind is an empty one. Stopping at the first match places a single
        // workshop, even if the layout has more room.
        if (room.value("settingsDataUID", "").empty()) {
          room["settingsDataUID"] = kind["uid"];
          // Level 3 gives two of the level slots, so the starting slot list is neither empty nor
          // complete.
          room["currentLevel"] = 3;
          break;
        }
      }
      break;
    }
    return game;
  }
  // Static because it supplies the argument for data while the object is still being constructed.
  // The map's key names the piece of title data to replace.
  static std::map<std::string, json::Value> Tuned() { return {{"gameData", Game()}}; }
  testing::GameDataCopy data;
};
// Bases are constructed in the order listed. The data has to come first, since ServerTest is given
// its path, and it is also destroyed last, after the backend that uses the folder.
class RepairAtStartTest : protected RepairAtStartData, public testing::ServerTest {
 protected:
  RepairAtStartTest() : testing::ServerTest(false, data.path()) {}
};

// A new player's rooms, market, repair slots and dwellers are what the rules make of the
// whole title data, though the starting state reads only parts of it.
TEST_F(RepairAtStartTest, TheStartingStateIsWhatTheWholeTitleDataGives) {
  const Player p = NewPlayer("dev-start");
  const json::Value game = Game();
  const json::Value dwellersTitle = testing::GameDataCopy::Original("dwellers");
  const json::Value rooms = State(p, kStateZizerizProgressData);

  // The expected slots come from the same rule function given the whole game data. If the reduced
  // data used for a new player lacks something this rule reads, the two results differ.
  EXPECT_EQ(State(p, kStateMarketProgressData)["slots"], server::MarketSlots(game, rooms, json::Value::object()));
  // Two empty lists would also be equal, so the test insists on content here and again for the
  // repair slots and the dwellers.
  ASSERT_FALSE(State(p, kStateMarketProgressData)["slots"].empty());

  json::Value repair = {
      {"repairWorkshopTutorialState", 0}, {"repairItemInstanceId", ""}, {"slotDatas", json::Value::array()}};
  // Starts from an empty list, so every slot in the result comes from the rule and the workshop's
  // level.
  server::RecomputeRepairSlots(game, rooms, repair);
  ASSERT_FALSE(repair["slotDatas"].empty());
  EXPECT_EQ(State(p, kStateRepairWorkshopData), repair);

  const json::Value dwellers = State(p, kStatePlayerDwellersData)["dwellers"];
  ASSERT_FALSE(dwellers.empty());
  for (const json::Value& d : dwellers) {
    const auto& defs = dwellersTitle["dwellers"];
    // Dwellers are matched by uid because the starting ones need not be in the same order as their
    // definitions.
    const auto def = std::find_if(defs.begin(), defs.end(), [&](const json::Value& x) { return x["uid"] == d["uid"]; });
    ASSERT_NE(def, defs.end()) << d.dump();
    // The room is taken from the stored dweller, so the comparison is about the fields worked out
    // from the definition and the title data, not about which room was chosen.
    EXPECT_EQ(d, server::NewDweller(*def, dwellersTitle, d["moduleUID"].get<std::string>()));
  }
}

}  // namespace
}  // namespace platform
