/*
 * Plain reply records for the power-up and crafting operations, each pairing a success flag and an
 * error code with the state that the operation changed. Success defaults to false, so a reply that
 * was never filled reads as failed. Replies carry a currency total only where one is listed:
 * gunpowder for queueing, research and crafting starts, hc for the paid speed-ups.
 */
#pragma once

// Replies of the power-up and crafting operations. Field names are the JSON keys; amounts are
// the player's after the operation.

#include <string>
#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Json.h"

namespace burrow {

// "PowerupEnqueue", "PowerupTutorialEnqueue" and "PowerupCancel".
struct PowerupEnqueueResponse {
  bool success = false;
  std::string errorCode;
  PlayerPowerupsData playerPowerupsData;
  // A total, not a difference: with 500 held and 120 spent it reads 380, so it replaces the held
  // amount. Queueing and cancelling can therefore share this record.
  int gunpowder = 0;
  BURROW_JSON_RECORD(PowerupEnqueueResponse, success, errorCode, playerPowerupsData, gunpowder)
};

// "PowerupUpdateLoadout".
struct PowerupUpdateLoadoutResponse {
  bool success = false;
  std::string errorCode;
  // The whole power-up state comes back, with no currency beside it.
  PlayerPowerupsData playerPowerupsData;
  BURROW_JSON_RECORD(PowerupUpdateLoadoutResponse, success, errorCode, playerPowerupsData)
};

// "PowerupSpeedupCraft" and "PowerupTutorialSpeedupCraft".
struct PowerupSpeedupCraftResponse {
  bool success = false;
  std::string errorCode;
  PlayerPowerupsData playerPowerupsData;
  int hc = 0;
  BURROW_JSON_RECORD(PowerupSpeedupCraftResponse, success, errorCode, playerPowerupsData, hc)
};

// "PowerupStartLevelUp".
struct PowerupUpgradeResponse {
  bool success = false;
  std::string errorCode;
  // Only the research list is returned here, not the full PlayerPowerupsData.
  std::vector<PlayerPowerupData> powerupLabLevelup;  // the running research
  int gunpowder = 0;
  BURROW_JSON_RECORD(PowerupUpgradeResponse, success, errorCode, powerupLabLevelup, gunpowder)
};

// "PowerupFinishedLevelUp".
struct PowerupUpgradeFinishedResponse {
  bool success = false;
  std::string errorCode;
  // Names the power-up without its new level.
  std::string id;  // the power-up whose research finished
  BURROW_JSON_RECORD(PowerupUpgradeFinishedResponse, success, errorCode, id)
};

// "PowerupSpeedupUpgrade".
struct PowerupSpeedupUpgradeResponse {
  bool success = false;
  std::string errorCode;
  // Finishing research early returns the hc total and the id, whereas the craft speed-up above
  // returns the full power-up state.
  int hc = 0;
  std::string id;
  BURROW_JSON_RECORD(PowerupSpeedupUpgradeResponse, success, errorCode, hc, id)
};

// "PowerupSpent".
struct PowerupSpentResponse {
  // Just the verdict: there is no new state to copy in from this reply.
  bool success = false;
  std::string errorCode;
  BURROW_JSON_RECORD(PowerupSpentResponse, success, errorCode)
};

// "CraftingStart".
struct CraftingStartResponse {
  bool success = false;
  std::string errorCode;
  // Starting a craft touches three things, and each has its own field: the progress, the gunpowder
  // and the blueprints.
  PlayerCurrentCraftingProgress craftingProgress;
  int gunpowder = 0;
  Blueprints blueprints;
  BURROW_JSON_RECORD(CraftingStartResponse, success, errorCode, craftingProgress, gunpowder, blueprints)
};

// "CraftingClaim".
struct CraftingClaimResponse {
  bool success = false;
  std::string errorCode;
  // The item comes alone, without the workshop's progress.
  PlayerItemReward grantedItem;
  BURROW_JSON_RECORD(CraftingClaimResponse, success, errorCode, grantedItem)
};

// "CraftingSpeedupHC".
struct CraftingSpeedupHCResponse {
  bool success = false;
  std::string errorCode;
  PlayerCurrentCraftingProgress craftingProgress;
  int hc = 0;
  BURROW_JSON_RECORD(CraftingSpeedupHCResponse, success, errorCode, craftingProgress, hc)
};

// "CraftingSpeedupAd" and "CraftingUpdateAdCharges".
struct CraftingSpeedupAdResponse {
  bool success = false;
  std::string errorCode;
  // No currency total goes with it, unlike the hc speed-up.
  PlayerCraftingData playerCraftingData;  // both workshops
  BURROW_JSON_RECORD(CraftingSpeedupAdResponse, success, errorCode, playerCraftingData)
};

}  // namespace burrow
