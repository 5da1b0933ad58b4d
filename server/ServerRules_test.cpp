// The rules the cloud-function families share, on small title data.

#include "server/ServerRules.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "server/ServerState.h"
#include "server/ServerTestSupport.h"


namespace platform::server {
namespace {

// Small title data for the tests below. It has a money store with two levels, a food store with
// one, and a production room whose 9999 would show up in the food capacity if rooms were counted
// by resource alone. The free time, the unit time and the cost per unit are what the price test
// works with.
json::Value GameData() {
  return json::Value::parse(R"({
    "zizerizFoodInitialCapacity": 100, "zizerizMoneyInitialCapacity": 500, "zizerizGunpowderInitialCapacity": 0,
    "speedUpFreeTime": 60, "speedUpUnitTime": 300, "speedUpCostPerUnitTime": 2,
    "zizerizModuleSettings": [
      {"uid": "vault", "type": 3, "resource": 2, "levels": [{"max_resource_capacity": 1000, "xp": 10},
                                                          {"max_resource_capacity": 3000, "xp": 30}]},
      {"uid": "fridge", "type": 3, "resource": 1, "levels": [{"max_resource_capacity": 50, "xp": 5}]},
      {"uid": "kitchen", "type": 1, "resource": 1, "levels": [{"max_resource_capacity": 9999, "xp": 7}]}
    ]})");
}

// Builds the rooms value from kind and level pairs, keeping their order. The order matters
// because, of two stores for one resource, the later one sets the capacity.
json::Value Rooms(std::initializer_list<std::pair<const char*, int>> rooms) {
  json::Value modules = json::Value::array();
  for (const auto& [kind, level] : rooms) modules.push_back({{"settingsDataUID", kind}, {"currentLevel", level}});
  return {{"modules", modules}};
}

TEST(ServerRulesTest, CapacityLevelAndFreeRoom) {
  const json::Value game = GameData();
  const json::Value title = {{"playerLevelTable", {20, 40, 80}}};
  struct Case {
    json::Value rooms;
    double money, food;
    int level;
  };
  // Money capacity starts at 500. A vault at level 5 reads the second and last row, so 500 + 3000
  // = 3500. In the last case the later vault is at level 1 and gives 500 + 1000 = 1500, while the
  // fridge lifts food from 100 to 150.
  const Case cases[] = {
      {Rooms({}), 500, 100, 1},
      // Past the table the last row; a production room adds no capacity; level 0 adds nothing.
      {Rooms({{"vault", 5}, {"kitchen", 1}, {"fridge", 0}}), 3500, 100, 1},
      // Two vaults: the later slot decides, not the sum; xp 10 + 30 + 5 = 45 -> level 3.
      {Rooms({{"vault", 2}, {"vault", 1}, {"fridge", 1}}), 1500, 150, 3},
  };
  // The rooms are dumped into each message, since the cases carry no name to tell which one
  // failed.
  for (const Case& c : cases) {
    EXPECT_EQ(Capacity(game, c.rooms, Resource::Money), c.money) << c.rooms.dump();
    EXPECT_EQ(Capacity(game, c.rooms, Resource::Food), c.food) << c.rooms.dump();
    EXPECT_EQ(PlayerLevel(game, title, c.rooms), c.level) << c.rooms.dump();
  }
  // Half a unit is left under the cap of 500, and only whole units count, so there is no room.
  EXPECT_EQ(FreeRoom(game, Rooms({}), Resource::Money, 499.5), 0);
  EXPECT_EQ(FreeRoom(game, Rooms({}), Resource::Money, 800), 0);  // over the cap: no room, never negative
  // 100 - 30.2 leaves 69.8, cut down to 69.
  EXPECT_EQ(FreeRoom(game, Rooms({}), Resource::Food, 30.2), 69);
}

// A uid listed twice counts as its first kind; a room of another resource's store or of an
// unknown kind adds nothing; the later store room decides even at level 0.
TEST(ServerRulesTest, CapacityReadsEachRoomByItsFirstKind) {
  // Both repeated uids differ from their first entry in a way that would show. Reading the second
  // kitchen would add 7777 money, and reading the second vault would move its capacity to food as
  // 5555.
  const json::Value game = json::Value::parse(R"({
    "zizerizMoneyInitialCapacity": 500, "zizerizFoodInitialCapacity": 100,
    "zizerizModuleSettings": [
      {"uid": "kitchen", "type": 1, "resource": 2, "levels": [{"max_resource_capacity": 9999}]},
      {"uid": "vault", "type": 3, "resource": 2, "levels": [{"max_resource_capacity": 1000}]},
      {"uid": "kitchen", "type": 3, "resource": 2, "levels": [{"max_resource_capacity": 7777}]},
      {"uid": "vault", "type": 3, "resource": 1, "levels": [{"max_resource_capacity": 5555}]},
      {"uid": "fridge", "type": 3, "resource": 1, "levels": [{"max_resource_capacity": 50}]}
    ]})");
  struct Case {
    json::Value rooms;
    double money, food;
  };
  // In the last case the same vault kind is placed twice, and the later one at level 0 brings
  // money back to the initial 500 instead of keeping the first one's 1000. The attic has no entry
  // in the title data and changes nothing.
  const Case cases[] = {
      {Rooms({{"kitchen", 1}}), 500, 100},
      {Rooms({{"vault", 1}, {"kitchen", 1}, {"fridge", 1}}), 1500, 150},
      {Rooms({{"fridge", 1}, {"vault", 1}, {"attic", 1}}), 1500, 150},
      {Rooms({{"vault", 1}, {"vault", 0}}), 500, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Capacity(game, c.rooms, Resource::Money), c.money) << c.rooms.dump();
    EXPECT_EQ(Capacity(game, c.rooms, Resource::Food), c.food) << c.rooms.dump();
  }
}

