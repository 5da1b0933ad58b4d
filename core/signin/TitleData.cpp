/*
 * Decodes the backend's title data, a map from key to text, into the static records of TitleData
 * and answers lookups over them for enemies, rewards, prices and recipes. SetTitleData sends each
 * key that carries the current version to ProcessData, which either decodes it into its record or
 * keeps the raw text as a possible A/B variant. SetABTest has to run afterwards, because it takes
 * both the segments and the variants from that load and decodes the chosen variants over the base
 * records. A lookup by id that finds nothing logs the miss and returns a default or fallback
 * record, so callers get a value and not an exception.
 */
#include "core/signin/TitleData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "core/AssetKeys.h"
#include "core/signin/Catalog.h"
#include "core/signin/ConnectionStatus.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerModelLink.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {

using engine::Log;

namespace {

constexpr const char* kForceUpdateKey = "forceUpdate";

// The key with every occurrence of the suffix removed, in one left-to-right pass.
std::string WithoutSuffix(const std::string& key, const std::string& suffix) {
  // An empty suffix would match at each position without moving i forward, and the loop would not
  // end.
  if (suffix.empty()) return key;
  std::string out;
  out.reserve(key.size());
  for (size_t i = 0; i < key.size();) {
    if (key.compare(i, suffix.size(), suffix) == 0) {
      i += suffix.size();
    } else {
      out += key[i++];
    }
  }
  return out;
}

// A decimal integer with optional sign and surrounding white space, as the backend writes it.
int ParseWholeNumber(const std::string& text) {
  std::string_view s = text;
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  // std::from_chars accepts a minus sign but not a plus sign, so the plus is taken off by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // Text left over after the digits, as in "12a", and values outside int are errors too. The
  // exception has the type that ReadKey throws for a bad key.
  if (s.empty() || error != std::errc() || end != s.data() + s.size()) {
    throw engine::json::JsonError("not a whole number: \"" + text + "\"");
  }
  return value;
}

using Decoder = std::function<void(const std::string&)>;

template <class T>
Decoder Into(T& target) {
  // Decoded whole before it replaces the record, so a failure leaves the old one.
  return [&target](const std::string& text) { target = engine::json::Parse<T>(text); };
}

// The twenty-one base names and how each is decoded.
const std::map<std::string, Decoder, std::less<>>& Decoders() {
  // Built on the first call and then shared. The decoders hold references to static members of
  // TitleData, so they stay valid between loads. A name missing from this table is not an error:
  // ProcessData keeps its text as a variant.
  static const std::map<std::string, Decoder, std::less<>> decoders{
      {"item_rarities", Into(TitleData::itemRarities)},
      {"item_types", Into(TitleData::itemTypes)},
      {"item_uses", Into(TitleData::itemUses)},
      {"enemies", Into(TitleData::enemyData)},
      {"playerTitleData", Into(TitleData::playerTitleData)},
      {"storeData", Into(TitleData::storeData)},
      {"gameData", Into(TitleData::gameData)},
      {"globalLocations", Into(TitleData::globalLocations)},
      {"dwellers", Into(TitleData::dwellers)},
      {"events_locations_system", Into(TitleData::eventsLocationsSystem)},
      {"invasionEventData", Into(TitleData::invasionEventData)},
      {"missions_system", Into(TitleData::missionsSystemConfiguration)},
      {"smartPacksConfiguration", Into(TitleData::smartPacksConfiguration)},
      {"ABTest", Into(TitleData::segmentsTitleDataKeys)},
      {"actualABTestSegment", Into(TitleData::actualABTestSegment)},
      {"lootboxData", Into(TitleData::lootboxData)},
      {"pvpOpponentsData", Into(TitleData::pvpOpponentsData)},
      {"powerupData", Into(TitleData::powerupData)},
      {"craftingData", Into(TitleData::craftingData)},
      {"teamRequirements", Into(TitleData::teamRequirements)},
      {"cloudscriptVersion", [](const std::string& text) { TitleData::cloudscriptVersion = ParseWholeNumber(text); }},
  };
  return decoders;
}

// Runs one key's decoding; a failure is logged and rethrown naming the key.
template <class Decode>
auto ReadKey(const std::string& key, Decode&& decode) {
  try {
    return decode();
  } catch (const std::exception& e) {
    const std::string message = "<b>TitleData</b> - Cannot read the title data key [" + key + "]: " + e.what();
    Log::Error(message);
    // Whatever was thrown comes out as a JsonError, so callers have one type to expect and find
    // the key in its message.
    throw engine::json::JsonError(message);
  }
}

// floor(value x factor) in single precision, kept inside the int range (NaN gives 0).
int FloorToInt(float scaled) {
  const float f = std::floor(scaled);
  if (std::isnan(f)) return 0;
  // The bound is 2 to the power 31, because the largest int has no exact float and the cast would
  // be undefined from there on. The lower bound is itself a valid int, which is why that test is
  // strict.
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f < -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}
// Rounds down, so 101 times 1.5 gives 151 and not 152. An int beyond 16777216 may already lose its
// last digits in the conversion to float.
int Factored(int value, float factor) { return FloorToInt(static_cast<float>(value) * factor); }
// The result is a whole number even though its type is float: 0.75 times 2 is 1.5 and comes out as
// 1.
float Factored(float value, float factor) { return static_cast<float>(FloorToInt(value * factor)); }

int CurrentPlayerLevel() {
  if (const std::optional<int> level = PlayerModelLink::PlayerLevel()) return *level;
  Log::Error("<b>TitleData</b> - No player data to take the player level from, using level 1.");
  return 1;
}

// The reward of the first range holding the level; else the closest one with a warning.
std::string RewardIdFromPlayerLevel(const std::vector<titledata::RewardPerLevel>& boxReward, std::optional<int> level,
                                    const char* what, const std::string& id) {
  const int lvl = level ? *level : CurrentPlayerLevel();
  std::string closest;
  for (const titledata::RewardPerLevel& entry : boxReward) {
    // The first reward is the starting guess, even if its entry has no levels, so a level below
    // all ranges still gets a reward.
    if (closest.empty()) closest = entry.reward;
    if (entry.player_level.empty()) {
      Log::Error("Reward [" + entry.reward + "] for " + what + " id [" + id + "] has no player levels.");
      continue;
    }
    const int min = entry.player_level[0];
    const int max = entry.player_level.size() >= 2 ? entry.player_level[1] : min;  // one value: that level alone
    if (min <= lvl) {
      // Each range that starts at or below the level replaces the guess, so the last of them wins.
      // With ranges 1 to 5 and 10 to 15, level 7 ends with the first reward and level 20 with the
      // second.
      closest = entry.reward;
      if (lvl <= max) return entry.reward;
    }
  }
  Log::Warning("Reward level [" + std::to_string(lvl) + "] for " + what + " id [" + id +
               "] out of range, returning closest reward id.");
  return closest;
}

bool Defined(const std::vector<int>& range) { return !range.empty(); }

// Takes the last element as the maximum, so a range is expected in ascending order. An undefined
// range gives 0 and a warning that names the reward and the kind.
int MaxOf(const std::vector<int>& range, const std::string& rewardId, const char* kind) {
  if (!Defined(range)) {
    Log::Warning("Lootbox [" + rewardId + "] doesn't define " + kind);
    return 0;
  }
  return range.back();
}

int RandomOf(const std::vector<int>& range) {
  if (!Defined(range)) return 0;
  const int first = range.front();
  const int last = range.back();
  // The end passed on is one past the last value: {3, 7} asks for Range(3, 8) and the single value
  // {4} for Range(4, 5). At the largest int the addition would overflow, so the value itself is
  // passed.
  const int end = last == std::numeric_limits<int>::max() ? last : last + 1;
  return engine::SharedRandom().Range(first, end);
}

// The result refers into data, so it must not be kept beyond the life of that record or across a
// new load.
const std::vector<titledata::CraftingConfig>& RecipesOf(const titledata::CraftingData& data,
                                                        crafting::CraftingModuleType moduleType) {
  switch (moduleType) {
    case crafting::CraftingModuleType::WEAPONS_CRAFTING: return data.weaponConfigs;
    case crafting::CraftingModuleType::OUTFIT_CRAFTING: return data.outfitConfigs;
  }
  // A value outside the two module types, for example one cast from a number, ends here. This is a
  // programming error and throws, unlike a recipe that is not found.
  throw std::invalid_argument("Crafting module type " + std::to_string(static_cast<int32_t>(moduleType)) +
                              " is not implemented");
}

titledata::CraftingConfig FindRecipe(const std::vector<titledata::CraftingConfig>& list, int workshopLevel,
                                     ItemData::ItemRarity rarity) {
  for (const titledata::CraftingConfig& config : list) {
    // Level and rarity together pick the recipe, and the first match wins. Without a match the
    // caller gets a default CraftingConfig and the log gets an error.
    if (config.workshopLevel == workshopLevel && config.resultItemRarity == rarity) return config;
  }
  Log::Error("Crafting config for WorkshopLevel " + std::to_string(workshopLevel) + " & Rarity " + assetkeys::MemberName(rarity) +
             " not found!");
  return {};
}

}  // namespace

