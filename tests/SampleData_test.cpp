// Cross-reference check of the sample game configuration in data/: every id a record names
// exists, level tables are complete and grow the right way, the shelter's first layout fills
// the 32 slots once, and a player can actually climb the room tree with the storage it gives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;
using json = nlohmann::json;

// The same list serves twice: LoadAll opens one title-data file per name and uses the name as the
// key in Data::title, and the first test accepts no file outside this list except forceUpdate. A
// new configuration file therefore has to be added here, or the directory check fails.
const char* const kBaseNames[] = {"item_rarities",
                                  "item_types",
                                  "item_uses",
                                  "enemies",
                                  "playerTitleData",
                                  "storeData",
                                  "gameData",
                                  "globalLocations",
                                  "dwellers",
                                  "events_locations_system",
                                  "invasionEventData",
                                  "missions_system",
                                  "smartPacksConfiguration",
                                  "ABTest",
                                  "actualABTestSegment",
                                  "lootboxData",
                                  "pvpOpponentsData",
                                  "powerupData",
                                  "craftingData",
                                  "teamRequirements",
                                  "cloudscriptVersion"};

// Room types and resources as the title data carries them.
enum Type {
  // These numbers are compared directly with the "type" field of the room records, so they must
  // keep the values used in the data. The value 4 is not used.
  PRODUCTION = 1,
  TRAINING = 2,
  SUPPORT = 3,
  BARRACKS = 5,
  COMMAND_CENTER = 6,
  ACCOUNT_OFFICE = 7,
  KITCHEN = 8,
  REPAIR_WORKSHOP = 9,
  ARMOURER_ACADEMY = 10,
  SUPPLIES_WORKSHOP = 11,
  SUPPLIES_LAB = 12,
  OUTFIT_WORKSHOP = 13,
  WEAPON_WORKSHOP = 14
};
// The value 3 is not used. Data::storage() tests for FOOD and MONEY and treats whatever is left as
// gunpowder, so a new resource would need its own branch there.
enum Resource { FOOD = 1, MONEY = 2, GUNPOWDER = 4 };
const std::string kCommandCenter = "zizeriz_module_command_center";
// Together with the ranged set this covers 0 to 12 without overlap. The -1 of a weapon without a
// type is in neither set, so the catalog check reports it.
const std::set<int> kMeleeWeaponTypes = {0, 1, 5, 6, 11};  // NONE KNIFE WRENCH STICK BLADE
const std::set<int> kRangedWeaponTypes = {2, 3, 4, 7, 8, 9, 10, 12};

// Takes its argument by value and changes the copy. The cast to unsigned char is needed because
// toupper is undefined for negative char values.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Throws both when the file cannot be opened and when it is not valid JSON. LoadAll lets the
// exception pass, and the fixture turns it into a failure message.
json LoadFile(const fs::path& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return json::parse(in);
}

// The few catalog fields that other records are checked against. Both type fields use -1 for "not
// set", which covers an item of the other class as well as an unknown or absent value.
struct Item {
  std::string cls;
  int rarity = 0;
  int level = 0;
  int weaponType = -1;
  int clothType = -1;
};

// Thin wrapper around one room record. The accessors use at(), so a missing field throws and fails
// the running test instead of reading as zero.
struct Kind {
  json record;
  int type() const { return record.at("type").get<int>(); }
  int resource() const { return record.at("resource").get<int>(); }
  int maxLevel() const { return static_cast<int>(record.at("levels").size()); }
  // Levels count from 1 while the array counts from 0: level 3 reads index 2. Level 0 or a level
  // past the table throws. The upgrade cost and requirements in row N belong to the step from N to
  // N + 1.
  const json& row(int level) const { return record.at("levels").at(level - 1); }
};

// Everything the checks look at, loaded once.
struct Data {
  // Keyed by file name without the extension, for example title.at("enemies").
  std::map<std::string, json> title;
  json items, inapp, characters;
  // Holds weapons and clothes; the other catalog classes go to the sets below or to hcPacks.
  std::map<std::string, Item> catalog;
  std::map<std::string, int> hcPacks;  // id -> HC
  std::set<std::string> smartPacks, containers;
  std::map<std::string, Kind> kinds;  // by uid
  // Uids in file order, duplicates included. The map above collapses duplicates, so a difference
  // in size reveals a repeated uid. The climb test also uses this order to decide what to build
  // first.
  std::vector<std::string> kindOrder;
  // Sets collapse repeated ids, so the tests compare their sizes with those of the source arrays
  // to find duplicates.
  std::set<std::string> dwellers, locations, missions, chapters, rewards, enemies;
  std::map<std::string, std::string> pointLocation;  // point uid -> location uid
  // Highest level a player can reach, derived from the length of the level table.
  int maxPlayerLevel = 0;

  const json& gameData() const { return title.at("gameData"); }
  // False for an unknown id and also for a known id of the other class, so a weapon listed where a
  // cloth belongs is caught.
  bool isItem(const std::string& id, const std::string& cls) const {
    auto it = catalog.find(id);
    return it != catalog.end() && it->second.cls == cls;
  }
  // Storage rooms do not add up here: with an initial capacity of 1000 and two kinds of storage
  // room ending at 3000 and 5000, the result is 6000. Tests use it as the largest amount a cost or
  // a reward may have.
  int storage(int resource) const {  // initial capacity plus the best storage room
    const char* key = resource == FOOD    ? "zizerizFoodInitialCapacity"
                      : resource == MONEY ? "zizerizMoneyInitialCapacity"
                                          : "zizerizGunpowderInitialCapacity";
    // Stays 0 when no storage room exists for the resource, which leaves the initial capacity
    // alone.
    int best = 0;
    for (const auto& [uid, k] : kinds) {
      if (k.type() == SUPPORT && k.resource() == resource) {
        // Reads the last row, relying on capacities that grow with the level; the room table test
        // checks that they do.
        best = std::max(best, k.row(k.maxLevel()).at("max_resource_capacity").get<int>());
      }
    }
    return gameData().at(key).get<int>() + best;
  }
};

// Reads the files first and then builds the lookup sets from them. It does no judging beyond what
// at() and the JSON conversions enforce, so most faults in the data are left for the tests to
// report with the id concerned.
Data LoadAll() {
  Data d;
  const fs::path root(BURROW_DATA_DIR);
  for (const char* name : kBaseNames) d.title[name] = LoadFile(root / "title-data" / (std::string(name) + ".json"));
  // Kept apart from kBaseNames, which is why the directory check adds this name by hand.
  d.title["forceUpdate"] = LoadFile(root / "title-data" / "forceUpdate.json");
  d.items = LoadFile(root / "catalogs" / "Items.json");
  d.inapp = LoadFile(root / "catalogs" / "Inapp.json");
  d.characters = LoadFile(root / "catalogs" / "Characters.json");

  // The three catalogs go through one loop: the item class, not the file, decides where an entry
  // is stored. Pointers are used so that the documents are not copied.
  for (const json* cat : {&d.items, &d.inapp, &d.characters}) {
    for (const json& e : *cat) {
      const std::string id = e.at("itemId"), cls = e.at("itemClass");
      if (cls == "weapon" || cls == "cloth") {
        // customData is a string that itself contains JSON, so it needs a second parse.
        const json custom = json::parse(e.at("customData").get<std::string>());
        // A missing rarity or level becomes 0, which lies below the minimum of 1 that the catalog
        // test asks for. The load succeeds and the fault is reported there by item id.
        Item it{cls, custom.value("rarity", 0), custom.value("training_level_required", 0)};
        if (cls == "weapon") it.weaponType = custom.value("weapon_type", -1);
        if (cls == "cloth") {
          // The type may be written as a name in either case or as a digit in a string: "Melee"
          // becomes "MELEE" and gives 1, "2" gives 2. A bare JSON number would throw, because
          // value() is asked for a string.
          const std::string t = Upper(custom.value("cloth_type", std::string()));
          const std::map<std::string, int> names = {{"MELEE", 1}, {"RANGED", 2}, {"CHEMICAL", 3},
                                                    {"1", 1},     {"2", 2},      {"3", 3}};
          // An unknown name must not stop the load, so it becomes -1 and the catalog test names
          // the item.
          it.clothType = names.count(t) ? names.at(t) : -1;
        }
        // A repeated id overwrites the earlier entry here; the catalog test finds the repetition
        // by walking the documents themselves.
        d.catalog[id] = it;
      } else if (cls == "hcpack") {
        d.hcPacks[id] = e.at("bundle").at("bundledVirtualCurrencies").at("HC").get<int>();
      } else if (cls == "smartpack") {
        d.smartPacks.insert(id);
      } else if (cls == "lootboxReward") {
        // A class that matches no branch is dropped here without a word and reported in
        // CatalogEntriesAreWellFormed.
        d.containers.insert(id);
      }
    }
  }
  // Both containers are filled from the same records: the map for lookup, the vector for the order
  // and for finding duplicates.
  for (const json& k : d.gameData().at("zizerizModuleSettings")) {
    d.kinds[k.at("uid")] = Kind{k};
    d.kindOrder.push_back(k.at("uid"));
  }
  for (const json& w : d.title.at("dwellers").at("dwellers")) d.dwellers.insert(w.at("uid").get<std::string>());
  for (const json& l : d.title.at("globalLocations").at("globalLocations")) {
    d.locations.insert(l.at("uid").get<std::string>());
    // Lets a test go from a point to the location that holds it, and tells whether a point exists
    // at all.
    for (const json& p : l.at("localPoints")) d.pointLocation[p.at("uid")] = l.at("uid");
  }
  for (const json& c : d.title.at("missions_system").at("mission_chapters")) {
    d.chapters.insert(c.at("uid").get<std::string>());
    for (const json& m : c.at("missions")) d.missions.insert(m.at("uid").get<std::string>());
  }
  for (const json& r : d.title.at("lootboxData").at("rewards")) d.rewards.insert(r.at("id").get<std::string>());
  for (const json& e : d.title.at("enemies").at("enemies")) d.enemies.insert(e.at("enemy_id").get<std::string>());
  // The table has one experience threshold for each level after the first, so 9 entries mean 10
  // levels.
  d.maxPlayerLevel = static_cast<int>(d.title.at("playerTitleData").at("playerLevelTable").size()) + 1;
  return d;
}

