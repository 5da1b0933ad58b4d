#pragma once

// Replies of the market, crate, lootbox and pack operations.

#include <string>

#include "engine/Json.h"

namespace burrow {

struct OpenCrateResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(OpenCrateResponse, success, errorCode, error)
};

struct GenerateCrateResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(GenerateCrateResponse, success, errorCode, error)
};

struct BuyLootboxResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(BuyLootboxResponse, success, errorCode, error)
};

struct OpenLootboxResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(OpenLootboxResponse, success, errorCode, error)
};

struct UpdatePackDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(UpdatePackDataResponse, success, errorCode, error)
};

struct ConsumePackResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(ConsumePackResponse, success, errorCode, error)
};

}  // namespace burrow
