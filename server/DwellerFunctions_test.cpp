// Dwellers on the local backend, against the repository's game data: dweller_0 starts with 100
// health, dweller_8 with 140; fighter rows give 100, 110, 120 … max health at levels 1, 2,
// 3 …; the suit01 cloth defends 20, suit02 23; the nambu needs fighter level 5.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "backend/records/DwellerRecords.h"
#include "backend/records/SimpleResponse.h"
#include "backend/records/ZizerizRecords.h"
#include "server/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;

constexpr const char* kA = "dweller_0";  // level 1, wears nothing
constexpr const char* kB = "dweller_1";  // level 5, wears wB and cB
constexpr const char* kC = "dweller_8";  // level 1, its definition's 140 health beat the row's 100

// An empty `wearer` means nobody has the item on, the default for most of the items below. The
// other fields are the same for each item, so in these tests items differ by class, catalog row
// and wearer alone.
json::Value Item(const std::string& instanceId, const std::string& catalogId, const std::string& type,
                 const std::string& wearer = "") {
  return {{"id", catalogId},
          {"type", type},
          {"instanceId", instanceId},
          {"is_at_backpack", false},
          {"is_at_dead_backpack", false},
          {"character_equipped", wearer},
          {"durability", 5}};
}

// `health` also fills `maxHealth`, so a dweller starts at full health. Each training track starts
// idle with zero stamps, and the room is the command center. Tests compare whole stored records
// with this value, so a field added here is also expected back from the server.
json::Value Dweller(const std::string& uid, int level, int health, const std::string& weapon = "",
                    const std::string& cloth = "") {
  return {{"uid", uid},
          {"baseData", uid},
          {"health", health},
          {"maxHealth", health},
          {"dwellerClass", 0},
          {"trainingLevel", level},
          {"foodLevel", 1},
          {"accountLevel", 1},
          {"gunpowderLevel", 1},
          {"weaponEquippedUID", weapon},
          {"clothEquippedUID", cloth},
          {"power", 36},
          {"isExploring", false},
          {"isOutsideZizeriz", false},
          {"isRecovering", false},
          {"timestampStartRecovering", 0},
          {"moduleUID", "zizeriz_module_0_0"},
          {"isTraining", false},
          {"timestampStartTraining", 0},
          {"trainingDuration", 0},
          {"trainingWasCompleted", false},
          {"isAccountTraining", false},
          {"timestampStartAccountTraining", 0},
          {"accountTrainingDuration", 0},
          {"accountTrainingWasCompleted", false},
          {"timestampExpirationAccountTraining", 0},
          {"isFoodTraining", false},
          {"timestampStartFoodTraining", 0},
          {"foodTrainingDuration", 0},
          {"foodTrainingWasCompleted", false},
          {"timestampExpirationFoodTraining", 0},
          {"isGunpowderTraining", false},
          {"timestampStartGunpowderTraining", 0},
          {"gunpowderTrainingDuration", 0},
          {"gunpowderTrainingWasCompleted", false},
          {"timestampExpirationGunpowderTraining", 0},
          {"isSquadTeamMemberDead", false}};
}

// The 163 health of kB is the most the server grants it: 140 from the fighter row of level 5 plus
// 23 from the suit02 cloth. kA without cloth stands at 100 and kC at its definition's 140, so a
// record sent back unchanged passes the health bounds untouched.
json::Value StartDwellers() {
  return {{"dwellers", {Dweller(kA, 1, 100), Dweller(kB, 5, 163, "wB", "cB"), Dweller(kC, 1, 140)}}};
}

// Wearers here have to agree with the equipped uids in StartDwellers: wB and cB name kB on both
// sides. wR is the item StartRepair puts into slot_1. cX carries "-" as its wearer, neither empty
// nor a dweller's uid, and the tests expect that mark to survive updates.
json::Value StartItems() {
  return {Item("wA", "weapon_US_knife01_A", "weapon"),  Item("w5", "weapon_JP_nambu01_A", "weapon"),
          Item("cA", "US_armor_suit01_A", "cloth"),     Item("wB", "weapon_US_knife02_A", "weapon", kB),
          Item("cB", "US_armor_suit02_A", "cloth", kB), Item("wR", "weapon_US_gun01_A", "weapon"),
          Item("cX", "US_armor_suit01_A", "cloth", "-")};
}

// slot_1 holds wR and ends 60 s after the test clock's start, so the job is still open while the
// equip cases run. slot_2 shows the idle form: an empty item id and a zero expiration.
json::Value StartRepair() {
  return {{"repairWorkshopTutorialState", 0},
          {"repairItemInstanceId", ""},
          {"slotDatas",
           {{{"slotId", "slot_1"}, {"playerItemInstanceId", "wR"}, {"expirationTimestamp", testing::kTestNow + 60000}},
            {{"slotId", "slot_2"}, {"playerItemInstanceId", ""}, {"expirationTimestamp", 0}}}}};
}

// The stored record of `uid` as the client would send it, with `changes` over it.
json::Value Sent(const std::string& uid, const json::Value& changes) {
  // This level 1 record with 100 health is the fallback for a uid the start set lacks, such as
  // "dweller_40" or an empty one. For the three known dwellers the loop below replaces it.
  json::Value r = Dweller(uid, 1, 100);
  // The document is kept in a local because the loop walks a reference into it; taking
  // `["dwellers"]` straight from the temporary in the loop header would leave that reference
  // dangling before C++23.
  const json::Value start = StartDwellers();
  for (const json::Value& d : start["dwellers"]) {
    if (d["uid"] == uid) r = d;
  }
  // A change replaces the whole field, so passing null or a wrong type yields a malformed record.
  // The malformed request tests are built that way.
  for (const auto& [k, v] : changes.items()) r[k] = v;
  return r;
}

