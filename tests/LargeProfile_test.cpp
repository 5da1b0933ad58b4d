// The late-game sample profile agrees with the sample title data and catalogs.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/Json.h"

namespace {
using json = engine::json::Value;

// Reads a file under the data folder whole and as raw bytes, then parses it. A file that cannot be
// opened gives an empty text to the parser.
json Read(const std::string& relative) {
  std::ifstream in(std::string(BURROW_DATA_DIR) + "/" + relative, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return engine::json::ParseValue(s.str());
}

// GoogleTest builds a new fixture for each test, so neither test sees the other's changes. The
// order of the members matters: state refers into profile, which therefore has to be built before
// it.
struct LargeProfileTest : ::testing::Test {
  json profile = Read("profiles/late-game.json");
  json& state = profile["state"];
  json game = Read("title-data/gameData.json");
  json dwellers = Read("title-data/dwellers.json");
  json items = Read("catalogs/Items.json");
};

TEST_F(LargeProfileTest, RoomsAndDwellersAgree) {
  std::map<std::string, json> kinds;
  for (const json& k : game["zizerizModuleSettings"]) kinds[k["uid"].get<std::string>()] = k;
  std::set<std::string> definitions;
  for (const json& d : dwellers["dwellers"]) definitions.insert(d["uid"].get<std::string>());

  const json& rooms = state["zizerizProgressData"]["modules"];
  ASSERT_EQ(rooms.size(), 32u);
  // roomOf maps a dweller to the room that lists it, and built counts the rooms of each kind; both
  // are filled from the rooms and then held against the market's slots and the dwellers' own
  // records.
  std::map<std::string, std::string> roomOf;
  std::map<std::string, int> built;
  for (const json& room : rooms) {
    const std::string uid = room["uid"].get<std::string>(), kind = room["settingsDataUID"].get<std::string>();
    // Asserted and not just expected, because kinds[kind] below would quietly add an empty entry
    // for an unknown kind.
    ASSERT_TRUE(kinds.count(kind)) << uid << " holds " << kind;
    const int level = room["currentLevel"].get<int>();
    ASSERT_GE(level, 1) << uid;
    // Levels count from 1 and the array from 0, so level 3 reads levels[2]. Both bounds have to
    // hold before the capacity is looked up.
    ASSERT_LE(static_cast<size_t>(level), kinds[kind]["levels"].size()) << uid;
    EXPECT_LE(room["dwellersInside"].size(), kinds[kind]["levels"][level - 1]["dwellers_capacity"].get<size_t>()) << uid;
    ++built[kind];
    // emplace refuses a key it already has, so a dweller listed twice, in one room or in two,
    // fails here.
    for (const json& d : room["dwellersInside"]) EXPECT_TRUE(roomOf.emplace(d.get<std::string>(), uid).second) << d;
  }
  for (const auto& [kind, count] : built) EXPECT_LE(count, kinds[kind]["amount_cap"].get<int>()) << kind;
  for (const json& slot : state["marketProgressData"]["slots"]) {
    // A kind without a room gets 0 from operator[], so its market slot must say 0 built too.
    EXPECT_EQ(slot["built"].get<int>(), built[slot["moduleUID"].get<std::string>()]) << slot["uid"];
  }

  const json& list = state["playerDwellersData"]["dwellers"];
  EXPECT_GE(list.size(), 55u);
  int training = 0;
  for (const json& d : list) {
    const std::string uid = d["uid"].get<std::string>();
    EXPECT_TRUE(definitions.count(d["baseData"].get<std::string>())) << uid;
    EXPECT_EQ(roomOf[uid], d["moduleUID"].get<std::string>()) << uid;
    EXPECT_LE(d["trainingLevel"].get<size_t>(), dwellers["trainingData"].size()) << uid;
    training += d["isTraining"].get<bool>() ? 1 : 0;
  }
  EXPECT_GT(training, 0);
  // The lookup above adds an empty entry for a dweller that no room lists, so each listed dweller
  // has a key by now. A map larger than the list, say 56 keys for 55 dwellers, means that some
  // room names a stranger.
  EXPECT_EQ(roomOf.size(), list.size()) << "a room names a dweller the player lacks";
}

TEST_F(LargeProfileTest, ItemsCratesRepairsAndPowerUpsExist) {
  std::map<std::string, std::string> classOf;
  for (const json& i : items) classOf[i["itemId"].get<std::string>()] = i["itemClass"].get<std::string>();
  std::map<std::string, std::string> wornBy;
  for (const json& d : state["playerDwellersData"]["dwellers"]) {
    for (const char* slot : {"weaponEquippedUID", "clothEquippedUID"}) {
      const std::string id = d[slot].get<std::string>();
      if (!id.empty()) {
        // An item instance can be worn by one dweller only, in one slot.
        EXPECT_TRUE(wornBy.emplace(id, d["uid"].get<std::string>()).second) << id;
      }
    }
  }
  std::set<std::string> owned;
  for (const json& item : state["items"]) {
    const std::string id = item["instanceId"].get<std::string>();
    EXPECT_TRUE(owned.insert(id).second) << id;
    ASSERT_TRUE(classOf.count(item["id"].get<std::string>())) << item["id"];
    EXPECT_EQ(item["type"], classOf[item["id"].get<std::string>()]);
    const std::string wearer = item["character_equipped"].get<std::string>();
    // The item's record and the dweller's must name each other. count is asked first because
    // operator[] would add the item to wornBy, and the repair check further down would then take
    // it for worn.
    EXPECT_EQ(wearer, wornBy.count(id) ? wornBy[id] : "") << id;
  }
  for (const auto& [id, dweller] : wornBy) EXPECT_TRUE(owned.count(id)) << dweller << " wears " << id;
  EXPECT_GE(owned.size(), 100u);

  // Each document read is kept: a loop over a part of a temporary would outlive it.
  const json lootbox = Read("title-data/lootboxData.json");
  const json powerupData = Read("title-data/powerupData.json");
  const json missionData = Read("title-data/missions_system.json");
  std::set<std::string> crateTypes;
  for (const json& c : lootbox["crates"]) crateTypes.insert(c["type"].get<std::string>());
  std::set<std::string> seen;
  for (const json& c : state["playerCratesData"]["crates"]) {
    EXPECT_TRUE(crateTypes.count(c["type"].get<std::string>())) << c["type"];
    EXPECT_TRUE(seen.insert(c["type"].get<std::string>()).second) << "two crates of one type";
  }
  std::set<std::string> repairSlots;
  for (const json& s : game["repairWorkshop"]["slots"]) repairSlots.insert(s["slotId"].get<std::string>());
  for (const json& s : state["repairWorkshopData"]["slotDatas"]) {
    EXPECT_TRUE(repairSlots.count(s["slotId"].get<std::string>())) << s["slotId"];
    const std::string id = s["playerItemInstanceId"].get<std::string>();
    if (!id.empty()) {
      // An item under repair belongs to the player and is worn by nobody; an empty id is a free
      // slot.
      EXPECT_TRUE(owned.count(id) && !wornBy.count(id)) << id;
    }
  }
  std::set<std::string> powerups;
  for (const json& p : powerupData["powerups"]) powerups.insert(p["id"].get<std::string>());
  for (const char* list : {"powerupStorage", "powerupEquipped", "powerupLabLevelup"}) {
    for (const json& p : state["playerPowerupsData"][list]) EXPECT_TRUE(powerups.count(p["id"].get<std::string>()));
  }
  std::set<std::string> missions;
  for (const json& c : missionData["mission_chapters"]) {
    for (const json& m : c["missions"]) missions.insert(m["uid"].get<std::string>());
  }
  for (const json& c : state["playerMissionsData"]["chapters"]) {
    for (const json& m : c["missions"]) {
      EXPECT_TRUE(missions.count(m["uid"].get<std::string>())) << m["uid"];
      // Rewards name catalog items, not instances the player owns, so they are looked up in
      // classOf.
      for (const json& id : m["reward"]["items"]) EXPECT_TRUE(classOf.count(id.get<std::string>())) << id;
    }
  }
}

}  // namespace