TEST(ServerRulesTest, PricesRoundUpInSinglePrecision) {
  const json::Value game = GameData();
  // 101 / 10 is 10.1 units of hard currency, and a started one is charged in full, so 11.
  EXPECT_EQ(HcPrice(101, 10), 11);
  EXPECT_EQ(HcPrice(0, 10), 0);
  // An equivalence of zero gives no price at all, which callers must tell apart from a price of 0.
  EXPECT_EQ(HcPrice(5, 0), std::nullopt);
  EXPECT_EQ(SpeedUpPrice(game, 60), 0);   // free time
  EXPECT_EQ(SpeedUpPrice(game, 61), 2);   // one started unit
  // The free time is a threshold and isn't deducted: 601 / 300 rounds up to 3 units at 2 each, so
  // 6. Taking 60 seconds off first would leave 541, two units and a price of 4.
  EXPECT_EQ(SpeedUpPrice(game, 601), 6);  // three units
  EXPECT_EQ(SpeedUpPrice(json::Value{{"speedUpUnitTime", 0}}, 100), std::nullopt);
  // The player is favoured by the 2 s the client may be early.
  EXPECT_EQ(PricedSecondsLeft(10'000, 0), 8);
  // One second less the two seconds of tolerance would be negative, so it is held at 0.
  EXPECT_EQ(PricedSecondsLeft(1'000, 0), 0);
}

TEST(ServerRulesTest, RangesIdsAndRewardRows) {
  // A fixed seed repeats the same draws from run to run, so a failure can be reproduced.
  std::mt19937_64 random(1);
  EXPECT_EQ(DrawRange(json::Value::array(), random), 0);
  EXPECT_EQ(DrawRange({4}, random), 4);
  std::map<int64_t, int> seen;
  // With three equally likely values, 200 draws leave practically no chance that one of them never
  // comes up. That makes the count of distinct values a fair check that both ends can be drawn.
  for (int i = 0; i < 200; ++i) ++seen[DrawRange({1, 2, 3}, random)];
  EXPECT_EQ(seen.size(), 3u);  // both ends included
  EXPECT_EQ(seen.begin()->first, 1);
  EXPECT_EQ(seen.rbegin()->first, 3);

  // The empty list holds no id to collide with, so this checks the length and the alphabet and not
  // the redraw.
  const std::string id = NewInstanceId(random, json::Value::array());
  EXPECT_EQ(id.size(), 16u);
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);

  // The ranges leave levels 21 to 30 uncovered on purpose, so that level 25 falls into a gap
  // between "b" and "d".
  const json::Value box = json::Value::parse(
      R"([{"player_level": [1, 10], "reward": "a"}, {"player_level": [11, 20], "reward": "b"},
          {"player_level": [31, 40], "reward": "d"}])");
  EXPECT_EQ(RewardIdForLevel(box, 5), "a");
  EXPECT_EQ(RewardIdForLevel(box, 25), "b");  // the last range below
  EXPECT_EQ(RewardIdForLevel(box, 0), "a");   // none below: the first
  EXPECT_EQ(RewardIdForLevel(json::Value::array(), 3), std::nullopt);
}

TEST(ServerRulesTest, BlueprintsKeepFiveEntriesInOrder) {
  // The stored list is short, out of order and mixes a rarity name with a rarity number. Adding to
  // it must first bring it to five named entries.
  json::Value progress = {{"playerBlueprints", {{"blueprintCurrencies", {{{"rarity", "RARE"}, {"amount", 2}},
                                                                          {{"rarity", 1}, {"amount", 1}}}}}}};
  // Rarity 3 is RARE, so its stored 2 becomes 6.
  AddBlueprints(progress, 3, 4);
  AddBlueprints(progress, 6, 4);  // relic blueprints don't exist
  // Taken after both additions, because they may rebuild the list that this refers to.
  const json::Value& list = progress["playerBlueprints"]["blueprintCurrencies"];
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0], json::Value({{"rarity", "COMMON"}, {"amount", 1}}));
  EXPECT_EQ(list[2], json::Value({{"rarity", "RARE"}, {"amount", 6}}));
  EXPECT_EQ(list[4], json::Value({{"rarity", "LEGENDARY"}, {"amount", 0}}));
}

