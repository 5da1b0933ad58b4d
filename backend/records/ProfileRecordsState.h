#pragma once

// Wire records of the player's core state as the cloud functions write it ("getAllUserData"
// and the replies of the room, dweller, market and crate operations): owned items, assistant,
// explorer team, progress, rooms, dwellers, market and crates. Field names are the JSON keys;
// times are server times in ms since 1970 UTC, durations are in seconds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace burrow {

namespace profile {
struct Blueprints;
}

// One owned item.
struct PlayerItem {
  std::string id;    // catalog item id
  std::string type;  // item class: "weapon", "cloth" or "utility"
  std::string instanceId;
  bool is_at_backpack = false;
  bool is_at_dead_backpack = false;
  std::string character_equipped;  // dweller id
  int durability = 0;
  BURROW_JSON_RECORD(PlayerItem, id, type, instanceId, is_at_backpack, is_at_dead_backpack, character_equipped,
                     durability)
};

// The timed collecting assistant.
struct AssistantData {
  int64_t last_pause_timestamp = 0;
  int64_t expiration = 0;  // the assistant works while the server clock is before it
  std::string skin;
  BURROW_JSON_RECORD(AssistantData, last_pause_timestamp, expiration, skin)
};

// The squad's journey and backpacks, and what a defeated squad left behind.
struct ExplorerTeamData {
  int backpackSC = 0;
  int backpackHC = 0;
  int backpackFood = 0;
  std::string currentGlobalLocation;
  int64_t timestampStartTraveling = 0;
  int travelDuration = 0;
  bool travelBoosted = false;
  std::string currentGoalGlobalLocation;
  int deadBackpackSC = 0;
  int deadBackpackHC = 0;
  int deadBackpackFood = 0;
  std::string deadCurrentGlobalLocation;
  std::string deadLocalPoint;
  BURROW_JSON_RECORD(ExplorerTeamData, backpackSC, backpackHC, backpackFood, currentGlobalLocation,
                     timestampStartTraveling, travelDuration, travelBoosted, currentGoalGlobalLocation, deadBackpackSC,
                     deadBackpackHC, deadBackpackFood, deadCurrentGlobalLocation, deadLocalPoint)
};

// Progress in one world location.
struct GlobalLocationProgress {
  std::string uid;
  int mainProgressAmount = 0;
  bool mainProgressCompleted = false;
  bool isEvent = false;  // a timed event location
  bool eventStarted = false;
  int64_t eventTimestampStart = 0;
  int eventDuration = 0;
  bool eventFinished = false;
  bool isLocked = false;
  BURROW_JSON_RECORD(GlobalLocationProgress, uid, mainProgressAmount, mainProgressCompleted, isEvent, eventStarted,
                     eventTimestampStart, eventDuration, eventFinished, isLocked)
};

// Blueprints of one rarity; the rarity travels as its member name ("RARE").
struct BlueprintCurrency {
  std::string rarity;
  int amount = 0;
  BURROW_JSON_RECORD(BlueprintCurrency, rarity, amount)
};

struct Blueprints {
  std::vector<BlueprintCurrency> blueprintCurrencies;

  // The profile's form: entries whose rarity is no member name or number are dropped; no
  // entry left gives the five zero entries.
  profile::Blueprints GetBlueprints() const;

  BURROW_JSON_RECORD(Blueprints, blueprintCurrencies)
};

struct PlayerProgressData {
  bool firstTime = false;
  bool firstTimePlayingGame = false;  // set: the market slots are not taken from the snapshot
  float foodAmount = 0;
  float energyAmount = 0;  // travel energy
  int64_t energyForTravellingRegenerationTimestamp = 0;
  std::vector<GlobalLocationProgress> globalLocationsProgress;
  int remainingAdsForEnergy = 0;
  int64_t timestampStartRefillAdsForEnergy = 0;
  bool tankEventWasCompleted = false;
  bool ftueWasCompleted = false;
  int fragmentsAmount = 0;
  bool fragmentsWereCompleted = false;
  bool firstFragmentsWereFound = false;
  int nameChangeCount = 0;
  int constructorsUnlocked = 0;  // builders
  float gunpowderAmount = 0;
  Blueprints playerBlueprints;
  BURROW_JSON_RECORD(PlayerProgressData, firstTime, firstTimePlayingGame, foodAmount, energyAmount,
                     energyForTravellingRegenerationTimestamp, globalLocationsProgress, remainingAdsForEnergy,
                     timestampStartRefillAdsForEnergy, tankEventWasCompleted, ftueWasCompleted, fragmentsAmount,
                     fragmentsWereCompleted, firstFragmentsWereFound, nameChangeCount, constructorsUnlocked,
                     gunpowderAmount, playerBlueprints)
};