// Loads the configuration once for the whole suite and shares it with the tests through a const
// reference, so no test can change what another one sees.
class SampleDataTest : public ::testing::Test {
 protected:
  // An exception is caught and its text kept, because SetUp can then fail each test with the real
  // cause.
  static void SetUpTestSuite() {
    try {
      data_ = new Data(LoadAll());
    } catch (const std::exception& e) {
      loadError_ = e.what();
    }
  }
  static void TearDownTestSuite() {
    // Works after a failed load too, since deleting a null pointer does nothing.
    delete data_;
    data_ = nullptr;
  }
  // A fatal failure in SetUp makes GoogleTest skip the test body. The bodies depend on this, as
  // d() dereferences the pointer without looking at it.
  void SetUp() override { ASSERT_NE(data_, nullptr) << loadError_; }
  const Data& d() const { return *data_; }

  // Static because GoogleTest creates a new fixture object for each test; the loaded data has to
  // outlive them.
  static Data* data_;
  static std::string loadError_;
};
Data* SampleDataTest::data_ = nullptr;
std::string SampleDataTest::loadError_;

// Calls f on each element. Since the body is a function of its own, an ASSERT in it ends the work
// on that element and the loop goes on with the next.
template <class F>
void ForEach(const json& list, F f) {
  for (const json& e : list) f(e);
}

// A reward or price range: one value, or two with the first not above the second.
void ExpectRange(const json& r, const std::string& what) {
  // An ASSERT here leaves this helper but not the calling test, so the caller goes on to its next
  // range.
  ASSERT_TRUE(r.is_array()) << what;
  EXPECT_TRUE(r.size() == 1 || r.size() == 2) << what;
  for (const json& v : r) EXPECT_GE(v.get<int>(), 0) << what;
  // The size check above does not stop the function, so the indexing needs this guard. [50, 100]
  // passes, [100, 50] fails and [75] has nothing to compare.
  if (r.size() == 2) {
    EXPECT_LE(r[0].get<int>(), r[1].get<int>()) << what;
  }
}

// Player-level brackets in order, without gaps, from 1 to the last level.
void ExpectLevelBrackets(const json& boxReward, int maxLevel, const std::set<std::string>& rewards,
                         const std::string& what) {
  // With no brackets the loop would not run at all, so the empty list is refused first.
  ASSERT_FALSE(boxReward.empty()) << what;
  // The level at which the next bracket has to start. For [1, 5] and [6, 12] it goes 1, 6, 13, and
  // 13 - 1 = 12 is the last level covered.
  int next = 1;
  for (const json& b : boxReward) {
    const json& range = b.at("player_level");
    // Both ends are indexed below, so a bracket of another size ends the check.
    ASSERT_EQ(range.size(), 2u) << what;
    EXPECT_EQ(range[0].get<int>(), next) << what << ": levels must follow on without a gap";
    EXPECT_LE(range[0].get<int>(), range[1].get<int>()) << what;
    next = range[1].get<int>() + 1;
    // count() is 1 or 0 for a set, so an unknown reward id reads as false.
    EXPECT_TRUE(rewards.count(b.at("reward"))) << what << " names reward " << b.at("reward");
  }
  // The last bracket may go beyond the highest level; it must not end before it.
  EXPECT_GE(next - 1, maxLevel) << what << " does not reach the last player level";
}

// Checks the directory in both directions: a listed file that is missing has already failed the
// load, and a file that is present but not listed fails here.
TEST_F(SampleDataTest, EveryFileIsThereAndHasItsShape) {
  const fs::path root(BURROW_DATA_DIR);
  std::set<std::string> known(std::begin(kBaseNames), std::end(kBaseNames));
  known.insert("forceUpdate");
  for (const auto& entry : fs::directory_iterator(root / "title-data")) {
    // Compares the name without its extension, so the extension itself is not checked.
    EXPECT_TRUE(known.count(entry.path().stem().string())) << "unexpected title-data file " << entry.path();
  }
  // Comparing whole objects also rejects extra keys. The outer parentheses keep the macro from
  // taking the commas inside the braces as argument separators.
  EXPECT_EQ(d().title.at("forceUpdate"), (json{{"android", 17}, {"ios", 17}}));
  EXPECT_TRUE(d().title.at("cloudscriptVersion").is_number_integer());
  for (const auto& [name, doc] : d().title) {
    // This document is a bare integer, checked above; the others must be objects.
    if (name != "cloudscriptVersion") {
      EXPECT_TRUE(doc.is_object()) << name;
    }
  }
  for (const json* cat : {&d().items, &d().inapp, &d().characters}) ASSERT_TRUE(cat->is_array());
  EXPECT_GE(d().dwellers.size(), 3u);
  EXPECT_GE(d().locations.size(), 8u);
}

// Walks the raw catalogs again instead of using Data::catalog, because that map has already merged
// duplicates and keeps just a few of the fields.
TEST_F(SampleDataTest, CatalogEntriesAreWellFormed) {
  // One set for the three catalogs, so an id must be unique across them and not just within its
  // own file.
  std::set<std::string> ids;
  const std::set<std::string> stats = {
      "baseDamage", "baseChemicalDamage", "criticalChance",    "evasion",      "damage",
      "armor",      "chemicalDamage",     "chemicalKnowledge", "chemicalArmor"};
  const std::set<std::string> skills = {"stun", "splashDamage", "heal", "revive"};
  const std::set<std::string> triggers = {"doHit", "receiveHit", "cooldown"};
  for (const json* cat : {&d().items, &d().inapp, &d().characters}) {
    for (const json& e : *cat) {
      const std::string id = e.at("itemId");
      EXPECT_TRUE(ids.insert(id).second) << "catalog id twice: " << id;
      const std::string cls = e.at("itemClass");
      EXPECT_FALSE(e.at("displayName").get<std::string>().empty()) << id;
      if (cls == "weapon" || cls == "cloth") {
        const json c = json::parse(e.at("customData").get<std::string>());
        // Cannot miss: LoadAll stores an entry under the same two classes. The values taken from
        // it include the defaults for missing fields, which the ranges below reject.
        const Item& it = d().catalog.at(id);
        EXPECT_TRUE(it.rarity >= 1 && it.rarity <= 6) << id;
        EXPECT_GE(it.level, 1) << id;
        for (const json& s : c.at("stats")) EXPECT_TRUE(stats.count(s.at("type"))) << id;
        for (const json& s : c.at("skills")) {
          EXPECT_TRUE(skills.count(s.at("type"))) << id;
          EXPECT_TRUE(triggers.count(s.at("triggerType"))) << id;
        }
        if (cls == "weapon") {
          EXPECT_TRUE(kMeleeWeaponTypes.count(it.weaponType) || kRangedWeaponTypes.count(it.weaponType)) << id;
          const std::string dt = c.at("damageType");
          EXPECT_TRUE(dt == "physical" || dt == "chemical") << id;
          // The damage type decides which of the two figures counts. A chemical weapon needs a
          // positive chemicalDamage, and its "damage" is not looked at here.
          EXPECT_GT(dt == "physical" ? c.at("damage").get<int>() : c.at("chemicalDamage").get<int>(), 0) << id;
          EXPECT_GT(c.at("fire_rate").get<int>(), 0) << id;
        } else {
          EXPECT_NE(it.clothType, -1) << id << ": cloth_type must name MELEE, RANGED or CHEMICAL";
          EXPECT_GT(c.at("defense").get<int>(), 0) << id;
        }
      } else if (cls == "hcpack" || cls == "smartpack") {
        // Both kinds of pack need a real-money price. The HC inside may be zero but must be
        // present, as at() throws otherwise.
        EXPECT_GT(e.at("virtualCurrencyPrices").at("RM").get<int>(), 0) << id;
        EXPECT_GE(e.at("bundle").at("bundledVirtualCurrencies").at("HC").get<int>(), 0) << id;
        // The store tells the two apart by these parts of the product id.
        if (cls == "hcpack") {
          EXPECT_NE(id.find(".hc"), std::string::npos) << id;
        }
        if (cls == "smartpack") {
          EXPECT_EQ(id.find(".hc"), std::string::npos) << id;
          EXPECT_NE(id.find("pack."), std::string::npos) << id;
          const json c = json::parse(e.at("customData").get<std::string>());
          for (const json& i : c.at("items")) {
            // The class written in the pack must agree with the catalog, so an existing id with
            // the wrong class fails too.
            EXPECT_TRUE(d().isItem(i.at("id"), i.at("itemClass"))) << id << " grants " << i.at("id");
          }
          for (const json& u : c.at("units")) EXPECT_TRUE(d().dwellers.count(u)) << id << " grants " << u;
        }
      } else if (cls == "lootboxReward") {
        EXPECT_FALSE(e.at("container").at("resultTableContents").empty()) << id;
        EXPECT_TRUE(json::parse(e.at("customData").get<std::string>()).is_object()) << id;
      } else {
        // Reports the classes that LoadAll skipped, so a typing error in itemClass does not go
        // unnoticed.
        ADD_FAILURE() << id << " has an item class the client ignores: " << cls;
      }
    }
  }
  // This catalog must be an empty array, not just a file that exists.
  EXPECT_EQ(d().characters, json::array());
}

