#pragma once

// Replies of the travel, energy, location and explorer-backpack operations. Field names are
// the JSON keys; `now` is the server time in ms since 1970 UTC.

#include <cstdint>
#include <string>

#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/StoryProgressData.h"
#include "engine/Json.h"

namespace burrow {

// The backpack and location operations.
struct ExplorerTeamDataResponse {
  bool success = false;
  std::string error;
  ExplorerTeamData explorerTeamData;
  int64_t now = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  bool storyProgressUpdated = false;
  std::string storyCheckpointUid;
  StoryProgressData storyProgressData;
  BURROW_JSON_RECORD(ExplorerTeamDataResponse, success, error, explorerTeamData, now, playerMissionsData,
                     updatePlayerMissions, storyProgressUpdated, storyCheckpointUid, storyProgressData)
};

// "sendResourcesFromExplorerBackpackToPlayer".
struct BackpackSendResourcesToPlayerResponse {
  bool success = false;
  std::string error;
  ExplorerTeamData explorerTeamData;
  int sc = 0;
  int food = 0;
  int hc = 0;
  BURROW_JSON_RECORD(BackpackSendResourcesToPlayerResponse, success, error, explorerTeamData, sc, food, hc)
};

// "getTravelInformation". No reason is given.
struct TravelInformationResponse {
  bool success = false;
  float regularDuration = 0;
  float boostedDuration = 0;
  float cost = 0;
  BURROW_JSON_RECORD(TravelInformationResponse, success, regularDuration, boostedDuration, cost)
};

// "startTravelling" and "speedUpTravel".
struct StartTravellingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  float cost = 0;  // energy the journey cost
  ExplorerTeamData explorerTeamData;
  float energyAmount = 0;
  int64_t now = 0;
  BURROW_JSON_RECORD(StartTravellingResponse, success, errorCode, error, cost, explorerTeamData, energyAmount, now)
};

// "updateGlobalLocationsData".
struct GlobalLocationsProgressDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerProgressData playerProgressData;
  BURROW_JSON_RECORD(GlobalLocationsProgressDataResponse, success, errorCode, error, playerProgressData)
};

// "regenerateEnergyForTravelling".
struct EnergyForTravellingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  float energyAmount = 0;
  float timestamp = 0;  // the server sends a time here; the record keeps it as a float
  float regenerationTime = 0;
  int64_t now = 0;
  BURROW_JSON_RECORD(EnergyForTravellingResponse, success, errorCode, error, energyAmount, timestamp,
                     regenerationTime, now)
};

// "buyEnergyForTravelling" and "setEnergyForTravelling".
struct BuyEnergyForTravellingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  float energyAmount = 0;
  float hc = 0;
  BURROW_JSON_RECORD(BuyEnergyForTravellingResponse, success, errorCode, error, energyAmount, hc)
};

// "getEnergyForTravellingByAd" and "refillEnergyAds".
struct GetEnergyByAdResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  int energyAmount = 0;
  int remainingAds = 0;  // rewarded videos for energy left
  int64_t now = 0;
  BURROW_JSON_RECORD(GetEnergyByAdResponse, success, errorCode, error, energyAmount, remainingAds, now)
};

}  // namespace burrow