// A list already in order is left as it is; one off in any way is put in order as before, and
// reading it for a reply puts it the same way without changing the progress.
TEST(ServerRulesTest, BlueprintsInOrderStayAndAnyOtherListIsPutInOrder) {
  // Writes five entries from COMMON to LEGENDARY with the given amounts unchanged, so it serves
  // for the expected lists as well as for stored ones holding a negative or fractional amount.
  const auto entries = [](json::Value amounts) {
    json::Value list = json::Value::array();
    for (int r = 1; r <= 5; ++r) list.push_back({{"rarity", RarityName(r)}, {"amount", amounts[r - 1]}});
    return list;
  };
  // Each case pairs a stored list with the one it must become. Negative amounts turn into 0,
  // fractions are cut (2.7 gives 2), and a value that is no list at all gives five zero entries.
  struct Case {
    const char* what;
    json::Value stored;
    json::Value expected;
  } cases[] = {
      {"in order", entries({1, 2, 3, 4, 5}), entries({1, 2, 3, 4, 5})},
      {"read from text", json::Value::parse(entries({1, 2, 3, 4, 5}).dump()), entries({1, 2, 3, 4, 5})},
      {"a negative amount", entries({1, -2, 3, 4, 5}), entries({1, 0, 3, 4, 5})},
      {"a fraction", entries({1, 2.7, 3, 4, 5}), entries({1, 2, 3, 4, 5})},
      {"a rarity by number", [&] {
         json::Value l = entries({1, 2, 3, 4, 5});
         // The number 1 stands for COMMON and must come back as the name.
         l[0]["rarity"] = 1;
         return l;
       }(), entries({1, 2, 3, 4, 5})},
      {"a member more", [&] {
         json::Value l = entries({1, 2, 3, 4, 5});
         // Members other than rarity and amount don't survive the ordering.
         l[3]["extra"] = true;
         return l;
       }(), entries({1, 2, 3, 4, 5})},
      {"out of order", [&] {
         json::Value l = entries({1, 2, 3, 4, 5});
         std::swap(l[0], l[1]);
         return l;
       }(), entries({1, 2, 3, 4, 5})},
      {"a rarity twice", [&] {
         json::Value l = entries({1, 2, 3, 4, 5});
         // The second COMMON takes the place of LEGENDARY. Amounts of the same rarity add up, 1 +
         // 5 = 6, and LEGENDARY is filled in with 0.
         l[4] = {{"rarity", "COMMON"}, {"amount", 5}};
         return l;
       }(), entries({6, 2, 3, 4, 0})},
      {"one missing", [&] {
         json::Value l = entries({1, 2, 3, 4, 5});
         // Removes the RARE entry, which must return in its place with amount 0.
         l.erase(2);
         return l;
       }(), entries({1, 2, 0, 4, 5})},
      {"no list", json::Value("many"), entries({0, 0, 0, 0, 0})},
  };
  for (const Case& c : cases) {
    json::Value progress = {{"playerBlueprints", {{"blueprintCurrencies", c.stored}}}};
    // The copy shows that the reading variant left the progress alone. It has to be compared
    // before Blueprints runs, since that one changes the progress in place.
    const json::Value before = progress;
    EXPECT_EQ(BlueprintsOf(progress), c.expected) << c.what;
    EXPECT_EQ(progress, before) << c.what;
    // Comparing the text is stricter than comparing the values: 2 and 2.0 are equal as numbers but
    // are written differently.
    EXPECT_EQ(Blueprints(progress).dump(), c.expected.dump()) << c.what;
  }
}