// Checks the room records one by one and collects types, resources and market slots on the way, so
// that the end of the test can tell whether the whole set is complete.
TEST_F(SampleDataTest, RoomKindsCoverTheGameAndTheirLevelTablesGrow) {
  const auto& kinds = d().kinds;
  EXPECT_EQ(kinds.size(), d().kindOrder.size()) << "room kind uid twice";
  for (const char* uid : {"zizeriz_module_command_center", "zizeriz_module_barracks", "zizeriz_module_gym",
                          "zizeriz_module_account_office", "zizeriz_module_kitchen", "zizeriz_module_armourer_academy",
                          "zizeriz_module_vault", "zizeriz_module_refrigerator", "zizeriz_module_dinning_hall",
                          "zizeriz_module_repair_workshop"}) {
    EXPECT_TRUE(kinds.count(uid)) << uid;
  }
  std::set<int> types;
  // Pairs of room type and resource. Other types are left out because their resource does not
  // matter for the check that food, money and gunpowder each have a producer and a store.
  std::set<std::pair<int, int>> producedStored;
  std::set<std::string> markets;
  for (const auto& [uid, k] : kinds) {
    types.insert(k.type());
    if (k.type() == PRODUCTION || k.type() == SUPPORT) producedStored.insert({k.type(), k.resource()});
    const std::string market = k.record.at("market_uid");
    // An empty market uid marks a room that cannot be bought. Several rooms may have it, so it is
    // not tested for uniqueness, and the end of the loop treats these rooms differently.
    if (!market.empty()) {
      EXPECT_TRUE(markets.insert(market).second) << "market slot twice: " << market;
    }
    // Fatal, because row(maxLevel()) would throw for a room without levels.
    ASSERT_GE(k.maxLevel(), 1) << uid;
    EXPECT_GE(k.record.at("amount_cap").get<int>(), 1) << uid;
    // Comparing two truth values checks both directions: a production room needs a refresh time
    // above zero, and a room of another type must not have one.
    EXPECT_EQ(k.record.at("refresh_time").get<int>() > 0, k.type() == PRODUCTION) << uid;

    for (int level = 1; level <= k.maxLevel(); ++level) {
      const json& row = k.row(level);
      const std::string at = uid + " level " + std::to_string(level);
      const bool last = level == k.maxLevel();
      // Also checked both ways: with 5 levels, rows 1 to 4 need a positive cost and row 5 must not
      // have one.
      EXPECT_EQ(row.at("upgrade_cost_sc").get<int>() > 0, !last) << at << ": only the last level has no upgrade";
      EXPECT_EQ(row.at("upgrade_time").get<int>() > 0, !last) << at;
      for (const json& req : row.at("level_up_requirements")) {
        // The lookup in the next line would throw for an unknown room, so this one ends the test
        // with a readable message.
        ASSERT_TRUE(kinds.count(req.at("zizeriz_module"))) << at << " requires " << req.at("zizeriz_module");
        // A requirement above the last level of the other room could not be met.
        EXPECT_LE(req.at("level_required").get<int>(), kinds.at(req.at("zizeriz_module")).maxLevel()) << at;
      }
      if (last) {
        EXPECT_TRUE(row.at("level_up_requirements").empty()) << at;
      }
      for (const json& u : row.at("level_up_unlocks")) {
        EXPECT_TRUE(kinds.count(u.at("zizeriz_module"))) << at << " unlocks " << u.at("zizeriz_module");
      }
      if (k.type() == PRODUCTION) {
        EXPECT_GT(row.at("production_per_hour").get<int>(), 0) << at;
        // The room must be able to hold at least one hour of its own production.
        EXPECT_GE(row.at("max_production_amount").get<int>(), row.at("production_per_hour").get<int>()) << at;
        // A full production room must fit into the best storage for its resource; otherwise the
        // whole amount could not be stored at once.
        EXPECT_LE(row.at("max_production_amount").get<int>(), d().storage(k.resource())) << at;
      }
      if (k.type() == SUPPORT) {
        EXPECT_GT(row.at("max_resource_capacity").get<int>(), 0) << at;
      }
      // The four types whose rooms train dwellers. The test on training tables checks the same
      // field from the other side, against the number of rows.
      if (k.type() == TRAINING || k.type() == ACCOUNT_OFFICE || k.type() == KITCHEN || k.type() == ARMOURER_ACADEMY) {
        EXPECT_GT(row.at("max_training_level").get<int>(), 0) << at;
      }
      // The rest compares with the row before, which level 1 does not have.
      if (level == 1) continue;
      const json& prev = k.row(level - 1);
      EXPECT_GT(row.at("xp").get<int>(), prev.at("xp").get<int>()) << at;
      // The last row has no upgrade cost, so comparing it with the previous one would fail on
      // correct data.
      if (!last) {
        EXPECT_GT(row.at("upgrade_cost_sc").get<int>(), prev.at("upgrade_cost_sc").get<int>()) << at;
        EXPECT_GE(row.at("upgrade_time").get<int>(), prev.at("upgrade_time").get<int>()) << at;
      }
      // These may stay equal from one level to the next, since a field can be zero throughout in a
      // room that does not use it. They must still be present in the rows, because at() throws for
      // a missing key.
      for (const char* key : {"dwellers_capacity", "production_per_hour", "max_production_amount", "max_training_level",
                              "max_resource_capacity", "hp_recovery_per_second"}) {
        EXPECT_GE(row.at(key).get<int>(), prev.at(key).get<int>()) << at << " " << key;
      }
      // For the figure that is the purpose of the room, standing still is not enough: each upgrade
      // has to raise it.
      if (k.type() == PRODUCTION || k.type() == SUPPORT) {
        const char* key = k.type() == PRODUCTION ? "production_per_hour" : "max_resource_capacity";
        EXPECT_GT(row.at(key).get<int>(), prev.at(key).get<int>()) << at << " " << key;
      }
    }

    // Buildable rooms hang off the command centre; the others come with the first layout.
    const json& breqs = k.record.at("building_requirements");
    for (const json& req : breqs) EXPECT_TRUE(kinds.count(req.at("zizeriz_module"))) << uid;
    if (!market.empty()) {
      // Looks for the command centre among the requirements; others may stand beside it.
      EXPECT_TRUE(std::any_of(breqs.begin(), breqs.end(),
                              [](const json& r) { return r.at("zizeriz_module") == kCommandCenter; }))
          << uid << " is not rooted at the command centre";
      EXPECT_GT(k.record.at("build_cost_sc").get<int>(), 0) << uid;
      EXPECT_GT(k.record.at("build_time").get<int>(), 0) << uid;
    } else {
      // A room that is not for sale has no build requirement to check, so the first layout is the
      // one place it can come from.
      const json& layout = d().gameData().at("firstZizerizModulesConfiguration");
      EXPECT_TRUE(
          std::any_of(layout.begin(), layout.end(), [&uid = uid](const json& s) { return s.at("settingsDataUID") == uid; }))
          << uid << " can neither be built nor is in the first layout";
    }
  }
  // The checks above pass for a type that is absent from the data, so its presence has to be asked
  // for separately.
  for (int t : {PRODUCTION, TRAINING, SUPPORT, BARRACKS, COMMAND_CENTER, ACCOUNT_OFFICE, KITCHEN, REPAIR_WORKSHOP,
                ARMOURER_ACADEMY, SUPPLIES_WORKSHOP, SUPPLIES_LAB, OUTFIT_WORKSHOP, WEAPON_WORKSHOP}) {
    EXPECT_TRUE(types.count(t)) << "no room of type " << t;
  }
  for (int type : {PRODUCTION, SUPPORT}) {
    for (int res : {FOOD, MONEY, GUNPOWDER}) EXPECT_TRUE(producedStored.count({type, res})) << type << "/" << res;
  }
  // These market slots must exist by name, and two of them are tied to a particular room below.
  for (const char* m : {"production_0", "training_0", "weapon_0", "outfit_0"}) EXPECT_TRUE(markets.count(m)) << m;
  EXPECT_EQ(kinds.at("zizeriz_module_dinning_hall").record.at("market_uid"), "production_0");
  EXPECT_EQ(kinds.at("zizeriz_module_gym").record.at("market_uid"), "training_0");
  EXPECT_EQ(kinds.at("zizeriz_module_gym").type(), TRAINING);
  EXPECT_EQ(kinds.at("zizeriz_module_barracks").type(), BARRACKS);
  EXPECT_EQ(kinds.at(kCommandCenter).type(), COMMAND_CENTER);
}

// The same fact is written in two places: the unlock lists of the command centre and the building
// requirements of the rooms. Both are turned into pairs of level and room uid and compared as
// sets.
TEST_F(SampleDataTest, CommandCentreLevelsAnnounceTheRoomsTheyOpen) {
  const Kind& cc = d().kinds.at(kCommandCenter);
  std::set<std::pair<int, std::string>> announced, required;
  for (int level = 1; level <= cc.maxLevel(); ++level) {
    for (const json& u : cc.row(level).at("level_up_unlocks")) {
      // Entries with another action number take no part in the comparison.
      if (u.at("action").get<int>() == 2) announced.insert({level, u.at("zizeriz_module")});
    }
  }
  for (const auto& [uid, k] : d().kinds) {
    for (const json& req : k.record.at("building_requirements")) {
      if (req.at("zizeriz_module") == kCommandCenter) required.insert({req.at("level_required").get<int>(), uid});
    }
  }
  // Equality catches both mistakes. If a room requires level 3, the pair (3, uid) must come from
  // row 3 of the command centre; a pair on one side alone means an unlock that is not announced or
  // an announcement without an unlock.
  EXPECT_EQ(announced, required);
}

