// Battle ends and reward grants on the local backend, against the repository's game data.
// A new player holds 500 SC (room for 2000), 100 HC, 200 food (room for 1000) and 50
// gunpowder (room for 300); dweller_1 is the squad, alone in the barracks; the first
// location's points cost 0, 8, 10, 12, 15 food; its third point pays 80 SC and a common
// blueprint and opens the second location, its fifth rescues dweller_3; item wear starts
// after 8 of its points.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;
using burrow::BattleEndResponse;
using burrow::BattleRewardItemsResponse;
using testing::kTestNow;

constexpr const char* kFirst = "global_location_0";
constexpr const char* kSecond = "global_location_1";
constexpr const char* kEventLocation = "global_location_2";
constexpr const char* kGrants = "_grants";
constexpr const char* kBattle = "_battle";

json::Value LocationProgress(const std::string& uid, int amount, bool locked = false) {
  return {{"uid", uid},         {"mainProgressAmount", amount}, {"mainProgressCompleted", false},
          {"isEvent", false},   {"eventStarted", false},        {"eventTimestampStart", 0},
          {"eventDuration", 0}, {"eventFinished", false},       {"isLocked", locked}};
}

// The first location's progress alone.
json::Value FirstAt(int amount) { return json::Value::array({LocationProgress(kFirst, amount)}); }

json::Value NoBlueprints() { return {{"blueprintCurrencies", json::Value::array()}}; }

// The request the client sends at a battle's end, with nothing claimed.
json::Value EndRequest(const std::string& point, bool won) {
  return {{"wonBattle", won},
          {"itemsFromBackpack", json::Value::array()},
          {"deadGlobalLocationUID", ""},
          {"deadLocalPointUID", ""},
          {"dwellersToUpdate", json::Value::array()},
          {"barracksUID", "zizeriz_module_0_1"},
          {"commandCenterUID", "zizeriz_module_0_0"},
          {"barracksDwellers", json::Value::array({"dweller_1"})},
          {"commandCenterDwellers", {"dweller_0", "dweller_2"}},
          {"currentGlobalLocationUID", won ? kFirst : "zizeriz"},
          {"progressAmount", 0},
          {"progressCompleted", false},
          {"unlockGlobalLocation", ""},
          {"itemsToDestroy", json::Value::array()},
          {"itemsToUpdateDurability", json::Value::array()},
          {"localPointUID", point},
          {"rescuedDwellers", json::Value::array()},
          {"foodReward", 0},
          {"scReward", 0},
          {"hcReward", 0},
          {"gunpowderReward", 0},
          {"blueprintReward", NoBlueprints()},
          {"blueprintsFromDestroyedItems", NoBlueprints()}};
}

int BlueprintAmount(const BattleEndResponse& r, const std::string& rarity) {
  for (const auto& b : r.blueprints.blueprintCurrencies) {
    if (b.rarity == rarity) return b.amount;
  }
  return -1;
}

class BattleFunctionsTest : public testing::ServerTest {
 protected:
  Player Fresh() { return NewPlayer("dev-" + std::to_string(++players_)); }

