/*
 * Holds the game rules the server computes from game data, catalog and stored player state: room
 * capacity and level, prices, random draws, item facts, rewards, blueprints, location progress and
 * raid ratings. The functions keep no player state of their own; callers pass in the JSON and the
 * random engine, and the functions that change progress edit the caller's JSON in place. Draws
 * build on one another: DrawContainer uses catalog facts for rarity and Uniform for the pick,
 * DrawRewardAmounts uses DrawRange. Lookups mostly answer a missing entry with an empty object, a
 * null pointer or a default instead of throwing.
 */
#include "server/ServerRules.h"

#include <algorithm>
#include <unordered_map>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <cstdlib>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "server/ServerState.h"

namespace platform::server {

namespace {

// The index is the rarity's number, so "RARE" is 3. The names are upper case, which RarityFromText
// relies on when it compares.
constexpr std::array<const char*, 7> kRarityNames = {"NONE", "COMMON", "UNCOMMON", "RARE", "EPIC", "LEGENDARY", "RELIC"};

int ResourceOfKind(const json::Value& kind) { return Int(kind, "resource"); }

// A whole number in [lo, hi], uniform.
int64_t Uniform(std::mt19937_64& random, int64_t lo, int64_t hi) {
  // An empty or reversed range gives lo and takes nothing from the engine; the standard
  // distribution requires lo <= hi.
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int64_t>(lo, hi)(random);
}

}  // namespace

// ---- rooms

const json::Value& RoomKind(const json::Value& gameData, std::string_view kindUid) {
  // A static empty object, so that a reference can be returned even when nothing matches. A found
  // kind refers into gameData and lives only as long as it does.
  static const json::Value kNone = json::Value::object();
  if (kindUid.empty()) return kNone;
  for (const json::Value& kind : List(gameData, "zizerizModuleSettings")) {
    if (TextView(kind, "uid") == kindUid) return kind;
  }
  return kNone;
}

namespace {

// A level above the table uses the last row: level 5 of a kind with 3 rows reads index min(5, 3) -
// 1 = 2. Level 0 or below has no row.
const json::Value& LevelRowOf(const json::Value& kind, int level) {
  static const json::Value kNone = json::Value::object();
  const json::Value& levels = List(kind, "levels");
  if (level <= 0 || levels.empty()) return kNone;
  const size_t at = std::min(static_cast<size_t>(level), levels.size()) - 1;
  return levels[at].is_object() ? levels[at] : kNone;
}

}  // namespace

const json::Value& LevelRow(const json::Value& gameData, std::string_view kindUid, int level) {
  return LevelRowOf(RoomKind(gameData, kindUid), level);
}

double Capacity(const json::Value& gameData, const json::Value& rooms, Resource resource) {
  const char* initialKey = resource == Resource::Food    ? "zizerizFoodInitialCapacity"
                           : resource == Resource::Money ? "zizerizMoneyInitialCapacity"
                                                         : "zizerizGunpowderInitialCapacity";
  // The kinds that store the resource, found once rather than once per room; a uid counts
  // by its first kind, as RoomKind finds it.
  std::vector<std::string_view> seen;
  // Both the uid views and the kind pointers refer into gameData, which must not change while they
  // are in use.
  std::vector<std::pair<std::string_view, const json::Value*>> stores;
  for (const json::Value& kind : List(gameData, "zizerizModuleSettings")) {
    const std::string_view uid = TextView(kind, "uid");
    if (uid.empty() || std::find(seen.begin(), seen.end(), uid) != seen.end()) continue;
    // Marked as seen before the type is tested, so a later kind with the same uid cannot step in
    // when the first one stores nothing of this resource.
    seen.push_back(uid);
    if (Int(kind, "type") == 3 && ResourceOfKind(kind) == static_cast<int>(resource)) stores.emplace_back(uid, &kind);
  }
  double storage = 0;
  if (!stores.empty()) {
    for (const json::Value& room : List(rooms, "modules")) {
      const std::string_view kindUid = TextView(room, "settingsDataUID");
      for (const auto& [uid, kind] : stores) {
        if (uid != kindUid) continue;
        storage = Number(LevelRowOf(*kind, Int(room, "currentLevel")), "max_resource_capacity");
        break;
      }
    }
  }
  return Number(gameData, initialKey) + storage;
}

// Rounds down to whole units: a capacity of 100.5 with a balance of 30 leaves 70. A balance above
// the capacity leaves 0, not a negative amount.
int64_t FreeRoom(const json::Value& gameData, const json::Value& rooms, Resource resource, double balance) {
  return std::max<int64_t>(0, static_cast<int64_t>(std::floor(Capacity(gameData, rooms, resource) - balance)));
}

// Adds, for each room, the xp of the row of its current level only; rows of lower levels are not
// added. Unlike LevelRowOf, a level beyond the table is not pulled back to the last row but adds
// nothing.
int64_t ShelterExperience(const json::Value& gameData, const json::Value& rooms) {
  int64_t xp = 0;
  for (const json::Value& room : List(rooms, "modules")) {
    const json::Value& levels = List(RoomKind(gameData, Text(room, "settingsDataUID")), "levels");
    const int level = Int(room, "currentLevel");
    if (level >= 1 && static_cast<size_t>(level) <= levels.size()) xp += Int64(levels[level - 1], "xp");
  }
  return xp;
}

// Counts the thresholds reached, starting from level 1. With a table of 100 and 300, 150 xp gives
// level 2 and exactly 300 gives level 3. The loop stops at the first threshold above the xp, so
// the table must be in ascending order.
int PlayerLevel(const json::Value& gameData, const json::Value& playerTitleData, const json::Value& rooms) {
  const int64_t xp = ShelterExperience(gameData, rooms);
  int level = 1;
  for (const json::Value& threshold : List(playerTitleData, "playerLevelTable")) {
    if (Int64(threshold) > xp) break;
    ++level;
  }
  return level;
}

// ---- prices

std::optional<int64_t> HcPrice(double amount, double equivalence) {
  // Worked out in float on purpose of the result: float and double can land on different sides of
  // a whole number, and ceil would turn that into a price one apart. An amount of 100 at a rate of
  // 30 costs ceil(3.33) = 4.
  const float rate = static_cast<float>(equivalence);
  // Written as a negation so that NaN is refused together with zero and negative rates.
  if (!(rate > 0)) return std::nullopt;
  return static_cast<int64_t>(std::ceil(static_cast<float>(amount) / rate));
}

// No value means the settings allow no price, while 0 means the wait is short enough to be skipped
// for free. Started units count in full: with a unit of 60 seconds and a cost of 5, 61 seconds are
// 2 units and cost 10.
std::optional<int64_t> SpeedUpPrice(const json::Value& gameData, double seconds) {
  const float unit = static_cast<float>(Number(gameData, "speedUpUnitTime"));
  if (!(unit > 0)) return std::nullopt;
  if (seconds <= Number(gameData, "speedUpFreeTime")) return 0;
  const float units = std::ceil(static_cast<float>(seconds) / unit);
  return static_cast<int64_t>(static_cast<float>(Number(gameData, "speedUpCostPerUnitTime")) * units);
}

// Takes the tolerance off the time left, so a request priced slightly earlier or later is not
// charged for that difference; an end already past gives 0.
double PricedSecondsLeft(int64_t endMs, int64_t nowMs) {
  return std::max(0.0, static_cast<double>(endMs - nowMs) / 1000.0 - kToleranceMs / 1000.0);
}

// ---- draws

int64_t DrawRange(const json::Value& range, std::mt19937_64& random) {
  if (!range.is_array() || range.empty()) return range.is_number() ? Int64(range) : 0;
  const int64_t first = Int64(range.front());
  if (range.size() == 1) return first;
  const int64_t last = Int64(range.back());
  return Uniform(random, std::min(first, last), std::max(first, last));
}

// Spells one 64-bit draw as 16 hex digits, lowest four bits first, so bits ending in 0x1A give an
// id starting "a1". It draws again while the id is already used in items; ids held elsewhere are
// not looked at.
std::string NewInstanceId(std::mt19937_64& random, const json::Value& items) {
  std::set<std::string> taken;
  if (items.is_array()) {
    for (const json::Value& item : items) taken.insert(Text(item, "instanceId"));
  }
  static constexpr char kHex[] = "0123456789abcdef";
  for (;;) {
    uint64_t bits = random();
    std::string id(16, '0');
    for (char& c : id) {
      c = kHex[bits & 0xF];
      bits >>= 4;
    }
    if (!taken.count(id)) return id;
  }
}

// ---- catalog facts

int RarityFromText(std::string_view name) {
  if (name.empty()) return -1;
  if (std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // At most two digits are read, which keeps atoi far from overflow. A value such as 12 is still
    // returned, so callers have to check the range themselves.
    return name.size() > 2 ? -1 : std::atoi(std::string(name).c_str());
  }
  for (size_t i = 0; i < kRarityNames.size(); ++i) {
    const std::string_view member = kRarityNames[i];
    if (member.size() == name.size() &&
        std::equal(member.begin(), member.end(), name.begin(),
                   [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); })) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

const char* RarityName(int rarity) {
  return rarity >= 1 && rarity <= 6 ? kRarityNames[static_cast<size_t>(rarity)] : kRarityNames[0];
}

// A missing catalog counts as an empty one, and of several items with the same id the first wins.
// The pointer refers into the vector and is good only while that is unchanged.
const CatalogItem* FindCatalogItem(const std::vector<CatalogItem>* catalog, std::string_view id) {
  if (!catalog) return nullptr;
  const auto it = std::find_if(catalog->begin(), catalog->end(), [&](const CatalogItem& i) { return i.itemId == id; });
  return it == catalog->end() ? nullptr : &*it;
}

// The result is an object in every case: empty text, text that does not parse and JSON of another
// kind all become {}, so callers can look up fields directly.
json::Value CustomDataOf(const CatalogItem& item) {
  if (item.customData.empty()) return json::Value::object();
  try {
    json::Value data = json::ParseValue(item.customData);
    return data.is_object() ? data : json::Value::object();
  } catch (const json::JsonError&) {
    return json::Value::object();
  }
}

namespace {
// A number, or a member name as text.
int EnumField(const json::Value& v, std::initializer_list<std::string_view> names) {
  if (v.is_number()) return Int(v);
  if (!v.is_string()) return 0;
  const std::string text = v.get<std::string>();
  int index = 0;
  for (const std::string_view name : names) {
    if (name.size() == text.size() &&
        std::equal(name.begin(), name.end(), text.begin(), [](char a, char b) {
          return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
        })) {
      return index;
    }
    ++index;
  }
  return 0;
}

// The members of a custom data text the facts come from, read without making the rest; all
// null when the text is no object.
struct FactMembers {
  // Kept as raw values because the field may be a number or a name; FactsOfCustomData tells the
  // two apart.
  json::Value rarity;
  json::Value training_level_required;
  json::Value defense;
  json::Value undestroyable;
  json::Value weapon_type;
  json::Value cloth_type;
  BURROW_JSON_RECORD(FactMembers, rarity, training_level_required, defense, undestroyable, weapon_type, cloth_type)
};

CatalogFacts FactsOfCustomData(const CatalogItem& item) {
  FactMembers m;
  if (!item.customData.empty()) {
    try {
      m = json::Parse<FactMembers>(item.customData);
    } catch (const json::JsonError&) {
      // Starts over from empty members, so nothing read before the error can leak into the facts.
      m = FactMembers{};
    }
  }
  CatalogFacts facts;
  // An unknown rarity name comes back as -1 and is raised to 0, the number of "NONE".
  facts.rarity = m.rarity.is_string() ? std::max(0, RarityFromText(m.rarity.get<std::string>())) : Int(m.rarity);
  facts.trainingLevelRequired = Int(m.training_level_required);
  facts.defense = Number(m.defense);
  facts.undestroyable = m.undestroyable.is_boolean() && m.undestroyable.get<bool>();
  // Names in the order of their numbers, as the client's item types number them.
  facts.weaponType = EnumField(m.weapon_type, {"NONE", "KNIFE", "RIFLE", "REVOLVER", "CROSSBOW", "WRENCH", "STICK",
                                               "SNIPER", "SHOTGUN", "USP_SIL", "BERETTA", "BLADE", "GUN"});
  facts.clothType = EnumField(m.cloth_type, {"NONE", "MELEE", "RANGED", "CHEMICAL"});
  return facts;
}

CatalogFacts FactsOfEntry(const CatalogItem& item) {
  // The facts follow from the custom data's text alone, and rules ask for the same few items
  // over and over: each text is read once per thread.
  thread_local std::unordered_map<std::string, CatalogFacts> byCustomData;
  auto it = byCustomData.find(item.customData);
  if (it == byCustomData.end()) {
    // Bounds the memory by dropping the whole cache once it is full. The old iterator dies with
    // it, which is harmless because the next line assigns a new one.
    if (byCustomData.size() >= 4096) byCustomData.clear();
    it = byCustomData.emplace(item.customData, FactsOfCustomData(item)).first;
  }
  CatalogFacts facts = it->second;
  // Set on the copy, not in the cache: two items may share a custom data text and still differ in
  // class.
  facts.itemClass = item.itemClass;
  return facts;
}

}  // namespace

std::optional<CatalogFacts> FactsOf(const std::vector<CatalogItem>* items, std::string_view id) {
  const CatalogItem* item = FindCatalogItem(items, id);
  if (!item) return std::nullopt;
  return FactsOfEntry(*item);
}

// Gives one entry per item, at the same index as the item. A repeated id gets the facts of its
// first occurrence, which matches what FactsOf finds for that id. The map's keys are views into
// items and end with this call.
std::vector<CatalogFacts> FactsOfEach(const std::vector<CatalogItem>& items) {
  std::unordered_map<std::string_view, size_t> first;
  first.reserve(items.size());
  std::vector<CatalogFacts> facts;
  facts.reserve(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const auto [at, added] = first.try_emplace(items[i].itemId, i);
    facts.push_back(added ? FactsOfEntry(items[i]) : facts[at->second]);
  }
  return facts;
}

// ---- items

json::Value NewItem(std::string_view catalogId, std::string_view itemClass, std::string instanceId, int durability) {
  return {{"id", std::string(catalogId)},
          {"type", std::string(itemClass)},
          {"instanceId", std::move(instanceId)},
          {"is_at_backpack", false},
          {"is_at_dead_backpack", false},
          {"character_equipped", ""},
          {"durability", std::clamp(durability, 0, 5)}};
}

// Translates a stored item into the reward form, which uses other key names, such as itemId for id
// and isAtBackpack for is_at_backpack.
json::Value ItemReward(const json::Value& item) {
  return {{"itemId", Text(item, "id")},
          {"instanceId", Text(item, "instanceId")},
          {"isAtDeadBackpack", Bool(item, "is_at_dead_backpack")},
          {"isAtBackpack", Bool(item, "is_at_backpack")},
          {"characterEquipped", Text(item, "character_equipped")},
          {"durability", Int(item, "durability")}};
}

// An empty id is refused up front, so it cannot match an item whose own id is empty. The pointer
// allows editing in place, until the array is changed.
json::Value* FindItem(json::Value& items, std::string_view instanceId) {
  if (!items.is_array() || instanceId.empty()) return nullptr;
  for (json::Value& item : items) {
    if (TextView(item, "instanceId") == instanceId) return &item;
  }
  return nullptr;
}

// ---- rewards

std::optional<std::string> RewardIdForLevel(const json::Value& boxReward, int playerLevel) {
  if (!boxReward.is_array() || boxReward.empty()) return std::nullopt;
  const auto range = [](const json::Value& entry) {
    const json::Value& r = List(entry, "player_level");
    const int lo = r.empty() ? 0 : Int(r.front());
    const int hi = r.empty() ? 0 : Int(r.back());
    return std::pair<int, int>(lo, hi);
  };
  for (const json::Value& entry : boxReward) {
    const auto [lo, hi] = range(entry);
    if (lo <= playerLevel && playerLevel <= hi) return Text(entry, "reward");
  }
  const json::Value* below = nullptr;
  for (const json::Value& entry : boxReward) {
    // Later entries overwrite earlier ones, so this is the nearest range only when the list
    // ascends by level.
    if (range(entry).second < playerLevel) below = &entry;
  }
  return Text(below ? *below : boxReward.front(), "reward");
}

// An unknown id falls back to the first reward; null comes back only when there are no rewards at
// all.
const json::Value* RewardById(const json::Value& lootboxData, std::string_view rewardId) {
  const json::Value& rewards = List(lootboxData, "rewards");
  for (const json::Value& reward : rewards) {
    if (TextView(reward, "id") == rewardId) return &reward;
  }
  return rewards.empty() ? nullptr : &rewards.front();
}

// The fields share one engine, so the order of these draws decides which numbers each field gets;
// reordering them changes the outcome for a given seed. Negative results are raised to 0.
RewardAmounts DrawRewardAmounts(const json::Value& reward, std::mt19937_64& random) {
  RewardAmounts a;
  a.hc = std::max<int64_t>(0, DrawRange(Field(reward, "hc"), random));
  a.sc = std::max<int64_t>(0, DrawRange(Field(reward, "sc"), random));
  a.food = std::max<int64_t>(0, DrawRange(Field(reward, "food"), random));
  a.gunpowder = std::max<int64_t>(0, DrawRange(Field(reward, "gunpowder"), random));
  const char* keys[] = {"commonBlueprints", "uncommonBlueprints", "rareBlueprints", "epicBlueprints",
                        "legendaryBlueprints"};
  for (size_t i = 0; i < 5; ++i) a.blueprints[i] = std::max<int64_t>(0, DrawRange(Field(reward, keys[i]), random));
  return a;
}

// Draws one item id for each entry of the container's result table: first a rarity by weight, then
// an item of that rarity with equal chances. The same item can come up more than once. An unknown
// container, an item that is no container, or missing items give an empty list.
std::vector<std::string> DrawContainer(const std::vector<CatalogItem>* inapp, const std::vector<CatalogItem>* items,
                                       std::string_view containerId, std::mt19937_64& random) {
  std::vector<std::string> result;
  const CatalogItem* container = FindCatalogItem(inapp, containerId);
  if (!container || !container->container || !items) return result;

  // Weights by rarity from texts like "65%".
  const json::Value data = CustomDataOf(*container);
  std::array<double, 7> weights{};
  double total = 0;
  for (int r = 1; r <= 6; ++r) {
    std::string name = kRarityNames[static_cast<size_t>(r)];
    std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    const json::Value& w = Field(data, name);
    // atof stops at the percent sign, so "65%" reads as 65, and text without a number reads as 0.
    // The weights need not add up to 100, since the pick runs over their total.
    double weight = w.is_number() ? Number(w) : std::atof(Text(w).c_str());
    // NaN, negative and infinite weights count as 0, so they cannot spoil the total.
    if (!(weight > 0) || !std::isfinite(weight)) weight = 0;
    weights[static_cast<size_t>(r)] = weight;
    total += weight;
  }
  std::array<std::vector<const CatalogItem*>, 7> byRarity;
  const std::vector<CatalogFacts> facts = FactsOfEach(*items);
  for (size_t i = 0; i < items->size(); ++i) {
    const CatalogItem& item = (*items)[i];
    if (item.itemClass != "weapon" && item.itemClass != "cloth") continue;
    const int rarity = facts[i].rarity;
    if (rarity >= 1 && rarity <= 6) byRarity[static_cast<size_t>(rarity)].push_back(&item);
  }
  for (size_t entry = 0; entry < container->container->resultTableContents.size(); ++entry) {
    if (total <= 0) break;
    double pick = std::uniform_real_distribution<double>(0, total)(random);
    int rarity = 6;
    // Walks the weights, taking off each one passed. With common 65 and rare 35, a pick of 80
    // leaves 15 after common, passes uncommon at weight 0, and lands on rare because 15 < 35.
    for (int r = 1; r <= 6; ++r) {
      if (pick < weights[static_cast<size_t>(r)]) {
        rarity = r;
        break;
      }
      pick -= weights[static_cast<size_t>(r)];
    }
    while (rarity > 6 || (rarity >= 1 && weights[static_cast<size_t>(rarity)] <= 0)) --rarity;  // rounding at the end
    // When the drawn rarity has no items, the nearest lower one with items is taken, and only then
    // a higher one: an empty 4 tries 3, 2, 1, then 5, 6.
    int chosen = -1;
    for (int r = rarity; r >= 1 && chosen < 0; --r) {
      if (!byRarity[static_cast<size_t>(r)].empty()) chosen = r;
    }
    for (int r = rarity + 1; r <= 6 && chosen < 0; ++r) {
      if (!byRarity[static_cast<size_t>(r)].empty()) chosen = r;
    }
    if (chosen < 0) break;  // no weapon or cloth at all
    const auto& pool = byRarity[static_cast<size_t>(chosen)];
    result.push_back(pool[static_cast<size_t>(Uniform(random, 0, static_cast<int64_t>(pool.size()) - 1))]->itemId);
  }
  return result;
}

// ---- blueprints

namespace {

// Already one entry per rarity in order, each {rarity name, whole amount ≥ 0}: what the
// rebuild would make, so it is left as it is (nearly every stored list).
bool BlueprintsInOrder(const json::Value& list) {
  if (!list.is_array() || list.size() != 5) return false;
  for (size_t i = 0; i < 5; ++i) {
    const json::Value& entry = list[i];
    if (!entry.is_object() || entry.size() != 2) return false;
    const auto rarity = entry.find("rarity");
    const auto amount = entry.find("amount");
    if (rarity == entry.end() || amount == entry.end() || !rarity->is_string() ||
        rarity->get_ref<const std::string&>() != RarityName(static_cast<int>(i) + 1)) {
      return false;
    }
    // An unsigned value beyond the int64 range is turned down here, so every amount in an accepted
    // list can be read as int64.
    const bool whole = amount->is_number_unsigned()
                           ? amount->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
                           : amount->is_number_integer() && amount->get<int64_t>() >= 0;
    if (!whole) return false;
  }
  return true;
}

// The list in order, as Blueprints makes it.
json::Value OrderedBlueprints(const json::Value& list) {
  json::Value ordered = json::Value::array();
  for (int r = 1; r <= 5; ++r) {
    int64_t amount = 0;
    for (const json::Value& entry : list) {
      const json::Value& rarity = Field(entry, "rarity");
      const int value = rarity.is_string() ? RarityFromText(rarity.get<std::string>()) : Int(rarity);
      if (value == r) amount += std::max<int64_t>(0, Int64(entry, "amount"));
    }
    ordered.push_back({{"rarity", RarityName(r)}, {"amount", amount}});
  }
  return ordered;
}

}  // namespace

// Returns the stored list itself, put in order first, so index rarity - 1 is the entry for that
// rarity. Changes through the reference go straight into progress.
json::Value& Blueprints(json::Value& progress) {
  json::Value& holder = Ensure(progress, "playerBlueprints", json::Value::object());
  json::Value& list = Ensure(holder, "blueprintCurrencies", json::Value::array());
  if (!BlueprintsInOrder(list)) list = OrderedBlueprints(list);
  return list;
}

// The reading counterpart of Blueprints: it gives the same ordered list as a copy and leaves
// progress as it was.
json::Value BlueprintsOf(const json::Value& progress) {
  const json::Value& list = List(Field(progress, "playerBlueprints"), "blueprintCurrencies");
  return BlueprintsInOrder(list) ? list : OrderedBlueprints(list);
}

// A negative amount takes blueprints away but stops at 0: 3 and -5 leave 0. A rarity outside 1 to
// 5 or an amount of 0 returns before Blueprints can touch progress.
void AddBlueprints(json::Value& progress, int rarity, int64_t amount) {
  if (rarity < 1 || rarity > 5 || amount == 0) return;
  json::Value& list = Blueprints(progress);
  json::Value& entry = list[static_cast<size_t>(rarity - 1)];
  entry["amount"] = std::max<int64_t>(0, Int64(entry, "amount") + amount);
}

// Without crafting data, or with abTesting off, crafting is open to everyone. With the test on,
// only segment "B" has it, and a player without a segment does not.
bool CraftingAvailable(const json::Value* craftingData, const json::Value* abSegment) {
  if (!craftingData || !Bool(*craftingData, "abTesting")) return true;
  return abSegment && TextView(*abSegment, "segment") == "B";
}

// Not a pure lookup: Ensure runs on the list even when the uid is not found. The pointer refers
// into that list, so adding an entry can make it stale.
json::Value* LocationProgress(json::Value& progress, std::string_view uid) {
  for (json::Value& entry : Ensure(progress, "globalLocationsProgress", json::Value::array())) {
    if (entry.is_object() && TextView(entry, "uid") == uid) return &entry;
  }
  return nullptr;
}

json::Value& EnsureLocationProgress(json::Value& progress, std::string_view uid) {
  if (json::Value* entry = LocationProgress(progress, uid)) return *entry;
  // LocationProgress has already put this key through Ensure, so the list is there to append to.
  json::Value& list = progress["globalLocationsProgress"];
  list.push_back({{"uid", std::string(uid)},
                  {"mainProgressAmount", 0},
                  {"mainProgressCompleted", false},
                  {"isEvent", false},
                  {"eventStarted", false},
                  {"eventTimestampStart", 0},
                  {"eventDuration", 0},
                  {"eventFinished", false},
                  {"isLocked", false}});
  return list.back();
}

// ---- raids

namespace {
// Sends exact halves to the even neighbour, where std::round goes away from zero: 2.5 gives 2 *
// round(1.25) = 2 and 3.5 gives 2 * round(1.75) = 4. Other values round as usual.
double RoundHalfEven(double x) {
  return std::fabs(x - std::trunc(x)) == 0.5 ? 2.0 * std::round(x / 2.0) : std::round(x);
}
}  // namespace

// The expected result between 0 and 1: equal ratings give 0.5, and an opponent ahead by exactly
// smooth leaves 1 / 11, about 0.09. smooth is a divisor and must not be 0.
float EloRating::Chance(int64_t mine, int64_t opponent) const {
  const float exponent = static_cast<float>(opponent - mine) / smooth;
  return 1.0f / (std::pow(10.0f, exponent) + 1.0f);
}
// The gain grows with how unlikely the win was. With a score of 25 and equal ratings it is 12.5,
// which rounds to the even 12.
int64_t EloRating::Win(int64_t mine, int64_t opponent) const {
  return static_cast<int64_t>(RoundHalfEven(static_cast<double>((1.0f - Chance(mine, opponent)) * score)));
}
// The change comes back already negative, so it is to be added to the rating, not subtracted. With
// a score of 25 and equal ratings, -12.5 rounds to -12, mirroring Win.
int64_t EloRating::Loss(int64_t mine, int64_t opponent) const {
  return static_cast<int64_t>(RoundHalfEven(static_cast<double>(-(Chance(mine, opponent) * score))));
}

}  // namespace platform::server