// Builds and upgrades whatever the requirements and the money capacity allow, time and income
// aside, until nothing changes: every room kind must reach its last level this way.
TEST_F(SampleDataTest, RoomTreeCanBeClimbedToTheTopWithTheStorageItGives) {
  // The rooms are simulated as a plain list that starts with the first layout and grows. Nothing
  // is ever paid: a step counts as possible when its requirements are met and its price fits the
  // money storage.
  const auto& kinds = d().kinds;
  // One entry per built room with its current level; a kind may occur several times, up to its
  // amount_cap.
  std::vector<std::pair<std::string, int>> rooms;
  for (const json& s : d().gameData().at("firstZizerizModulesConfiguration")) {
    // Empty slots of the layout carry an empty kind uid and are not rooms.
    if (!s.at("settingsDataUID").get<std::string>().empty())
      rooms.push_back({s.at("settingsDataUID"), s.at("currentLevel")});
  }
  const int initialMoney = d().gameData().at("zizerizMoneyInitialCapacity");
  // Level of the best room of a kind, or 0 when none is built, so a requirement of level 1 means
  // that the room must exist. It reads the list as it stands at the time of the call.
  auto levelOf = [&](const std::string& uid) {
    int best = 0;
    for (const auto& [u, l] : rooms)
      if (u == uid) best = std::max(best, l);
    return best;
  };
  // all_of is true for an empty list, so a step without requirements passes.
  auto met = [&](const json& reqs) {
    return std::all_of(reqs.begin(), reqs.end(), [&](const json& r) {
      return levelOf(r.at("zizeriz_module")) >= r.at("level_required").get<int>();
    });
  };
  // A price above this could not be saved up, however long the player waits. This is how a money
  // store that comes too late in the tree shows up as a room that gets stuck.
  auto moneyCap = [&] {
    int cap = initialMoney;
    for (const auto& [u, l] : rooms) {
      const Kind& k = kinds.at(u);
      if (k.type() == SUPPORT && k.resource() == MONEY && l > 0)
        cap = initialMoney + k.row(std::min(l, k.maxLevel())).at("max_resource_capacity").get<int>();
    }
    return cap;
  };
  // With each kind at its cap the rooms still have to fit the 32 slots, so the climb below needs
  // no record of which slots are taken.
  int total = 0;
  for (const auto& [uid, k] : kinds) total += k.record.at("amount_cap").get<int>();
  EXPECT_LE(total, 32) << "more rooms allowed than the shelter has slots";

  // Repeats until a full pass changes nothing. It ends because a pass that counts as a change adds
  // a room below its cap or raises a level below its maximum, and both are finite.
  for (bool changed = true; changed;) {
    changed = false;
    for (const std::string& uid : d().kindOrder) {
      const Kind& k = kinds.at(uid);
      const auto count = std::count_if(rooms.begin(), rooms.end(), [&](const auto& r) { return r.first == uid; });
      // A room without a market uid is not built here; it has to come from the first layout.
      if (!k.record.at("market_uid").get<std::string>().empty() && count < k.record.at("amount_cap").get<int>() &&
          met(k.record.at("building_requirements")) && k.record.at("build_cost_sc").get<int>() <= moneyCap()) {
        // New rooms start at level 1. Appending is possible here because this loop runs over
        // kindOrder; doing it while iterating over rooms would invalidate the iterators.
        rooms.push_back({uid, 1});
        changed = true;
      }
    }
    // Taken by reference, so the level rises in the list itself. A room raised here can already
    // satisfy the requirement of a later room in the same pass.
    for (auto& [uid, level] : rooms) {
      const Kind& k = kinds.at(uid);
      // row(level) describes the step away from the current level, so the maximum is tested first.
      // A room gains at most one level per pass.
      if (level < k.maxLevel() && met(k.row(level).at("level_up_requirements")) &&
          k.row(level).at("upgrade_cost_sc").get<int>() <= moneyCap()) {
        ++level;
        changed = true;
      }
    }
  }
  // levelOf() gives the best room of a kind, so one room at the last level is enough.
  for (const auto& [uid, k] : kinds) EXPECT_EQ(levelOf(uid), k.maxLevel()) << uid << " gets stuck";

  // The tutorial repairs the barracks and builds a dining hall and a gym on the first gift.
  const int gift = d().gameData().at("firstTimeGiftSC");
  // The three prices must be covered together: 100, 200 and 300 would need a gift of at least 600.
  EXPECT_LE(kinds.at("zizeriz_module_barracks").row(1).at("upgrade_cost_sc").get<int>() +
                kinds.at("zizeriz_module_dinning_hall").record.at("build_cost_sc").get<int>() +
                kinds.at("zizeriz_module_gym").record.at("build_cost_sc").get<int>(),
            gift);
  // The repair comes from the tutorial, so it must not wait for another room.
  EXPECT_TRUE(kinds.at("zizeriz_module_barracks").row(1).at("level_up_requirements").empty());
}

// Builds the 32 expected slot names and compares them with those found, while checking that each
// slot is consistent with the room and the dwellers it holds.
TEST_F(SampleDataTest, FirstLayoutFillsEachOfTheThirtyTwoSlotsOnce) {
  const json& layout = d().gameData().at("firstZizerizModulesConfiguration");
  std::set<std::string> expected, seen, dwellersPlaced;
  // Four faces with eight rows give the names from zizeriz_module_0_0 to zizeriz_module_3_7.
  for (int face = 0; face < 4; ++face)
    for (int row = 0; row < 8; ++row)
      expected.insert("zizeriz_module_" + std::to_string(face) + "_" + std::to_string(row));
  std::map<std::string, std::string> kindBySlot;
  for (const json& s : layout) {
    const std::string uid = s.at("uid"), kind = s.at("settingsDataUID");
    const int level = s.at("currentLevel");
    EXPECT_TRUE(seen.insert(uid).second) << "slot configured twice: " << uid;
    kindBySlot[uid] = kind;
    // An empty slot must have level 0 and no dwellers, and it skips the room lookups that would
    // fail for an empty uid.
    if (kind.empty()) {
      EXPECT_EQ(level, 0) << uid;
      EXPECT_TRUE(s.at("dwellersInside").empty()) << uid;
      continue;
    }
    // Fatal, because the next line looks the kind up with at().
    ASSERT_TRUE(d().kinds.count(kind)) << uid << " holds " << kind;
    const Kind& k = d().kinds.at(kind);
    EXPECT_TRUE(level >= 1 && level <= k.maxLevel()) << uid;
    // The limit is the capacity at the level the room starts with, not at its last level.
    EXPECT_LE(s.at("dwellersInside").size(), k.row(level).at("dwellers_capacity").get<size_t>()) << uid;
    for (const json& w : s.at("dwellersInside")) {
      EXPECT_TRUE(d().dwellers.count(w)) << uid << " holds " << w;
      // The set spans the whole layout, so a dweller listed in two different rooms is found as
      // well.
      EXPECT_TRUE(dwellersPlaced.insert(w).second) << w << " placed twice";
    }
  }
  // Shows missing slots and unknown names at once; the size alone would not.
  EXPECT_EQ(seen, expected);
  // operator[] yields an empty string for a slot that is absent, which then fails the comparison
  // instead of throwing.
  EXPECT_EQ(kindBySlot["zizeriz_module_0_0"], kCommandCenter);
  EXPECT_EQ(kindBySlot["zizeriz_module_0_1"], "zizeriz_module_barracks");
  for (const char* w : {"dweller_0", "dweller_1", "dweller_2"}) EXPECT_TRUE(dwellersPlaced.count(w)) << w;
}

// Ties three things together: training tables that grow, rooms and dwellers that stay within them,
// and player levels that the experience from rooms can reach.
TEST_F(SampleDataTest, DwellersTrainingTablesAndPlayerLevels) {
  const json& doc = d().title.at("dwellers");
  EXPECT_EQ(d().dwellers.size(), doc.at("dwellers").size()) << "dweller uid twice";
  // Maps each training table to the column that must not fall from row to row.
  const std::map<std::string, std::string> tables = {{"trainingData", "newInitialMaxHealth"},
                                                     {"accountTrainingData", "moneyGenerationPerHour"},
                                                     {"foodTrainingData", "foodGenerationPerHour"},
                                                     {"gunpowderTrainingData", "gunpowderGenerationPerHour"}};
  for (const auto& [table, value] : tables) {
    const json& rows = doc.at(table);
    // Growth can be checked from two rows on, and the loop below starts with the second.
    ASSERT_GE(rows.size(), 2u) << table;
    for (size_t i = 1; i < rows.size(); ++i) {
      const std::string at = table + " row " + std::to_string(i);
      // Duration has to rise strictly, while the trained value may stay the same for a step.
      EXPECT_GT(rows[i].at("duration").get<int>(), rows[i - 1].at("duration").get<int>()) << at;
      EXPECT_GE(rows[i].at(value).get<int>(), rows[i - 1].at(value).get<int>()) << at;
      if (table == "trainingData") {
        for (const char* key : {"newInitialDPS", "power"})
          EXPECT_GE(rows[i].at(key).get<int>(), rows[i - 1].at(key).get<int>()) << at;
        EXPECT_GT(rows[i].at("skillPower").get<double>(), rows[i - 1].at("skillPower").get<double>()) << at;
      }
    }
  }
  // No room trains past the end of its table, and no dweller starts there.
  const std::map<int, std::string> roomTable = {{TRAINING, "trainingData"},
                                                {ACCOUNT_OFFICE, "accountTrainingData"},
                                                {KITCHEN, "foodTrainingData"},
                                                {ARMOURER_ACADEMY, "gunpowderTrainingData"}};
  for (const auto& [uid, k] : d().kinds) {
    // Rooms of other types do not train, and the lookup in roomTable would throw for them.
    if (!roomTable.count(k.type())) continue;
    // With a table of 20 rows, the last level of the room may allow training up to 20. Checking
    // the last level is enough, as the room test keeps this value from falling.
    EXPECT_LE(k.row(k.maxLevel()).at("max_training_level").get<size_t>(), doc.at(roomTable.at(k.type())).size()) << uid;
  }
  ForEach(doc.at("dwellers"), [&](const json& w) {
    EXPECT_LE(w.at("initialTrainingLevel").get<size_t>(), doc.at("trainingData").size()) << w.at("uid");
    EXPECT_GT(w.at("initialFireRate").get<int>(), 0) << w.at("uid");
  });

  const json& levels = d().title.at("playerTitleData").at("playerLevelTable");
  ASSERT_FALSE(levels.empty());
  for (size_t i = 1; i < levels.size(); ++i) EXPECT_GT(levels[i].get<int>(), levels[i - 1].get<int>()) << i;
  // The shelter's experience at its peak reaches the last level.
  int peak = 0;
  // Adds the last-row xp times the number of rooms allowed: three rooms with 100 and one with 50
  // give 350. The xp in a row is taken as the full amount for a room of that level, not as the
  // gain over the level before.
  for (const auto& [uid, k] : d().kinds)
    peak += k.record.at("amount_cap").get<int>() * k.row(k.maxLevel()).at("xp").get<int>();
  EXPECT_GE(peak, levels.back().get<int>());
  const json& team = d().title.at("teamRequirements");
  EXPECT_LE(team.at("joinMinLevel").get<int>(), d().maxPlayerLevel);
  EXPECT_LE(team.at("createMinLevel").get<int>(), d().maxPlayerLevel);
}