  void SetLocations(const Player& p, json::Value locations) {
    json::Value progress = State(p, kStatePlayerProgressData);
    progress["globalLocationsProgress"] = std::move(locations);
    SetState(p, kStatePlayerProgressData, progress);
  }
  void SetProgressField(const Player& p, const std::string& key, const json::Value& value) {
    json::Value progress = State(p, kStatePlayerProgressData);
    progress[key] = value;
    SetState(p, kStatePlayerProgressData, progress);
  }
  void PaidFood(const Player& p, double amount) {
    SetState(p, kBattle, {{"foodPaid", amount}, {"startedPoint", ""}, {"startedMs", 0}});
  }
  json::Value Location(const Player& p, const std::string& uid) {
    const json::Value progress = State(p, kStatePlayerProgressData);
    for (const json::Value& e : progress["globalLocationsProgress"]) {
      if (e["uid"] == uid) return e;
    }
    return json::Value();
  }
  json::Value Dweller(const Player& p, const std::string& uid) {
    const json::Value dwellers = State(p, kStatePlayerDwellersData);
    for (const json::Value& d : dwellers["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return json::Value();
  }
  void ChangeDweller(const Player& p, const std::string& uid, const json::Value& fields) {
    json::Value dwellers = State(p, kStatePlayerDwellersData);
    for (json::Value& d : dwellers["dwellers"]) {
      if (d["uid"] == uid) d.update(fields);
    }
    SetState(p, kStatePlayerDwellersData, dwellers);
  }
  json::Value Item(const Player& p, const std::string& instanceId) {
    const json::Value items = State(p, kStateItems);
    for (const json::Value& i : items) {
      if (i["instanceId"] == instanceId) return i;
    }
    return json::Value();
  }
  // Gives the player an item of `catalogId` with that instance id and durability.
  void GiveItem(const Player& p, const std::string& catalogId, const std::string& type, const std::string& instanceId,
                int durability, const std::string& wearer = "") {
    json::Value items = State(p, kStateItems);
    items.push_back({{"id", catalogId},
                     {"type", type},
                     {"instanceId", instanceId},
                     {"is_at_backpack", false},
                     {"is_at_dead_backpack", false},
                     {"character_equipped", wearer},
                     {"durability", durability}});
    SetState(p, kStateItems, items);
  }
  json::Value Rooms(const Player& p) { return State(p, kStateZizerizProgressData); }
  json::Value Room(const Player& p, const std::string& uid) {
    const json::Value rooms = Rooms(p);
    for (const json::Value& r : rooms["modules"]) {
      if (r["uid"] == uid) return r;
    }
    return json::Value();
  }

  BattleEndResponse End(const Player& p, const json::Value& request) {
    const json::Value reply = Call(p, "processEndBattle", request);
    return Decoded<BattleEndResponse>(reply);
  }
  BattleRewardItemsResponse Grant(const Player& p, const std::vector<std::string>& ids,
                                  const std::vector<int>& durabilities) {
    return Decoded<BattleRewardItemsResponse>(
        Call(p, "getBattleRewardItems", {{"items", ids}, {"items_durability", durabilities}}));
  }
  BattleRewardItemsResponse GrantLootbox(const Player& p, const std::string& rewardId) {
    return Decoded<BattleRewardItemsResponse>(Call(p, "GrantLootboxRewardItems", {{"rewardId", rewardId}}));
  }

  // Every slice a battle end may change.
  json::Value Everything(const Player& p) {
    json::Value all = json::Value::object();
    for (const std::string_view key :
         {kStatePlayerProgressData, kStateVirtualCurrency, kStateItems, kStatePlayerDwellersData,
          kStateZizerizProgressData, kStateExplorerTeamData}) {
      all[std::string(key)] = State(p, key);
    }
    for (const char* key : {kGrants, kBattle, "_fragmentPoints"}) all[key] = State(p, key);
    return all;
  }

  // A running first invasion at the event location, none of its battles won yet.
  void StartInvasion(const Player& p) {
    SetState(p, kStateInvasionProgress,
             {{"nextEventInvocationChecking", 0},
              {"currentInvokedEvents",
               {{{"id", "invasion_panzer_raid"},
                 {"duration", 86400},
                 {"timestampStart", kTestNow - 1000},
                 {"battles",
                  {"invasion_panzer_raid_battle_1", "invasion_panzer_raid_battle_2",
                   "invasion_panzer_raid_battle_3"}}}}},
              {"oldInvokedEvents", json::Value::array()}});
    json::Value entry = LocationProgress(kEventLocation, 0);
    entry["isEvent"] = true;
    entry["eventStarted"] = true;
    SetLocations(p, json::Value::array({entry}));
  }

  int players_ = 0;
};

// ---- wins and losses at main points

struct MainCase {
  const char* name;
  const char* point;
  json::Value locations;  // progress before
  bool won;
  int64_t sc;              // SC after (from 500)
  int64_t food;            // food after (from 200, the cost paid at the start)
  int progressAfter;       // of the point's location
  bool secondOpen;         // the second location unlocked after
  const char* rescued;     // a dweller now in the shelter, or ""
  size_t grantedIds;       // ids of the loot grant recorded, 0 for none
  int commonBlueprints;
};

TEST_F(BattleFunctionsTest, MainPointOutcomes) {
  const MainCase cases[] = {
      {"win at the open point", "local_point_0_2", FirstAt(2), true, 580, 200, 3, true, "", 1, 1},
      {"win rescuing a dweller", "local_point_0_4", FirstAt(4), true, 610, 200, 5, false, "dweller_3", 2, 1},
      {"replay of a completed point", "local_point_0_1", FirstAt(5), true, 570, 217, 5, false, "", 1, 1},
      {"win past the open point", "local_point_0_6", FirstAt(3), true, 500, 200, 3, false, "", 0, 0},
      {"win at a locked location", "local_point_1_0",
       json::Value::array({LocationProgress(kFirst, 3), LocationProgress(kSecond, 0, true)}),
       true, 500, 200, 0, false, "", 0, 0},
      {"loss at the open point", "local_point_0_2", FirstAt(2), false, 500, 200, 2, false, "", 0, 0},
  };
  for (const MainCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetLocations(p, c.locations);
    PaidFood(p, 20);  // more than any of these points costs
    json::Value request = EndRequest(c.point, c.won);
    // The client's own figures are only compared: a loss claims the full reward too.
    request["scReward"] = 5000;
    request["hcReward"] = 50;
    const BattleEndResponse r = End(p, request);
    ASSERT_TRUE(r.success) << r.errorCode;
    EXPECT_EQ(r.sc, c.sc);
    EXPECT_EQ(r.hc, 100);
    EXPECT_EQ(r.food, c.food);
    EXPECT_EQ(BlueprintAmount(r, "COMMON"), c.commonBlueprints);
    EXPECT_EQ(State(p, kStateVirtualCurrency)["SC"], c.sc);

    const std::string location = std::string(c.point).substr(12, 1) == "0" ? kFirst : kSecond;
    const json::Value entry = Location(p, location);
    EXPECT_EQ(entry.is_null() ? 0 : entry["mainProgressAmount"].get<int>(), c.progressAfter);
    const json::Value second = Location(p, kSecond);
    EXPECT_EQ(!second.is_null() && !second["isLocked"].get<bool>(), c.secondOpen);
    if (*c.rescued) {
      const json::Value d = Dweller(p, c.rescued);
      ASSERT_FALSE(d.is_null());
      EXPECT_EQ(d["moduleUID"], "zizeriz_module_0_0");
      const json::Value inside = Room(p, "zizeriz_module_0_0")["dwellersInside"];
      EXPECT_NE(std::find(inside.begin(), inside.end(), c.rescued), inside.end());
    }
    const json::Value grants = State(p, kGrants);
    if (c.grantedIds == 0) {
      EXPECT_TRUE(grants.is_null() || grants.empty());
    } else {
      ASSERT_EQ(grants.size(), 1u);
      EXPECT_EQ(grants[0]["kind"], "loot");
      EXPECT_EQ(grants[0]["state"], "pending");
      EXPECT_EQ(grants[0]["pointUID"], c.point);
      ASSERT_EQ(grants[0]["items"].size(), c.grantedIds);
      for (const json::Value& i : grants[0]["items"]) {
        EXPECT_GE(i["durability"].get<int>(), 3);
        EXPECT_LE(i["durability"].get<int>(), 4);
      }
    }
    EXPECT_EQ(State(p, kStateExplorerTeamData)["currentGlobalLocation"], c.won ? location : std::string("zizeriz"));
    EXPECT_EQ(State(p, kBattle)["foodPaid"], 0);
  }
}

TEST_F(BattleFunctionsTest, CompletingALocationMarksItCompleted) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(9));
  PaidFood(p, 30);
  ASSERT_TRUE(End(p, EndRequest("local_point_0_9", true)).success);
  EXPECT_EQ(Location(p, kFirst)["mainProgressAmount"], 10);
  EXPECT_EQ(Location(p, kFirst)["mainProgressCompleted"], true);
}

