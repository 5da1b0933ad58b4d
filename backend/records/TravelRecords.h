#pragma once

// Replies of the travel, energy, location and backpack operations.

#include <string>

#include "engine/Json.h"

namespace burrow {

struct BackpackSendResourcesToPlayerResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(BackpackSendResourcesToPlayerResponse, success, errorCode, error)
};

struct ExplorerTeamDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(ExplorerTeamDataResponse, success, errorCode, error)
};

struct TravelInformationResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(TravelInformationResponse, success, errorCode, error)
};

struct StartTravellingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(StartTravellingResponse, success, errorCode, error)
};

struct EnergyForTravellingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(EnergyForTravellingResponse, success, errorCode, error)
};

struct BuyEnergyForTravellingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(BuyEnergyForTravellingResponse, success, errorCode, error)
};

struct GetEnergyByAdResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(GetEnergyByAdResponse, success, errorCode, error)
};

}  // namespace burrow
