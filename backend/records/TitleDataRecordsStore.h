#pragma once

// Title-data records of the store, the lootboxes and crates with their rewards, the offer
// triggers, the power-ups and the crafting recipes ("storeData", "lootboxData",
// "smartPacksConfiguration", "powerupData", "craftingData"). Field names are the JSON keys.
// Reach them as TitleData::<Record>. The raid tuning ("pvpOpponentsData") lives with
// PVPManager.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/CraftingTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecords.h"
#include "engine/Json.h"

namespace burrow::titledata {

// One purchase option of the assistant, in the order of the market panel's buttons.
struct AssistantStoreData {
  std::string titleID;
  int price = 0;     // hard currency
  int duration = 0;  // days
  BURROW_JSON_RECORD(AssistantStoreData, titleID, price, duration)
};

// One resource pack bought with hard currency.
struct CurrencyExchangeItem {
  std::string id;
  float percent = 0;              // share of the capacity filled; 1 or more: up to the free capacity
  float equivalenceModifier = 0;  // factor on the exchange rate; 0 counts as 1
  BURROW_JSON_RECORD(CurrencyExchangeItem, id, percent, equivalenceModifier)
};

struct StorePacksData {
  std::vector<CurrencyExchangeItem> shopConversionSC;
  std::vector<CurrencyExchangeItem> shopConversionFood;
  std::vector<CurrencyExchangeItem> shopConversionGunpowder;
  BURROW_JSON_RECORD(StorePacksData, shopConversionSC, shopConversionFood, shopConversionGunpowder)
};

// "storeData".
struct StoreData {
  std::vector<AssistantStoreData> assistantStoreData;
  StorePacksData storePacksData;
  BURROW_JSON_RECORD(StoreData, assistantStoreData, storePacksData)
};

// A price in one of several currencies; the first of HC and SC above 0 is the one that counts.
struct MultiCurrencyCost {
  int HC = 0;
  int SC = 0;
  int FOOD = 0;
  std::string IAP;  // in-app product id

  struct Price {
    bool success = false;   // false: the item is free
    std::string currency;   // "HC" or "SC"
    int cost = 0;
    std::string inAppCode;  // always empty
  };
  Price GetCost() const;

  BURROW_JSON_RECORD(MultiCurrencyCost, HC, SC, FOOD, IAP)
};

// The reward for players of a level range.
struct RewardPerLevel {
  std::vector<int> player_level;  // lowest and highest level, both included
  std::string reward;             // reward id
  BURROW_JSON_RECORD(RewardPerLevel, player_level, reward)
};

// One lootbox sold in the market.
struct LootboxData {
  std::string id;
  std::string name;
  std::string image;  // picture id
  MultiCurrencyCost cost;
  std::vector<RewardPerLevel> boxReward;

  // The reward id of the range holding the level (the player's own when none is given); else,
  // with a warning, that of the last range starting at or below it, or of the first range.
  std::string GetRewardIdFromPlayerLevel(std::optional<int> level = std::nullopt) const;

  BURROW_JSON_RECORD(LootboxData, id, name, image, cost, boxReward)
};

// One crate kind: "regular", "ftue", "special" or "ads".
struct CrateLootData {
  std::string type;
  std::string name;
  std::string image;
  int duration = 0;  // s until it can be opened
  int adsToBeOpened = 0;
  std::vector<int> durabilityRandom;
  std::vector<int> durabilityFixed;
  std::vector<RewardPerLevel> boxReward;

  // As LootboxData's, naming the crate's type in the warning.
  std::string GetRewardIdFromPlayerLevel(std::optional<int> level = std::nullopt) const;