// A lost battle brings the squad home and pays what the point costs beyond the food paid at
// its start.
TEST_F(BattleFunctionsTest, LossBringsTheSquadHomeAndPaysTheShortfall) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(2));
  PaidFood(p, 4);  // the point costs 10
  json::Value request = EndRequest("local_point_0_2", false);
  json::Value squadRecord = Dweller(p, "dweller_1");
  squadRecord["health"] = 30;
  squadRecord["isSquadTeamMemberDead"] = true;
  squadRecord["isOutsideZizeriz"] = true;
  json::Value other = Dweller(p, "dweller_0");  // not in the squad: nothing of it is taken
  other["health"] = 1;
  request["dwellersToUpdate"] = {squadRecord, other};
  request["foodReward"] = 100;
  request["scReward"] = 80;
  request["rescuedDwellers"] = json::Value::array({Dweller(p, "dweller_0")});

  const BattleEndResponse r = End(p, request);
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.food, 194);
  EXPECT_EQ(r.sc, 500);
  const json::Value d = Dweller(p, "dweller_1");
  EXPECT_EQ(d["health"], 30);
  EXPECT_EQ(d["isSquadTeamMemberDead"], false);
  EXPECT_EQ(d["isOutsideZizeriz"], false);
  EXPECT_EQ(Dweller(p, "dweller_0")["health"], 100);
  EXPECT_EQ(Location(p, kFirst)["mainProgressAmount"], 2);
  EXPECT_TRUE(State(p, kGrants).is_null());
  EXPECT_EQ(State(p, kStateExplorerTeamData)["currentGlobalLocation"], "zizeriz");
}