TEST(ServerRulesTest, ContainersDrawWeaponsAndClothsByTheirPercentages) {
  std::vector<CatalogItem> inapp(1);
  inapp[0].itemId = "box";
  inapp[0].itemClass = "lootboxReward";
  // With all the weight on one rarity, the roll can't change the outcome, and what is tested is
  // the search for a rarity that has items.
  inapp[0].customData = R"({"rare": "100%"})";
  inapp[0].container = CatalogContainer{};
  // One id is drawn per entry, so three entries give three ids, repeats included.
  inapp[0].container->resultTableContents = {"t", "t", "t"};
  std::vector<CatalogItem> items(3);
  items[0] = {"w1", "weapon", "", "", R"({"rarity": 1})", {}, {}, {}};
  items[1] = {"c4", "cloth", "", "", R"({"rarity": 4})", {}, {}, {}};
  // This one has the rolled rarity but is neither a weapon nor a cloth, so it must never be drawn.
  items[2] = {"x3", "consumable", "", "", R"({"rarity": 3})", {}, {}, {}};
  std::mt19937_64 random(3);
  // No weapon or cloth is rare: the nearest lower rarity that has one.
  EXPECT_EQ(DrawContainer(&inapp, &items, "box", random), (std::vector<std::string>{"w1", "w1", "w1"}));
  // Now nothing lies below RARE (3). Of EPIC (4) and LEGENDARY (5) the nearer is EPIC, so "w1" is
  // drawn again.
  items[0].customData = R"({"rarity": "EPIC"})";
  items[1].customData = R"({"rarity": 5})";
  EXPECT_EQ(DrawContainer(&inapp, &items, "box", random), (std::vector<std::string>{"w1", "w1", "w1"}));  // else higher
  EXPECT_TRUE(DrawContainer(&inapp, &items, "missing", random).empty());
}

TEST(ServerRulesTest, ItemTypesWrittenAsNamesReadAsTheClientNumbersThem) {
  std::vector<CatalogItem> items(3);
  items[0] = {"wrench", "weapon", "", "", R"({"weapon_type": "wrench"})", {}, {}, {}};
  items[1] = {"blade", "weapon", "", "", R"({"weapon_type": 11})", {}, {}, {}};
  items[2] = {"apron", "cloth", "", "", R"({"cloth_type": "CHEMICAL"})", {}, {}, {}};
  // Names are matched in lower and upper case alike, and a type already given as a number is taken
  // as it is.
  EXPECT_EQ(FactsOf(&items, "wrench")->weaponType, 5);
  EXPECT_EQ(FactsOf(&items, "blade")->weaponType, 11);
  EXPECT_EQ(FactsOf(&items, "apron")->clothType, 3);
}

TEST(ServerRulesTest, CatalogFactsComeFromTheirCustomDataMembersAlone) {
  // The rows cover members that are ignored, a name instead of a number, a null that reads as 0
  // and a repeated member. In the second row "rarity" appears twice and the later 2 wins over
  // "LEGENDARY". In the third, 1e1 counts as level 10.
  struct Case {
    const char* customData;
    int rarity, level;
    double defense;
    bool undestroyable;
    int weaponType, clothType;
  } cases[] = {
      {R"({"rarity": 3, "training_level_required": 4, "defense": 2.5, "undestroyable": true,
           "weapon_type": 2, "cloth_type": "melee", "damage": 9, "stats": [{"x": 1}]})",
       3, 4, 2.5, true, 2, 1},
      {R"({"rarity": "LEGENDARY", "defense": null, "weapon_type": "SNIPER", "rarity": 2})", 2, 0, 0, false, 7, 0},
      {R"({"rarity": -0, "training_level_required": 1e1})", 0, 10, 0, false, 0, 0},
      {R"([{"rarity": 3}])", 0, 0, 0, false, 0, 0},  // no object
      {R"({"rarity": 3)", 0, 0, 0, false, 0, 0},     // broken
      {"", 0, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    const std::vector<CatalogItem> items = {{"i", "weapon", "", "", c.customData, {}, {}, {}}};
    const std::optional<CatalogFacts> facts = FactsOf(&items, "i");
    // Facts exist for every listed id. Missing or broken custom data only leaves the values at
    // their defaults, and the class still comes from the catalog entry itself.
    ASSERT_TRUE(facts) << c.customData;
    EXPECT_EQ(facts->itemClass, "weapon");
    EXPECT_EQ(facts->rarity, c.rarity) << c.customData;
    EXPECT_EQ(facts->trainingLevelRequired, c.level) << c.customData;
    EXPECT_DOUBLE_EQ(facts->defense, c.defense) << c.customData;
    EXPECT_EQ(facts->undestroyable, c.undestroyable) << c.customData;
    EXPECT_EQ(facts->weaponType, c.weaponType) << c.customData;
    EXPECT_EQ(facts->clothType, c.clothType) << c.customData;
  }
}

