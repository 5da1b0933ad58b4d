// Dwellers on the local backend, against the repository's game data: dweller_0 starts with 100
// health, dweller_8 with 140; fighter rows give 100, 110, 120 … max health at levels 1, 2,
// 3 …; the suit01 cloth defends 20, suit02 23; the nambu needs fighter level 5.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "backend/records/DwellerRecords.h"
#include "platform/localbackend/ServerTestSupport.h"

namespace platform {
namespace {
namespace json = engine::json;

constexpr const char* kA = "dweller_0";  // level 1, wears nothing
constexpr const char* kB = "dweller_1";  // level 5, wears wB and cB
constexpr const char* kC = "dweller_8";  // level 1, its definition's 140 health beat the row's 100

// Builds an item record. `wearer` goes into character_equipped, the item's half of the link
// between item and dweller; the default empty string means that nobody wears it.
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

// Builds a full dweller record. One `health` value fills both health and maxHealth, and `level`
// becomes trainingLevel, the fighter level that item requirements and the health bound are
// measured against. Trainings and timestamps start at false or zero, so a value wrongly taken from
// a request shows when the stored record is compared.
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

// 163 is the most kB may have: 140 from the fighter row of level 5 plus 23 from its suit02.
json::Value StartDwellers() {
  return {{"dwellers", {Dweller(kA, 1, 100), Dweller(kB, 5, 163, "wB", "cB"), Dweller(kC, 1, 140)}}};
}

// Both halves of a link have to agree: wB and cB name kB here, and kB's record names them in
// StartDwellers. cX holds "-" in place of an empty wearer, and each case expects that value to
// come through untouched.
json::Value StartItems() {
  return {Item("wA", "weapon_US_knife01_A", "weapon"),  Item("w5", "weapon_JP_nambu01_A", "weapon"),
          Item("cA", "US_armor_suit01_A", "cloth"),     Item("wB", "weapon_US_knife02_A", "weapon", kB),
          Item("cB", "US_armor_suit02_A", "cloth", kB), Item("wR", "weapon_US_gun01_A", "weapon"),
          Item("cX", "US_armor_suit01_A", "cloth", "-")};
}

// slot_1 holds wR and expires 60000 after kTestNow, so at that time the repair is still running.
// This is what keeps wR from being equipped although the player owns it and nobody wears it.
json::Value StartRepair() {
  return {{"repairWorkshopTutorialState", 0},
          {"repairItemInstanceId", ""},
          {"slotDatas",
           {{{"slotId", "slot_1"}, {"playerItemInstanceId", "wR"}, {"expirationTimestamp", testing::kTestNow + 60000}},
            {{"slotId", "slot_2"}, {"playerItemInstanceId", ""}, {"expirationTimestamp", 0}}}}};
}

// The stored record of `uid` as the client would send it, with `changes` over it.
json::Value Sent(const std::string& uid, const json::Value& changes) {
  // The fallback for a uid that no stored dweller has. It gives "dweller_40" and the empty uid a
  // complete, well-typed record, so being unknown is all that is wrong with them.
  json::Value r = Dweller(uid, 1, 100);
  // Kept in a variable because looping over StartDwellers()["dwellers"] directly would, before
  // C++23, use a reference into a temporary already destroyed.
  const json::Value start = StartDwellers();
  for (const json::Value& d : start["dwellers"]) {
    if (d["uid"] == uid) r = d;
  }
  // Runs last so that a change wins over the stored value, the uid included: one malformed request
  // below replaces it with a number.
  for (const auto& [k, v] : changes.items()) r[k] = v;
  return r;
}

class DwellerFunctionsTest : public testing::ServerTest {
 protected:
  // Gives each call a new player, so no case sees what an earlier one stored. The three states
  // refer to each other by id and have to be set together.
  Player Prepared() {
    Player p = NewPlayer("dev-" + std::to_string(++players_));
    SetState(p, kStatePlayerDwellersData, StartDwellers());
    SetState(p, kStateItems, StartItems());
    SetState(p, kStateRepairWorkshopData, StartRepair());
    return p;
  }
  json::Value Update(const Player& p, json::Value records) {
    return Call(p, "updateDwellersData", {{"dwellers", std::move(records)}});
  }
  json::Value StoredDweller(const Player& p, const std::string& uid) {
    const json::Value stored = State(p, kStatePlayerDwellersData);
    for (const json::Value& d : stored["dwellers"]) {
      if (d["uid"] == uid) return d;
    }
    return json::Value();
  }
  // Maps each item's instanceId to its wearer. Comparing the whole map also catches an item that
  // vanished, or one that changed wearer without being named in the request.
  std::map<std::string, std::string> Wearers(const Player& p) {
    std::map<std::string, std::string> out;
    for (const json::Value& i : State(p, kStateItems)) {
      out[i["instanceId"].get<std::string>()] = i["character_equipped"].get<std::string>();
    }
    return out;
  }

