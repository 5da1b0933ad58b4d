#pragma once

// Title-data records of the economy, the room kinds, the repair workshop, the dwellers, the
// player levels and a few small lists ("gameData", "dwellers", "playerTitleData",
// "teamRequirements", "item_rarities", "item_types", "item_uses"). Field names are the JSON
// keys. Reach them as TitleData::<Record>.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace burrow::titledata {

struct ZizerizModuleLevelRequirement {
  std::string zizeriz_module;  // room-kind uid
  int level_required = 0;
  BURROW_JSON_RECORD(ZizerizModuleLevelRequirement, zizeriz_module, level_required)
};

struct ZizerizModuleLevelUpReward {
  int soft_currency = 0;
  int hard_currency = 0;
  int food = 0;
  BURROW_JSON_RECORD(ZizerizModuleLevelUpReward, soft_currency, hard_currency, food)
};

struct ZizerizModuleLevelUpUnlock {
  int action = 0;              // a ZizerizModuleSettingData::PlayerActions value
  std::string zizeriz_module;  // room-kind uid
  BURROW_JSON_RECORD(ZizerizModuleLevelUpUnlock, action, zizeriz_module)
};

// One level row of a room kind: costs and time of the upgrade to the next level, capacities
// and production of this one.
struct ZizerizModuleLevel {
  int dwellers_capacity = 0;
  int upgrade_cost_hc = 0;
  int upgrade_cost_sc = 0;
  int upgrade_time = 0;  // s
  int upgrade_rush_cost_hc = 0;
  int xp = 0;
  std::vector<ZizerizModuleLevelRequirement> level_up_requirements;
  ZizerizModuleLevelUpReward level_up_reward;
  std::vector<ZizerizModuleLevelUpUnlock> level_up_unlocks;
  int production_per_hour = 0;
  int max_production_amount = 0;
  int max_training_level = 0;
  int max_resource_capacity = 0;
  int hp_recovery_per_second = 0;
  std::string room_model_uid;
  BURROW_JSON_RECORD(ZizerizModuleLevel, dwellers_capacity, upgrade_cost_hc, upgrade_cost_sc, upgrade_time,
                     upgrade_rush_cost_hc, xp, level_up_requirements, level_up_reward, level_up_unlocks,
                     production_per_hour, max_production_amount, max_training_level, max_resource_capacity,
                     hp_recovery_per_second, room_model_uid)
};

// One room kind.
struct ZizerizModuleSettings {
  std::string uid;
  std::string display_name;
  int type = 0;      // a ZizerizModuleSettingData::ZizerizModuleTypes value
  int resource = 0;  // a ZizerizModuleSettingData::ZizerizModuleResources value
  std::string description;
  std::string short_info;
  std::vector<ZizerizModuleLevel> levels;  // row i is level i + 1
  std::string market_uid;
  int build_cost_hc = 0;
  int build_cost_sc = 0;
  int build_time = 0;  // s
  int build_rush_cost_hc = 0;
  int amount_cap = 0;
  std::vector<ZizerizModuleLevelRequirement> building_requirements;
  int refresh_time = 0;  // s between two production steps
  BURROW_JSON_RECORD(ZizerizModuleSettings, uid, display_name, type, resource, description, short_info, levels,
                     market_uid, build_cost_hc, build_cost_sc, build_time, build_rush_cost_hc, amount_cap,
                     building_requirements, refresh_time)
};

// One room slot of a starting layout.
struct ZizerizModuleInitialData {
  std::string uid;              // "zizeriz_module_<face>_<row>"
  std::string settingsDataUID;  // room-kind uid
  int currentLevel = 0;
  std::vector<std::string> dwellersInside;
  BURROW_JSON_RECORD(ZizerizModuleInitialData, uid, settingsDataUID, currentLevel, dwellersInside)
};

