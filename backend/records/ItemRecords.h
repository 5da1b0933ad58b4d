#pragma once

// Replies of the item and repair operations.

#include <string>

#include "engine/Json.h"

namespace burrow {

struct DropDisassembleItemsResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(DropDisassembleItemsResponse, success, errorCode, error)
};

struct StartItemRepairResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(StartItemRepairResponse, success, errorCode, error)
};

struct ClaimItemRepairResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(ClaimItemRepairResponse, success, errorCode, error)
};

struct InstantItemRepairResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(InstantItemRepairResponse, success, errorCode, error)
};

struct PurchaseRepairSlotResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PurchaseRepairSlotResponse, success, errorCode, error)
};

struct SpeedUpRepairSlotResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(SpeedUpRepairSlotResponse, success, errorCode, error)
};

struct SpeedUpRepairSlotWatchAdResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(SpeedUpRepairSlotWatchAdResponse, success, errorCode, error)
};

struct GrantRepairTutorialItemResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(GrantRepairTutorialItemResponse, success, errorCode, error)
};

}  // namespace burrow