  int players_ = 0;
};

// The wearers StartItems sets, written out as the expected baseline; an item added there needs an
// entry here, or the comparisons fail.
std::map<std::string, std::string> StartWearers() {
  return {{"wA", ""}, {"w5", ""}, {"cA", ""}, {"wB", kB}, {"cB", kB}, {"wR", ""}, {"cX", "-"}};
}
// Takes the map by value and overwrites the named entries, so a case states only the items whose
// wearer changes.
std::map<std::string, std::string> With(std::map<std::string, std::string> m,
                                        const std::map<std::string, std::string>& changes) {
  for (const auto& [k, v] : changes) m[k] = v;
  return m;
}

// One call and what it should leave behind. `want` is partial, and stored fields it doesn't name
// go unchecked; `wearers` is complete and has to match item for item.
struct Case {
  const char* name;
  json::Value records;
  std::map<std::string, json::Value> want;  // uid -> fields expected in the stored record
  std::map<std::string, std::string> wearers;
};

TEST_F(DwellerFunctionsTest, TakesOnlyWhatTheClientOwnsOfEachRecord) {
  // Worked health bounds: kA in cB gets 100 + 23 = 123, in cA 100 + 20 = 120; kB stays at 140 + 23
  // = 163 though the request claims level 20, because the stored level 5 counts. Health is then
  // held between zero and the resulting max, so 95 sent with a max of 90 becomes 90. A refused
  // field keeps its stored value and doesn't stop the others. Moving a worn item changes three
  // places: both dwellers' records and the item itself.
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
    const auto r = Decoded<burrow::PlayerDwellersDataResponse>(reply);
    // Refused items and clamped numbers are not errors: even a call with nothing but unknown uids
    // expects success and an empty errorCode.
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.errorCode, "");
    EXPECT_EQ(r.now, now_);
    EXPECT_FALSE(r.updatePlayerMissions);
    // The reply has to carry the state as stored after the call, corrections included, so a client
    // can see which of its values were not taken.
    EXPECT_EQ(reply["playerDwellersData"], State(p, kStatePlayerDwellersData));
    EXPECT_EQ(reply["playerMissionsData"], State(p, kStatePlayerMissionsData));
    // Unknown uids must not add a record, and no update may drop one.
    EXPECT_EQ(State(p, kStatePlayerDwellersData)["dwellers"].size(), 3u);
    for (const auto& [uid, fields] : c.want) {
      const json::Value stored = StoredDweller(p, uid);
      for (const auto& [k, v] : fields.items()) EXPECT_EQ(stored[k], v) << uid << "." << k;
    }
    EXPECT_EQ(Wearers(p), c.wearers);
    EXPECT_EQ(State(p, kStateRepairWorkshopData), StartRepair());
  }
}

TEST_F(DwellerFunctionsTest, MalformedRequestsChangeNothing) {
  // A valid record that would change both the dweller and item wA. It comes first in the mixed
  // lists below, so applying records one by one before all are checked would leave a trace in the
  // stored state.
  const json::Value good = Sent(kA, {{"weaponEquippedUID", "wA"}, {"isExploring", true}});
  // Types are strict: 1 is no boolean, "100" no number, and null is not the empty uid that
  // unequips. The last request shows that a record with nothing but a uid is refused too.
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

TEST_F(DwellerFunctionsTest, AnEmptyListChangesNothing) {
  const Player p = Prepared();
  // An empty array is a valid request, unlike a missing list or an object in its place. It is
  // spelled out because empty braces would make a null value.
  const auto r = Decoded<burrow::PlayerDwellersDataResponse>(Update(p, json::Value::array()));
  EXPECT_TRUE(r.success);
  // The reply still holds all three dwellers: it returns the full list, not just the records sent.
  EXPECT_EQ(r.playerDwellersData.dwellers.size(), 3u);
  EXPECT_EQ(State(p, kStatePlayerDwellersData), StartDwellers());
  EXPECT_EQ(State(p, kStateItems), StartItems());
}

}  // namespace
}  // namespace platform