struct GlobalViewPathDistance {
  std::string uid_0;
  std::string uid_1;
  float distanceInSeconds = 0;
  BURROW_JSON_RECORD(GlobalViewPathDistance, uid_0, uid_1, distanceInSeconds)
};

// Contents of one crate kind; rarities are ItemData::ItemRarity values.
struct CrateConfiguration {
  std::string id;
  int itemsAmount = 0;
  int minItemRarity = 0;
  int maxItemRarity = 0;
  int minHC = 0;
  int maxHC = 0;
  int minSC = 0;
  int maxSC = 0;
  int minFood = 0;
  int maxFood = 0;
  int duration = 0;
  int minItemDurability = 0;
  int maxItemDurability = 0;
  BURROW_JSON_RECORD(CrateConfiguration, id, itemsAmount, minItemRarity, maxItemRarity, minHC, maxHC, minSC, maxSC,
                     minFood, maxFood, duration, minItemDurability, maxItemDurability)
};

struct RepairWorkshop_Cost {
  int rarity = 0;    // an ItemData::ItemRarity value
  int cost = 0;      // soft currency per missing durability point
  int duration = 0;  // s per missing durability point
  int levelRequired = 0;
  BURROW_JSON_RECORD(RepairWorkshop_Cost, rarity, cost, duration, levelRequired)
};

struct RepairWorkshop_SlotSetting {
  std::string slotId;
  int unlockCost = 0;
  int unlockLevel = 0;
  BURROW_JSON_RECORD(RepairWorkshop_SlotSetting, slotId, unlockCost, unlockLevel)
};

struct RepairWorkshop_Configuration {
  std::vector<float> reductionPerDweller;       // share of the time removed, by dwellers inside
  std::vector<RepairWorkshop_Cost> repairCosts;  // the first entry of a rarity applies
  std::vector<RepairWorkshop_SlotSetting> slots;
  BURROW_JSON_RECORD(RepairWorkshop_Configuration, reductionPerDweller, repairCosts, slots)
};

// The economy constants ("gameData").
struct GameData {
  std::vector<std::string> firstTimeItems;
  int minTimeForFreeSpeedUpZizerizModuleUpgrades = 0;
  int equivalenceHCtoSC = 0;
  int equivalenceHCtoFood = 0;
  int equivalenceSCtoFood = 0;
  int equivalenceHCtoGunpowder = 0;
  float equivalenceHCtoEnergy = 0;
  float equivalenceInSecondsWalkAndBoost = 0;
  float equivalenceInSecondsBoostTimeAndEnergy = 0;
  int energyAmountByAd = 0;
  int energyAdsAmount = 0;
  int energyAdsRefillTime = 0;
  int firstTimeGiftSC = 0;
  int firstTimeGiftHC = 0;
  int firstTimeGiftFood = 0;
  int firstTimeGiftGunpowder = 0;
  int initialEnergyForTravelling = 0;
  int maxEnergyForTravelling = 0;
  int energyForTravellingRegenerationTime = 0;
  int energyForTravellingRegenerationAmount = 0;
  float exploringTeamTimeConsumptionPerUnit = 0;
  float exploringTeamBoostTimeConsumptionPerUnit = 0;
  float exploringTeamEnergyCostPerUnit = 0;
  int dwellerHealthRecoveryFrequency = 0;
  int dwellerHealthRecoveryAmountPerSecond = 0;
  int zizerizMoneyInitialCapacity = 0;
  int zizerizFoodInitialCapacity = 0;
  int zizerizGunpowderInitialCapacity = 0;
  int amountOfCityBattlesToUnlockDurabilityItemsConsumption = 0;
  std::string localPointNeededToEnableEvents;
  std::string chapterNeededToEnableEvents;
  int fragmentsNeeded = 0;
  int costToReviveUnits = 0;
  int speedUpFreeTime = 0;
  int speedUpUnitTime = 0;
  int speedUpCostPerUnitTime = 0;
  int64_t repairSpeedUpWatchAdReductionMs = 0;
  std::string notEnoughHardCurrencyPackID;
  std::vector<ZizerizModuleInitialData> firstZizerizModulesConfiguration;
  std::vector<GlobalViewPathDistance> globalViewPathDistances;
  std::vector<CrateConfiguration> cratesConfiguration;
  std::vector<ZizerizModuleSettings> zizerizModuleSettings;
  RepairWorkshop_Configuration repairWorkshop;
  std::vector<int> nameChangeCosts;        // by name changes made so far
  std::vector<int> constructorUnlockCost;  // by builders owned