  BURROW_JSON_RECORD(CrateLootData, type, name, image, duration, adsToBeOpened, durabilityRandom, durabilityFixed,
                     boxReward)
};

// The contents of a lootbox, crate or battle reward. Each range holds one value (a fixed
// amount) or two (first to last, both included); an empty list means none of that kind.
struct LootboxReward {
  std::string id;
  std::string description;
  std::vector<int> hc;
  std::vector<int> sc;
  std::vector<int> food;
  std::vector<int> gunpowder;
  std::vector<int> commonBlueprints;
  std::vector<int> uncommonBlueprints;
  std::vector<int> rareBlueprints;
  std::vector<int> epicBlueprints;
  std::vector<int> legendaryBlueprints;
  std::vector<int> assistant_duration;
  std::string playfab_container_id;  // catalog container of the granted items; empty for none

  // The top of a range; 0 with a warning when the reward has none of that kind.
  int GetMaxHC() const;
  int GetMaxSC() const;
  int GetMaxFood() const;
  int GetMaxGunpowder() const;
  // A whole number drawn from the range, both ends included; 0 without a range.
  int GetRandomHCReward() const;
  int GetRandomSCReward() const;
  int GetRandomFoodReward() const;
  int GetRandomGunpowderReward() const;
  // Per blueprint rarity, COMMON to LEGENDARY, the amounts above 0.
  std::vector<profile::BlueprintCurrency> GetMaxBlueprints() const;
  std::vector<profile::BlueprintCurrency> GetRandomBlueprintRewards() const;
  // The range of a blueprint rarity; none for rarities other than COMMON to LEGENDARY.
  std::optional<std::vector<int>> GetBlueprintRewardRange(ItemData::ItemRarity rarity) const;
  // How many of the currency and blueprint ranges give something.
  int GetMaxCurrenciesCount() const;
  // The items the catalog container grants; 0 without one.
  int GetLootboxMaxItem() const;
  // The range is defined and its top is above 0.
  static bool HasReward(const std::vector<int>& range);

  BURROW_JSON_RECORD(LootboxReward, id, description, hc, sc, food, gunpowder, commonBlueprints, uncommonBlueprints,
                     rareBlueprints, epicBlueprints, legendaryBlueprints, assistant_duration, playfab_container_id)
};

// "lootboxData".
struct StoreLootboxData {
  std::vector<LootboxData> lootboxes;
  std::vector<CrateLootData> crates;
  std::vector<LootboxReward> rewards;

  // The reward with this id; else the first one, with an error log.
  LootboxReward GetReward(const std::string& id) const;

  BURROW_JSON_RECORD(StoreLootboxData, lootboxes, crates, rewards)
};

struct BattlePackListItem {
  std::string battleID;      // battle point uid
  std::string battlePackID;  // offer id
  BURROW_JSON_RECORD(BattlePackListItem, battleID, battlePackID)
};

struct ModuleUpgradeListItem {
  std::string moduleID;  // room-kind uid
  int moduleLevel = 0;
  std::string packID;
  BURROW_JSON_RECORD(ModuleUpgradeListItem, moduleID, moduleLevel, packID)
};

struct MissionReachedListITem {
  std::string missionID;
  std::string packID;
  BURROW_JSON_RECORD(MissionReachedListITem, missionID, packID)
};

// "smartPacksConfiguration": when offers are made.
struct SmartPacksConfiguration {
  std::string firstPackLocalPointId;
  std::string starterPackID;
  std::vector<BattlePackListItem> winBattlePacksConfig;
  std::vector<BattlePackListItem> loseBattlePacksConfig;
  std::vector<ModuleUpgradeListItem> moduleUpgradedPacksConfig;
  std::vector<MissionReachedListITem> missionReachedPacksConfig;
  BURROW_JSON_RECORD(SmartPacksConfiguration, firstPackLocalPointId, starterPackID, winBattlePacksConfig,
                     loseBattlePacksConfig, moduleUpgradedPacksConfig, missionReachedPacksConfig)
};

// The power-up kinds a supplies-workshop level unlocks.
struct PowerupUnlocks {
  int level = 0;
  std::vector<Powerup::PowerupType> unlockedTypes;
  BURROW_JSON_RECORD(PowerupUnlocks, level, unlockedTypes)
};

// The dweller the ambush power-up sends, one row per power-up level.
struct AmbushPowerupDweller {
  int training = 0;  // fighter level
  std::string weaponId;
  std::string armorId;
  BURROW_JSON_RECORD(AmbushPowerupDweller, training, weaponId, armorId)
};

// "powerupData".
struct PowerupData {
  std::vector<Powerup> powerups;
  int storageLimit = 0;
  std::vector<PowerupUnlocks> unlockTypesPerLevel;
  std::vector<int> equipSlotsPerLevel;  // by supplies-workshop level, clamped to the list
  std::vector<AmbushPowerupDweller> ambushPowerupDwellers;

