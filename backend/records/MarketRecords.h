#pragma once

// Replies of the market, crate, lootbox and offer-pack operations. Field names are the JSON
// keys. Totals are the player's amounts after the operation; "_earn" amounts what it gave.

#include <string>
#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Json.h"

namespace burrow {

// "updateMarketSlotsData".
struct MarketProgressDataResponse {
  bool success = false;
  std::string error;
  MarketProgressData marketProgressData;
  BURROW_JSON_RECORD(MarketProgressDataResponse, success, error, marketProgressData)
};

// "openCrate_loot".
struct OpenCrateResponse {
  bool success = false;
  std::string errorCode;
  std::vector<PlayerItem> playerItems;  // what the crate gave
  int hc = 0;
  int sc = 0;
  int food = 0;
  int gunpowder = 0;
  int hc_earn = 0;
  int sc_earn = 0;
  int food_earn = 0;
  int gunpowder_earn = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  BURROW_JSON_RECORD(OpenCrateResponse, success, errorCode, playerItems, hc, sc, food, gunpowder, hc_earn, sc_earn,
                     food_earn, gunpowder_earn, playerMissionsData, updatePlayerMissions)
};

// "generateCrate".
struct GenerateCrateResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerCratesData playerCratesData;
  BURROW_JSON_RECORD(GenerateCrateResponse, success, errorCode, error, playerCratesData)
};

// "BuyLootbox".
struct BuyLootboxResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;
  int sc = 0;
  std::string grantedContainerIID;  // the bought lootbox, still closed
  BURROW_JSON_RECORD(BuyLootboxResponse, success, errorCode, hc, sc, grantedContainerIID)
};

// "OpenLootbox".
struct OpenLootboxResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;
  int hc_earn = 0;
  int sc = 0;
  int sc_earn = 0;
  int food = 0;
  int food_earn = 0;
  int gunpowder = 0;
  int gunpowder_earn = 0;
  std::vector<PlayerItem> playerItems;
  BURROW_JSON_RECORD(OpenLootboxResponse, success, errorCode, hc, hc_earn, sc, sc_earn, food, food_earn, gunpowder,
                     gunpowder_earn, playerItems)
};

// "addPack" and "checkPackStates". The flag comes second and no reason is given.
struct UpdatePackDataResponse {
  SmartPackData smartPacksData;
  bool success = false;
  BURROW_JSON_RECORD(UpdatePackDataResponse, smartPacksData, success)
};

// "consumePacks". No reason is given.
struct ConsumePackResponse {
  bool success = false;
  SmartPackData smartPacksData;
  int sc = 0;
  int food = 0;
  int hc = 0;
  AssistantData assistantData;
  std::vector<std::string> newUnits;
  std::vector<PlayerItemReward> newPlayerItems;
  BURROW_JSON_RECORD(ConsumePackResponse, success, smartPacksData, sc, food, hc, assistantData, newUnits,
                     newPlayerItems)
};

}  // namespace burrow
