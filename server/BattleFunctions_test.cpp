// Battle ends and reward grants on the local backend, against the repository's game data.
// A new player holds 500 SC (room for 2000), 100 HC, 200 food (room for 1000) and 50
// gunpowder (room for 300); dweller_1 is the squad, alone in the barracks; the first
// location's points cost 0, 8, 10, 12, 15 food; its first point pays 60 SC, its second 70 SC
// and 17 food, its third 80 SC, each a common blueprint and an item, and the third opens the
// second location, its fifth rescues dweller_3; item wear starts after 8 of its points. A
// battle pays through its entry, no sooner than its squad could have won it.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "backend/records/BattleRecords.h"
#include "backend/records/SharedResponses.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/WorkshopRecords.h"
#include "server/BattleEntry.h"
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
constexpr int64_t kFightMs = 120'000;  // a whole battle: its 90 s and the time before it
// The soonest the new player's squad can win the second point: 4 s before the fight, then
// its two enemies' 2 x 67 hit points at 21 per second (dweller_1 unarmed at level 1: 2 x
// (9 + 1) when critical, one more for the floored hit points, once a second, the first a
// second in): 4000 + 134 / 21 s.
constexpr int64_t kLeast01Ms = 10'380;

json::Value LocationProgress(const std::string& uid, int amount, bool locked = false) {
  return {{"uid", uid},         {"mainProgressAmount", amount}, {"mainProgressCompleted", false},
          {"isEvent", false},   {"eventStarted", false},        {"eventTimestampStart", 0},
          {"eventDuration", 0}, {"eventFinished", false},       {"isLocked", locked}};
}

// The first location's progress alone.
json::Value FirstAt(int amount) { return json::Value::array({LocationProgress(kFirst, amount)}); }