// Credits stop at the capacity our own rooms give, after the constructions due are done.
TEST_F(BattleFunctionsTest, RewardsStopAtTheCapacity) {
  struct Case {
    const char* name;
    bool vaultDue;
    int64_t sc;
  };
  for (const Case& c : {Case{"without storage", false, 2000}, Case{"with a vault just built", true, 2020}}) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetLocations(p, FirstAt(2));
    SetWallet(p, 7, 1950);
    SetProgressField(p, "foodAmount", 990);
    PaidFood(p, 10);
    if (c.vaultDue) {
      json::Value rooms = Rooms(p);
      for (json::Value& room : rooms["modules"]) {
        if (room["uid"] != "zizeriz_module_0_2") continue;
        room["settingsDataUID"] = "zizeriz_module_vault";
        room["isBuilding"] = true;
        room["timestampStartBuilding"] = kTestNow - 179'000;  // 180 s, within the tolerance
        room["buildingDuration"] = 180;
      }
      SetState(p, kStateZizerizProgressData, rooms);
    }
    const BattleEndResponse r = End(p, EndRequest("local_point_0_1", true));
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.sc, c.sc);
    EXPECT_EQ(r.food, 1000);  // 17 offered, 10 fit
    EXPECT_EQ(r.hc, 7);
    if (c.vaultDue) {
      EXPECT_EQ(Room(p, "zizeriz_module_0_2")["currentLevel"], 1);
    }
  }
}