// Checks the points one by one first, then the map as a graph in which points open further
// locations, and last the travel table and the settings in gameData that refer to the map.
TEST_F(SampleDataTest, WorldMapPointsAndTravel) {
  const json& doc = d().title.at("globalLocations");
  const int foodCap = d().gameData().at("zizerizFoodInitialCapacity");
  // The first location is open from the start and is the seed of the search for reachable
  // locations.
  std::set<std::string> points, unlocked{"global_location_0"};
  std::map<std::string, std::string> unlockedFrom;  // location -> location holding the point that opens it
  // Sum over the points of the map, compared below with the number the game asks for.
  int fragments = 0;
  EXPECT_EQ(d().locations.size(), doc.at("globalLocations").size()) << "location uid twice";
  for (const json& loc : doc.at("globalLocations")) {
    const std::string luid = loc.at("uid");
    const std::string required = loc.at("global_location_required");
    EXPECT_TRUE(required.empty() || d().locations.count(required)) << luid;
    ASSERT_FALSE(loc.at("localPoints").empty()) << luid;
    for (const json& p : loc.at("localPoints")) {
      const std::string uid = p.at("uid");
      EXPECT_TRUE(points.insert(uid).second) << "point uid twice: " << uid;
      // The PvP point has a name of its own and needs no enemies, so these two rules do not apply
      // to it.
      if (uid != "local_point_pvp") {
        // rfind with position 0 is a test for a prefix. Points of global_location_2 must begin
        // with "local_point_2_"; the closing underscore keeps location 1 from accepting the points
        // of location 12.
        EXPECT_EQ(uid.rfind("local_point_" + luid.substr(std::string("global_location_").size()) + "_", 0), 0u) << uid;
        EXPECT_FALSE(p.at("enemies").empty()) << uid;
      }
      // Measured against the initial food capacity, so no point needs a storage room before it can
      // be visited.
      EXPECT_TRUE(p.at("cost").get<int>() >= 0 && p.at("cost").get<int>() <= foodCap) << uid;
      EXPECT_GT(p.at("battleTimeDuration").get<int>(), 0) << uid;
      EXPECT_TRUE(p.at("lootType").get<int>() >= 0 && p.at("lootType").get<int>() <= 3) << uid;
      EXPECT_TRUE(p.at("iconType").get<int>() >= 0 && p.at("iconType").get<int>() <= 6) << uid;
      for (const json& e : p.at("enemies")) {
        EXPECT_TRUE(d().enemies.count(e.at("enemy_id"))) << uid << " fights " << e.at("enemy_id");
        EXPECT_GT(e.at("factor").get<double>(), 0) << uid;
      }
      for (const json& loot : p.at("loots")) {
        // Loot may be a weapon or a cloth, so it is enough that the catalog knows the id.
        for (const json& i : loot.at("items")) EXPECT_TRUE(d().catalog.count(i)) << uid << " loots " << i;
        for (const json& r : loot.at("itemsRandom"))
          EXPECT_TRUE(r.at("rarity").get<int>() >= 1 && r.at("rarity").get<int>() <= 6) << uid;
      }
      for (const json& w : p.at("rewardCharacters")) EXPECT_TRUE(d().dwellers.count(w)) << uid << " rescues " << w;
      const std::string opens = p.at("globalLocationUnlock");
      if (!opens.empty()) {
        EXPECT_TRUE(d().locations.count(opens)) << uid << " opens " << opens;
        // emplace does not replace an existing entry and reports false, which is how a second
        // point opening the same location is noticed.
        EXPECT_TRUE(unlockedFrom.emplace(opens, luid).second) << opens << " is opened by two points";
      }
      fragments += p.at("fragments").get<int>();
    }
  }
  // Every location can be reached from the first, through the location it names as required.
  for (const json& loc : doc.at("globalLocations")) {
    const std::string luid = loc.at("uid");
    // No point has to open the location where the player begins.
    if (luid == "global_location_0") continue;
    // Fatal because of the at() in the next line.
    ASSERT_TRUE(unlockedFrom.count(luid)) << "no point opens " << luid;
    EXPECT_EQ(unlockedFrom.at(luid), loc.at("global_location_required").get<std::string>()) << luid;
  }
  // Spreads from the first location until a pass adds nothing. The && matters: a location is
  // inserted only if the one that opens it is already reached. Several passes may be needed, as
  // the map is sorted by name and not by distance.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [to, from] : unlockedFrom) grew |= unlocked.count(from) && unlocked.insert(to).second;
  }
  // Finds loops that the checks above let through: two locations that open each other both have an
  // opener, yet neither can be reached from the first.
  EXPECT_EQ(unlocked, d().locations);

  for (const char* p : {"local_point_0_0", "local_point_0_1", "local_point_0_2", "local_point_2_0"})
    EXPECT_TRUE(points.count(p)) << p;
  EXPECT_EQ(d().pointLocation.at("local_point_pvp"), "global_location_6");
  const json& pvp = doc.at("pvpLocations");
  ASSERT_FALSE(pvp.empty());
  EXPECT_EQ(pvp[0].at("uid"), "pvp_location_1");
  // The point that unlocks the PvP location must lie in the global location named beside it.
  EXPECT_EQ(d().pointLocation.at(pvp[0].at("localPointWhenUnlock")),
            pvp[0].at("globalLocationWhenUnlock").get<std::string>());
  EXPECT_GT(pvp[0].at("dailyOpponentsCount").get<int>(), 0);

  const json& gd = d().gameData();
  // The points together must give at least the fragments needed, or the goal could not be reached.
  EXPECT_GE(fragments, gd.at("fragmentsNeeded").get<int>());
  EXPECT_GT(gd.at("fragmentsNeeded").get<int>(), 0);
  EXPECT_TRUE(points.count(gd.at("localPointNeededToEnableEvents")));
  EXPECT_TRUE(d().chapters.count(gd.at("chapterNeededToEnableEvents")));
  // Items start to wear only after this many won points of the first location: it must happen.
  EXPECT_LT(gd.at("amountOfCityBattlesToUnlockDurabilityItemsConsumption").get<size_t>(),
            doc.at("globalLocations")[0].at("localPoints").size());

  // Holds each trip with its ends in sorted order.
  std::set<std::pair<std::string, std::string>> pairs;
  std::set<std::string> fromShelter;
  for (const json& p : gd.at("globalViewPathDistances")) {
    const std::string a = p.at("uid_0"), b = p.at("uid_1");
    for (const std::string& u : {a, b}) EXPECT_TRUE(u == "zizeriz" || d().locations.count(u)) << u;
    // minmax puts the two uids in order, so a trip and its reverse give the same pair and count as
    // one. The result holds references, which is fine because a and b outlive the insertion.
    EXPECT_TRUE(pairs.insert(std::minmax(a, b)).second) << a << " - " << b << " listed twice";
    EXPECT_GT(p.at("distanceInSeconds").get<double>(), 0);
    // Looks at the first end alone, so trips from the shelter have to be written with the shelter
    // as uid_0.
    if (a == "zizeriz") fromShelter.insert(b);
  }
  EXPECT_EQ(fromShelter, d().locations) << "every location is one trip from the shelter";
}

TEST_F(SampleDataTest, EnemiesParseIntoKnownKindsAndFactions) {
  const std::set<std::string> types = {"MELEE", "ASSAULT",   "VEHICLE", "PROJECTILE", "TANK_0",   "TURRET_0",
                                       "DOG",   "TANK_0_GE", "PUMA",    "TANK_1",     "GRENADIER"};
  const std::set<std::string> factions = {"RU", "GE", "JP"};
  std::set<std::string> usedFactions;
  EXPECT_EQ(d().enemies.size(), d().title.at("enemies").at("enemies").size()) << "enemy id twice";
  for (const json& e : d().title.at("enemies").at("enemies")) {
    const std::string id = e.at("enemy_id");
    // Compared in upper case, so the spelling in the data may use either case.
    EXPECT_TRUE(types.count(Upper(e.at("type")))) << id;
    EXPECT_TRUE(factions.count(Upper(e.at("faction")))) << id;
    usedFactions.insert(Upper(e.at("faction")));
    const std::string weapon = e.at("weapon_Id");
    // An empty weapon id stands for an unarmed enemy; otherwise the id must be a weapon and not
    // just a catalog item.
    EXPECT_TRUE(weapon.empty() || d().isItem(weapon, "weapon")) << id << " carries " << weapon;
    EXPECT_GT(e.at("hp").get<int>(), 0) << id;
    EXPECT_GT(e.at("dps").get<int>(), 0) << id;
    EXPECT_GT(e.at("unarmed_firerate").get<int>(), 0) << id;
  }
  // The loop has shown that no unknown faction is used; equality adds that each known one has at
  // least one enemy.
  EXPECT_EQ(usedFactions, factions);
}

