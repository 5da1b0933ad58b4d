#pragma once

// Replies that operations of several kinds share.

#include <string>

#include "backend/records/ProfileRecordsState.h"
#include "backend/records/StoryProgressData.h"
#include "engine/Json.h"

namespace burrow {

// The progress slice after a change of food, gunpowder, a location unlock or a battle start.
struct PlayerProgressDataResponse {
  bool success = false;
  std::string error;
  PlayerProgressData playerProgressData;
  bool storyProgressUpdated = false;
  std::string storyCheckpointUid;
  StoryProgressData storyProgressData;
  BURROW_JSON_RECORD(PlayerProgressDataResponse, success, error, playerProgressData, storyProgressUpdated,
                     storyCheckpointUid, storyProgressData)
};

// The crates after a watched advertisement or a hard-currency purchase.
struct WatchCrateAdResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerCratesData playerCratesData;
  BURROW_JSON_RECORD(WatchCrateAdResponse, success, errorCode, error, playerCratesData)
};

}  // namespace burrow
