#pragma once

// Replies of the profile and currency operations. Balances are the player's after the change.

#include <string>

#include "backend/records/ProfileRecordsEvents.h"
#include "engine/Json.h"

namespace burrow {

struct VirtualCurrencyResponse {
  bool success = false;
  std::string error;
  int HC = 0;
  int SC = 0;
  BURROW_JSON_RECORD(VirtualCurrencyResponse, success, error, HC, SC)
};

struct ResetPlayerResponse {
  bool success = false;
  std::string error;
  std::string result;
  BURROW_JSON_RECORD(ResetPlayerResponse, success, error, result)
};

struct BuySCWithHCResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;
  int sc = 0;
  BURROW_JSON_RECORD(BuySCWithHCResponse, success, errorCode, hc, sc)
};

struct BuySCPackWithHCResponse {
  bool success = false;
  std::string errorCode;
  int hc = 0;
  int sc = 0;
  BURROW_JSON_RECORD(BuySCPackWithHCResponse, success, errorCode, hc, sc)
};

struct FoodWithHCResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  int hc = 0;
  int food = 0;
  BURROW_JSON_RECORD(FoodWithHCResponse, success, errorCode, error, hc, food)
};

struct BuyFoodPackWithHCResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  int hc = 0;
  int food = 0;
  BURROW_JSON_RECORD(BuyFoodPackWithHCResponse, success, errorCode, error, hc, food)
};

struct GunpowderWithHCResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  int hc = 0;
  int gunpowder = 0;
  BURROW_JSON_RECORD(GunpowderWithHCResponse, success, errorCode, error, hc, gunpowder)
};

struct BuyGunpowderPackWithHCResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  int hc = 0;
  int gunpowder = 0;
  BURROW_JSON_RECORD(BuyGunpowderPackWithHCResponse, success, errorCode, error, hc, gunpowder)
};

struct FTUEStepsDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  ::burrow::FTUEStepsData FTUEStepsData;  // the key is spelled in capitals
  BURROW_JSON_RECORD(FTUEStepsDataResponse, success, errorCode, error, FTUEStepsData)
};

}  // namespace burrow