// Follows the references of three documents: battles to enemies and rewards, events to battles and
// locations, missions to points, rooms and training levels.
TEST_F(SampleDataTest, InvasionsMissionsAndEventsNameRealThings) {
  const json& inv = d().title.at("invasionEventData");
  std::map<std::string, size_t> pointsOf;
  for (const json& l : d().title.at("globalLocations").at("globalLocations"))
    pointsOf[l.at("uid")] = l.at("localPoints").size();
  std::set<std::string> battles, events;
  for (const json& b : inv.at("battleConfigs")) {
    EXPECT_TRUE(battles.insert(b.at("battle_id").get<std::string>()).second) << b.at("battle_id");
    EXPECT_TRUE(d().rewards.count(b.at("rewardId"))) << b.at("battle_id") << " rewards " << b.at("rewardId");
    EXPECT_FALSE(b.at("enemies").empty());
    for (const json& e : b.at("enemies")) EXPECT_TRUE(d().enemies.count(e.at("enemy_id"))) << b.at("battle_id");
    EXPECT_FALSE(b.at("battle_location").get<std::string>().empty());
  }
  for (const json& e : inv.at("eventConfigs")) {
    const std::string id = e.at("id");
    events.insert(id);
    ASSERT_TRUE(pointsOf.count(e.at("map_location"))) << id;
    // The event takes place on the points of its location, so the number of points limits the
    // number of battles.
    EXPECT_LE(e.at("battles").size(), pointsOf.at(e.at("map_location"))) << id << ": more battles than points";
    for (const json& b : e.at("battles")) EXPECT_TRUE(battles.count(b)) << id << " fights " << b;
    EXPECT_GT(e.at("duration").get<int>(), 0) << id;
  }
  EXPECT_TRUE(events.count(inv.at("firstEventId")));
  EXPECT_TRUE(d().chapters.count(inv.at("chapterNeededToEnableEvents")));
  EXPECT_GE(inv.at("maxAmountCurrentEventsSimultaneously").get<int>(), 1);

  const std::set<std::string> missionTypes = {"BATTLE",     "UPGRADE_ROOM",         "BUILD_ROOM",       "GYM",
                                              "OPEN_CRATE", "MOVE_DWELLER_TO_ROOM", "COLLECT_RESOURCE", "BATTLE_EVENT"};
  const std::set<std::string> resources = {"SC", "HC", "FOOD", "GUNPOWDER"};
  // Shared by missions and chapters, which have rewards of the same form.
  auto checkReward = [&](const json& r, const std::string& at) {
    for (const json& res : r.at("resources")) {
      EXPECT_TRUE(resources.count(res.at("resource_id"))) << at;
      EXPECT_GT(res.at("amount").get<int>(), 0) << at;
    }
    for (const json& i : r.at("items")) {
      EXPECT_TRUE(i.at("rarity").get<int>() >= 1 && i.at("rarity").get<int>() <= 5) << at;
      EXPECT_GT(i.at("amount").get<int>(), 0) << at;
      // Whatever is not "cloth" counts as a weapon.
      const std::string cls = i.at("item_class") == "cloth" ? "cloth" : "weapon";
      // A reward names a class and a rarity but no item, so the catalog must contain at least one
      // item that fits.
      EXPECT_TRUE(std::any_of(
          d().catalog.begin(), d().catalog.end(),
          [&](const auto& c) { return c.second.cls == cls && c.second.rarity == i.at("rarity").get<int>(); }))
          << at << ": no " << cls << " of that rarity to grant";
    }
  };
  const json& ms = d().title.at("missions_system");
  EXPECT_TRUE(ms.at("feature_available").get<bool>());
  // Counted by hand because d().missions is a set; the two numbers differ if a mission uid is
  // repeated.
  size_t missionCount = 0;
  for (const json& c : ms.at("mission_chapters")) {
    // Starts again for each chapter, whose missions must add up to exactly 100, for example 30, 30
    // and 40.
    int percent = 0;
    ASSERT_FALSE(c.at("missions").empty()) << c.at("uid");
    for (const json& m : c.at("missions")) {
      const std::string uid = m.at("uid"), type = m.at("type");
      ++missionCount;
      percent += m.at("chapter_progress_percentage").get<int>();
      EXPECT_TRUE(missionTypes.count(type)) << uid;
      // Exactly one objective is expected, and the code below reads index 0.
      ASSERT_EQ(m.at("objectives").size(), 1u) << uid;
      const json& o = m.at("objectives")[0];
      EXPECT_GE(o.at("required_count").get<int>(), 1) << uid;
      const std::string loc = o.at("global_location_uid"), point = o.at("local_point_uid"),
                        room = o.at("zizeriz_module_uid");
      if (type == "BATTLE") {
        // The location named by the objective must be the one that holds the point.
        EXPECT_EQ(d().pointLocation.count(point) ? d().pointLocation.at(point) : "", loc) << uid;
      }
      if (type == "BATTLE_EVENT") {
        EXPECT_TRUE(std::any_of(inv.at("eventConfigs").begin(), inv.at("eventConfigs").end(), [&](const json& e) {
          return e.at("map_location") == loc;
        })) << uid;
      }
      // These four types refer to a room, so the room must exist and the level asked for must be
      // one it can reach. For other types the room field is not checked.
      if (type == "UPGRADE_ROOM" || type == "BUILD_ROOM" || type == "MOVE_DWELLER_TO_ROOM" ||
          type == "COLLECT_RESOURCE") {
        ASSERT_TRUE(d().kinds.count(room)) << uid << " names " << room;
        EXPECT_LE(o.at("zizeriz_module_level").get<int>(), d().kinds.at(room).maxLevel()) << uid;
      }
      if (type == "GYM") {
        EXPECT_LE(o.at("fighter_level").get<size_t>(), d().title.at("dwellers").at("trainingData").size()) << uid;
      }
      checkReward(m.at("reward"), uid);
    }
    EXPECT_EQ(percent, 100) << c.at("uid");
    checkReward(c.at("rewards"), c.at("uid"));
  }
  EXPECT_EQ(d().missions.size(), missionCount) << "mission uid twice";
  EXPECT_EQ(d().chapters.size(), ms.at("mission_chapters").size()) << "chapter uid twice";

  const json& els = d().title.at("events_locations_system");
  // Both lists have the same form: entries with item ids that must be in the catalog.
  for (const char* list : {"enemyWeaponsConfiguration", "itemsRewardConfiguration"}) {
    for (const json& c : els.at(list)) {
      for (const json& i : c.at("items")) EXPECT_TRUE(d().catalog.count(i)) << list << " names " << i;
    }
  }
}

// Checks the rewards first, then what hands them out, and last the offers that refer to them or to
// the catalog. "used" collects reward ids along the way for the comparison with the full list.
TEST_F(SampleDataTest, StoreLootboxesCratesAndOffers) {
  const json& lb = d().title.at("lootboxData");
  EXPECT_EQ(d().rewards.size(), lb.at("rewards").size()) << "reward id twice";
  std::set<std::string> used;
  for (const json& r : lb.at("rewards")) {
    const std::string id = r.at("id");
    for (const char* key : {"hc", "sc", "food", "gunpowder", "commonBlueprints", "uncommonBlueprints", "rareBlueprints",
                            "epicBlueprints", "legendaryBlueprints", "assistant_duration"}) {
      // The fields are optional: a reward lists just what it contains.
      if (r.contains(key)) ExpectRange(r.at(key), id + " " + key);
    }
    const std::string container = r.at("playfab_container_id");
    // An empty container id means that the reward opens no catalog container.
    EXPECT_TRUE(container.empty() || d().containers.count(container)) << id << " opens " << container;
    // A crate that never fits its storage could never be opened.
    for (const auto& [key, res] : std::map<std::string, int>{{"sc", MONEY}, {"food", FOOD}, {"gunpowder", GUNPOWDER}}) {
      if (r.contains(key)) {
        // back() is the upper end of a range and also the single value of a fixed amount, so the
        // largest possible payout is compared.
        EXPECT_LE(r.at(key).back().get<int>(), d().storage(res)) << id << " " << key;
      }
    }
  }
  std::set<std::string> crateTypes;
  for (const json& c : lb.at("crates")) {
    crateTypes.insert(c.at("type").get<std::string>());
    ExpectLevelBrackets(c.at("boxReward"), d().maxPlayerLevel, d().rewards, "crate " + c.at("type").get<std::string>());
    for (const json& b : c.at("boxReward")) used.insert(b.at("reward").get<std::string>());
  }
  // Missing types and additional ones both fail.
  EXPECT_EQ(crateTypes, (std::set<std::string>{"regular", "ftue", "ads"}));
  for (const json& c : d().gameData().at("cratesConfiguration")) {
    EXPECT_TRUE(crateTypes.count(c.at("id"))) << c.at("id");
    EXPECT_LE(c.at("minItemRarity").get<int>(), c.at("maxItemRarity").get<int>());
    EXPECT_LE(c.at("minItemDurability").get<int>(), c.at("maxItemDurability").get<int>());
  }
  ASSERT_FALSE(lb.at("lootboxes").empty());
  for (const json& box : lb.at("lootboxes")) {
    const json& cost = box.at("cost");
    // The sum lets a box cost either currency but not be free.
    EXPECT_GT(cost.at("HC").get<int>() + cost.at("SC").get<int>(), 0) << box.at("id");
    ExpectLevelBrackets(box.at("boxReward"), d().maxPlayerLevel, d().rewards,
                        "lootbox " + box.at("id").get<std::string>());
    for (const json& b : box.at("boxReward")) used.insert(b.at("reward").get<std::string>());
  }
  for (const json& b : d().title.at("invasionEventData").at("battleConfigs"))
    used.insert(b.at("rewardId").get<std::string>());
  // An id in used that is not a reward has already been reported; equality adds the other
  // direction, a reward that nothing refers to.
  EXPECT_EQ(used, d().rewards) << "every reward is given by something";

  const json& store = d().title.at("storeData");
  // Shared by assistants and the three conversion lists, so an id must be unique across the whole
  // store.
  std::set<std::string> ids;
  for (const json& a : store.at("assistantStoreData")) {
    EXPECT_TRUE(ids.insert(a.at("titleID").get<std::string>()).second);
    EXPECT_GT(a.at("price").get<int>(), 0);
    EXPECT_GT(a.at("duration").get<int>(), 0);
  }
  for (const char* list : {"shopConversionSC", "shopConversionFood", "shopConversionGunpowder"}) {
    ASSERT_FALSE(store.at("storePacksData").at(list).empty()) << list;
    for (const json& p : store.at("storePacksData").at(list)) {
      EXPECT_TRUE(ids.insert(p.at("id").get<std::string>()).second) << p.at("id");
      EXPECT_GT(p.at("percent").get<double>(), 0) << p.at("id");
    }
  }

  const json& sp = d().title.at("smartPacksConfiguration");
  // Smart packs are looked up among the catalog entries of that class, so an hcpack id would not
  // be accepted here.
  auto pack = [&](const json& id) {
    EXPECT_TRUE(d().smartPacks.count(id)) << "offer " << id << " is not in the catalog";
  };
  pack(sp.at("starterPackID"));
  EXPECT_TRUE(d().pointLocation.count(sp.at("firstPackLocalPointId")));
  for (const char* list : {"winBattlePacksConfig", "loseBattlePacksConfig"}) {
    for (const json& e : sp.at(list)) {
      EXPECT_TRUE(d().pointLocation.count(e.at("battleID"))) << e.at("battleID");
      pack(e.at("battlePackID"));
    }
  }
  for (const json& e : sp.at("moduleUpgradedPacksConfig")) {
    ASSERT_TRUE(d().kinds.count(e.at("moduleID"))) << e.at("moduleID");
    EXPECT_LE(e.at("moduleLevel").get<int>(), d().kinds.at(e.at("moduleID")).maxLevel());
    pack(e.at("packID"));
  }
  for (const json& e : sp.at("missionReachedPacksConfig")) {
    EXPECT_TRUE(d().missions.count(e.at("missionID"))) << e.at("missionID");
    pack(e.at("packID"));
  }
  EXPECT_TRUE(d().hcPacks.count(d().gameData().at("notEnoughHardCurrencyPackID")));
  EXPECT_GE(d().hcPacks.size(), 3u);
}