  // Both read the lists of the loaded TitleData::gameData, whichever record they are called on.
  // The price of the next name change: the last one once count passes the end, 0 when the list
  // is empty or count is negative.
  int GetNameChangeCost(int count) const;
  // The price of the next builder for count builders owned; -1 when there is none.
  int GetNewConstructorCost(int count) const;

  BURROW_JSON_RECORD(GameData, firstTimeItems, minTimeForFreeSpeedUpZizerizModuleUpgrades, equivalenceHCtoSC,
                     equivalenceHCtoFood, equivalenceSCtoFood, equivalenceHCtoGunpowder, equivalenceHCtoEnergy,
                     equivalenceInSecondsWalkAndBoost, equivalenceInSecondsBoostTimeAndEnergy, energyAmountByAd,
                     energyAdsAmount, energyAdsRefillTime, firstTimeGiftSC, firstTimeGiftHC, firstTimeGiftFood,
                     firstTimeGiftGunpowder, initialEnergyForTravelling, maxEnergyForTravelling,
                     energyForTravellingRegenerationTime, energyForTravellingRegenerationAmount,
                     exploringTeamTimeConsumptionPerUnit, exploringTeamBoostTimeConsumptionPerUnit,
                     exploringTeamEnergyCostPerUnit, dwellerHealthRecoveryFrequency,
                     dwellerHealthRecoveryAmountPerSecond, zizerizMoneyInitialCapacity, zizerizFoodInitialCapacity,
                     zizerizGunpowderInitialCapacity, amountOfCityBattlesToUnlockDurabilityItemsConsumption,
                     localPointNeededToEnableEvents, chapterNeededToEnableEvents, fragmentsNeeded, costToReviveUnits,
                     speedUpFreeTime, speedUpUnitTime, speedUpCostPerUnitTime, repairSpeedUpWatchAdReductionMs,
                     notEnoughHardCurrencyPackID, firstZizerizModulesConfiguration, globalViewPathDistances,
                     cratesConfiguration, zizerizModuleSettings, repairWorkshop, nameChangeCosts,
                     constructorUnlockCost)
};

// One dweller definition.
struct Dweller {
  std::string uid;
  std::string name;
  int model = 0;
  int initialHealth = 0;
  int initialDamage = 0;
  float initialSkillPower = 0;
  int initialFireRate = 0;
  int initialTrainingLevel = 0;
  int initialFoodLevel = 0;
  int initialAccountLevel = 0;
  int initialGunpowderLevel = 0;
  float initialRadiusDetection = 0;
  float initialRadiusAttack = 0;
  float battleSpeedMovement = 0;
  float zizerizSpeedMovement = 0;
  int genre = 0;
  int hairStyle = 0;
  int hairColor = 0;
  int headType = 0;
  int skinColor = 0;
  BURROW_JSON_RECORD(Dweller, uid, name, model, initialHealth, initialDamage, initialSkillPower, initialFireRate,
                     initialTrainingLevel, initialFoodLevel, initialAccountLevel, initialGunpowderLevel,
                     initialRadiusDetection, initialRadiusAttack, battleSpeedMovement, zizerizSpeedMovement, genre,
                     hairStyle, hairColor, headType, skinColor)
};