// The request the client sends at a battle's end, with nothing claimed.
json::Value EndRequest(const std::string& point, bool won) {
  return testing::BattleEndRequest(point, won, won ? kFirst : "zizeriz");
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
  // An entry that paid `foodPaid` a fight's time ago (the player's food as it is).
  void Entered(const Player& p, double foodPaid, int64_t msAgo = kFightMs) {
    SetState(p, kBattle, {{"open", true}, {"startedPoint", ""}, {"foodPaid", foodPaid}, {"startedMs", now_ - msAgo}});
  }
  // The client's entry: "removeFood" with the point's cost.
  void Enter(const Player& p, double cost) {
    ASSERT_TRUE(Decoded<burrow::PlayerProgressDataResponse>(Call(p, "removeFood", {{"amount", cost}})).success);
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

  // A running first invasion at the event location, `won` of its battles won.
  void StartInvasion(const Player& p, int won = 0) {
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
    json::Value entry = LocationProgress(kEventLocation, won);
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
    Entered(p, 20);  // more than any of these points costs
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
    // The reply names exactly the dwellers it brought in; the client shows no others.
    EXPECT_EQ(r.rescuedDwellers, *c.rescued ? std::vector<std::string>{c.rescued} : std::vector<std::string>{});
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

// A second win at a point whose survivor already lives in the shelter rescues no one, and the
// reply says so: the victory screen counts only what the reply names.
TEST_F(BattleFunctionsTest, AReplayOfARescuePointNamesNoSurvivor) {
  const Player p = Fresh();
  for (const auto& [location, rescued] : {std::pair{FirstAt(4), std::vector<std::string>{"dweller_3"}},
                                          std::pair{FirstAt(5), std::vector<std::string>{}}}) {
    SetLocations(p, location);
    Entered(p, 20);
    const BattleEndResponse r = End(p, EndRequest("local_point_0_4", true));
    ASSERT_TRUE(r.success) << r.errorCode;
    EXPECT_EQ(r.rescuedDwellers, rescued);
  }
  const json::Value dwellers = State(p, kStatePlayerDwellersData)["dwellers"];
  EXPECT_EQ(std::count_if(dwellers.begin(), dwellers.end(), [](const json::Value& d) { return d["uid"] == "dweller_3"; }),
            1);
}

// A win pays once, through the entry that paid the point's food, and only a fight's time
// after it; the tutorial's first battle, short and scripted, pays at once. Each case enters
// `rounds` times (unless `entryFood` < 0: never) and ends `ends` wins after each entry.
TEST_F(BattleFunctionsTest, AWinPaysOnceThroughItsEntry) {
  struct Case {
    const char* name;
    const char* point;
    int progress;      // of the first location, before
    double food;       // held before
    double entryFood;  // what the entry's "removeFood" asks; < 0: no entry
    int64_t msToEnd;   // from each entry to its first end
    int rounds;
    int ends;          // wins sent after each entry
    int paid;          // wins paid
    double foodAfter;
  };
  const Case cases[] = {
      {"five wins without an entry", "local_point_0_1", 1, 200, -1, kFightMs, 1, 5, 0, 200},
      {"a win 1 s after its entry", "local_point_0_1", 1, 200, 8, 1000, 1, 1, 0, 192},
      {"a win just sooner than its squad can fight it", "local_point_0_1", 1, 200, 8, kLeast01Ms - 1, 1, 1, 0, 192},
      {"a win as soon as its squad can fight it", "local_point_0_1", 1, 200, 8, kLeast01Ms, 1, 1, 1, 209},
      {"part of the food unpaid and none left for it", "local_point_0_1", 1, 3, 8, kFightMs, 1, 1, 0, 0},
      {"twenty replays of a completed point, one entry", "local_point_0_1", 5, 200, 8, kFightMs, 1, 20, 1, 209},
      {"the tutorial's first battle without an entry", "local_point_0_0", 0, 200, -1, 0, 1, 1, 0, 200},
      {"the tutorial's point replayed at once", "local_point_0_0", 3, 200, 0, 1000, 1, 1, 0, 200},
      {"a win a whole battle after its entry", "local_point_0_1", 1, 200, 8, kFightMs, 1, 1, 1, 209},
      {"a win whose entry paid less: the rest at its end", "local_point_0_1", 1, 200, 2, kFightMs, 1, 1, 1, 209},
      {"three replays, each through its own entry", "local_point_0_1", 5, 200, 8, 60'000, 3, 1, 3, 227},
      {"the tutorial's first battle at once", "local_point_0_0", 0, 200, 0, 0, 1, 1, 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetLocations(p, FirstAt(c.progress));
    SetProgressField(p, "foodAmount", c.food);
    const bool tutorial = std::string(c.point) == "local_point_0_0";
    const int64_t reward = tutorial ? 60 : 70;
    bool story = false;
    int updates = 0;
    for (int round = 0; round < c.rounds; ++round) {
      if (c.entryFood >= 0) Enter(p, c.entryFood);
      now_ += c.msToEnd;
      for (int end = 0; end < c.ends; ++end) {
        const BattleEndResponse r = End(p, EndRequest(c.point, true));
        ASSERT_TRUE(r.success);
        story = story || r.storyProgressUpdated;
        updates += r.updatePlayerMissions ? 1 : 0;
      }
    }
    EXPECT_EQ(State(p, kStateVirtualCurrency)["SC"], 500 + reward * c.paid);
    EXPECT_EQ(State(p, kStatePlayerProgressData)["foodAmount"], c.foodAfter);
    const int index = tutorial ? 0 : 1;  // of the point among the location's
    EXPECT_EQ(Location(p, kFirst)["mainProgressAmount"], c.progress + (index == c.progress && c.paid > 0 ? 1 : 0));
    const json::Value progress = State(p, kStatePlayerProgressData);
    EXPECT_EQ(progress["playerBlueprints"]["blueprintCurrencies"][0]["amount"], c.paid);
    const json::Value grants = State(p, kGrants);
    EXPECT_EQ(grants.is_null() ? 0 : static_cast<int>(grants.size()), c.paid);
    EXPECT_EQ(story, tutorial && c.paid > 0);  // the first battle's checkpoint
    if (c.paid == 0) {
      EXPECT_EQ(updates, 0);
    }
    EXPECT_EQ(State(p, kBattle).is_null() ? false : State(p, kBattle)["open"].get<bool>(), false);
  }
  EXPECT_TRUE(log_.Contains("Local backend: processEndBattle gives nothing for a win at 'local_point_0_1': no battle "
                            "was entered there"));
  EXPECT_TRUE(log_.Contains("'local_point_0_1': 3 of its 8 food were paid"));
  EXPECT_TRUE(log_.Contains("'local_point_0_1': 10379 ms after its entry, less than the 10380 its squad needs at best"));
}

// A power-up spent during the battle lets it be won sooner: an air strike of 200 takes both
// of the second point's 67 hp enemies, so its win is real 4 s after the entry. One spent in
// an earlier battle counts for nothing in the next.
TEST_F(BattleFunctionsTest, APowerupSpentInTheBattleLetsItsWinComeSooner) {
  constexpr int64_t kReady = kTestNow - 1000;
  const auto equip = [&](const Player& p) {
    SetState(p, kStatePlayerPowerupsData,
             {{"powerupStorage", json::Value::array()},
              {"powerupEquipped", json::Value::array({{{"id", "powerup_airstrike_1"}, {"readyTimestamp", kReady}}})},
              {"powerupUnlocks", json::Value::array({{{"type", 7}, {"level", 1}}})},
              {"unlockedEquipSlots", 1},
              {"powerupLabLevelup", json::Value::array()}});
  };
  const auto spend = [&](const Player& p) {
    ASSERT_TRUE(Decoded<burrow::PowerupSpentResponse>(
                    Call(p, "PowerupSpent", {{"powerupId", "powerup_airstrike_1"}, {"readyTimestamp", kReady}}))
                    .success);
  };
  struct Case {
    const char* name;
    bool spentBefore;  // in a battle ended before this one's entry
    bool spentDuring;
    int64_t sc;
  };
  const Case cases[] = {
      {"spent during the battle", false, true, 570},
      {"none spent", false, false, 500},
      {"spent in the battle before", true, false, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetLocations(p, FirstAt(1));
    equip(p);
    if (c.spentBefore) {
      Enter(p, 8);
      spend(p);
      now_ += kFightMs;
      ASSERT_TRUE(End(p, EndRequest("local_point_0_1", false)).success);
    }
    Enter(p, 8);
    if (c.spentDuring) spend(p);
    now_ += 4'000;
    EXPECT_EQ(End(p, EndRequest("local_point_0_1", true)).sc, c.sc);
  }
}

// An entry names its point, or none: one for another point is not this battle's.
TEST_F(BattleFunctionsTest, AnEntryAtAnotherPointPaysNotAndStaysOpen) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(3));
  ASSERT_TRUE(Decoded<burrow::PlayerProgressDataResponse>(Call(p, "startBattle",
                                                               {{"food_cost", 12},
                                                                {"global_location", kFirst},
                                                                {"local_point", "local_point_0_3"},
                                                                {"explorers_amount", 1},
                                                                {"explorers_power", 36},
                                                                {"enemies_amount", 2},
                                                                {"enemies_power", 40}}))
                  .success);
  now_ += kFightMs;
  EXPECT_EQ(End(p, EndRequest("local_point_0_1", true)).sc, 500);
  EXPECT_EQ(State(p, kBattle)["open"], true);
  const BattleEndResponse named = End(p, EndRequest("local_point_0_3", true));
  EXPECT_EQ(named.sc, 595);
  EXPECT_EQ(named.food, 200 - 12 + 20);
  EXPECT_EQ(State(p, kBattle)["open"], false);
}

TEST_F(BattleFunctionsTest, CompletingALocationMarksItCompleted) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(9));
  Entered(p, 30);
  ASSERT_TRUE(End(p, EndRequest("local_point_0_9", true)).success);
  EXPECT_EQ(Location(p, kFirst)["mainProgressAmount"], 10);
  EXPECT_EQ(Location(p, kFirst)["mainProgressCompleted"], true);
}

// A lost battle brings the squad home and pays what the point costs beyond the food paid at
// its start.
TEST_F(BattleFunctionsTest, LossBringsTheSquadHomeAndPaysTheShortfall) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(2));
  Entered(p, 4);  // the point costs 10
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

// The client's record may mark a squad member dead, but never brings one back that we hold
// dead: only a revival or the way home (a lost battle) does.
TEST_F(BattleFunctionsTest, ASquadMemberWeHoldDeadStaysDeadUntilTheSquadComesHome) {
  struct Case {
    const char* name;
    bool won;
    bool deadBefore;
    bool recordDead;
    bool deadAfter;
  };
  const Case cases[] = {
      {"a won battle's record clearing the flag", true, true, false, true},
      {"a won battle's record setting it", true, false, true, true},
      {"a won battle, alive throughout", true, false, false, false},
      {"a lost battle brings it home", false, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetLocations(p, FirstAt(1));
    ChangeDweller(p, "dweller_1", {{"isSquadTeamMemberDead", c.deadBefore}, {"isOutsideZizeriz", true}});
    json::Value record = Dweller(p, "dweller_1");
    record["isSquadTeamMemberDead"] = c.recordDead;
    json::Value request = EndRequest("local_point_0_1", c.won);
    request["dwellersToUpdate"] = json::Value::array({record});
    ASSERT_TRUE(End(p, request).success);
    EXPECT_EQ(Dweller(p, "dweller_1")["isSquadTeamMemberDead"], c.deadAfter);
  }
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
    Entered(p, 10);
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
  Entered(p, 8);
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

// The large slices are read shared and written only where they changed: what is stored is the
// whole slice with just those entries new, and the next battle end reads it so.
TEST_F(BattleFunctionsTest, BattleEndsChangeOnlyTheirEntriesOfTheStoredDwellersAndItems) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(9));
  json::Value rooms = Rooms(p);
  for (json::Value& room : rooms["modules"]) {
    if (room["uid"] == "zizeriz_module_0_1") room["dwellersInside"] = {"dweller_1", "dweller_0"};
    if (room["uid"] == "zizeriz_module_0_0") room["dwellersInside"] = json::Value::array({"dweller_2"});
  }
  SetState(p, kStateZizerizProgressData, rooms);
  GiveItem(p, "weapon_US_gun01_A", "weapon", "aaaa000000000001", 4, "dweller_2");  // not in the squad
  GiveItem(p, "weapon_US_gun01_A", "weapon", "aaaa000000000002", 4, "dweller_1");
  GiveItem(p, "weapon_US_gun01_A", "weapon", "aaaa000000000003", 4, "");  // in storage
  ChangeDweller(p, "dweller_1", {{"weaponEquippedUID", "aaaa000000000002"}, {"maxHealth", 100}, {"health", 90}});
  ChangeDweller(p, "dweller_2", {{"weaponEquippedUID", "aaaa000000000001"}});
  json::Value dwellers = State(p, kStatePlayerDwellersData);
  json::Value items = State(p, kStateItems);
  const auto at = [](const json::Value& list, const char* key, const char* id) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i][key] == id) return i;
    }
    ADD_FAILURE() << id;
    return size_t{0};
  };

  json::Value request = EndRequest("local_point_0_1", true);
  request["barracksDwellers"] = {"dweller_1", "dweller_0"};
  request["commandCenterDwellers"] = json::Value::array({"dweller_2"});
  json::Value record = Dweller(p, "dweller_1");
  record["health"] = 40;
  request["dwellersToUpdate"] = json::Value::array({record});
  for (const int durability : {3, 2}) {
    Entered(p, 8);
    ASSERT_TRUE(End(p, request).success) << durability;
    dwellers["dwellers"][at(dwellers["dwellers"], "uid", "dweller_1")]["health"] = 40;
    items[at(items, "instanceId", "aaaa000000000002")]["durability"] = durability;
    EXPECT_EQ(State(p, kStatePlayerDwellersData), dwellers) << durability;
    EXPECT_EQ(State(p, kStateItems), items) << durability;
  }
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
  Entered(p, 20);
  BattleEndResponse r = End(p, EndRequest("local_point_0_6", true));
  ASSERT_TRUE(r.success);
  EXPECT_TRUE(r.fragmentsWereUpdated);
  EXPECT_EQ(r.fragmentsAmount, 10);
  EXPECT_EQ(State(p, kStatePlayerProgressData)["firstFragmentsWereFound"], true);

  Entered(p, 20);
  r = End(p, EndRequest("local_point_0_6", true));
  EXPECT_FALSE(r.fragmentsWereUpdated);
  EXPECT_EQ(r.fragmentsAmount, 10);
}