// ---- loading

void TitleData::Awake() {
  EssentialSingleton::Awake();
  version = Const::backendVersionSuffix();
}

// Only the flag is reset. The records are static and keep their last contents.
void TitleData::DestroyBehaviour() { loaded = false; }

void TitleData::SetTitleData(const std::map<std::string, std::string>& titleData) {
  // Segments and variants of an earlier load must not mix with the new ones. The other records are
  // not cleared, so one whose key is absent this time keeps its old value.
  ABTestData.clear();
  segmentsTitleDataKeys.clear();
  // Needed when this runs before Awake. An empty version would be found in every key, and the
  // filter below would let everything through.
  if (version.empty()) version = Const::backendVersionSuffix();
  for (const auto& [key, text] : titleData) {
    if (key == kForceUpdateKey) {
      const auto backend =
          ReadKey(key, [&text = text] { return engine::json::Parse<ConnectionStatus::BackendVersion>(text); });
      // Leaves before loaded is set and before the completion event. The map is walked in key
      // order, so keys sorting before this one have already been decoded and the later ones are
      // not.
      if (ConnectionStatus::CheckNewVersion(backend)) return;  // the new-version screen is up for good
    } else if (key.find(version) != std::string::npos) {
      // An unreadable key ends the whole load with an exception: the remaining keys are not
      // decoded and the completion event is not raised. Keys without the version are passed over
      // silently.
      ReadKey(key, [&key = key, &text = text] { ProcessData(key, text, false); });
    }
  }
  // Set before the event, so handlers that check the flag already see the data as loaded.
  loaded = true;
  OnSetDataCompleted.Invoke();
}

