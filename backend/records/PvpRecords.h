/*
 * Every reply carries a success flag and an errorCode beside the state the operation returns. The
 * flag starts false, so a default reply reads as a failure. Raid records arrive directly in the
 * manager's pvp form, while leaderboard rows use the entry type declared here, which differs from
 * its pvp namesake by holding StatValue instead of pvpPoints.
 */
#pragma once

// Replies of the raid operations.

#include <string>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Json.h"

namespace burrow {

// One row of a leaderboard.
struct PlayerLeaderboardEntry {
  std::string DisplayName;
  std::string PlayFabId;
  int Position = 0;
  int StatValue = 0;
  BURROW_JSON_RECORD(PlayerLeaderboardEntry, DisplayName, PlayFabId, Position, StatValue)
};

struct UpdatePvpInfoResponse {
  bool success = false;
  std::string errorCode;
  // Equality on this type skips victories and the map place, so comparing with a held record can't
  // reveal a change in those.
  pvp::PvpPlayerData pvpPlayerData;
  BURROW_JSON_RECORD(UpdatePvpInfoResponse, success, errorCode, pvpPlayerData)
};

struct SetDailyPvpTargetsResponse {
  bool success = false;
  std::string errorCode;
  // This form has no defeated list; each opponent's IsDefeated derives it from victories.
  pvp::PvpDailyTargets pvpTargetsData;
  BURROW_JSON_RECORD(SetDailyPvpTargetsResponse, success, errorCode, pvpTargetsData)
};

struct ProcessPvpBattleResponse {
  bool success = false;
  std::string errorCode;
  pvp::PvpPlayerData playerPvpData;
  pvp::PvpPlayerData targetPvpData;  // the raided opponent
  pvp::PvpDailyTargets pvpTargetsData;
  // Also 0 in a default reply, so read success first.
  int sc = 0;  // soft currency after the settlement
  BURROW_JSON_RECORD(ProcessPvpBattleResponse, success, errorCode, playerPvpData, targetPvpData, pvpTargetsData, sc)
};

struct GetPvpLeaderboardResponse {
  bool success = false;
  std::string errorCode;
  std::vector<PlayerLeaderboardEntry> topLeaderboard;
  std::vector<PlayerLeaderboardEntry> leaderboardAroundPlayer;
  BURROW_JSON_RECORD(GetPvpLeaderboardResponse, success, errorCode, topLeaderboard, leaderboardAroundPlayer)
};

struct ProcessOfflinePvpBattlesResponse {
  bool success = false;
  std::string errorCode;
  pvp::PvpPlayerData playerPvpData;
  int sc = 0;  // soft currency after the raids
  BURROW_JSON_RECORD(ProcessOfflinePvpBattlesResponse, success, errorCode, playerPvpData, sc)
};

}  // namespace burrow