TEST_F(SampleDataTest, PowerUpsOfAllNineKindsWithConsecutiveLevels) {
  const json& pd = d().title.at("powerupData");
  // Config values that each kind must have. Their number also tells how many placeholders the
  // description needs: kind 2 has two, so its text must contain {0} and {1}, while kind 4 needs
  // none.
  const std::map<int, std::vector<std::string>> configKeys = {
      {1, {"damage"}}, {2, {"damageMod", "duration"}}, {3, {"damageReceivedMod", "duration"}},
      {4, {}},         {5, {"heal", "duration"}},      {6, {"enemiesInmobilizedCount", "duration"}},
      {7, {"damage"}}, {8, {"heal", "duration"}},      {9, {"duration"}}};
  std::map<int, std::vector<int>> levels;
  std::set<std::string> ids;
  const int gunpowderCap = d().storage(GUNPOWDER);
  // These stay 0 if there is no such room, and a requirement of level 1 or more then fails.
  int labMax = 0, workshopMax = 0;
  for (const auto& [uid, k] : d().kinds) {
    if (k.type() == SUPPLIES_LAB) labMax = k.maxLevel();
    if (k.type() == SUPPLIES_WORKSHOP) workshopMax = k.maxLevel();
  }
  for (const json& p : pd.at("powerups")) {
    const std::string id = p.at("id");
    const int type = p.at("type"), level = p.at("level");
    EXPECT_TRUE(ids.insert(id).second) << id;
    ASSERT_TRUE(configKeys.count(type)) << id;
    levels[type].push_back(level);
    const json config = json::parse(p.at("config").get<std::string>());
    ASSERT_TRUE(config.is_object()) << id;
    // A missing value reads as 0.0 and fails the comparison, so absent and zero are reported
    // alike.
    for (const std::string& key : configKeys.at(type)) EXPECT_GT(config.value(key, 0.0), 0) << id << " " << key;
    // The first level carries the description, the higher ones the data for the upgrade in the
    // lab. The branches check different fields for that reason.
    if (level == 1) {
      // One placeholder per value of the kind; the ambush kind shows its text as it is.
      const std::string text = p.at("description");
      EXPECT_FALSE(text.empty()) << id;
      for (size_t i = 0; i < configKeys.at(type).size(); ++i) {
        EXPECT_NE(text.find("{" + std::to_string(i) + "}"), std::string::npos) << id;
      }
    } else {
      EXPECT_LE(p.at("labUpgradeModuleLevel").get<int>(), labMax) << id;
      EXPECT_GT(p.at("labUpgradeTime").get<int>(), 0) << id;
      EXPECT_LE(p.at("labUpgradeCost").get<int>(), gunpowderCap) << id;
    }
    EXPECT_LE(p.at("gunpowderCost").get<int>(), gunpowderCap) << id;
    EXPECT_GT(p.at("buildTime").get<double>(), 0) << id;
  }
  for (int type = 1; type <= 9; ++type) {
    ASSERT_TRUE(levels.count(type)) << "no power-up of kind " << type;
    // Sorted as a copy, because the file does not have to list the levels in order.
    std::vector<int> l = levels.at(type);
    std::sort(l.begin(), l.end());
    EXPECT_GE(l.size(), 3u) << type;
    // Sorted levels must equal their position plus one: 1, 2, 3 passes, while 1, 2, 4 and 1, 2, 2
    // both fail at the third entry.
    for (size_t i = 0; i < l.size(); ++i) EXPECT_EQ(l[i], static_cast<int>(i) + 1) << "kind " << type;
  }
  std::set<int> unlocked;
  for (const json& u : pd.at("unlockTypesPerLevel")) {
    EXPECT_LE(u.at("level").get<int>(), workshopMax);
    for (const json& t : u.at("unlockedTypes"))
      EXPECT_TRUE(unlocked.insert(t.get<int>()).second) << "kind unlocked twice: " << t;
  }
  // The insertions above refuse repetitions, so this counts different kinds.
  EXPECT_EQ(unlocked.size(), 9u);
  const json& slots = pd.at("equipSlotsPerLevel");
  ASSERT_FALSE(slots.empty());
  for (size_t i = 1; i < slots.size(); ++i) EXPECT_GE(slots[i].get<int>(), slots[i - 1].get<int>());
  EXPECT_GT(pd.at("storageLimit").get<int>(), 0);
  const json& ambush = pd.at("ambushPowerupDwellers");
  // at(4) cannot miss, as the loop above has ended the test if kind 4 is absent.
  EXPECT_EQ(ambush.size(), levels.at(4).size()) << "one ambush dweller per ambush level";
  for (const json& a : ambush) {
    EXPECT_TRUE(d().isItem(a.at("weaponId"), "weapon")) << a.at("weaponId");
    EXPECT_TRUE(d().isItem(a.at("armorId"), "cloth")) << a.at("armorId");
    EXPECT_LE(a.at("training").get<size_t>(), d().title.at("dwellers").at("trainingData").size());
  }
}

// A claimed craft picks a catalog item of exactly the crafted rarity inside the level window and
// of the chosen sub-type: every recipe must have one for every sub-type a player can choose.
TEST_F(SampleDataTest, EveryRecipeHasItemsToCraft) {
  const json& cd = d().title.at("craftingData");
  EXPECT_GE(cd.at("adMaxCharges").get<int>(), 1);
  // In milliseconds the time must fit a signed 32-bit integer: 2147483 seconds pass, 2147484 do
  // not. The value is widened before the multiplication so that the test itself cannot overflow.
  EXPECT_LT(static_cast<long long>(cd.at("adRechargeTimeSec").get<int>()) * 1000, 1LL << 31);
  const int gunpowderCap = d().storage(GUNPOWDER);
  // Describes what differs between the two workshops, so that one loop can check both.
  struct Module {
    const char* list;
    int roomType;
    std::string cls;
    std::vector<int> subtypes;
  };
  // Sub-types for weapons are 1 for melee and 2 for ranged; for outfits they are the three cloth
  // types as stored in Item::clothType.
  for (const Module& m : {Module{"weaponConfigs", WEAPON_WORKSHOP, "weapon", {1, 2}},
                          Module{"outfitConfigs", OUTFIT_WORKSHOP, "cloth", {1, 2, 3}}}) {
    int maxLevel = 0;
    for (const auto& [uid, k] : d().kinds)
      if (k.type() == m.roomType) maxLevel = k.maxLevel();
    std::set<int> withUncommon;
    // Pairs of workshop level and rarity; a second recipe for the same pair would make the choice
    // ambiguous.
    std::set<std::pair<int, int>> seen;
    for (const json& r : cd.at(m.list)) {
      const int level = r.at("workshopLevel"), rarity = r.at("resultItemRarity");
      const int lo = r.at("minResultItemLevel"), hi = r.at("maxResultItemLevel");
      const std::string at =
          std::string(m.list) + " level " + std::to_string(level) + " rarity " + std::to_string(rarity);
      EXPECT_TRUE(level >= 1 && level <= maxLevel) << at;
      EXPECT_TRUE(seen.insert({level, rarity}).second) << at << " twice";
      EXPECT_TRUE(rarity >= 2 && rarity <= 5) << at;
      EXPECT_TRUE(r.at("blueprintsRequiredRarity").get<int>() >= 1 && r.at("blueprintsRequiredRarity").get<int>() <= 5)
          << at;
      EXPECT_GT(r.at("blueprintsRequiredAmount").get<int>(), 0) << at;
      EXPECT_LE(r.at("gunpowderRequired").get<int>(), gunpowderCap) << at;
      EXPECT_GT(r.at("timeRequiredSec").get<double>(), 0) << at;
      EXPECT_LE(lo, hi) << at;
      // Rarity 2 is the one that the screen opens on, checked for each workshop level after the
      // loop.
      if (rarity == 2) withUncommon.insert(level);
      // The player picks the sub-type, so one matching item is not enough: each sub-type needs its
      // own.
      for (int sub : m.subtypes) {
        const bool found = std::any_of(d().catalog.begin(), d().catalog.end(), [&](const auto& c) {
          const Item& it = c.second;
          // The rarity must match exactly and both ends of the level window count. For rarity 3
          // and levels 5 to 10, an item of level 10 fits, while level 11 or rarity 4 does not.
          if (it.cls != m.cls || it.rarity != rarity || it.level < lo || it.level > hi) return false;
          if (m.cls == "cloth") return it.clothType == sub;
          // Weapons carry a detailed type, so the sub-type is decided by which of the two sets
          // contains it.
          return sub == 1 ? kMeleeWeaponTypes.count(it.weaponType) > 0 : kRangedWeaponTypes.count(it.weaponType) > 0;
        });
        EXPECT_TRUE(found) << at << ": nothing to craft for sub-type " << sub;
      }
    }
    // The screen opens on UNCOMMON at every workshop level.
    for (int level = 1; level <= maxLevel; ++level)
      EXPECT_TRUE(withUncommon.count(level)) << m.list << " level " << level;
  }
}

