#pragma once

// Replies of the item and repair operations. Field names are the JSON keys; times are server
// times in ms since 1970 UTC.

#include <cstdint>
#include <string>

#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "engine/Json.h"

namespace burrow {

// "createNewPlayerItem".
struct NewItemResponse {
  bool success = false;
  std::string error;
  std::string newItemInstanceId;
  BURROW_JSON_RECORD(NewItemResponse, success, error, newItemInstanceId)
};

// "removePlayerItems".
struct DropDisassembleItemsResponse {
  bool success = false;
  std::string errorCode;
  Blueprints blueprints;  // the player's amounts after the removal, when blueprints were granted
  BURROW_JSON_RECORD(DropDisassembleItemsResponse, success, errorCode, blueprints)
};

// "startItemRepairs".
struct StartItemRepairResponse {
  bool success = false;
  std::string errorCode;  // "cannot_afford": not enough soft currency
  int sc = 0;             // after paying
  std::string slotId;     // the slot that took the item
  int64_t expiration = 0;
  RepairWorkshopData repairWorkshopData;
  BURROW_JSON_RECORD(StartItemRepairResponse, success, errorCode, sc, slotId, expiration, repairWorkshopData)
};

// "claimRepairItem".
struct ClaimItemRepairResponse {
  bool success = false;
  std::string errorCode;
  RepairWorkshopData repairWorkshopData;
  BURROW_JSON_RECORD(ClaimItemRepairResponse, success, errorCode, repairWorkshopData)
};

// "instantItemRepair".
struct InstantItemRepairResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;                // after paying
  std::string repairItemId;  // instance id of the repaired item
  BURROW_JSON_RECORD(InstantItemRepairResponse, success, errorCode, hc, repairItemId)
};

// "purchaseRepairSlot".
struct PurchaseRepairSlotResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;
  RepairWorkshopData repairWorkshopData;
  BURROW_JSON_RECORD(PurchaseRepairSlotResponse, success, errorCode, hc, repairWorkshopData)
};

// "speedUpRepairSlot".
struct SpeedUpRepairSlotResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;
  RepairWorkshopData repairWorkshopData;
  BURROW_JSON_RECORD(SpeedUpRepairSlotResponse, success, errorCode, hc, repairWorkshopData)
};

// "speedUpRepairSlotWatchAd".
struct SpeedUpRepairSlotWatchAdResponse {
  bool success = false;
  std::string errorCode;
  int64_t expirationTime = 0;
  RepairWorkshopData repairWorkshopData;
  BURROW_JSON_RECORD(SpeedUpRepairSlotWatchAdResponse, success, errorCode, expirationTime, repairWorkshopData)
};

// "grantRepairTutorialItem".
struct GrantRepairTutorialItemResponse {
  bool success = false;
  std::string errorCode;
  std::string itemInstanceId;  // the item handed out for the repair tutorial
  RepairWorkshopData repairWorkshopData;
  BURROW_JSON_RECORD(GrantRepairTutorialItemResponse, success, errorCode, itemInstanceId, repairWorkshopData)
};

}  // namespace burrow