// Fighter training, one row per level.
struct TrainingDataByLevel {
  std::string uid;
  int duration = 0;  // s
  int rushCost = 0;
  int newInitialMaxHealth = 0;
  int newInitialDPS = 0;
  float skillPower = 0;
  int power = 0;
  BURROW_JSON_RECORD(TrainingDataByLevel, uid, duration, rushCost, newInitialMaxHealth, newInitialDPS, skillPower,
                     power)
};

struct AccountTrainingDataByLevel {
  std::string uid;
  int duration = 0;  // s
  int rushCost = 0;
  int moneyGenerationPerHour = 0;
  BURROW_JSON_RECORD(AccountTrainingDataByLevel, uid, duration, rushCost, moneyGenerationPerHour)
};

struct FoodTrainingDataByLevel {
  std::string uid;
  int duration = 0;  // s
  int rushCost = 0;
  int foodGenerationPerHour = 0;
  BURROW_JSON_RECORD(FoodTrainingDataByLevel, uid, duration, rushCost, foodGenerationPerHour)
};

struct GunpowderTrainingDataByLevel {
  std::string uid;
  int duration = 0;  // s
  int rushCost = 0;
  int gunpowderGenerationPerHour = 0;
  BURROW_JSON_RECORD(GunpowderTrainingDataByLevel, uid, duration, rushCost, gunpowderGenerationPerHour)
};

// "dwellers": the definitions and the four training tables (row i is level i + 1).
struct Dwellers {
  std::vector<Dweller> dwellers;
  std::vector<TrainingDataByLevel> trainingData;
  std::vector<AccountTrainingDataByLevel> accountTrainingData;
  std::vector<FoodTrainingDataByLevel> foodTrainingData;
  std::vector<GunpowderTrainingDataByLevel> gunpowderTrainingData;
  BURROW_JSON_RECORD(Dwellers, dwellers, trainingData, accountTrainingData, foodTrainingData, gunpowderTrainingData)
};

// "playerTitleData": ascending shelter-experience thresholds; the level is 1 plus the number
// of leading entries the experience reaches.
struct PlayerTitleData {
  std::vector<int> playerLevelTable;
  BURROW_JSON_RECORD(PlayerTitleData, playerLevelTable)
};

// Alliance levels and the founding price.
struct TeamRequirements {
  int joinMinLevel = 0;
  int createMinLevel = 0;
  int createCost = 0;
  BURROW_JSON_RECORD(TeamRequirements, joinMinLevel, createMinLevel, createCost)
};

struct ItemRarity {
  std::string name;
  std::string description;
  std::string color;
  BURROW_JSON_RECORD(ItemRarity, name, description, color)
};
struct ItemRarities {
  std::vector<ItemRarity> rarities;
  BURROW_JSON_RECORD(ItemRarities, rarities)
};

struct ItemType {
  std::string name;
  std::string description;
  std::string color;
  BURROW_JSON_RECORD(ItemType, name, description, color)
};
struct ItemTypes {
  std::vector<ItemType> types;
  BURROW_JSON_RECORD(ItemTypes, types)
};

struct ItemUse {
  std::string name;
  std::string description;
  BURROW_JSON_RECORD(ItemUse, name, description)
};
struct ItemUses {
  std::vector<ItemUse> uses;
  BURROW_JSON_RECORD(ItemUses, uses)
};

// A room kind with a level: the market's requirements of a building slot.
struct ModuleByLevel {
  std::string uid;
  int level = 0;
  BURROW_JSON_RECORD(ModuleByLevel, uid, level)
};

// Belongs to no key; kept for the market's older configuration form.
struct MarketConfiguration {
  std::string uid;
  int type = 0;
  std::string module;
  int buildingTime = 0;
  int cost = 0;
  int amountCap = 0;
  int commandCenterLevelRequired = 0;
  std::vector<ModuleByLevel> requiredModules;
  BURROW_JSON_RECORD(MarketConfiguration, uid, type, module, buildingTime, cost, amountCap, commandCenterLevelRequired,
                     requiredModules)
};

}  // namespace burrow::titledata