// Tests build a player with Prepared, call the server function through Update or Call, then read
// the stored slices back. Checking the state and not just the reply catches a server that answers
// one thing and stores another.
class DwellerFunctionsTest : public testing::ServerTest {
 protected:
  // A new device id per call gives each table row its own player, so one row's equips can't leak
  // into the next. Three slices are overwritten together because they refer to each other:
  // dwellers name items, items name dwellers, and the repair slot names wR. Wallet and missions
  // stay as NewPlayer made them.
  Player Prepared() {
    Player p = NewPlayer("dev-" + std::to_string(++players_));
    SetState(p, kStatePlayerDwellersData, StartDwellers());
    SetState(p, kStateItems, StartItems());
    SetState(p, kStateRepairWorkshopData, StartRepair());
    return p;
  }
  // `records` becomes the "dwellers" value as it stands. Requests with a missing or misshapen
  // "dwellers" key therefore go through Call directly.
  json::Value Update(const Player& p, json::Value records) {
    return Call(p, "updateDwellersData", {{"dwellers", std::move(records)}});
  }
  // Gives a copy of the record, or a null value when no stored dweller has the uid. The copy
  // doesn't follow later calls, so read it again after each change.
  json::Value StoredDweller(const Player& p, const std::string& uid) {
    const json::Value stored = State(p, kStatePlayerDwellersData);
    for (const json::Value& d : stored["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return json::Value();
  }
  // Reduces the items to instance id and wearer. Comparing the whole map with an expected one also
  // fails when an item vanishes, appears, or changes its wearer without being named in the
  // request.
  std::map<std::string, std::string> Wearers(const Player& p) {
    std::map<std::string, std::string> out;
    for (const json::Value& i : State(p, kStateItems)) {
      out[i["instanceId"].get<std::string>()] = i["character_equipped"].get<std::string>();
    }
    return out;
  }

  // Raised before use, so the first player of a test is "dev-1". GoogleTest builds a fresh fixture
  // for each test, which restarts the count.
  int players_ = 0;
};

// Written out by hand and not derived from StartItems, so the two have to be changed together.
std::map<std::string, std::string> StartWearers() {
  return {{"wA", ""}, {"w5", ""}, {"cA", ""}, {"wB", kB}, {"cB", kB}, {"wR", ""}, {"cX", "-"}};
}
// Takes the map by value and returns the changed copy, so a table row can name just the items
// whose wearer differs from the start.
std::map<std::string, std::string> With(std::map<std::string, std::string> m,
                                        const std::map<std::string, std::string>& changes) {
  for (const auto& [k, v] : changes) m[k] = v;
  return m;
}

// `want` is partial, checking just the fields it names, while `wearers` is the complete map after
// the call. A row that expects no equip change still passes StartWearers() and so proves that no
// item moved.
struct Case {
  const char* name;
  json::Value records;
  std::map<std::string, json::Value> want;  // uid -> fields expected in the stored record
  std::map<std::string, std::string> wearers;
};

// A well-formed record succeeds even when the server turns down some of its fields: the refused
// field keeps its stored value and the others are still taken. That is why the loop below expects
// success and an empty error code from each row, and looks for refusals in the stored data.
TEST_F(DwellerFunctionsTest, TakesOnlyWhatTheClientOwnsOfEachRecord) {
  // Max health is bounded by the larger of fighter row and definition, plus the defense of the
  // cloth worn after the update. kA putting on cB gets 100 + 23 = 123, with cA 100 + 20 = 120; kB
  // keeps 140 + 23 = 163; kC gets max(100, 140) = 140. Health is then held between 0 and that
  // result, so 95 sent with a max of 90 is stored as 90.
  const Case cases[] = {
      {"equips an owned weapon and cloth",
       {Sent(kA, {{"weaponEquippedUID", "wA"}, {"clothEquippedUID", "cA"}})},
       {{kA, {{"weaponEquippedUID", "wA"}, {"clothEquippedUID", "cA"}}}},
       With(StartWearers(), {{"wA", kA}, {"cA", kA}})},
      {"refuses items of the wrong class",
       {Sent(kA, {{"weaponEquippedUID", "cA"}, {"clothEquippedUID", "wA"}})},
       {{kA, {{"weaponEquippedUID", ""}, {"clothEquippedUID", ""}}}},
       StartWearers()},
      {"refuses an item above the dweller's fighter level, whatever level is sent",
       {Sent(kA, {{"weaponEquippedUID", "w5"}, {"trainingLevel", 30}})},
       {{kA, {{"weaponEquippedUID", ""}, {"trainingLevel", 1}}}},
       StartWearers()},
      {"lets a dweller of that level wear it, and the old weapon comes off",
       {Sent(kB, {{"weaponEquippedUID", "w5"}})},
       {{kB, {{"weaponEquippedUID", "w5"}, {"clothEquippedUID", "cB"}}}},
       With(StartWearers(), {{"w5", kB}, {"wB", ""}})},
      {"refuses field by field: the item under repair stays out, the cloth goes on",
       {Sent(kA, {{"weaponEquippedUID", "wR"}, {"clothEquippedUID", "cA"}})},
       {{kA, {{"weaponEquippedUID", ""}, {"clothEquippedUID", "cA"}}}},
       With(StartWearers(), {{"cA", kA}})},
      {"refuses items the player does not own, keeping the stored ones",
       {Sent(kB, {{"weaponEquippedUID", "nope"}, {"clothEquippedUID", "ghost"}})},
       {{kB, {{"weaponEquippedUID", "wB"}, {"clothEquippedUID", "cB"}}}},
       StartWearers()},
      {"takes items off the dweller who wore them",
       {Sent(kA, {{"weaponEquippedUID", "wB"}, {"clothEquippedUID", "cB"}, {"maxHealth", 999}, {"health", 999}})},
       {{kA, {{"weaponEquippedUID", "wB"}, {"clothEquippedUID", "cB"}, {"maxHealth", 123}, {"health", 123}}},
        {kB, {{"weaponEquippedUID", ""}, {"clothEquippedUID", ""}}}},
       With(StartWearers(), {{"wB", kA}, {"cB", kA}})},
      {"swaps weapons between two dwellers in one call",
       {Sent(kA, {{"weaponEquippedUID", "wB"}}), Sent(kB, {{"weaponEquippedUID", "wA"}})},
       {{kA, {{"weaponEquippedUID", "wB"}}}, {kB, {{"weaponEquippedUID", "wA"}, {"clothEquippedUID", "cB"}}}},
       With(StartWearers(), {{"wB", kA}, {"wA", kB}})},
      {"unequips with an empty uid",
       {Sent(kB, {{"weaponEquippedUID", ""}, {"clothEquippedUID", ""}})},
       {{kB, {{"weaponEquippedUID", ""}, {"clothEquippedUID", ""}}}},
       With(StartWearers(), {{"wB", ""}, {"cB", ""}})},
      {"bounds max health by the fighter row plus the cloth's defense",
       {Sent(kA, {{"clothEquippedUID", "cA"}, {"maxHealth", 500}, {"health", 600}})},
       {{kA, {{"maxHealth", 120}, {"health", 120}}}},
       With(StartWearers(), {{"cA", kA}})},
      {"bounds max health by the definition when it beats the fighter row",
       {Sent(kC, {{"maxHealth", 500}, {"health", 150}})},
       {{kC, {{"maxHealth", 140}, {"health", 140}}}},
       StartWearers()},
      {"bounds by the fighter level stored, and by the cloth kept on",
       {Sent(kB, {{"trainingLevel", 20}, {"maxHealth", 1000}, {"health", 1000}})},
       {{kB, {{"trainingLevel", 5}, {"maxHealth", 163}, {"health", 163}}}},
       StartWearers()},
      {"takes lower values and clamps health between zero and max health",
       {Sent(kA, {{"maxHealth", 90}, {"health", 95}}), Sent(kC, {{"maxHealth", 130}, {"health", -4}})},
       {{kA, {{"maxHealth", 90}, {"health", 90}}}, {kC, {{"maxHealth", 130}, {"health", 0}}}},
       StartWearers()},
      {"never stores a negative max health",
       {Sent(kA, {{"maxHealth", -10}, {"health", -5}})},
       {{kA, {{"maxHealth", 0}, {"health", 0}}}},
       StartWearers()},
      {"takes the battle and travel flags",
       {Sent(kA, {{"isSquadTeamMemberDead", true},
                  {"isExploring", true},
                  {"isOutsideZizeriz", true},
                  {"isRecovering", true}})},
       {{kA,
         {{"isSquadTeamMemberDead", true}, {"isExploring", true}, {"isOutsideZizeriz", true}, {"isRecovering", true}}}},
       StartWearers()},
      {"never takes levels, trainings, the room, power, the definition, the class or timestamps",
       {Sent(kA, {{"trainingLevel", 9},
                  {"foodLevel", 9},
                  {"accountLevel", 9},
                  {"gunpowderLevel", 9},
                  {"moduleUID", "zizeriz_module_1_1"},
                  {"power", 9999},
                  {"baseData", "dweller_10"},
                  {"dwellerClass", 3},
                  {"isTraining", true},
                  {"timestampStartTraining", 5},
                  {"trainingDuration", 5},
                  {"trainingWasCompleted", true},
                  {"isFoodTraining", true},
                  {"timestampStartRecovering", 77}})},
       {{kA, Dweller(kA, 1, 100)}},
       StartWearers()},
      {"ignores unknown uids",
       {Sent("dweller_40", {{"weaponEquippedUID", "wA"}, {"isExploring", true}}),
        Sent("", {{"weaponEquippedUID", "wA"}})},
       {{kA, Dweller(kA, 1, 100)}, {kB, Dweller(kB, 5, 163, "wB", "cB")}},
       StartWearers()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Prepared();
    const json::Value reply = Update(p, c.records);
    // Decoding into the record type checks the reply's shape; the raw `reply` is kept too, since
    // the slices below are compared as JSON.
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(reply);
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.errorCode, "");
    EXPECT_EQ(r.now, now_);
    // The prepared fighter of level 5 meets the first chapter's training mission.
    EXPECT_TRUE(r.updatePlayerMissions);
    EXPECT_EQ(reply["playerDwellersData"], State(p, kStatePlayerDwellersData));
    EXPECT_EQ(reply["playerMissionsData"], State(p, kStatePlayerMissionsData));
    // Records with unknown uids must not be added, so the count stays at three in each row,
    // including the one that sends "dweller_40" and an empty uid.
    EXPECT_EQ(State(p, kStatePlayerDwellersData)["dwellers"].size(), 3u);
    for (const auto& [uid, fields] : c.want) {
      const json::Value stored = StoredDweller(p, uid);
      for (const auto& [k, v] : fields.items()) EXPECT_EQ(stored[k], v) << uid << "." << k;
    }
    // Equipping has two sides: the dweller's record names the item and the item names its wearer.
    // `want` covers the first, this covers the second, including the item that came off and the
    // dweller who lost it.
    EXPECT_EQ(Wearers(p), c.wearers);
    // Equipping reads the repair slots to keep wR out of use but must not change them.
    EXPECT_EQ(State(p, kStateRepairWorkshopData), StartRepair());
  }
}

// A record may report a fall, but only a revive (or the squad's return home) undoes one: the
// client's records never carry the flag set.
TEST_F(DwellerFunctionsTest, AFallenDwellerComesBackOnlyByARevive) {
  // The stored flag afterwards is `stored || sent`, and the four rows are the full truth table. A
  // false from the client carries no news, because its records lack the flag even for a fallen
  // dweller.
  struct Row {
    const char* name;
    bool stored;
    bool sent;
    bool after;
  };
  const Row rows[] = {
      {"a record clears the fall", true, false, true},
      {"a record reports a fall", false, true, true},
      {"a fallen dweller's record says so", true, true, true},
      {"alive and said alive", false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Player p = Prepared();
    json::Value dwellers = StartDwellers();
    // kA is the first entry of StartDwellers. The flag is put into the state directly, before the
    // update, so that the row's starting point doesn't depend on the server accepting a reported
    // fall.
    dwellers["dwellers"][0]["isSquadTeamMemberDead"] = row.stored;
    SetState(p, kStatePlayerDwellersData, dwellers);
    // The two extra fields show that keeping the fall doesn't block the rest of the record. A
    // health of 50 lies below kA's bound of 100 and is taken as sent.
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(
        Update(p, {Sent(kA, {{"isSquadTeamMemberDead", row.sent}, {"isExploring", true}, {"health", 50}})}));
    ASSERT_TRUE(r.success);
    const json::Value stored = StoredDweller(p, kA);
    EXPECT_EQ(stored["isSquadTeamMemberDead"], row.after);
    EXPECT_EQ(stored["isExploring"], true);  // the other flags are the client's
    EXPECT_EQ(stored["health"], 50);
    ASSERT_EQ(r.playerDwellersData.dwellers.size(), 3u);
    // Index 0 works because an update keeps the order of the stored list.
    EXPECT_EQ(r.playerDwellersData.dwellers[0].isSquadTeamMemberDead, row.after);

    // The row with a living dweller ends here, as there is no fall to revive;
    // ReviveCostsTheTitlePrice covers that refusal.
    if (!row.after) continue;
    // Read before the revive, because the wallet is whatever NewPlayer gave. The test below checks
    // just that HC went down; the exact price is pinned in ReviveCostsTheTitlePrice.
    const int64_t hc = State(p, kStateVirtualCurrency)["HC"].get<int64_t>();
    const auto revived = Decoded<burrow::DwellerReviveResponse>(Call(p, "reviveDweller", {{"dweller_uid", kA}}));
    ASSERT_TRUE(revived.success) << revived.errorCode;
    EXPECT_EQ(StoredDweller(p, kA)["isSquadTeamMemberDead"], false);
    EXPECT_LT(revived.hc, hc);
  }
}

// A value the rules forbid is dropped field by field, but a request of the wrong shape is refused
// as a whole. The server therefore has to check all records before it stores the first one.
TEST_F(DwellerFunctionsTest, MalformedRequestsChangeNothing) {
  // This record is valid and stands before the broken one in most requests. Were records applied
  // as they are read, wA would end up on kA and `isExploring` would be true before the error was
  // found.
  const json::Value good = Sent(kA, {{"weaponEquippedUID", "wA"}, {"isExploring", true}});
  // Covers a missing list, two values that are no list, an entry that is no record, fields that
  // are null or of another type, and a record with nothing but its uid. 1 for a flag and "100" for
  // a number are refused, not converted.
  const json::Value requests[] = {
      json::Value::object(),
      {{"dwellers", json::Value::object()}},
      {{"dwellers", "dweller_0"}},
      {{"dwellers", {good, 5}}},
      {{"dwellers", {good, Sent(kB, {{"health", "100"}})}}},
      {{"dwellers", {good, Sent(kB, {{"maxHealth", nullptr}})}}},
      {{"dwellers", {good, Sent(kB, {{"weaponEquippedUID", nullptr}})}}},
      {{"dwellers", {good, Sent(kB, {{"clothEquippedUID", 3}})}}},
      {{"dwellers", {good, Sent(kB, {{"isExploring", 1}})}}},
      {{"dwellers", {good, Sent(kB, {{"isSquadTeamMemberDead", "true"}})}}},
      {{"dwellers", {good, Sent(kB, {{"uid", 1}})}}},
      {{"dwellers", {good, json::Value{{"uid", kB}}}}},
  };
  for (const json::Value& request : requests) {
    SCOPED_TRACE(request.dump());
    const Player p = Prepared();
    const json::Value reply = Call(p, "updateDwellersData", request);
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(reply);
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.errorCode, "REFUSED_BAD_REQUEST");
    EXPECT_EQ(r.error, "REFUSED_BAD_REQUEST");
    EXPECT_EQ(State(p, kStatePlayerDwellersData), StartDwellers());
    EXPECT_EQ(State(p, kStateItems), StartItems());
  }
}

// An empty list is a valid request with nothing to do and succeeds, unlike the missing list above.
// The reply still carries the three dwellers.
TEST_F(DwellerFunctionsTest, AnEmptyListChangesNothing) {
  const Player p = Prepared();
  const auto r = Decoded<burrow::PlayerDwellersDataResponse>(Update(p, json::Value::array()));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.playerDwellersData.dwellers.size(), 3u);
  EXPECT_EQ(State(p, kStatePlayerDwellersData), StartDwellers());
  EXPECT_EQ(State(p, kStateItems), StartItems());
}

// ---- moves and trainings
//
// The shelter used below, from the repository's game data: a command center (4 places), a
// gym at level 1 (2 places, fighter cap 5), two account offices, a kitchen and an armourer
// academy at level 1 (2 places, cap 4), a print shop (90 SC/h, 2 places, the account level 1
// adds 10 SC/h), a repair workshop (1 place; one dweller takes 10 % off a job). Next durations
// from level 1: fighter 120 s, account 300 s, food 300 s, gunpowder 600 s. Speed-ups: free
// up to 60 s, then 2 HC a started minute; 2 s of the time left are the player's.

constexpr const char* kCenter = "zizeriz_module_0_0";
constexpr const char* kGym = "zizeriz_module_0_2";
constexpr const char* kOffice = "zizeriz_module_0_3";
// A second office of the same type as kOffice, for moves that change the room but not the training
// track.
constexpr const char* kOffice2 = "zizeriz_module_0_4";
constexpr const char* kKitchen = "zizeriz_module_0_5";
constexpr const char* kArmoury = "zizeriz_module_0_6";
// Has one place and no training track, and its occupant shortens repair jobs.
constexpr const char* kRepairRoom = "zizeriz_module_0_7";
constexpr const char* kPrint = "zizeriz_module_1_0";
// Shelter gives this module an empty type and level 0. It exists in the list of rooms, yet a move
// into it is refused like a move to an unknown uid.
constexpr const char* kEmptySlot = "zizeriz_module_1_1";

// Names one track's fields in the stored dweller, so one test body can run over the three tracks.
// `name` also goes into the function names, as in "start" + "Food" + "TrainingDweller".
// `firstDuration` is in seconds.
struct TrackKeys {
  const char* name;  // "Account", …
  const char* room;
  const char* level;
  const char* training;
  const char* start;
  const char* duration;
  const char* completed;
  const char* expiration;
  int64_t firstDuration;  // from level 1
  int rows;               // the table's length
};
// Tests pick tracks by index: 0 is account, 1 food, 2 gunpowder. Reordering the rows would give
// those tests another track than the rooms they set up.
const TrackKeys kTracks[] = {
    {"Account", kOffice, "accountLevel", "isAccountTraining", "timestampStartAccountTraining",
     "accountTrainingDuration", "accountTrainingWasCompleted", "timestampExpirationAccountTraining", 300, 20},
    {"Food", kKitchen, "foodLevel", "isFoodTraining", "timestampStartFoodTraining", "foodTrainingDuration",
     "foodTrainingWasCompleted", "timestampExpirationFoodTraining", 300, 20},
    {"Gunpowder", kArmoury, "gunpowderLevel", "isGunpowderTraining", "timestampStartGunpowderTraining",
     "gunpowderTrainingDuration", "gunpowderTrainingWasCompleted", "timestampExpirationGunpowderTraining", 600, 20},
};

// A track running since `startMs` for `duration` seconds (or completed).
json::Value Running(const TrackKeys& t, int64_t startMs, int64_t duration, bool completed = false) {
  // Running and completed exclude each other, so one argument sets both flags. Stamps are
  // milliseconds and durations seconds: a start at T for 300 s expires at T + 300'000.
  return {{t.training, !completed},
          {t.start, startMs},
          {t.duration, duration},
          {t.completed, completed},
          {t.expiration, startMs + duration * 1000}};
}
// The fighter track has four fields and no expiration stamp, so it can't share Running with the
// other tracks.
json::Value Fighter(int64_t startMs, int64_t duration, bool completed = false) {
  return {{"isTraining", !completed},
          {"timestampStartTraining", startMs},
          {"trainingDuration", duration},
          {"trainingWasCompleted", completed}};
}
// Differs from Fighter(0, 0), which would still say that a training is running.
json::Value FighterCleared() {
  return {
      {"isTraining", false}, {"timestampStartTraining", 0}, {"trainingDuration", 0}, {"trainingWasCompleted", false}};
}
// The idle form of a track after a collection, a cancel or a move away. Stamps and duration have
// to be zero as well as the flags, or ExpectFields reports the leftover.
json::Value Cleared(const TrackKeys& t) {
  return {{t.training, false}, {t.start, 0}, {t.duration, 0}, {t.completed, false}, {t.expiration, 0}};
}
// Fields of `b` win over those of `a`, which is a copy, so the caller's value stays as it was.
// Nested values are replaced whole.
json::Value Merged(json::Value a, const json::Value& b) {
  for (const auto& [k, v] : b.items()) a[k] = v;
  return a;
}

// Adds rooms to the dwellers. Where a dweller stands is stored twice, as `moduleUID` in its record
// and as an entry in the room's `dwellersInside`, and the helpers here set up and check both
// sides.
class TrainingTest : public DwellerFunctionsTest {
 protected:
  // The shelter above; `where` puts dwellers in rooms, `changes` go over their records.
  Player Shelter(const std::map<std::string, std::string>& where,
                 const std::map<std::string, json::Value>& changes = {}, int64_t hc = 100) {
    Player p = Prepared();
    json::Value dwellers = StartDwellers();
    for (json::Value& d : dwellers["dwellers"]) {
      const std::string uid = d["uid"].get<std::string>();
      // A dweller not named in `where` stays in the command center. `changes` come second, so a
      // room given there would win over `where`.
      if (const auto it = where.find(uid); it != where.end()) d["moduleUID"] = it->second;
      if (const auto it = changes.find(uid); it != changes.end()) d = Merged(d, it->second);
    }
    // Starts from the rooms a new player has and rewrites those listed in `kinds`. A uid that the
    // stored list lacks is not added.
    json::Value rooms = State(p, kStateZizerizProgressData);
    const std::map<std::string, std::pair<const char*, int>> kinds = {
        {kCenter, {"zizeriz_module_command_center", 1}},
        {kGym, {"zizeriz_module_gym", 1}},
        {kOffice, {"zizeriz_module_account_office", 1}},
        {kOffice2, {"zizeriz_module_account_office", 1}},
        {kKitchen, {"zizeriz_module_kitchen", 1}},
        {kArmoury, {"zizeriz_module_armourer_academy", 1}},
        {kRepairRoom, {"zizeriz_module_repair_workshop", 1}},
        {kPrint, {"zizeriz_module_print_shop", 1}},
        {kEmptySlot, {"", 0}}};
    for (json::Value& room : rooms["modules"]) {
      const std::string uid = room["uid"].get<std::string>();
      if (const auto it = kinds.find(uid); it != kinds.end()) {
        room["settingsDataUID"] = it->second.first;
        room["currentLevel"] = it->second.second;
        room["isBuilding"] = false;
        // Stamped with the current test time, so no production is pending unless a test moves the
        // stamp back with ChangeRoom.
        room["timestampLastProduction"] = now_;
        room["currentProductionAmount"] = 0;
      }
      // Derived from the dwellers after their changes, for the rooms outside `kinds` too, so the
      // two sides agree from the start. Names follow the order of StartDwellers: kA, kB, kC.
      json::Value inside = json::Value::array();
      for (const json::Value& d : dwellers["dwellers"]) {
        if (d["moduleUID"] == uid) inside.push_back(d["uid"]);
      }
      room["dwellersInside"] = inside;
    }
    SetState(p, kStatePlayerDwellersData, dwellers);
    SetState(p, kStateZizerizProgressData, rooms);
    // 500 SC is the same for each shelter; just the HC varies, since speed-ups and revives are
    // paid in it.
    SetWallet(p, hc, 500);
    return p;
  }
  json::Value Room(const Player& p, const std::string& uid) {
    const json::Value rooms = State(p, kStateZizerizProgressData);
    for (const json::Value& r : rooms["modules"]) {
      if (r["uid"] == uid) return r;
    }
    return json::Value();
  }
  // Reads the slice, changes one room and writes the slice back. A uid that isn't found changes
  // nothing and gives no error, so a mistyped room shows up later as a failed expectation.
  void ChangeRoom(const Player& p, const std::string& uid, const json::Value& changes) {
    json::Value rooms = State(p, kStateZizerizProgressData);
    for (json::Value& r : rooms["modules"]) {
      if (r["uid"] == uid) r = Merged(r, changes);
    }
    SetState(p, kStateZizerizProgressData, rooms);
  }
  int64_t Hc(const Player& p) { return State(p, kStateVirtualCurrency)["HC"].get<int64_t>(); }
  // Every slice a refused call must leave as it was.
  json::Value Snapshot(const Player& p) {
    // The slices form one array, so a single comparison covers dwellers, rooms, wallet and repair
    // jobs. Take it after the setup calls and before the call under test.
    return {State(p, kStatePlayerDwellersData), State(p, kStateZizerizProgressData), State(p, kStateVirtualCurrency),
            State(p, "_repairJobs")};
  }
  // The kind is sent even when empty, because the server refuses a move request that lacks the
  // key. Its value doesn't decide the move: the test below sends a text that is no room type and
  // still succeeds.
  json::Value Move(const Player& p, const std::string& uid, const std::string& room, const std::string& kind = "") {
    return Call(p, "updateDwellerModuleData",
                {{"dweller_uid", uid}, {"module_uid", room}, {"settings_module_uid", kind}});
  }
  // Checks just the fields named, so a row can list what matters to it. To prove that a field was
  // cleared, its zero has to be listed, which is what Cleared and FighterCleared are for.
  static void ExpectFields(const json::Value& stored, const json::Value& fields) {
    for (const auto& [k, v] : fields.items()) EXPECT_EQ(stored[k], v) << k;
  }
};

// A move has to update the dweller, both rooms and the trainings tied to them in one call. A
// training survives a move between rooms of its own track and is dropped on leaving that track's
// room.
TEST_F(TrainingTest, MovesKeepRoomsAndTrainingsInStep) {
  // The table is built before a player exists and uses this constant for its stamps. It matches
  // the server's clock as long as the test doesn't advance `now_`.
  const int64_t t0 = testing::kTestNow;
  const TrackKeys& account = kTracks[0];
  const TrackKeys& food = kTracks[1];
  struct MoveCase {
    const char* name;
    std::map<std::string, std::string> where;
    std::map<std::string, json::Value> changes;
    const char* to;
    json::Value want;  // fields of kA after the move
  };
  // Account level 4 equals the cap of a level 1 office, so nothing starts there. The fighter
  // training is cleared on leaving the gym but left alone between two rooms that aren't gyms. In
  // the last row two dwellers already stand in the one-place workshop and a third gets in, while a
  // gym holding exactly its two places refuses one in the next test.
  const MoveCase cases[] = {
      {"entering an office starts the account training at our clock",
       {},
       {},
       kOffice,
       Merged(Running(account, t0, 300), {{"moduleUID", kOffice}})},
      {"leaving an office for a kitchen clears the one and starts the other",
       {{kA, kOffice}},
       {{kA, Running(account, t0 - 5000, 300)}},
       kKitchen,
       Merged(Merged(Cleared(account), Running(food, t0, 300)), {{"moduleUID", kKitchen}})},
      {"between two offices a running training goes on",
       {{kA, kOffice}},
       {{kA, Running(account, t0 - 5000, 300)}},
       kOffice2,
       Running(account, t0 - 5000, 300)},
      {"a completed, uncollected training stays completed in the next office",
       {{kA, kOffice}},
       {{kA, Running(account, t0 - 400000, 300, true)}},
       kOffice2,
       Running(account, t0 - 400000, 300, true)},
      {"a dweller at the office's cap starts nothing",
       {},
       {{kA, {{"accountLevel", 4}}}},
       kOffice,
       Merged(Cleared(account), {{"accountLevel", 4}})},
      {"leaving the gym drops the fighter training, completed or not",
       {{kA, kGym}},
       {{kA, Fighter(t0 - 200000, 120, true)}},
       kPrint,
       FighterCleared()},
      {"between rooms of other types the fighter training stays",
       {{kA, kPrint}},
       {{kA, Fighter(t0 - 200000, 120, true)}},
       kCenter,
       Fighter(t0 - 200000, 120, true)},
      {"entering a gym starts nothing: the client asks for the start",
       {},
       {},
       kGym,
       Merged(FighterCleared(), {{"moduleUID", kGym}})},
      {"an over-full room still takes dwellers",
       {{kB, kRepairRoom}, {kC, kRepairRoom}},
       {},
       kRepairRoom,
       {{"moduleUID", kRepairRoom}}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Shelter(c.where, c.changes);
    const json::Value reply = Move(p, kA, c.to, "whatever the client shows");
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(reply);
    ASSERT_TRUE(r.success) << reply.dump();
    EXPECT_EQ(r.now, now_);
    EXPECT_EQ(reply["playerDwellersData"], State(p, kStatePlayerDwellersData));
    ExpectFields(StoredDweller(p, kA), c.want);
    // The rooms follow the dweller: listed in the new room only, last.
    const json::Value rooms = State(p, kStateZizerizProgressData);
    // Goes through the whole list of rooms, so a dweller left behind in the old room, or listed
    // twice across rooms, fails here.
    for (const json::Value& room : rooms["modules"]) {
      const json::Value& inside = room["dwellersInside"];
      // Strings compared as strings: GCC 12 at -O3 misreads a json-to-json compare as out of bounds.
      const bool listed = std::any_of(inside.begin(), inside.end(), [](const json::Value& d) {
        return d.is_string() && d.get_ref<const std::string&>() == kA;
      });
      EXPECT_EQ(listed, room["uid"] == c.to) << room["uid"];
      if (listed) {
        EXPECT_EQ(inside.back(), kA);
      }
    }
  }
}

TEST_F(TrainingTest, RefusedMovesChangeNothing) {
  struct RefusedCase {
    const char* name;
    std::map<std::string, std::string> where;
    json::Value request;
    const char* text;
  };
  // The gym has two places at level 1, so kB and kC fill it. An unknown uid and a module without a
  // room get the same text. A missing key and a wrong type are both bad requests, told apart from
  // a well-formed uid that isn't found.
  const RefusedCase cases[] = {
      {"a full room",
       {{kB, kGym}, {kC, kGym}},
       {{"dweller_uid", kA}, {"module_uid", kGym}, {"settings_module_uid", ""}},
       "REFUSED_CAP_REACHED"},
      {"an unknown room",
       {},
       {{"dweller_uid", kA}, {"module_uid", "zizeriz_module_9_9"}, {"settings_module_uid", ""}},
       "REFUSED_NOT_FOUND"},
      {"a slot without a room",
       {},
       {{"dweller_uid", kA}, {"module_uid", kEmptySlot}, {"settings_module_uid", ""}},
       "REFUSED_NOT_FOUND"},
      {"an unknown dweller",
       {},
       {{"dweller_uid", "dweller_40"}, {"module_uid", kGym}, {"settings_module_uid", ""}},
       "REFUSED_NOT_FOUND"},
      {"a missing key", {}, {{"dweller_uid", kA}, {"module_uid", kGym}}, "REFUSED_BAD_REQUEST"},
      {"a key of the wrong type",
       {},
       {{"dweller_uid", 3}, {"module_uid", kGym}, {"settings_module_uid", ""}},
       "REFUSED_BAD_REQUEST"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Player p = Shelter(c.where);
    const json::Value before = Snapshot(p);
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(Call(p, "updateDwellerModuleData", c.request));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.errorCode, c.text);
    EXPECT_EQ(r.error, c.text);
    // A move touches several slices, so a refusal found halfway would show as a room or a training
    // changed without the other.
    EXPECT_EQ(Snapshot(p), before);
  }
  // Already there: nothing to do.
  const Player p = Shelter({});
  // A repeated move to the same room succeeds without a trace: the dweller isn't appended a second
  // time and no training restarts.
  const json::Value before = Snapshot(p);
  EXPECT_TRUE(Decoded<burrow::PlayerDwellersDataResponse>(Move(p, kA, kCenter)).success);
  EXPECT_EQ(Snapshot(p), before);
}

// Leaving a room changes its production rate or its repair bonus. What was earned up to now must
// be settled with the old occupants first, or the move would alter the past.
TEST_F(TrainingTest, AMoveBooksProductionAndLatchesRepairsFirst) {
  // An hour in the print shop with one dweller: 90 + 10 SC booked before it leaves.
  {
    const Player p = Shelter({{kA, kPrint}});
    // Has to follow Shelter, which stamps the room with the current time. Moving the stamp back by
    // 3'600'000 ms leaves exactly one hour to book.
    ChangeRoom(p, kPrint, {{"timestampLastProduction", now_ - 3'600'000}});
    ASSERT_TRUE(Move(p, kA, kCenter)["success"].get<bool>());
    // The 10 SC/h come from the dweller's account level, so booking after its departure would lose
    // them for the hour it worked.
    EXPECT_DOUBLE_EQ(Room(p, kPrint)["currentProductionAmount"].get<double>(), 100.0);
    // The stamp moves along with the booking; left at the old time, the same hour would be booked
    // again.
    EXPECT_EQ(Room(p, kPrint)["timestampLastProduction"], now_);
  }
  // A repair of 100 s with 11 s left is ready while one dweller works there (10 s off): it
  // stays ready after the dweller leaves.
  {
    const Player p = Shelter({{kA, kRepairRoom}});
    json::Value repair = StartRepair();
    // One dweller takes 10 % of 100 s off, so 11 s left become 1 s, which lies within the 2 s
    // granted to the player. Once the dweller is gone the job would count 11 s again, hence the
    // need to record that it was ready.
    repair["slotDatas"][0]["expirationTimestamp"] = now_ + 11'000;
    SetState(p, kStateRepairWorkshopData, repair);
    // The server's own entry for the job, next to the slot the client sees. A zero `readyAtMs`
    // means readiness hasn't been recorded yet; the move is expected to fill it in.
    SetState(p, "_repairJobs",
             {{"slot_1", {{"itemInstanceId", "wR"}, {"totalSec", 100}, {"adSpeedups", 0}, {"readyAtMs", 0}}}});
    ASSERT_TRUE(Move(p, kA, kCenter)["success"].get<bool>());
    EXPECT_EQ(State(p, "_repairJobs")["slot_1"]["readyAtMs"], now_);
  }
  // A gym whose construction is due counts as built: it takes the dweller.
  {
    const Player p = Shelter({});
    // 59 of 60 s have passed, so 1 s is left, within the 2 s granted. The stored room still says
    // level 0 and building, and the move has to finish the construction before it judges whether
    // the room can take a dweller.
    ChangeRoom(p, kGym,
               {{"currentLevel", 0},
                {"isBuilding", true},
                {"timestampStartBuilding", now_ - 59'000},
                {"buildingDuration", 60}});
    ASSERT_TRUE(Move(p, kA, kGym)["success"].get<bool>());
    EXPECT_EQ(Room(p, kGym)["currentLevel"], 1);
    EXPECT_EQ(Room(p, kGym)["isBuilding"], false);
  }
}

// One call moves several dwellers under the same rules as a single move: rooms are updated on both
// sides and the account training starts on entering the office.
TEST_F(TrainingTest, BetweenModulesMovesTheListedDwellersOfTheFromRoom) {
  const Player p = Shelter({{kB, kPrint}});
  // The two lists sent empty play no part in the result, and the refused call below leaves them
  // out without being called a bad request. `to_dwellers` names who moves.
  const json::Value reply = Call(p, "processDwellersMovementAtZizerizBetweenModules",
                                 {{"from_module_uid", kCenter},
                                  {"from_dwellers", json::Value::array()},
                                  {"to_module_uid", kOffice},
                                  {"to_dwellers", {kB, kC, kA}},
                                  {"dwellersToUpdate", json::Value::array()}});
  const auto r = Decoded<burrow::ZizerizProgressDataResponse>(reply);
  ASSERT_TRUE(r.success) << reply.dump();
  EXPECT_EQ(reply["zizerizProgressData"], State(p, kStateZizerizProgressData));
  EXPECT_EQ(r.hc, 100);
  EXPECT_EQ(r.sc, 500);
  EXPECT_GE(r.playerLevel, 1);
  // kB is skipped without an error because it stands in the print shop, not in the from room. The
  // others are appended in the order of the request, kC before kA, which differs from the order of
  // the dwellers' list.
  EXPECT_EQ(Room(p, kOffice)["dwellersInside"], json::Value({kC, kA}));
  EXPECT_EQ(StoredDweller(p, kB)["moduleUID"], kPrint);  // not in the from room
  EXPECT_EQ(StoredDweller(p, kA)["isAccountTraining"], true);

  const json::Value before = Snapshot(p);
  // The from room is unknown while the target exists and has space, so the refusal comes from the
  // from room alone.
  const auto refused = Decoded<burrow::ZizerizProgressDataResponse>(
      Call(p, "processDwellersMovementAtZizerizBetweenModules",
           {{"from_module_uid", "nowhere"}, {"to_module_uid", kGym}, {"to_dwellers", {kB}}}));
  EXPECT_FALSE(refused.success);
  EXPECT_EQ(refused.error, "REFUSED_NOT_FOUND");
  EXPECT_EQ(Snapshot(p), before);
}

TEST_F(TrainingTest, FighterTrainingStartsInTheGymWithOurDuration) {
  // The duration of 5 s and the level of 20 are what a client might claim. The server takes
  // neither: the training lasts the 120 s of the next row, counted from the stored level 1.
  const auto start = [&](const Player& p, const std::string& room) {
    return Call(
        p, "startTrainingDweller",
        {{"dwellerUID", kA}, {"trainingDuration", 5}, {"currentTrainingLevel", 20}, {"currentModuleUID", room}});
  };
  // From elsewhere: moved in first, then trained for the next row's 120 s.
  {
    const Player p = Shelter({});
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(start(p, kGym));
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.now, now_);
    ExpectFields(StoredDweller(p, kA), Merged(Fighter(now_, 120), {{"moduleUID", kGym}, {"trainingLevel", 1}}));
    EXPECT_EQ(Room(p, kGym)["dwellersInside"], json::Value({kA}));
    // A running training goes on.
    now_ += 30'000;
    ASSERT_TRUE(start(p, kGym)["success"].get<bool>());
    ExpectFields(StoredDweller(p, kA), Fighter(now_ - 30'000, 120));
  }
  // At the gym's cap, into a room that is no gym, into a full gym: refused, nothing changes.
  const std::pair<Player, const char*> refused[] = {
      {Shelter({{kA, kGym}}, {{kA, {{"trainingLevel", 5}}}}), "REFUSED_MAX_LEVEL"},
      {Shelter({}), "REFUSED_NOT_FOUND"},
      {Shelter({{kB, kGym}, {kC, kGym}}), "REFUSED_CAP_REACHED"},
  };
  const char* rooms[] = {kGym, kOffice, kGym};
  for (size_t i = 0; i < std::size(refused); ++i) {
    SCOPED_TRACE(refused[i].second);
    const json::Value before = Snapshot(refused[i].first);
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(start(refused[i].first, rooms[i]));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.errorCode, refused[i].second);
    EXPECT_EQ(Snapshot(refused[i].first), before);
  }
}

// The client reports a finish by its own clock, so up to 2 s of remaining time are accepted.
// Finish and collection have to share that limit; otherwise a training reported as finished could
// be refused when collected.
TEST_F(TrainingTest, FinishIsTakenWithinTheToleranceOnly) {
  // Elapsed ms of a 600 s gunpowder training and of a 120 s fighter training → completed?
  const std::pair<int64_t, bool> edges[] = {
      {597'900, false}, {598'000, true}, {599'900, true}, {600'000, true}, {900'000, true}};
  const TrackKeys& gunpowder = kTracks[2];
  for (const auto& [elapsed, done] : edges) {
    SCOPED_TRACE(elapsed);
    // Dividing by five scales 600 s down to 120 s, but the 2 s stay 2 s. 597'900 / 5 is 119'580
    // ms, with 0.42 s left, so the fighter training is over in each row, even where the gunpowder
    // training isn't.
    const Player p = Shelter({{kA, kArmoury}, {kB, kGym}},
                             {{kA, Running(gunpowder, now_ - elapsed, 600)}, {kB, Fighter(now_ - elapsed / 5, 120)}});
    const auto r = Decoded<burrow::SimpleResponse>(Call(p, "finishGunpowderTrainingDweller", {{"dwellerUID", kA}}));
    // A report that comes too early still succeeds. It just leaves the training running, as the
    // two checks below show.
    EXPECT_TRUE(r.success);
    EXPECT_EQ(StoredDweller(p, kA)[gunpowder.completed], done);
    EXPECT_EQ(StoredDweller(p, kA)[gunpowder.training], !done);
    EXPECT_TRUE(Decoded<burrow::SimpleResponse>(Call(p, "finishTrainingDweller", {{"dwellerUID", kB}})).success);
    EXPECT_EQ(StoredDweller(p, kB)["trainingWasCompleted"], elapsed / 5 >= 118'000);
    // The collection follows the same line.
    const auto c = Decoded<burrow::DwellerGunpowderTrainingResponse>(
        Call(p, "collectGunpowderTrainingDweller", {{"dwellerUID", kA}}));
    EXPECT_EQ(c.success, done);
    EXPECT_EQ(c.error, done ? "" : "REFUSED_NOT_READY");
    // The refused reply carries level 0, not the dweller's level, while the stored record keeps
    // its 1.
    EXPECT_EQ(c.gunpowderLevel, done ? 2 : 0);
    EXPECT_EQ(StoredDweller(p, kA)["gunpowderLevel"], done ? 2 : 1);
  }
  const Player p = Shelter({});
  EXPECT_EQ(Decoded<burrow::SimpleResponse>(Call(p, "finishTrainingDweller", {{"dwellerUID", "dweller_40"}})).errorCode,
            "REFUSED_NOT_FOUND");
}

TEST_F(TrainingTest, ADueTrainingIsCollectedBeforeItsFinishArrives) {
  // 599.9 s of 600 s and 119.9 s of 120 s: over within the tolerance, no finish report yet.
  const TrackKeys& gunpowder = kTracks[2];
  // Neither training has its completed flag set. Each has 0.1 s left, so collection has to judge
  // by the clock and not wait for the flag.
  const Player p = Shelter({{kA, kArmoury}, {kB, kGym}},
                           {{kA, Running(gunpowder, now_ - 599'900, 600)}, {kB, Fighter(now_ - 119'900, 120)}});
  const auto g = Decoded<burrow::DwellerGunpowderTrainingResponse>(
      Call(p, "collectGunpowderTrainingDweller", {{"dwellerUID", kA}}));
  EXPECT_TRUE(g.success);
  EXPECT_EQ(g.gunpowderLevel, 2);
  const auto f = Decoded<burrow::DwellerTrainingResponse>(
      Call(p, "recollectTrainingDweller", {{"dwellerToUpdate", Sent(kB, {})}}));
  EXPECT_TRUE(f.success);
  EXPECT_EQ(f.trainingLevel, 6);
  ExpectFields(StoredDweller(p, kA), Merged(Cleared(gunpowder), {{"gunpowderLevel", 2}}));
  // Power grows by 4 a level from 36 at level 1, so level 6 has 36 + 5 * 4 = 56.
  ExpectFields(StoredDweller(p, kB), Merged(FighterCleared(), {{"trainingLevel", 6}, {"power", 56}}));
}

TEST_F(TrainingTest, FighterCollectionRaisesTheLevelAndItsStats) {
  // Completed at level 1 with the 20-defense cloth on: level 2, power 40, 110 + 20 health.
  const Player p =
      Shelter({{kA, kGym}}, {{kA, Merged(Fighter(now_ - 200'000, 120, true), {{"clothEquippedUID", "cA"}})}});
  // The sent record claims another level, power and room. The server uses it to find the dweller
  // and takes the rest from its own state, so the level becomes 2, not 26, and the dweller stays
  // in the gym.
  const json::Value sent = Merged(Sent(kA, {{"trainingLevel", 25}, {"power", 999}}), {{"moduleUID", kOffice}});
  const json::Value reply = Call(p, "recollectTrainingDweller", {{"dwellerToUpdate", sent}});
  const auto r = Decoded<burrow::DwellerTrainingResponse>(reply);
  ASSERT_TRUE(r.success) << reply.dump();
  EXPECT_EQ(r.trainingLevel, 2);
  EXPECT_EQ(r.hc, 100);
  // The higher level raises max health to 130 but doesn't heal: health stays at 100.
  ExpectFields(StoredDweller(p, kA),
               Merged(FighterCleared(),
                      {{"trainingLevel", 2}, {"power", 40}, {"maxHealth", 130}, {"health", 100}, {"moduleUID", kGym}}));
  // Nothing left to collect.
  const json::Value before = Snapshot(p);
  // The first collection cleared the track, so sending the same request twice can't raise the
  // level twice.
  const auto again =
      Decoded<burrow::DwellerTrainingResponse>(Call(p, "recollectTrainingDweller", {{"dwellerToUpdate", sent}}));
  EXPECT_FALSE(again.success);
  EXPECT_EQ(again.errorCode, "REFUSED_NOT_READY");
  EXPECT_EQ(Snapshot(p), before);
  // The last row keeps the level.
  const Player top = Shelter({{kA, kGym}}, {{kA, Merged(Fighter(now_ - 200'000, 120, true), {{"trainingLevel", 30}})}});
  EXPECT_EQ(Decoded<burrow::DwellerTrainingResponse>(
                Call(top, "recollectTrainingDweller", {{"dwellerToUpdate", Sent(kA, {})}}))
                .trainingLevel,
            30);
}

// A speed-up pays for the time left and collects in the same step, so the level rises at once and
// no separate collection follows.
TEST_F(TrainingTest, FighterSpeedUpChargesOurPriceOrChangesNothing) {
  struct PriceCase {
    const char* name;
    int64_t leftMs;  // of the running training
    int64_t hc;
    const char* text;  // "" when it succeeds
    int64_t hcAfter;
  };
  // Prices count from the time left minus 2 s. 62'000 ms become 60'000, still free; 62'001 become
  // 60'001, two started minutes for 4 HC; 122'000 become 120'000, also two. 122'001 start a third
  // minute and cost 6, more than the 5 in the wallet. A negative value is a training past its end,
  // which costs nothing.
  const PriceCase cases[] = {
      {"free at the free-time limit (62 s left, 2 s ours)", 62'000, 0, "", 0},
      {"just past the limit: two started minutes", 62'001, 4, "", 0},
      {"exactly enough", 122'000, 4, "", 0},
      {"one short", 122'001, 5, "REFUSED_NOT_ENOUGH_HC", 5},
      {"over already: free", -5'000, 7, "", 7},
  };
  for (const PriceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The start is derived from the time left: with 62'000 ms to go a 120 s training began 58 s
    // ago.
    const Player p = Shelter({{kA, kGym}}, {{kA, Fighter(now_ + c.leftMs - 120'000, 120)}}, c.hc);
    const json::Value before = Snapshot(p);
    const auto r = Decoded<burrow::DwellerTrainingResponse>(Call(p, "speedUpTrainingDweller", {{"dwellerUID", kA}}));
    EXPECT_EQ(r.success, std::string(c.text).empty());
    EXPECT_EQ(r.errorCode, c.text);
    EXPECT_EQ(Hc(p), c.hcAfter);
    if (r.success) {
      EXPECT_EQ(r.hc, c.hcAfter);
      EXPECT_EQ(r.trainingLevel, 2);
      ExpectFields(StoredDweller(p, kA), Merged(FighterCleared(), {{"trainingLevel", 2}, {"power", 40}}));
    } else {
      EXPECT_EQ(Snapshot(p), before);  // the level stays, no HC goes
    }
  }
  // The two texts the client tolerates, exactly on their conditions.
  const Player p = Shelter({{kA, kGym}}, {{kB, Fighter(now_ - 200'000, 120, true)}});
  const json::Value before = Snapshot(p);
  const std::pair<const char*, const char*> tolerated[] = {{"dweller_40", "Dweller not found!"},
                                                           {kA, "Training was already completed"},
                                                           {kB, "Training was already completed"}};
  for (const auto& [uid, text] : tolerated) {
    const auto r = Decoded<burrow::DwellerTrainingResponse>(Call(p, "speedUpTrainingDweller", {{"dwellerUID", uid}}));
    EXPECT_FALSE(r.success);
    EXPECT_EQ(r.errorCode, text);
  }
  EXPECT_EQ(Snapshot(p), before);
}

TEST_F(TrainingTest, ReviveCostsTheTitlePrice) {
  // The wallet holds exactly the price of 20 HC, so the revive succeeds and leaves zero. SC stays
  // at 500, and health comes back at the stored maximum of 110, not at the fighter row's 100.
  const Player p = Shelter({}, {{kA, {{"isSquadTeamMemberDead", true}, {"health", 0}, {"maxHealth", 110}}}}, 20);
  const auto r = Decoded<burrow::DwellerReviveResponse>(Call(p, "reviveDweller", {{"dweller_uid", kA}}));
  ASSERT_TRUE(r.success);
  EXPECT_EQ(r.hc, 0);
  EXPECT_EQ(r.sc, 500);
  ExpectFields(StoredDweller(p, kA), {{"isSquadTeamMemberDead", false}, {"health", 110}});
  // With 20 HC the dweller is alive, so the money is there but nothing to revive. With 19 it has
  // fallen and one HC is missing.
  const std::pair<int64_t, const char*> refused[] = {{20, "REFUSED_NOT_READY"}, {19, "REFUSED_NOT_ENOUGH_HC"}};
  for (const auto& [hc, text] : refused) {
    // `hc == 19` doubles as the flag for the fallen dweller, which ties the two rows to their
    // amounts. Changing an amount above means changing it here.
    const Player q = Shelter({}, {{kA, {{"isSquadTeamMemberDead", hc == 19}}}}, hc);
    const json::Value before = Snapshot(q);
    const auto rr = Decoded<burrow::DwellerReviveResponse>(Call(q, "reviveDweller", {{"dweller_uid", kA}}));
    EXPECT_FALSE(rr.success);
    EXPECT_EQ(rr.errorCode, text);
    EXPECT_EQ(Snapshot(q), before);
  }
}

// The three production tracks answer records of their own; read the common part of each.
struct TrackReply {
  // The defaults equal what a failed reply is expected to carry, so a field that was not filled in
  // reads as a refusal and not as a success.
  bool success = false;
  std::string error;
  int level = 0;
  int hc = 0;
  size_t dwellers = 0;
};
// The level comes in as an argument because the three records name that field differently; the
// other members have the same names in each.
template <class R>
TrackReply Common(const R& r, int level) {
  return {r.success, r.error, level, r.hc, r.playerDwellersData.dwellers.size()};
}

// Runs the account, food and gunpowder tracks through the same tests. The fighter track stays
// outside, since its function names, reply texts and start request differ.
class ResourceTrainingTest : public TrainingTest {
 protected:
  // Builds the function's name from action and track, such as "cancelFoodTrainingDweller", then
  // decodes the reply with that track's record. What is neither Account nor Food is read as
  // gunpowder, so a further track would need a branch of its own.
  TrackReply CallTrack(const Player& p, const TrackKeys& t, const std::string& action, const std::string& uid) {
    const json::Value reply = Call(p, action + t.name + "TrainingDweller", {{"dwellerUID", uid}});
    if (std::string(t.name) == "Account") {
      const auto r = Decoded<burrow::DwellerAccountTrainingResponse>(reply);
      return Common(r, r.accountLevel);
    }
    if (std::string(t.name) == "Food") {
      const auto r = Decoded<burrow::DwellerFoodTrainingResponse>(reply);
      return Common(r, r.foodLevel);
    }
    const auto r = Decoded<burrow::DwellerGunpowderTrainingResponse>(reply);
    return Common(r, r.gunpowderLevel);
  }
};

TEST_F(ResourceTrainingTest, StartsOnlyInTheTracksRoomBelowItsCap) {
  for (const TrackKeys& t : kTracks) {
    SCOPED_TRACE(t.name);
    // kB sits at level 4, the cap of these rooms at level 1, and kC stays in the command center.
    // That gives one dweller to start, one refused for its level and one refused for its room.
    const Player p = Shelter({{kA, t.room}, {kB, t.room}}, {{kB, {{t.level, 4}}}});
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(
        Call(p, std::string("start") + t.name + "TrainingDweller", {{"dwellerUID", kA}}));
    ASSERT_TRUE(r.success);
    ExpectFields(StoredDweller(p, kA), Running(t, now_, t.firstDuration));
    // Running: a second start changes nothing.
    now_ += 1000;
    const json::Value running = Snapshot(p);
    EXPECT_TRUE(
        Call(p, std::string("start") + t.name + "TrainingDweller", {{"dwellerUID", kA}})["success"].get<bool>());
    EXPECT_EQ(Snapshot(p), running);
    // Sets the clock back, so the refusals and the next track run at the same time as the first
    // start.
    now_ -= 1000;
    const std::pair<const char*, const char*> refused[] = {
        {kB, "REFUSED_MAX_LEVEL"}, {kC, "REFUSED_LOCKED"}, {"dweller_40", "REFUSED_NOT_FOUND"}};
    for (const auto& [uid, text] : refused) {
      const auto rr = Decoded<burrow::PlayerDwellersDataResponse>(
          Call(p, std::string("start") + t.name + "TrainingDweller", {{"dwellerUID", uid}}));
      EXPECT_FALSE(rr.success);
      EXPECT_EQ(rr.error, text);
      EXPECT_EQ(Snapshot(p), running);
    }
  }
}

TEST_F(ResourceTrainingTest, SpeedUpsCollectCancelsAndTheirRefusals) {
  for (const TrackKeys& t : kTracks) {
    SCOPED_TRACE(t.name);
    // 122 s left: 4 HC, exactly what the player has; level 1 → 2.
    {
      // The start is set so that 122 s are left whatever the track's length: 178 s ago for 300 s,
      // 478 s ago for 600 s. Less the 2 s that makes 120 s, two minutes at 2 HC.
      const Player p =
          Shelter({{kA, t.room}}, {{kA, Running(t, now_ + 122'000 - t.firstDuration * 1000, t.firstDuration)}}, 4);
      // Five seconds of production are pending. A new level changes what the room yields, so the
      // speed-up has to book them first; the stamp checked at the end of this block shows that it
      // did.
      ChangeRoom(p, t.room, {{"timestampLastProduction", now_ - 5000}});
      const TrackReply r = CallTrack(p, t, "speedUp", kA);
      ASSERT_TRUE(r.success) << r.error;
      EXPECT_EQ(r.level, 2);
      EXPECT_EQ(r.hc, 0);
      EXPECT_EQ(r.dwellers, 3u);
      EXPECT_EQ(Hc(p), 0);
      ExpectFields(StoredDweller(p, kA), Merged(Cleared(t), {{t.level, 2}}));
      EXPECT_EQ(Room(p, t.room)["timestampLastProduction"], now_);
    }
    // One HC short, a completed track, an idle track, an unknown dweller: nothing changes.
    {
      // One millisecond more than above starts a third minute, so the price is 6 HC against 4 in
      // the wallet. kB's track is completed but not collected, and kC has none running.
      const Player p = Shelter({{kA, t.room}, {kB, t.room}},
                               {{kA, Running(t, now_ + 122'001 - t.firstDuration * 1000, t.firstDuration)},
                                {kB, Running(t, now_ - 900'000, t.firstDuration, true)}},
                               4);
      const json::Value before = Snapshot(p);
      // Three of the texts come without the REFUSED_ prefix, and here a completed track and an
      // idle one are told apart, unlike in the fighter's speed-up.
      const std::pair<const char*, const char*> refused[] = {
          {kA, "REFUSED_NOT_ENOUGH_HC"}, {kB, "TRAINING_COMPLETED"}, {kC, "NOT_TRAINING"}, {"dweller_40", "NOT_FOUND"}};
      for (const auto& [uid, text] : refused) {
        const TrackReply r = CallTrack(p, t, "speedUp", uid);
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.error, text);
      }
      EXPECT_EQ(Snapshot(p), before);
      // The completed one is collected; the running one is cancelled without a refund.
      const TrackReply collected = CallTrack(p, t, "collect", kB);
      EXPECT_TRUE(collected.success);
      EXPECT_EQ(collected.level, 2);
      const TrackReply cancelled = CallTrack(p, t, "cancel", kA);
      EXPECT_TRUE(cancelled.success);
      EXPECT_EQ(cancelled.level, 1);
      EXPECT_EQ(cancelled.hc, 4);
      ExpectFields(StoredDweller(p, kA), Merged(Cleared(t), {{t.level, 1}}));
      EXPECT_EQ(CallTrack(p, t, "cancel", "dweller_40").error, "REFUSED_NOT_FOUND");
      // The cancel cleared kA's track, so there is nothing to collect, and the progress made
      // before it is gone.
      EXPECT_EQ(CallTrack(p, t, "collect", kA).error, "REFUSED_NOT_READY");
    }
    // At the table's end the level stays.
    {
      // The completed flag is what counts here; the duration of 60 s is arbitrary. With the level
      // at the table's length there is no next row, so collection clears the track and keeps the
      // level.
      const Player p =
          Shelter({{kA, t.room}}, {{kA, Merged(Running(t, now_ - 900'000, 60, true), {{t.level, t.rows}})}});
      EXPECT_EQ(CallTrack(p, t, "collect", kA).level, t.rows);
    }
  }
}

TEST_F(ResourceTrainingTest, MalformedRequestsChangeNothing) {
  // kA has an account training ready to collect. A handler that went on despite the malformed
  // request would have something to change, which the snapshot would reveal. One player serves the
  // whole list because no request may alter it.
  const Player p = Shelter({{kA, kOffice}}, {{kA, Running(kTracks[0], now_ - 900'000, 300, true)}});
  const json::Value before = Snapshot(p);
  // Types are checked even for values the server doesn't use, such as the duration sent as "120".
  // `reviveDweller` expects "dweller_uid", so "dwellerUID" counts as a missing key. In the last
  // request one number among the uids refuses the whole move.
  const std::pair<const char*, json::Value> requests[] = {
      {"collectAccountTrainingDweller", json::Value::object()},
      {"speedUpFoodTrainingDweller", {{"dwellerUID", 7}}},
      {"startTrainingDweller",
       {{"dwellerUID", kA}, {"trainingDuration", "120"}, {"currentTrainingLevel", 1}, {"currentModuleUID", kGym}}},
      {"recollectTrainingDweller", {{"dwellerToUpdate", kA}}},
      {"recollectTrainingDweller", {{"dwellerToUpdate", {{"uid", nullptr}}}}},
      {"reviveDweller", {{"dwellerUID", kA}}},
      {"processDwellersMovementAtZizerizBetweenModules",
       {{"from_module_uid", kOffice}, {"to_module_uid", kGym}, {"to_dwellers", {kA, 4}}}},
  };
  for (const auto& [function, request] : requests) {
    SCOPED_TRACE(function);
    // Read as raw JSON, since these functions answer with different records that share `success`
    // and `error`.
    const json::Value reply = Call(p, function, request);
    EXPECT_EQ(reply["success"], false);
    EXPECT_EQ(reply["error"], "REFUSED_BAD_REQUEST");
    EXPECT_EQ(Snapshot(p), before);
  }
}

}  // namespace
}  // namespace platform