// Past the gate, every destroyable item the squad wears loses a point; one worn out is gone,
// gives a blueprint of its rarity and, as a cloth, takes its defense off the wearer.
TEST_F(BattleFunctionsTest, WearOnTheServersOwnItems) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(9));
  PaidFood(p, 8);
  json::Value rooms = Rooms(p);
  for (json::Value& room : rooms["modules"]) {
    if (room["uid"] == "zizeriz_module_0_1") room["dwellersInside"] = {"dweller_1", "dweller_0"};
    if (room["uid"] == "zizeriz_module_0_0") room["dwellersInside"] = json::Value::array({"dweller_2"});
  }
  SetState(p, kStateZizerizProgressData, rooms);
  GiveItem(p, "weapon_US_gun01_A", "weapon", "aaaa000000000001", 3, "dweller_1");
  GiveItem(p, "US_armor_suit02_A", "cloth", "aaaa000000000002", 1, "dweller_1");
  GiveItem(p, "weapon_US_knife01_A", "weapon", "aaaa000000000003", 2, "dweller_0");  // undestroyable
  GiveItem(p, "weapon_US_gun01_A", "weapon", "aaaa000000000004", 1, "dweller_2");    // not in the squad
  ChangeDweller(p, "dweller_1",
                {{"weaponEquippedUID", "aaaa000000000001"}, {"clothEquippedUID", "aaaa000000000002"},
                 {"maxHealth", 123}, {"health", 120}});
  ChangeDweller(p, "dweller_0", {{"moduleUID", "zizeriz_module_0_1"}, {"weaponEquippedUID", "aaaa000000000003"}});
  ChangeDweller(p, "dweller_2", {{"weaponEquippedUID", "aaaa000000000004"}});

  json::Value request = EndRequest("local_point_0_1", true);
  request["barracksDwellers"] = {"dweller_1", "dweller_0"};
  request["commandCenterDwellers"] = json::Value::array({"dweller_2"});
  request["itemsToDestroy"] = json::Value::array({"aaaa000000000001"});  // the client's view is only compared
  const BattleEndResponse r = End(p, request);
  ASSERT_TRUE(r.success);

  EXPECT_EQ(Item(p, "aaaa000000000001")["durability"], 2);
  EXPECT_TRUE(Item(p, "aaaa000000000002").is_null());
  EXPECT_EQ(Item(p, "aaaa000000000003")["durability"], 2);
  EXPECT_EQ(Item(p, "aaaa000000000004")["durability"], 1);
  const json::Value d = Dweller(p, "dweller_1");
  EXPECT_EQ(d["clothEquippedUID"], "");
  EXPECT_EQ(d["weaponEquippedUID"], "aaaa000000000001");
  EXPECT_EQ(d["maxHealth"], 100);
  EXPECT_EQ(d["health"], 100);
  EXPECT_EQ(BlueprintAmount(r, "UNCOMMON"), 1);  // the suit is uncommon; crafting is on
  EXPECT_EQ(BlueprintAmount(r, "COMMON"), 1);    // the point's own
}

TEST_F(BattleFunctionsTest, NoWearBeforeTheGate) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(8));
  GiveItem(p, "US_armor_suit02_A", "cloth", "aaaa000000000002", 1, "dweller_1");
  ChangeDweller(p, "dweller_1", {{"clothEquippedUID", "aaaa000000000002"}});
  json::Value request = EndRequest("local_point_0_1", true);
  request["itemsToDestroy"] = json::Value::array({"aaaa000000000002"});
  ASSERT_TRUE(End(p, request).success);
  EXPECT_EQ(Item(p, "aaaa000000000002")["durability"], 1);
}

// The barracks follow the client's lists only when they hold the dwellers the rooms hold.
TEST_F(BattleFunctionsTest, RoomListsTakenOnlyForTheSameDwellers) {
  const Player p = Fresh();
  json::Value moved = EndRequest("local_point_0_0", true);
  moved["barracksDwellers"] = {"dweller_1", "dweller_2"};
  moved["commandCenterDwellers"] = json::Value::array({"dweller_0"});
  ASSERT_TRUE(End(p, moved).success);
  EXPECT_EQ(Room(p, "zizeriz_module_0_1")["dwellersInside"], json::Value({"dweller_1", "dweller_2"}));
  EXPECT_EQ(Dweller(p, "dweller_2")["moduleUID"], "zizeriz_module_0_1");

  json::Value stranger = EndRequest("local_point_0_0", true);
  stranger["barracksDwellers"] = {"dweller_1", "dweller_9"};
  stranger["commandCenterDwellers"] = json::Value::array({"dweller_0"});
  ASSERT_TRUE(End(p, stranger).success);
  EXPECT_EQ(Room(p, "zizeriz_module_0_1")["dwellersInside"], json::Value({"dweller_1", "dweller_2"}));
}

TEST_F(BattleFunctionsTest, FragmentsOnlyForAPointsFirstWin) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(6));
  SetProgressField(p, "fragmentsAmount", 9);
  BattleEndResponse r = End(p, EndRequest("local_point_0_6", true));
  ASSERT_TRUE(r.success);
  EXPECT_TRUE(r.fragmentsWereUpdated);
  EXPECT_EQ(r.fragmentsAmount, 10);
  EXPECT_EQ(State(p, kStatePlayerProgressData)["firstFragmentsWereFound"], true);

  r = End(p, EndRequest("local_point_0_6", true));
  EXPECT_FALSE(r.fragmentsWereUpdated);
  EXPECT_EQ(r.fragmentsAmount, 10);
}