void TitleData::ProcessData(const std::string& key, const std::string& text, bool fromAb) {
  // A variant's name is the base name plus one character. If the version is "_v3", the key
  // "enemiesB_v3" becomes "enemiesB" on loading, has no decoder and is kept as text. SetABTest
  // later passes "enemiesB" with fromAb set, which cuts it to "enemies" and decodes the text over
  // the base record.
  const std::string name = fromAb ? key.substr(0, key.empty() ? 0 : key.size() - 1) : WithoutSuffix(key, version);
  const auto& decoders = Decoders();
  if (const auto it = decoders.find(name); it != decoders.end()) {
    it->second(text);
  } else {
    ABTestData[name] = text;
  }
}

void TitleData::SetABTest(const std::vector<std::string>& segments) {
  const MyProfile* profile = MyProfile::Instance();
  // Without a profile the creation time is 0, so any test with a later start time is skipped.
  const int64_t creationTime = profile ? profile->creationTime : 0;
  for (const std::string& segment : segments) {
    const auto it = segmentsTitleDataKeys.find(segment);
    if (it == segmentsTitleDataKeys.end()) continue;
    const AbTestData test = it->second;  // a copy: a variant of "ABTest" replaces the map
    // Only players created at or after the test's time take part, so older accounts keep the base
    // data.
    if (creationTime < test.time) continue;
    for (const std::string& name : test.key) {
      if (name.empty()) continue;
      const auto variant = ABTestData.find(name);
      if (variant == ABTestData.end()) continue;
      // Copied, because ProcessData may itself store into ABTestData while this text is in use.
      const std::string text = variant->second;
      try {
        ProcessData(name, text, true);
      } catch (const std::exception& e) {
        // One bad variant costs only itself: the decoder replaces a record after a full parse, so
        // the base data stays in force and the loop goes on. This differs from SetTitleData, where
        // a bad key ends the load.
        Log::Error("<b>TitleData</b> - Cannot read the A/B-test variant [" + name + "] of segment [" + segment +
                   "]: " + e.what());
      }
    }
  }
}

