#pragma once

// Replies of the battle, event, air-drop, mission and story operations.

#include <string>

#include "engine/Json.h"

namespace burrow {

struct BattleEndResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(BattleEndResponse, success, errorCode, error)
};

struct PlayerEventSystemProgressResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PlayerEventSystemProgressResponse, success, errorCode, error)
};

struct PlayerInvasionProgressResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PlayerInvasionProgressResponse, success, errorCode, error)
};

struct BattleRewardItemsResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(BattleRewardItemsResponse, success, errorCode, error)
};

struct AirDropDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(AirDropDataResponse, success, errorCode, error)
};

struct AirDropClaimDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(AirDropClaimDataResponse, success, errorCode, error)
};

struct PlayerMissionsDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(PlayerMissionsDataResponse, success, errorCode, error)
};

struct ClaimMisionRewardResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(ClaimMisionRewardResponse, success, errorCode, error)
};

struct ClaimChapterRewardResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(ClaimChapterRewardResponse, success, errorCode, error)
};

struct StoryProgressDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  BURROW_JSON_RECORD(StoryProgressDataResponse, success, errorCode, error)
};

}  // namespace burrow