  // The largest value of equipSlotsPerLevel; 0 for an empty list.
  int MaxEquipSlots() const;
  // The equip slots at a supplies-workshop level, clamped to the list; 0 for an empty list.
  int EquipSlotsAtLevel(int level) const;

  BURROW_JSON_RECORD(PowerupData, powerups, storageLimit, unlockTypesPerLevel, equipSlotsPerLevel,
                     ambushPowerupDwellers)
};

// One recipe: what a workshop level crafts at one result rarity.
struct CraftingConfig {
  int workshopLevel = 0;
  ItemData::ItemRarity resultItemRarity = ItemData::ItemRarity::NONE;
  ItemData::ItemRarity blueprintsRequiredRarity = ItemData::ItemRarity::NONE;
  int blueprintsRequiredAmount = 0;
  int gunpowderRequired = 0;
  float timeRequiredSec = 0;
  int minResultItemLevel = 0;
  int maxResultItemLevel = 0;
  BURROW_JSON_RECORD(CraftingConfig, workshopLevel, resultItemRarity, blueprintsRequiredRarity,
                     blueprintsRequiredAmount, gunpowderRequired, timeRequiredSec, minResultItemLevel,
                     maxResultItemLevel)
  friend bool operator==(const CraftingConfig&, const CraftingConfig&) = default;
};

// "craftingData".
struct CraftingData {
  bool abTesting = false;  // crafting only for the A/B segment "B"
  int adMaxCharges = 0;
  int adRechargeTimeSec = 0;
  int adSpeedupSec = 0;
  std::vector<CraftingConfig> weaponConfigs;
  std::vector<CraftingConfig> outfitConfigs;

  // The first recipe of this level and rarity; the zero record with an error log when none.
  CraftingConfig GetWeaponCraftingConfig(int workshopLevel, ItemData::ItemRarity rarity) const;
  CraftingConfig GetOutfitCraftingConfig(int workshopLevel, ItemData::ItemRarity rarity) const;
  // The result rarities of a level, each once, ascending. Throw std::invalid_argument for a
  // module type other than weapons or outfits.
  std::vector<ItemData::ItemRarity> GetValidRaritiesForWorkshopLevel(int workshopLevel,
                                                                     crafting::CraftingModuleType moduleType) const;
  // The recipes of a level without exact repeats, stably sorted by result rarity.
  std::vector<CraftingConfig> GetValidCraftingConfigForWorkshopLevel(int workshopLevel,
                                                                     crafting::CraftingModuleType moduleType) const;
  // The crafting feature's switch.
  bool IsFeatureAvailable() const;

  BURROW_JSON_RECORD(CraftingData, abTesting, adMaxCharges, adRechargeTimeSec, adSpeedupSec, weaponConfigs,
                     outfitConfigs)
};

// The A/B tests of one backend segment ("ABTest").
struct AbTestData {
  std::vector<std::string> key;  // stored names of the variants the test applies
  int64_t time = 0;              // ms since 1970 UTC: only accounts created at or after it
  BURROW_JSON_RECORD(AbTestData, key, time)
};

// The player's A/B group ("actualABTestSegment").
struct ABTestSegment {
  std::string segment;
  BURROW_JSON_RECORD(ABTestSegment, segment)
};

}  // namespace burrow::titledata