// ---- lookups

TitleData::EnemyConfig TitleData::GetEnemyConfig(const std::string& id) {
  for (const EnemyConfig& enemy : enemyData.enemies) {
    if (enemy.enemy_id == id) return enemy;
  }
  Log::Error("Enemy Id [" + id + "] not found");
  return {};
}

namespace titledata {

// Reads the shared TitleData::gameData and not the object it is called on. Counts past the end pay
// the last price: with costs {0, 100, 200} a count of 5 gives 200. An empty table or a negative
// count gives 0.
int GameData::GetNameChangeCost(int count) const {
  const std::vector<int>& costs = TitleData::gameData.nameChangeCosts;
  if (costs.empty() || count < 0) return 0;
  return costs[std::min(static_cast<size_t>(count), costs.size() - 1)];
}

// The count starts at 1 here: with costs {100, 250} a count of 1 gives 100 and 2 gives 250. A
// count of 3 gives -1, as there is no price for it, so callers must test for -1 before charging.
int GameData::GetNewConstructorCost(int count) const {
  const std::vector<int>& costs = TitleData::gameData.constructorUnlockCost;
  if (count <= 0 || static_cast<size_t>(count - 1) >= costs.size()) return -1;
  return costs[static_cast<size_t>(count - 1)];
}

LocalPointEnemy::LocalPointEnemy(std::string uid, std::string faction, std::string type, float scale, int hp,
                                 float dps, float skillPower, int head, int torso, int legs, std::string weapon,
                                 std::vector<EnemyStat> stats, std::vector<Catalog::Skill> skills, float moveSpeed,
                                 float radiusAttack, float radiusDetection, float unarmedFireRate, int power)
    : uid(std::move(uid)),
      faction(std::move(faction)),
      type(std::move(type)),
      scale(scale),
      hp(hp),
      dps(dps),
      skillPower(skillPower),
      head(head),
      torso(torso),
      legs(legs),
      weapon(std::move(weapon)),
      stats(std::move(stats)),
      skills(std::move(skills)),
      moveSpeed(moveSpeed),
      radiusAttack(radiusAttack),
      radiusDetection(radiusDetection),
      unarmedFireRate(unarmedFireRate),
      power(power) {}

EnemyConfig::EnemyConfig(std::string enemy_id, std::string type, std::string name, std::string faction,
                         std::string weapon_Id, int hp, int dps, int unarmed_firerate, int abilityValue, int armor,
                         int critical, int dodge, int damageBonus, float chemicalArmor, int chemicalDamageBonus,
                         float chemicalKnowledge, std::vector<Catalog::Skill> skills, int power, float moveSpeed,
                         float radiusDetection, float radiusAttack, int head, int torso, int legs)
    : enemy_id(std::move(enemy_id)),
      type(std::move(type)),
      name(std::move(name)),
      faction(std::move(faction)),
      weapon_Id(std::move(weapon_Id)),
      hp(hp),
      dps(dps),
      unarmed_firerate(unarmed_firerate),
      abilityValue(abilityValue),
      armor(armor),
      critical(critical),
      dodge(dodge),
      damageBonus(damageBonus),
      chemicalArmor(chemicalArmor),
      chemicalDamageBonus(chemicalDamageBonus),
      chemicalKnowledge(chemicalKnowledge),
      skills(std::move(skills)),
      power(power),
      moveSpeed(moveSpeed),
      radiusDetection(radiusDetection),
      radiusAttack(radiusAttack),
      head(head),
      torso(torso),
      legs(legs) {}

// Scales combat values and power, each rounded down by Factored. Movement speed, the radii and the
// head, torso and legs values are copied unscaled.
EnemyConfig EnemyConfig::GetFactoredEnemy(float factor) const {
  EnemyConfig out = *this;
  out.hp = Factored(hp, factor);
  out.dps = Factored(dps, factor);
  out.unarmed_firerate = Factored(unarmed_firerate, factor);
  out.abilityValue = Factored(abilityValue, factor);
  out.armor = Factored(armor, factor);
  out.critical = Factored(critical, factor);
  out.dodge = Factored(dodge, factor);
  out.damageBonus = Factored(damageBonus, factor);
  out.chemicalArmor = Factored(chemicalArmor, factor);
  out.chemicalDamageBonus = Factored(chemicalDamageBonus, factor);
  out.chemicalKnowledge = Factored(chemicalKnowledge, factor);
  out.power = Factored(power, factor);
  return out;
}

// An unknown id is not reported to the caller: it gives a default enemy with the factor applied,
// and only the log tells of the miss.
EnemyConfig FactoredEnemy::GetFactoredEnemyConfig() const {
  return TitleData::GetEnemyConfig(enemy_id).GetFactoredEnemy(factor);
}

LocalPointEnemy FactoredEnemy::GetFactoredLocalPointEnemy() const {
  const EnemyConfig e = GetFactoredEnemyConfig();
  // The stat names differ from the field names: critical becomes "criticalChance", dodge "evasion"
  // and damageBonus "damage". The values are already scaled and rounded at this point, so the
  // casts to float bring back no fractions.
  std::vector<EnemyStat> stats{
      {"armor", static_cast<float>(e.armor)},
      {"criticalChance", static_cast<float>(e.critical)},
      {"damage", static_cast<float>(e.damageBonus)},
      {"evasion", static_cast<float>(e.dodge)},
      {"chemicalArmor", e.chemicalArmor},
      {"chemicalDamage", static_cast<float>(e.chemicalDamageBonus)},
      {"chemicalKnowledge", e.chemicalKnowledge},
  };
  LocalPointEnemy enemy(e.enemy_id, e.faction, e.type, 1.0f, e.hp, static_cast<float>(e.dps),
                        static_cast<float>(e.abilityValue), e.head, e.torso, e.legs, e.weapon_Id, std::move(stats),
                        e.skills, e.moveSpeed, e.radiusAttack, e.radiusDetection,
                        static_cast<float>(e.unarmed_firerate), e.power);
  // Set separately, because the constructor has no parameter for the name.
  enemy.name = e.name;
  return enemy;
}

LootboxReward InvasionBattleConfig::GetReward() const { return TitleData::lootboxData.GetReward(rewardId); }

InvasionEventConfig InvasionEventData::GetInvasionEventConfig(const std::string& id) const {
  for (const InvasionEventConfig& config : eventConfigs) {
    if (config.id == id) return config;
  }
  Log::Error("Invasion Event Id [" + id + "] not found");
  return {};
}

InvasionBattleConfig InvasionEventData::GetInvasionBattleConfig(const std::string& id) const {
  for (const InvasionBattleConfig& config : battleConfigs) {
    if (config.battle_id == id) return config;
  }
  Log::Error("BattleId [" + id + "] not found");
  return {};
}

MultiCurrencyCost::Price MultiCurrencyCost::GetCost() const {
  Price price;
  // HC comes first: with HC 5 and SC 100 the price is 5 HC and the SC amount is ignored. If
  // neither is above 0, the default Price is returned.
  if (HC > 0) {
    price = {true, "HC", HC, {}};
  } else if (SC > 0) {
    price = {true, "SC", SC, {}};
  }
  return price;
}

std::string LootboxData::GetRewardIdFromPlayerLevel(std::optional<int> level) const {
  return RewardIdFromPlayerLevel(boxReward, level, "lootbox", id);
}

std::string CrateLootData::GetRewardIdFromPlayerLevel(std::optional<int> level) const {
  return RewardIdFromPlayerLevel(boxReward, level, "crate", type);
}

LootboxReward StoreLootboxData::GetReward(const std::string& id) const {
  for (const LootboxReward& reward : rewards) {
    if (reward.id == id) return reward;
  }
  if (rewards.empty()) {
    Log::Error("Undefined reward ID: [" + id + "]. There are no rewards, returning an empty reward");
    return {};
  }
  // An unknown id still yields a reward, the first in the table. Callers for whom that would be
  // wrong have to check the id beforehand, as SlotCrateSettingData::GetReward does for an empty
  // one.
  Log::Error("Undefined reward ID: [" + id + "]. Returning first reward");
  return rewards.front();
}

int LootboxReward::GetMaxHC() const { return MaxOf(hc, id, "hc"); }
int LootboxReward::GetMaxSC() const { return MaxOf(sc, id, "sc"); }
int LootboxReward::GetMaxFood() const { return MaxOf(food, id, "food"); }
int LootboxReward::GetMaxGunpowder() const { return MaxOf(gunpowder, id, "gunpowder"); }

// The random getters treat an undefined range as 0 without a warning, unlike the maximum getters
// above. Each call draws anew, so a caller that shows and grants an amount must keep the result.
int LootboxReward::GetRandomHCReward() const { return RandomOf(hc); }
int LootboxReward::GetRandomSCReward() const { return RandomOf(sc); }
int LootboxReward::GetRandomFoodReward() const { return RandomOf(food); }
int LootboxReward::GetRandomGunpowderReward() const { return RandomOf(gunpowder); }

namespace {

// Each blueprint rarity's range of a reward, with the range's key for the warnings.
struct BlueprintRange {
  ItemData::ItemRarity rarity;
  // A pointer to member, so one table serves any reward object: reward.*range picks that reward's
  // own vector.
  std::vector<int> LootboxReward::*range;
  const char* key;
};

// Has to hold an entry for each member of crafting::blueprintRarities, because BlueprintAmounts
// dereferences the lookup's result without a null check. A rarity added there needs a row here as
// well.
constexpr BlueprintRange kBlueprintRanges[] = {
    {ItemData::ItemRarity::COMMON, &LootboxReward::commonBlueprints, "commonBlueprints"},
    {ItemData::ItemRarity::UNCOMMON, &LootboxReward::uncommonBlueprints, "uncommonBlueprints"},
    {ItemData::ItemRarity::RARE, &LootboxReward::rareBlueprints, "rareBlueprints"},
    {ItemData::ItemRarity::EPIC, &LootboxReward::epicBlueprints, "epicBlueprints"},
    {ItemData::ItemRarity::LEGENDARY, &LootboxReward::legendaryBlueprints, "legendaryBlueprints"},
};

const BlueprintRange* FindBlueprintRange(ItemData::ItemRarity rarity) {
  for (const BlueprintRange& entry : kBlueprintRanges) {
    if (entry.rarity == rarity) return &entry;
  }
  return nullptr;
}

// Per rarity of crafting::blueprintRarities, in that order, the amounts above 0.
template <class Amount>
std::vector<profile::BlueprintCurrency> BlueprintAmounts(const LootboxReward& reward, Amount amountOf) {
  std::vector<profile::BlueprintCurrency> out;
  for (const ItemData::ItemRarity rarity : crafting::blueprintRarities) {
    const BlueprintRange& entry = *FindBlueprintRange(rarity);
    // Called for each rarity, including those that end up left out, so the maximum variant warns
    // about each undefined range.
    const int amount = amountOf(reward.*entry.range, entry.key);
    if (amount > 0) out.push_back({rarity, amount});
  }
  return out;
}

}  // namespace

std::vector<profile::BlueprintCurrency> LootboxReward::GetMaxBlueprints() const {
  return BlueprintAmounts(*this, [this](const std::vector<int>& range, const char* key) { return MaxOf(range, id, key); });
}

std::vector<profile::BlueprintCurrency> LootboxReward::GetRandomBlueprintRewards() const {
  return BlueprintAmounts(*this, [](const std::vector<int>& range, const char*) { return RandomOf(range); });
}

// An empty optional means that the rarity has no blueprint range at all. A known rarity that the
// reward does not define gives an optional holding an empty vector.
std::optional<std::vector<int>> LootboxReward::GetBlueprintRewardRange(ItemData::ItemRarity rarity) const {
  if (const BlueprintRange* entry = FindBlueprintRange(rarity)) return this->*entry->range;
  return std::nullopt;
}

// The upper end decides: {0, 5} counts as a reward because something may come of it, while {0} and
// an empty range do not.
bool LootboxReward::HasReward(const std::vector<int>& range) { return Defined(range) && range.back() > 0; }

// Counts kinds and not amounts. Each blueprint rarity is a kind of its own, so a reward with sc,
// food and two blueprint rarities gives 4.
int LootboxReward::GetMaxCurrenciesCount() const {
  int count = 0;
  for (const std::vector<int>* range : {&sc, &hc, &food, &gunpowder, &commonBlueprints, &uncommonBlueprints,
                                        &rareBlueprints, &epicBlueprints, &legendaryBlueprints}) {
    if (HasReward(*range)) ++count;
  }
  return count;
}

int LootboxReward::GetLootboxMaxItem() const {
  // Without a container there are no items to count. This is a normal case and is not logged,
  // unlike a missing catalog.
  if (playfab_container_id.empty()) return 0;
  const Catalog* catalog = Catalog::Instance();
  if (!catalog) {
    Log::Error("Can't find lootbox id [" + playfab_container_id + "].");
    return 0;
  }
  return catalog->GetLootboxMaxItem(playfab_container_id);
}

int PowerupData::MaxEquipSlots() const {
  // std::max_element returns the end iterator for an empty list, which must not be dereferenced.
  // Searching the whole list means the slots need not rise with the level.
  if (equipSlotsPerLevel.empty()) return 0;
  return *std::max_element(equipSlotsPerLevel.begin(), equipSlotsPerLevel.end());
}

int PowerupData::EquipSlotsAtLevel(int level) const {
  if (equipSlotsPerLevel.empty()) return 0;
  // The negative level is raised to 0 before the cast, which would otherwise turn it into a huge
  // index. With slots {1, 2, 3}, level -1 gives 1, level 0 gives 1 and level 7 gives 3.
  const size_t index = std::min(static_cast<size_t>(std::max(level, 0)), equipSlotsPerLevel.size() - 1);
  return equipSlotsPerLevel[index];
}

CraftingConfig CraftingData::GetWeaponCraftingConfig(int workshopLevel, ItemData::ItemRarity rarity) const {
  return FindRecipe(weaponConfigs, workshopLevel, rarity);
}

CraftingConfig CraftingData::GetOutfitCraftingConfig(int workshopLevel, ItemData::ItemRarity rarity) const {
  return FindRecipe(outfitConfigs, workshopLevel, rarity);
}

std::vector<ItemData::ItemRarity> CraftingData::GetValidRaritiesForWorkshopLevel(
    int workshopLevel, crafting::CraftingModuleType moduleType) const {
  std::vector<ItemData::ItemRarity> out;
  for (const CraftingConfig& config : RecipesOf(*this, moduleType)) {
    if (config.workshopLevel != workshopLevel) continue;
    // Several recipes may produce the same rarity, and each rarity is listed once. The sort below
    // puts them in enum order, whatever the order of the recipes.
    if (std::find(out.begin(), out.end(), config.resultItemRarity) == out.end()) out.push_back(config.resultItemRarity);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<CraftingConfig> CraftingData::GetValidCraftingConfigForWorkshopLevel(
    int workshopLevel, crafting::CraftingModuleType moduleType) const {
  std::vector<CraftingConfig> out;
  for (const CraftingConfig& config : RecipesOf(*this, moduleType)) {
    if (config.workshopLevel != workshopLevel) continue;
    // Compares whole recipes, so only exact duplicates are dropped, and two different recipes for
    // the same rarity both stay.
    if (std::find(out.begin(), out.end(), config) == out.end()) out.push_back(config);
  }
  // Stable, so recipes of equal rarity keep the order in which the backend listed them.
  std::stable_sort(out.begin(), out.end(), [](const CraftingConfig& a, const CraftingConfig& b) {
    return a.resultItemRarity < b.resultItemRarity;
  });
  return out;
}

bool CraftingData::IsFeatureAvailable() const {
  // With the test switched off everyone has crafting. With it on, only players whose actual
  // segment is "B" do.
  return !abTesting || TitleData::actualABTestSegment.segment == "B";
}

}  // namespace titledata

}  // namespace burrow