TEST_F(BattleFunctionsTest, RefusalsChangeNothing) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(2));
  PaidFood(p, 3);
  // A construction due would be completed by a call that goes through.
  json::Value rooms = Rooms(p);
  rooms["modules"][2]["settingsDataUID"] = "zizeriz_module_vault";
  rooms["modules"][2]["isBuilding"] = true;
  rooms["modules"][2]["timestampStartBuilding"] = kTestNow - 200'000;
  rooms["modules"][2]["buildingDuration"] = 180;
  SetState(p, kStateZizerizProgressData, rooms);

  struct Case {
    const char* name;
    json::Value request;
    const char* text;
  };
  std::vector<Case> cases;
  cases.push_back({"unknown point", EndRequest("local_point_9_9", true), "REFUSED_NOT_FOUND"});
  json::Value missing = EndRequest("local_point_0_2", true);
  missing.erase("wonBattle");
  cases.push_back({"missing key", missing, "REFUSED_BAD_REQUEST"});
  json::Value wrongType = EndRequest("local_point_0_2", true);
  wrongType["scReward"] = "80";
  cases.push_back({"reward as a text", wrongType, "REFUSED_BAD_REQUEST"});
  json::Value badRecord = EndRequest("local_point_0_2", true);
  badRecord["dwellersToUpdate"] = json::Value::array({"dweller_1"});
  cases.push_back({"dweller as a text", badRecord, "REFUSED_BAD_REQUEST"});
  json::Value badIds = EndRequest("local_point_0_2", true);
  badIds["itemsToDestroy"] = json::Value::array({1});
  cases.push_back({"item id as a number", badIds, "REFUSED_BAD_REQUEST"});

  const json::Value before = Everything(p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::Value reply = Call(p, "processEndBattle", c.request);
    const BattleEndResponse r = Decoded<BattleEndResponse>(reply);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.errorCode, c.text);
    EXPECT_EQ(r.error, c.text);
    EXPECT_EQ(Everything(p), before);
  }
}

// ---- reward items

TEST_F(BattleFunctionsTest, LootGrantedOnceHoweverOftenAsked) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(4));
  ASSERT_TRUE(End(p, EndRequest("local_point_0_4", true)).success);
  const size_t owned = State(p, kStateItems).size();

  // The client's order and durabilities don't matter: the ids are matched as a set.
  const BattleRewardItemsResponse first = Grant(p, {"US_armor_apron02_A", "weapon_GE_bayonet01_A"}, {5, 5});
  ASSERT_TRUE(first.success);
  ASSERT_EQ(first.newPlayerItems.size(), 2u);
  EXPECT_EQ(first.now, kTestNow);
  EXPECT_EQ(State(p, kStateItems).size(), owned + 2);
  for (const auto& item : first.newPlayerItems) {
    EXPECT_GE(item.durability, 3);
    EXPECT_LE(item.durability, 4);
    EXPECT_FALSE(item.isAtBackpack);
    EXPECT_EQ(item.characterEquipped, "");
    EXPECT_EQ(Item(p, item.instanceId)["id"], item.itemId);
  }

  // Asked again after a lost reply: the same items, nothing new.
  const BattleRewardItemsResponse again = Grant(p, {"weapon_GE_bayonet01_A", "US_armor_apron02_A"}, {3, 3});
  ASSERT_TRUE(again.success);
  ASSERT_EQ(again.newPlayerItems.size(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_EQ(again.newPlayerItems[i].instanceId, first.newPlayerItems[i].instanceId);
  EXPECT_EQ(State(p, kStateItems).size(), owned + 2);
  EXPECT_EQ(State(p, kGrants)[0]["state"], "granted");
}

TEST_F(BattleFunctionsTest, NothingGrantedWithoutAMatchingEntry) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(4));
  const json::Value items = State(p, kStateItems);
  struct Case {
    const char* name;
    std::vector<std::string> ids;
  };
  for (const bool won : {false, true}) {
    if (won) {
      ASSERT_TRUE(End(p, EndRequest("local_point_0_4", true)).success);
    }
    for (const Case& c : {Case{"another item", {"weapon_US_gun01_A"}},
                          Case{"part of the loot", {"weapon_GE_bayonet01_A"}},
                          Case{"nothing", {}}}) {
      SCOPED_TRACE(c.name);
      const BattleRewardItemsResponse r = Grant(p, c.ids, std::vector<int>(c.ids.size(), 4));
      EXPECT_TRUE(r.success);
      EXPECT_TRUE(r.newPlayerItems.empty());
      EXPECT_EQ(State(p, kStateItems), items);
    }
  }
  const BattleRewardItemsResponse lootbox = GrantLootbox(p, "reward_invasion_panzer_raid_1");
  EXPECT_TRUE(lootbox.success);
  EXPECT_TRUE(lootbox.newPlayerItems.empty());

  const json::Value bad = Call(p, "getBattleRewardItems",
                               {{"items", json::Value::array({1})}, {"items_durability", json::Value::array({3})}});
  EXPECT_EQ(Decoded<BattleRewardItemsResponse>(bad).error, "REFUSED_BAD_REQUEST");
}