TEST_F(SampleDataTest, PvpBotsAndTuning) {
  const json& pvp = d().title.at("pvpOpponentsData");
  // A squad member's training has to stay below this number: with 20 rows, 19 is the highest value
  // accepted.
  const size_t trainingRows = d().title.at("dwellers").at("trainingData").size();
  const int foodCap = d().gameData().at("zizerizFoodInitialCapacity");
  std::set<std::string> ids;
  // Used for the listed opponents and for the tutorial opponent. Both share ids, so the tutorial
  // opponent may not repeat an id from the list.
  auto checkBot = [&](const json& b) {
    const std::string id = b.at("id");
    EXPECT_TRUE(ids.insert(id).second) << id;
    EXPECT_TRUE(b.at("level").get<int>() >= 1 && b.at("level").get<int>() <= d().maxPlayerLevel) << id;
    EXPECT_GT(b.at("pvpPoints").get<int>(), 0) << id;
    // A failure leaves the lambda, not the test, so the remaining opponents are still checked.
    ASSERT_TRUE(!b.at("squad").empty() && b.at("squad").size() <= 6u) << id;
    // Filled anew for each squad: a dweller may appear with several opponents but once in each.
    std::set<std::string> crew;
    for (const json& s : b.at("squad")) {
      EXPECT_TRUE(d().dwellers.count(s.at("dwellerId"))) << id;
      EXPECT_TRUE(crew.insert(s.at("dwellerId").get<std::string>()).second) << id << ": dweller twice in one squad";
      // Health and damage read the row after the member's level.
      EXPECT_TRUE(s.at("training").get<size_t>() >= 1 && s.at("training").get<size_t>() < trainingRows) << id;
      EXPECT_TRUE(d().isItem(s.at("weaponId"), "weapon")) << id << " " << s.at("weaponId");
      EXPECT_TRUE(d().isItem(s.at("armorId"), "cloth")) << id << " " << s.at("armorId");
    }
  };
  ASSERT_GE(pvp.at("opponents").size(), 10u);
  ForEach(pvp.at("opponents"), checkBot);
  checkBot(pvp.at("tutorialOpponent"));

  const size_t bands = pvp.at("dificultyDefinition").size();
  for (const json& b : pvp.at("dificultyDefinition")) EXPECT_LT(b.at("min").get<double>(), b.at("max").get<double>());
  std::set<int> filtered;
  for (const json& f : pvp.at("opponentFilter")) {
    EXPECT_TRUE(filtered.insert(f.at("playerLevel").get<int>()).second);
    // The list of targets may be shorter than the list of difficulty bands but not longer.
    EXPECT_LE(f.at("targets").size(), bands);
    // Number of opponents a filter asks for in total: targets of 2, 3 and 1 ask for 6, so at least
    // 6 must exist.
    int total = 0;
    for (const json& t : f.at("targets")) total += t.get<int>();
    EXPECT_TRUE(total >= 1 && total <= static_cast<int>(pvp.at("opponents").size())) << f.at("playerLevel");
  }
  // The loop above checks the filters that are there; this one finds the player levels that have
  // none.
  for (int level = 1; level <= d().maxPlayerLevel; ++level)
    EXPECT_TRUE(filtered.count(level)) << "no opponent filter for level " << level;
  ASSERT_FALSE(pvp.at("costOfBattlePerTargetLevel").empty());
  // The cost is limited by the initial food capacity, as with the points of the world map.
  for (const json& c : pvp.at("costOfBattlePerTargetLevel")) EXPECT_TRUE(c.get<int>() > 0 && c.get<int>() <= foodCap);
  EXPECT_GT(pvp.at("plunderCountLimit").get<int>(), 0);
  EXPECT_LE(pvp.at("fakePlayerModifier").at("min").get<double>(), pvp.at("fakePlayerModifier").at("max").get<double>());
  const json& be = pvp.at("beAttackedConfig");
  // There must be an entry for each attack that can be received; more entries are allowed.
  EXPECT_GE(be.at("notificationsEnabled").size(), be.at("maxAttacksReceived").get<size_t>());
  EXPECT_LE(be.at("minHoursDelayBetweenAttacks").get<double>(), be.at("maxHoursDelayBetweenAttacks").get<double>());
  EXPECT_GT(pvp.at("eloSmoothFactor").get<double>(), 0);
}

TEST_F(SampleDataTest, GameDataNamesRealItemsPacksAndRooms) {
  const json& gd = d().gameData();
  // Fatal, because both items are read by position below.
  ASSERT_EQ(gd.at("firstTimeItems").size(), 2u);
  EXPECT_TRUE(d().isItem(gd.at("firstTimeItems")[0], "cloth")) << "first-time item 0 is the outfit";
  EXPECT_TRUE(d().isItem(gd.at("firstTimeItems")[1], "weapon")) << "first-time item 1 is the weapon";
  for (const char* key : {"speedUpUnitTime", "equivalenceHCtoSC", "equivalenceHCtoFood", "equivalenceSCtoFood",
                          "equivalenceHCtoGunpowder", "zizerizMoneyInitialCapacity", "zizerizFoodInitialCapacity",
                          "zizerizGunpowderInitialCapacity"}) {
    EXPECT_GT(gd.at(key).get<int>(), 0) << key;
  }
  // The gifts must fit the storage the player begins with, before any storage room exists.
  EXPECT_LE(gd.at("firstTimeGiftSC").get<int>(), gd.at("zizerizMoneyInitialCapacity").get<int>());
  EXPECT_LE(gd.at("firstTimeGiftFood").get<int>(), gd.at("zizerizFoodInitialCapacity").get<int>());
  EXPECT_LE(gd.at("firstTimeGiftGunpowder").get<int>(), gd.at("zizerizGunpowderInitialCapacity").get<int>());
  for (const char* list : {"nameChangeCosts", "constructorUnlockCost"}) {
    const json& costs = gd.at(list);
    ASSERT_FALSE(costs.empty()) << list;
    // Prices must rise with each step; a list with a single price passes.
    for (size_t i = 1; i < costs.size(); ++i) EXPECT_GT(costs[i].get<int>(), costs[i - 1].get<int>()) << list;
  }

  const json& rw = gd.at("repairWorkshop");
  // Points into the shared map, which stays unchanged while the tests run, so the address remains
  // valid.
  const Kind* workshop = nullptr;
  for (const auto& [uid, k] : d().kinds)
    if (k.type() == REPAIR_WORKSHOP) workshop = &k;
  ASSERT_NE(workshop, nullptr);
  const json& reduction = rw.at("reductionPerDweller");
  // The list is indexed by the number of dwellers, including none: a capacity of 4 needs 5
  // entries, 0 to 4.
  EXPECT_EQ(reduction.size(), workshop->row(workshop->maxLevel()).at("dwellers_capacity").get<size_t>() + 1)
      << "one reduction per possible number of dwellers in the workshop";
  for (size_t i = 0; i < reduction.size(); ++i) {
    // A reduction is a fraction. Staying below 1 keeps something of the original amount.
    EXPECT_TRUE(reduction[i].get<double>() >= 0 && reduction[i].get<double>() < 1);
    if (i > 0) {
      // Each additional dweller must improve the repair, so equal neighbours fail.
      EXPECT_GT(reduction[i].get<double>(), reduction[i - 1].get<double>());
    }
  }
  std::set<int> repairable;
  for (const json& c : rw.at("repairCosts")) {
    EXPECT_TRUE(repairable.insert(c.at("rarity").get<int>()).second) << "rarity " << c.at("rarity") << " priced twice";
    EXPECT_GT(c.at("cost").get<int>(), 0);
    EXPECT_GT(c.at("duration").get<int>(), 0);
  }
  // Goes through the catalog instead of a fixed range of rarities, so an item with a new rarity
  // fails here until a price is added for it.
  for (const auto& [id, it] : d().catalog) EXPECT_TRUE(repairable.count(it.rarity)) << id << " cannot be repaired";
  std::set<std::string> slots;
  for (const json& s : rw.at("slots")) {
    EXPECT_TRUE(slots.insert(s.at("slotId").get<std::string>()).second);
    // A slot that opens above the last workshop level could not be used.
    EXPECT_TRUE(s.at("unlockLevel").get<int>() >= 1 && s.at("unlockLevel").get<int>() <= workshop->maxLevel());
  }
}

}  // namespace