TEST(ServerRulesTest, FactsOfEachEntryAreThoseItsIdLooksUp) {
  std::vector<CatalogItem> items(4);
  items[0] = {"a", "weapon", "", "", R"({"rarity": 2, "training_level_required": 3})", {}, {}, {}};
  items[1] = {"b", "cloth", "", "", R"({"rarity": "EPIC", "cloth_type": "RANGED"})", {}, {}, {}};
  // A second "a": a lookup by its id finds the first, class and all.
  items[2] = {"a", "cloth", "", "", R"({"rarity": 6})", {}, {}, {}};
  items[3] = {"c", "weapon", "", "", R"({"rarity": )", {}, {}, {}};
  const std::vector<CatalogFacts> each = FactsOfEach(items);
  ASSERT_EQ(each.size(), items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    // The lookup by id is the yardstick, so for the third entry it returns the first one's facts.
    const std::optional<CatalogFacts> byId = FactsOf(&items, items[i].itemId);
    ASSERT_TRUE(byId);
    EXPECT_EQ(each[i].itemClass, byId->itemClass) << i;
    EXPECT_EQ(each[i].rarity, byId->rarity) << i;
    EXPECT_EQ(each[i].trainingLevelRequired, byId->trainingLevelRequired) << i;
    EXPECT_EQ(each[i].clothType, byId->clothType) << i;
  }
  EXPECT_EQ(each[1].rarity, 4);
  EXPECT_EQ(each[1].clothType, 2);
  // The third entry calls itself a cloth of rarity 6 but shares the id "a", so it reports the
  // first entry's class and rarity.
  EXPECT_EQ(each[2].itemClass, "weapon");
  EXPECT_EQ(each[2].rarity, 2);
  EXPECT_EQ(each[3].rarity, 0);
  EXPECT_TRUE(FactsOfEach({}).empty());
}

}  // namespace
}  // namespace platform::server

namespace platform::testing {
namespace {

// Adds nothing to its base and only gives these tests a suite name of their own.
class RefusalTest : public ServerTest {};

TEST_F(RefusalTest, ARefusalAnswersItsRecordAndUndoesTheWrites) {
  backend_.RegisterCloudFunction("spendThenRefuse", [](CloudContext& ctx) -> json::Value {
    // The wallet is emptied before any parameter is read, so every refusal below has a write to
    // undo.
    ctx.Set(kStateVirtualCurrency, {{"HC", 0}, {"SC", 0}});
    const server::Params params(ctx, {{"success", false}, {"errorCode", ""}, {"hc", 0}});
    // Amounts up to 5 pass. Refusing leaves the function at once, so the success reply isn't
    // reached.
    if (params.Int("amount") > 5) params.Refuse("REFUSED_LIMIT");
    return server::Success(params.shape(), {{"hc", 1}});
  });
  const Player p = NewPlayer("dev-refusal");
  SetWallet(p, 40, 9);
  // The three ways to be refused: over the function's own limit, a number sent as text, which
  // isn't converted, and no amount at all. The last two are refused by the parameter check, yet
  // all three answer with the full record.
  const std::pair<json::Value, json::Value> cases[] = {
      {{{"amount", 9}}, {{"success", false}, {"errorCode", "REFUSED_LIMIT"}, {"hc", 0}}},
      {{{"amount", "9"}}, {{"success", false}, {"errorCode", "REFUSED_BAD_REQUEST"}, {"hc", 0}}},
      {json::Value::object(), {{"success", false}, {"errorCode", "REFUSED_BAD_REQUEST"}, {"hc", 0}}},
  };
  for (const auto& [params, reply] : cases) {
    EXPECT_EQ(Call(p, "spendThenRefuse", params), reply) << params.dump();
    // The balance set before the calls must still be there after each refusal.
    EXPECT_EQ(State(p, kStateVirtualCurrency), json::Value({{"HC", 40}, {"SC", 9}}));
  }
  EXPECT_EQ(Call(p, "spendThenRefuse", {{"amount", 1}}), json::Value({{"success", true}, {"errorCode", ""}, {"hc", 1}}));
  // An accepted call keeps the same write that the refusals undid.
  EXPECT_EQ(State(p, kStateVirtualCurrency), json::Value({{"HC", 0}, {"SC", 0}}));
}

}  // namespace
}  // namespace platform::testing