// ---- invasion battles

TEST_F(BattleFunctionsTest, InvasionBattleWinAndItsLootbox) {
  const Player p = Fresh();
  StartInvasion(p);
  const BattleEndResponse r = End(p, EndRequest("local_point_2_0", true));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(Location(p, kEventLocation)["mainProgressAmount"], 1);
  EXPECT_GE(r.sc, 500 + 390);
  EXPECT_LE(r.sc, 500 + 790);
  EXPECT_EQ(r.food, 200 - 30 + 100);  // the battle's cost was not paid at its start
  EXPECT_GE(r.gunpowder, 50 + 30);
  EXPECT_LE(r.gunpowder, 50 + 60);
  EXPECT_GE(BlueprintAmount(r, "COMMON"), 1);
  const json::Value grants = State(p, kGrants);
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0]["kind"], "lootbox");
  EXPECT_EQ(grants[0]["rewardId"], "reward_invasion_panzer_raid_1");

  const size_t owned = State(p, kStateItems).size();
  const BattleRewardItemsResponse first = GrantLootbox(p, "reward_invasion_panzer_raid_1");
  ASSERT_TRUE(first.success);
  ASSERT_EQ(first.newPlayerItems.size(), 1u);  // the container rolls one item
  EXPECT_EQ(first.newPlayerItems[0].durability, 5);
  const BattleRewardItemsResponse again = GrantLootbox(p, "reward_invasion_panzer_raid_1");
  ASSERT_EQ(again.newPlayerItems.size(), 1u);
  EXPECT_EQ(again.newPlayerItems[0].instanceId, first.newPlayerItems[0].instanceId);
  EXPECT_EQ(again.newPlayerItems[0].itemId, first.newPlayerItems[0].itemId);
  EXPECT_EQ(State(p, kStateItems).size(), owned + 1);
}

TEST_F(BattleFunctionsTest, InvasionBattleAheadOfTheEventsProgressGetsNothing) {
  const Player p = Fresh();
  StartInvasion(p);
  const BattleEndResponse r = End(p, EndRequest("local_point_2_1", true));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.sc, 500);
  EXPECT_EQ(r.food, 200 - 35);
  EXPECT_EQ(Location(p, kEventLocation)["mainProgressAmount"], 0);
  EXPECT_TRUE(State(p, kGrants).is_null());
}

// ---- raids

json::Value Opponent(const std::string& id, int level, int64_t sc, int victories) {
  return {{"playerId", id},
          {"playerName", id},
          {"pvpPoints", 600},
          {"playerLevel", level},
          {"playerMapPositionIndex", 0},
          {"resources", {{"sc", sc}, {"pillagedCount", 0}, {"pillagedBy", json::Value::array()}}},
          {"squad", json::Value::array()},
          {"victories", victories}};
}

