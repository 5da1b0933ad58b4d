#pragma once

// Replies of the dweller and training operations.

#include <cstdint>
#include <string>

#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "engine/Json.h"

namespace burrow {

struct PlayerDwellersDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerDwellersData playerDwellersData;
  int64_t now = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  BURROW_JSON_RECORD(PlayerDwellersDataResponse, success, errorCode, error, playerDwellersData, now,
                     playerMissionsData, updatePlayerMissions)
};

struct DwellerTrainingResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerDwellersData playerDwellersData;
  int64_t now = 0;
  int trainingLevel = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  int hc = 0;
  BURROW_JSON_RECORD(DwellerTrainingResponse, success, errorCode, error, playerDwellersData, now, trainingLevel,
                     playerMissionsData, updatePlayerMissions, hc)
};

struct DwellerAccountTrainingResponse {
  bool success = false;
  std::string error;
  PlayerDwellersData playerDwellersData;
  int64_t now = 0;
  int accountLevel = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  int hc = 0;
  BURROW_JSON_RECORD(DwellerAccountTrainingResponse, success, error, playerDwellersData, now, accountLevel,
                     playerMissionsData, updatePlayerMissions, hc)
};

struct DwellerFoodTrainingResponse {
  bool success = false;
  std::string error;
  PlayerDwellersData playerDwellersData;
  int64_t now = 0;
  int foodLevel = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  int hc = 0;
  BURROW_JSON_RECORD(DwellerFoodTrainingResponse, success, error, playerDwellersData, now, foodLevel,
                     playerMissionsData, updatePlayerMissions, hc)
};

struct DwellerGunpowderTrainingResponse {
  bool success = false;
  std::string error;
  PlayerDwellersData playerDwellersData;
  int64_t now = 0;
  int gunpowderLevel = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  int hc = 0;
  BURROW_JSON_RECORD(DwellerGunpowderTrainingResponse, success, error, playerDwellersData, now, gunpowderLevel,
                     playerMissionsData, updatePlayerMissions, hc)
};

struct DwellerReviveResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerDwellersData playerDwellersData;
  int64_t now = 0;
  int sc = 0;
  int hc = 0;
  BURROW_JSON_RECORD(DwellerReviveResponse, success, errorCode, error, playerDwellersData, now, sc, hc)
};

}  // namespace burrow
