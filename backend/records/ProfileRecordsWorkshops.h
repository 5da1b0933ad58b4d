#pragma once

// Wire records of the player's packs, repair workshop, power-ups and crafting, as
// "getAllUserData" and the pack, repair, power-up and crafting operations write them. The
// raid records live with PVPManager. Field names are the JSON keys; times are server times
// in ms, durations in seconds.

#include <cstdint>
#include <string>
#include <vector>

#include "backend/records/Powerup.h"
#include "engine/Json.h"

namespace burrow {

// One pack on offer.
struct ActivePacks {
  std::string pack_id;
  std::string state;  // "ACTIVE" while on offer
  int64_t expiration = 0;
  int64_t started = 0;
  int64_t regenerationDelay = 0;
  BURROW_JSON_RECORD(ActivePacks, pack_id, state, expiration, started, regenerationDelay)
};

struct SmartPackData {
  bool starterPackUsed_01 = false;
  bool starterPackUsed_02 = false;
  bool starterPackUsed_03 = false;
  int marketPackIndex = 0;  // position in activePacks of the market's pack
  std::vector<ActivePacks> activePacks;
  BURROW_JSON_RECORD(SmartPackData, starterPackUsed_01, starterPackUsed_02, starterPackUsed_03, marketPackIndex,
                     activePacks)
};

// One occupied repair slot.
struct RepairWorkshopSlotData {
  std::string slotId;
  std::string playerItemInstanceId;  // the item under repair
  int64_t expirationTimestamp = 0;   // the repair ends
  BURROW_JSON_RECORD(RepairWorkshopSlotData, slotId, playerItemInstanceId, expirationTimestamp)
};

struct RepairWorkshopData {
  int repairWorkshopTutorialState = 0;  // a RepairWorkshopTutorialSteps value; 80 is done
  std::string repairItemInstanceId;     // the item handed out for the tutorial repair
  std::vector<RepairWorkshopSlotData> slotDatas;
  BURROW_JSON_RECORD(RepairWorkshopData, repairWorkshopTutorialState, repairItemInstanceId, slotDatas)
};

// A power-up in storage, in the loadout or in research.
struct PlayerPowerupData {
  std::string id;
  int64_t readyTimestamp = 0;

  // The server clock is at or past the ready time.
  bool IsReady() const;

  BURROW_JSON_RECORD(PlayerPowerupData, id, readyTimestamp)
};

struct PlayerPowerupUnlockData {
  Powerup::PowerupType type = Powerup::PowerupType::NONE;
  int level = 0;
  BURROW_JSON_RECORD(PlayerPowerupUnlockData, type, level)
};

// The profile keeps this record as it is.
struct PlayerPowerupsData {
  std::vector<PlayerPowerupData> powerupStorage;  // ready time ahead: still in production
  std::vector<PlayerPowerupData> powerupEquipped;
  std::vector<PlayerPowerupUnlockData> powerupUnlocks;
  int unlockedEquipSlots = 0;
  std::vector<PlayerPowerupData> powerupLabLevelup;  // the running research first; empty when none

  bool IsUnlocked() const { return unlockedEquipSlots > 0; }

  BURROW_JSON_RECORD(PlayerPowerupsData, powerupStorage, powerupEquipped, powerupUnlocks, unlockedEquipSlots,
                     powerupLabLevelup)
};

// One crafting line.
struct PlayerCurrentCraftingProgress {
  int workshopLevel = 0;
  int rarity = 0;  // an ItemData::ItemRarity value; 0 while idle
  int subtype = 0;
  int64_t timestamp = 0;  // the craft is finished
  int minLvl = 0;
  int maxLvl = 0;
  int adsCharges = 0;
  int64_t adRechargeTimestamp = 0;
  BURROW_JSON_RECORD(PlayerCurrentCraftingProgress, workshopLevel, rarity, subtype, timestamp, minLvl, maxLvl,
                     adsCharges, adRechargeTimestamp)
};

struct PlayerCraftingData {
  PlayerCurrentCraftingProgress weaponCraftingProgress;
  PlayerCurrentCraftingProgress outfitCraftingProgress;
  BURROW_JSON_RECORD(PlayerCraftingData, weaponCraftingProgress, outfitCraftingProgress)
};

}  // namespace burrow