TEST_F(BattleFunctionsTest, RaidSoftCurrencyCappedByTheOpponents) {
  struct Case {
    const char* name;
    json::Value opponents;
    json::Value defeated;
    json::Value battle;  // what an earlier raid left
    double scReward;
    int64_t sc;    // credited
    double food;   // paid at the end (nothing was paid at the start)
  };
  const json::Value paidTwo = {{"foodPaid", 0}, {"raidDefeatsPaid", 1}, {"raidTargetsExpiration", kTestNow + 1000}};
  const Case cases[] = {
      {"largest undefeated opponent",
       {Opponent("bot_01", 1, 470, 0), Opponent("bot_02", 2, 900, 0), Opponent("bot_03", 0, 2000, 1)},
       json::Value::array({2}),
       paidTwo,
       5000,
       900,
       18},
      {"below the cap", json::Value::array({Opponent("bot_01", 1, 470, 0)}), json::Value::array(),
       json::Value::object(), 300, 300, 18},
      {"settled before the battle's end",
       {Opponent("bot_01", 1, 470, 0), Opponent("bot_02", 2, 900, 1)},
       json::Value::array({1}),
       json::Value::object(),
       5000,
       900,
       18},
      {"all defeated and paid", json::Value::array({Opponent("bot_01", 5, 470, 1)}), json::Value::array({0}), paidTwo,
       5000, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetState(p, kStatePvpTargetsData,
             {{"expirationTimestamp", kTestNow + 1000}, {"opponents", c.opponents}, {"opponentsDefeated", c.defeated}});
    if (!c.battle.empty()) SetState(p, kBattle, c.battle);
    json::Value request = EndRequest("local_point_pvp", true);
    request["scReward"] = c.scReward;
    const BattleEndResponse r = End(p, request);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.sc, 500 + c.sc);
    EXPECT_EQ(r.food, 200 - c.food);
    EXPECT_EQ(State(p, kStateExplorerTeamData)["currentGlobalLocation"], "global_location_6");
  }
}

TEST_F(BattleFunctionsTest, RaidPaysOncePerDefeat) {
  const Player p = Fresh();
  SetState(p, kStatePvpTargetsData,
           {{"expirationTimestamp", kTestNow + 1000},
            {"opponents", {Opponent("bot_01", 1, 470, 0), Opponent("bot_02", 2, 900, 1)}},
            {"opponentsDefeated", json::Value::array({1})}});
  json::Value request = EndRequest("local_point_pvp", true);
  request["scReward"] = 900;
  EXPECT_EQ(End(p, request).sc, 500 + 900);
  EXPECT_EQ(End(p, request).sc, 500 + 900 + 470);
}

// ---- the battle start and end pair

TEST_F(BattleFunctionsTest, StartBattlePaysThePointAndEndBattleChangesNothing) {
  const Player p = Fresh();
  const json::Value start = Call(p, "startBattle",
                                 {{"food_cost", 1},
                                  {"global_location", kFirst},
                                  {"local_point", "local_point_0_2"},
                                  {"explorers_amount", 1},
                                  {"explorers_power", 36},
                                  {"enemies_amount", 2},
                                  {"enemies_power", 40}});
  const auto started = Decoded<burrow::PlayerProgressDataResponse>(start);
  ASSERT_TRUE(started.success);
  EXPECT_EQ(started.playerProgressData.foodAmount, 190);
  EXPECT_EQ(State(p, kBattle)["foodPaid"], 10.0);

  const json::Value unknown = Call(p, "startBattle",
                                   {{"food_cost", 1},
                                    {"global_location", kFirst},
                                    {"local_point", "nowhere"},
                                    {"explorers_amount", 1},
                                    {"explorers_power", 36},
                                    {"enemies_amount", 2},
                                    {"enemies_power", 40}});
  EXPECT_EQ(Decoded<burrow::PlayerProgressDataResponse>(unknown).error, "REFUSED_NOT_FOUND");

  const json::Value before = Everything(p);
  const json::Value end = Call(p, "endBattle",
                               {{"battle_won", true},
                                {"explorers_survivors_amount", 1},
                                {"reward_sc", 1000},
                                {"reward_hc", 100},
                                {"reward_food", 100},
                                {"reward_items", json::Value::array({"weapon_GE_mg42_01_A"})},
                                {"weapons_durability", 5},
                                {"cloths_durability", 5}});
  EXPECT_TRUE(Decoded<burrow::SimpleResponse>(end).success);
  EXPECT_EQ(Everything(p), before);

  // The food paid at the start counts at the end: nothing more to pay.
  SetLocations(p, FirstAt(2));
  EXPECT_EQ(End(p, EndRequest("local_point_0_2", true)).food, 190);
}

}  // namespace
}  // namespace platform