TEST_F(BattleFunctionsTest, RefusalsChangeNothing) {
  const Player p = Fresh();
  SetLocations(p, FirstAt(2));
  Entered(p, 3);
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
  Entered(p, 15);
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

TEST_F(BattleFunctionsTest, TwoWinsWithTheSameLootAreGrantedOnceEach) {
  // The first win's grant failed on the client, which asks once per win it still holds.
  const Player p = Fresh();
  SetLocations(p, FirstAt(5));
  for (int win = 0; win < 2; ++win) {
    Entered(p, 15);
    ASSERT_TRUE(End(p, EndRequest("local_point_0_4", true)).success);
  }
  ASSERT_EQ(State(p, kGrants).size(), 2u);
  const size_t owned = State(p, kStateItems).size();
  const std::vector<std::string> loot = {"US_armor_apron02_A", "weapon_GE_bayonet01_A"};

  const BattleRewardItemsResponse first = Grant(p, loot, {4, 4});
  const BattleRewardItemsResponse second = Grant(p, loot, {4, 4});
  ASSERT_EQ(first.newPlayerItems.size(), 2u);
  ASSERT_EQ(second.newPlayerItems.size(), 2u);
  EXPECT_NE(first.newPlayerItems[0].instanceId, second.newPlayerItems[0].instanceId);
  EXPECT_EQ(State(p, kStateItems).size(), owned + 4);
  for (const json::Value& g : State(p, kGrants)) EXPECT_EQ(g["state"], "granted");

  // Both owed are granted: a third request repeats the last one's items.
  const BattleRewardItemsResponse third = Grant(p, loot, {4, 4});
  ASSERT_EQ(third.newPlayerItems.size(), 2u);
  EXPECT_EQ(third.newPlayerItems[0].instanceId, second.newPlayerItems[0].instanceId);
  EXPECT_EQ(State(p, kStateItems).size(), owned + 4);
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
      Entered(p, 15);
      ASSERT_TRUE(End(p, EndRequest("local_point_0_4", true)).success);
      ASSERT_EQ(State(p, kGrants).size(), 1u);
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
  Entered(p, 0);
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

// Each of an event's battles pays once: the one at the event's progress. Its earlier battles,
// won already, and those ahead pay nothing (their food is charged all the same).
TEST_F(BattleFunctionsTest, InvasionBattlesPayOnlyAtTheEventsProgress) {
  struct Case {
    const char* name;
    int won;  // the event's battles won before
    const char* point;
    int64_t cost;
    int64_t food;  // the food reward, 0 when the battle pays nothing
    const char* rewardId;
  };
  const Case cases[] = {
      {"the second battle after the first", 1, "local_point_2_1", 35, 120, "reward_invasion_panzer_raid_2"},
      {"the third after two", 2, "local_point_2_2", 40, 160, "reward_invasion_panzer_raid_3"},
      {"the first again after it was won", 1, "local_point_2_0", 30, 0, ""},
      {"the first again after all three", 3, "local_point_2_0", 30, 0, ""},
      {"the second before the first", 0, "local_point_2_1", 35, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    StartInvasion(p, c.won);
    Entered(p, 0);
    const BattleEndResponse r = End(p, EndRequest(c.point, true));
    ASSERT_TRUE(r.success);
    const bool paid = c.food > 0;
    EXPECT_EQ(r.food, 200 - c.cost + c.food);
    EXPECT_EQ(r.sc > 500, paid);
    EXPECT_EQ(Location(p, kEventLocation)["mainProgressAmount"], c.won + (paid ? 1 : 0));
    const json::Value grants = State(p, kGrants);
    if (paid) {
      ASSERT_EQ(grants.size(), 1u);
      EXPECT_EQ(grants[0]["rewardId"], c.rewardId);
    } else {
      EXPECT_TRUE(grants.is_null());
      EXPECT_FALSE(r.updatePlayerMissions);
    }
  }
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

// A raid's soft currency comes with a win at the raid point, for the opponent the raid's
// settlement beat: settled first, the battle's end pays; ended first, the settlement pays
// what the end claimed. Either way once per opponent, and only through an entry fought for
// long enough. Steps: "enter" (the raid's 18 food), "wait" (a fight's time), "end" (a won
// raid point), "A", "B", "C" (a won settlement against bot_01 with 470 SC, bot_02 with 900,
// bot_03 with 2000, beaten before).
TEST_F(BattleFunctionsTest, ARaidPaysOncePerOpponentBeatenWhicheverComesFirst) {
  struct Case {
    const char* name;
    const char* steps;
    int64_t credited;
    double scReward = 5000;
    int64_t sc = 500;  // before
    bool allBeaten = false;
  };
  const Case cases[] = {
      {"settled, then ended", "enter wait A end", 470},
      {"ended, then settled", "enter wait end A", 470},
      {"ended, then settled against the richer one", "enter wait end B", 900},
      {"the client's own figure below the opponent's", "enter wait A end", 300, 300},
      {"ended with the client's figure, then settled", "enter wait end B", 300, 300},
      {"settled, then ended five times", "enter wait A end end end end end", 470},
      {"ended, settled, and both again", "enter wait end A end A B end", 470},
      {"five ends without an entry, then a settlement", "end end end end end A", 0},
      {"a settlement without an entry, then an end", "A end", 0},
      {"a raid won 1 s after its entry", "enter end A", 0},
      {"an opponent beaten before settled again", "enter wait C end", 0},
      {"two raids, each entered", "enter wait A end enter wait end B", 1370},
      {"a new entry: the claim lapses, the defeat counts for it", "enter wait end enter A wait end", 470},
      {"settled first, up to the room for it", "enter wait B end", 100, 5000, 1900},
      {"ended first, up to the room for it", "enter wait end B", 100, 5000, 1900},
      {"every opponent beaten already", "enter wait end", 0, 5000, 500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Fresh();
    SetWallet(p, 100, c.sc);
    SetState(p, kStatePvpTargetsData,
             {{"expirationTimestamp", kTestNow + 86'400'000},
              {"opponents",
               {Opponent("bot_01", 1, 470, c.allBeaten), Opponent("bot_02", 1, 900, c.allBeaten),
                Opponent("bot_03", 1, 2000, 1)}},
              {"opponentsDefeated", c.allBeaten ? json::Value({0, 1, 2}) : json::Value::array({2})}});
    int entries = 0;
    std::istringstream steps(c.steps);
    for (std::string step; steps >> step;) {
      if (step == "enter") {
        Enter(p, 18);
        ++entries;
      } else if (step == "wait") {
        now_ += kFightMs;
      } else if (step == "end") {
        json::Value request = EndRequest("local_point_pvp", true);
        request["scReward"] = c.scReward;
        const BattleEndResponse r = End(p, request);
        ASSERT_TRUE(r.success);
        EXPECT_EQ(r.sc, State(p, kStateVirtualCurrency)["SC"].get<int64_t>());
      } else {
        const std::string target = step == "A" ? "bot_01" : step == "B" ? "bot_02" : "bot_03";
        const json::Value r = Call(p, "ProcessPvpBattle",
                                   {{"pvpTargetId", target},
                                    {"battleWon", true},
                                    {"eloInfo", {{"smoothFactor", 400.0},
                                                 {"scoreFactor", 32.0},
                                                 {"attackerRating", 600},
                                                 {"targetRating", 600}}}});
        ASSERT_EQ(r["success"], true);
        EXPECT_EQ(r["sc"], State(p, kStateVirtualCurrency)["SC"]) << "the balance after the settlement";
      }
    }
    EXPECT_EQ(State(p, kStateVirtualCurrency)["SC"], c.sc + c.credited);
    EXPECT_EQ(State(p, kStatePlayerProgressData)["foodAmount"], 200 - 18 * entries);
    EXPECT_EQ(State(p, kStateExplorerTeamData)["currentGlobalLocation"], "global_location_6");
  }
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