// One room slot of the shelter.
struct ZizerizModuleProgress {
  std::string uid;
  int column = 0;
  int row = 0;
  bool needBuilding = false;
  std::string settingsDataUID;  // room kind; empty for an empty slot
  int currentLevel = 0;
  std::vector<std::string> dwellersInside;
  bool isBuilding = false;  // a build or an upgrade runs
  int64_t timestampStartBuilding = 0;
  int buildingDuration = 0;
  int64_t timestampLastProduction = 0;
  float currentProductionAmount = 0;  // produced, not yet collected
  BURROW_JSON_RECORD(ZizerizModuleProgress, uid, column, row, needBuilding, settingsDataUID, currentLevel,
                     dwellersInside, isBuilding, timestampStartBuilding, buildingDuration, timestampLastProduction,
                     currentProductionAmount)
};

struct ZizerizProgressData {
  std::vector<ZizerizModuleProgress> modules;
  BURROW_JSON_RECORD(ZizerizProgressData, modules)
};

// One dweller.
struct DwellerData {
  std::string uid;
  std::string baseData;  // id of the base definition
  int health = 0;
  int maxHealth = 0;
  int dwellerClass = 0;
  int trainingLevel = 0;  // fighter
  int foodLevel = 0;
  int accountLevel = 0;
  int gunpowderLevel = 0;
  std::string weaponEquippedUID;  // item instance ids
  std::string clothEquippedUID;
  int power = 0;
  bool isExploring = false;
  bool isOutsideZizeriz = false;
  bool isRecovering = false;
  // A server time like the others: 32 bits overflow for any real one.
  int64_t timestampStartRecovering = 0;
  std::string moduleUID;  // the room the dweller is in
  bool isTraining = false;
  int64_t timestampStartTraining = 0;
  int trainingDuration = 0;
  bool trainingWasCompleted = false;
  bool isAccountTraining = false;
  int64_t timestampStartAccountTraining = 0;
  int accountTrainingDuration = 0;
  bool accountTrainingWasCompleted = false;
  int64_t timestampExpirationAccountTraining = 0;
  bool isFoodTraining = false;
  int64_t timestampStartFoodTraining = 0;
  int foodTrainingDuration = 0;
  bool foodTrainingWasCompleted = false;
  int64_t timestampExpirationFoodTraining = 0;
  bool isGunpowderTraining = false;
  int64_t timestampStartGunpowderTraining = 0;
  int gunpowderTrainingDuration = 0;
  bool gunpowderTrainingWasCompleted = false;
  int64_t timestampExpirationGunpowderTraining = 0;
  bool isSquadTeamMemberDead = false;  // fell in the squad's last battle
  BURROW_JSON_RECORD(DwellerData, uid, baseData, health, maxHealth, dwellerClass, trainingLevel, foodLevel,
                     accountLevel, gunpowderLevel, weaponEquippedUID, clothEquippedUID, power, isExploring,
                     isOutsideZizeriz, isRecovering, timestampStartRecovering, moduleUID, isTraining,
                     timestampStartTraining, trainingDuration, trainingWasCompleted, isAccountTraining,
                     timestampStartAccountTraining, accountTrainingDuration, accountTrainingWasCompleted,
                     timestampExpirationAccountTraining, isFoodTraining, timestampStartFoodTraining,
                     foodTrainingDuration, foodTrainingWasCompleted, timestampExpirationFoodTraining,
                     isGunpowderTraining, timestampStartGunpowderTraining, gunpowderTrainingDuration,
                     gunpowderTrainingWasCompleted, timestampExpirationGunpowderTraining, isSquadTeamMemberDead)
};

struct PlayerDwellersData {
  std::vector<DwellerData> dwellers;
  BURROW_JSON_RECORD(PlayerDwellersData, dwellers)
};

// One building slot of the market.
struct MarketSlotData {
  std::string uid;
  int cap = 0;    // rooms of the slot's kind that may be built
  int built = 0;  // rooms of that kind built
  bool hasUpdates = false;
  std::string moduleUID;  // the room kind offered
  BURROW_JSON_RECORD(MarketSlotData, uid, cap, built, hasUpdates, moduleUID)
};

struct MarketPurchases {
  std::string id;
  int timesPurchased = 0;
  BURROW_JSON_RECORD(MarketPurchases, id, timesPurchased)
};

struct MarketProgressData {
  std::vector<MarketSlotData> slots;
  std::vector<MarketPurchases> purchaseLog;
  BURROW_JSON_RECORD(MarketProgressData, slots, purchaseLog)
};

// One crate slot and what the crate holds.
struct PlayerCrateData {
  std::string type;                  // crate kind
  std::vector<std::string> items;    // catalog item ids
  std::vector<int> itemsDurability;  // by position in items
  int food = 0;
  int hc = 0;
  int sc = 0;
  int duration = 0;  // opening time
  int64_t timestampStart = 0;
  int watchedAds = 0;
  int adsToBeOpened = 0;
  int minItemDurability = 0;
  int maxItemDurability = 0;
  BURROW_JSON_RECORD(PlayerCrateData, type, items, itemsDurability, food, hc, sc, duration, timestampStart, watchedAds,
                     adsToBeOpened, minItemDurability, maxItemDurability)
};

struct PlayerCratesData {
  std::vector<PlayerCrateData> crates;
  BURROW_JSON_RECORD(PlayerCratesData, crates)
};

}  // namespace burrow
