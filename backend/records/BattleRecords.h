#pragma once

// Replies of the battle, event, invasion, air-drop, mission and story operations. Field names
// are the JSON keys; `now` is the server time in ms since 1970 UTC; totals are the player's
// amounts after the operation.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/StoryProgressData.h"
#include "engine/Json.h"

namespace burrow {

// "processEndBattle".
struct BattleEndResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  bool storyProgressUpdated = false;
  std::string storyCheckpointUid;
  StoryProgressData storyProgressData;
  bool fragmentsWereUpdated = false;
  int fragmentsAmount = 0;
  int backpackFood = 0;
  int backpackSC = 0;
  int backpackHC = 0;
  int food = 0;
  int sc = 0;
  int hc = 0;
  int gunpowder = 0;
  Blueprints blueprints;
  // The dwellers the win brought into the shelter, by uid; none for a loss or a replay.
  std::vector<std::string> rescuedDwellers;
  BURROW_JSON_RECORD(BattleEndResponse, success, errorCode, error, playerMissionsData, updatePlayerMissions,
                     storyProgressUpdated, storyCheckpointUid, storyProgressData, fragmentsWereUpdated, fragmentsAmount,
                     backpackFood, backpackSC, backpackHC, food, sc, hc, gunpowder, blueprints, rescuedDwellers)
};

// "getBattleRewardItems" and "GrantLootboxRewardItems".
struct BattleRewardItemsResponse {
  bool success = false;
  std::string error;
  int64_t now = 0;
  std::vector<PlayerItemReward> newPlayerItems;
  BURROW_JSON_RECORD(BattleRewardItemsResponse, success, error, now, newPlayerItems)
};

// "invokeEvent" and "finishEvent".
struct PlayerEventSystemProgressResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerEventSystemProgressData playerEventSystemProgressData;
  BURROW_JSON_RECORD(PlayerEventSystemProgressResponse, success, errorCode, error, playerEventSystemProgressData)
};

// "StartInvasionEvent" and "FinishInvasionEvent". No `error` text.
struct PlayerInvasionProgressResponse {
  bool success = false;
  std::string errorCode;
  PlayerInvasionProgressData playerInvasionProgress;  // the key lacks "Data"
  BURROW_JSON_RECORD(PlayerInvasionProgressResponse, success, errorCode, playerInvasionProgress)
};

// "generateAirDrop" and "generateAirDropRewards".
struct AirDropDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerAirDropData playerAirDropData;
  int64_t now = 0;
  BURROW_JSON_RECORD(AirDropDataResponse, success, errorCode, error, playerAirDropData, now)
};

// "claimAirDropRewards".
struct AirDropClaimDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerAirDropData playerAirDropData;
  int64_t now = 0;
  std::vector<std::string> rewardItems;  // ids of the claimed rewards
  std::vector<PlayerItemReward> newPlayerItems;
  BURROW_JSON_RECORD(AirDropClaimDataResponse, success, errorCode, error, playerAirDropData, now, rewardItems,
                     newPlayerItems)
};

// "generateMissionChapters".
struct PlayerMissionsDataResponse {
  bool success = false;
  std::string errorCode;
  std::string error;
  PlayerMissionsData playerMissionsData;
  bool wasUpdated = false;
  int64_t now = 0;
  BURROW_JSON_RECORD(PlayerMissionsDataResponse, success, errorCode, error, playerMissionsData, wasUpdated, now)
};

// "claimPlayerMissionReward". The name's spelling is the record's own.
struct ClaimMisionRewardResponse {
  bool success = false;
  std::string error;
  PlayerMissionsData playerMissionsData;
  int64_t now = 0;
  std::vector<PlayerItemReward> newPlayerItems;
  int sc = 0;
  int hc = 0;
  int food = 0;
  std::optional<int> gunpowder;  // the total after the claim (a reward may hold some); none from older servers
  std::string nextMission;  // empty when none follows
  bool chapterWasCompleted = false;
  BURROW_JSON_RECORD(ClaimMisionRewardResponse, success, error, playerMissionsData, now, newPlayerItems, sc, hc, food,
                     gunpowder, nextMission, chapterWasCompleted)
};

// "claimPlayerChapterMissionsReward".
struct ClaimChapterRewardResponse {
  bool success = false;
  std::string error;
  PlayerMissionsData playerMissionsData;
  int64_t now = 0;
  std::vector<PlayerItemReward> newPlayerItems;
  int sc = 0;
  int hc = 0;
  int food = 0;
  std::optional<int> gunpowder;  // the total after the claim; none from older servers
  bool storyProgressUpdated = false;
  std::string storyCheckpointUid;
  StoryProgressData storyProgressData;
  BURROW_JSON_RECORD(ClaimChapterRewardResponse, success, error, playerMissionsData, now, newPlayerItems, sc, hc, food,
                     gunpowder, storyProgressUpdated, storyCheckpointUid, storyProgressData)
};

// "generateStoryProgressData".
struct StoryProgressDataResponse {
  bool success = false;
  std::string error;
  StoryProgressData storyProgressData;
  int64_t now = 0;
  BURROW_JSON_RECORD(StoryProgressDataResponse, success, error, storyProgressData, now)
};

}  // namespace burrow
