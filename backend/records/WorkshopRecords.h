#pragma once

// Replies of the power-up and crafting operations.

#include <string>

#include "engine/Json.h"

namespace burrow {

struct PowerupEnqueueResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupEnqueueResponse, success, errorCode, error)
};

struct PowerupUpdateLoadoutResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupUpdateLoadoutResponse, success, errorCode, error)
};

struct PowerupSpeedupCraftResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupSpeedupCraftResponse, success, errorCode, error)
};

struct PowerupUpgradeResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupUpgradeResponse, success, errorCode, error)
};

struct PowerupUpgradeFinishedResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupUpgradeFinishedResponse, success, errorCode, error)
};

struct PowerupSpeedupUpgradeResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupSpeedupUpgradeResponse, success, errorCode, error)
};

struct PowerupSpentResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PowerupSpentResponse, success, errorCode, error)
};

struct CraftingStartResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(CraftingStartResponse, success, errorCode, error)
};

struct CraftingClaimResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(CraftingClaimResponse, success, errorCode, error)
};

struct CraftingSpeedupHCResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(CraftingSpeedupHCResponse, success, errorCode, error)
};

struct CraftingSpeedupAdResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(CraftingSpeedupAdResponse, success, errorCode, error)
};

}  // namespace burrow
