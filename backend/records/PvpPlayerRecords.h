#pragma once

// The raids' records: the players' own raid records, today's opponents and the title data's
// tuning of the raids, in the manager's form (burrow::pvp) and as the server writes them.

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Json.h"

namespace burrow {

struct PvpPlayerData;
struct PvpTargetsData;

namespace pvp {

// One squad member; also part of the players' own raid records, carried unchanged.
struct PvpSquadMember {
  std::string dwellerId;
  int training = 0;  // fighter level
  std::string weaponId;
  std::string armorId;
  BURROW_JSON_RECORD(PvpSquadMember, dwellerId, training, weaponId, armorId)
  friend bool operator==(const PvpSquadMember&, const PvpSquadMember&) = default;
};

// One attack on the player's shelter.
struct PvpPillagerData {
  std::string id;
  std::string name;
  int level = 0;
  int pvpPoints = 0;
  std::vector<PvpSquadMember> squad;
  bool didWin = false;  // the attacker won
  int pillagedSc = 0;
  int attackerDeltaPvpPoints = 0;
  BURROW_JSON_RECORD(PvpPillagerData, id, name, level, pvpPoints, squad, didWin, pillagedSc, attackerDeltaPvpPoints)
  friend bool operator==(const PvpPillagerData&, const PvpPillagerData&) = default;
};

struct PvpResources {
  int sc = 0;  // soft currency open to pillage
  int pillagedCount = 0;
  std::vector<PvpPillagerData> pillagedBy;
  BURROW_JSON_RECORD(PvpResources, sc, pillagedCount, pillagedBy)
  friend bool operator==(const PvpResources&, const PvpResources&) = default;
};

// The raid record of the player or of an opponent.
struct PvpPlayerData {
  std::string playerId;
  std::string playerName;
  int pvpPoints = 0;  // Elo points
  int playerLevel = 0;
  int playerMapPositionIndex = 0;
  PvpResources resources;
  std::vector<PvpSquadMember> squad;
  int victories = 0;

  PvpPlayerData() = default;
  explicit PvpPlayerData(const ::burrow::PvpPlayerData& wire);

  bool IsDefeated() const { return victories > 0; }

  // Whether the record must be sent again: the map place and the victories are the
  // server's own and don't count.
  friend bool operator==(const PvpPlayerData& a, const PvpPlayerData& b) {
    return a.playerId == b.playerId && a.playerName == b.playerName && a.pvpPoints == b.pvpPoints &&
           a.playerLevel == b.playerLevel && a.resources == b.resources && a.squad == b.squad;
  }

  // Written ahead of the fields, as the server expects it.
  static auto JsonProperties() {
    return std::tuple{engine::json::MakeProperty<PvpPlayerData>(
        "IsDefeated", [](const PvpPlayerData& p) { return p.IsDefeated(); })};
  }
  BURROW_JSON_RECORD(PvpPlayerData, playerId, playerName, pvpPoints, playerLevel, playerMapPositionIndex, resources,
                     squad, victories)
};

// Today's opponents.
struct PvpDailyTargets {
  int64_t expirationTimestamp = 0;  // server time (ms)
  std::vector<PvpPlayerData> opponents;

  PvpDailyTargets() = default;
  explicit PvpDailyTargets(const PvpTargetsData& wire);

  BURROW_JSON_RECORD(PvpDailyTargets, expirationTimestamp, opponents)
};

// A computer opponent; it carries no name of its own.
struct PvpBotData {
  std::string id;
  int pvpPoints = 0;
  int level = 0;
  int sc = 0;  // soft currency it carries
  std::vector<PvpSquadMember> squad;
  BURROW_JSON_RECORD(PvpBotData, id, pvpPoints, level, sc, squad)
};

// How many opponents to take from each points band, for players from this level on.
struct PvpOpponentFilter {
  int playerLevel = 0;
  std::vector<int> targets;  // one count per band
  BURROW_JSON_RECORD(PvpOpponentFilter, playerLevel, targets)
};

struct FloatMinMax {
  float min = 0;
  float max = 0;
  BURROW_JSON_RECORD(FloatMinMax, min, max)
};

// The simulated attacks on the player's shelter while the game is away.
struct BeAttackedConfig {
  int maxAttacksReceived = 0;
  float minHoursDelayBetweenAttacks = 0;
  float maxHoursDelayBetweenAttacks = 0;
  float winAttackChances = 0;              // percent chance that the defence wins
  std::vector<bool> notificationsEnabled;  // one per attack
  BURROW_JSON_RECORD(BeAttackedConfig, maxAttacksReceived, minHoursDelayBetweenAttacks, maxHoursDelayBetweenAttacks,
                     winAttackChances, notificationsEnabled)
};

// The tuning of the raids.
struct PvpOpponentsData {
  int opponentAssignmentCooldown = 0;  // s
  std::vector<PvpBotData> opponents;
  PvpBotData tutorialOpponent;
  std::vector<int> costOfBattlePerTargetLevel;  // food; past the end the last value applies
  std::vector<PvpOpponentFilter> opponentFilter;
  std::vector<FloatMinMax> dificultyDefinition;  // points bands as factors of the player's points
  float plunderResourcesPercent = 0;
  int plunderCountLimit = 0;
  float eloSmoothFactor = 0;
  float eloScoreFactor = 0;
  bool leaderboardsEnabled = false;
  bool fakeAttacksEnabled = false;
  FloatMinMax fakePlayerModifier;
  BeAttackedConfig beAttackedConfig;
  int topPlayersLeaderboardCount = 0;
  int leaderboardAroundPlayerCount = 0;
  int matchmakingAroundPlayerCount = 0;
  BURROW_JSON_RECORD(PvpOpponentsData, opponentAssignmentCooldown, opponents, tutorialOpponent,
                     costOfBattlePerTargetLevel, opponentFilter, dificultyDefinition, plunderResourcesPercent,
                     plunderCountLimit, eloSmoothFactor, eloScoreFactor, leaderboardsEnabled, fakeAttacksEnabled,
                     fakePlayerModifier, beAttackedConfig, topPlayersLeaderboardCount, leaderboardAroundPlayerCount,
                     matchmakingAroundPlayerCount)
};

// One row of the leaderboard as the client ranks it; also the stored history's form.
struct PlayerLeaderboardEntry {
  std::string DisplayName;  // the stored name with its two-letter country at the end
  std::string PlayFabId;
  int Position = 0;  // 0-based rank
  int pvpPoints = 0;
  BURROW_JSON_RECORD(PlayerLeaderboardEntry, DisplayName, PlayFabId, Position, pvpPoints)
  friend bool operator==(const PlayerLeaderboardEntry&, const PlayerLeaderboardEntry&) = default;
};

}  // namespace pvp

// A player's raid record as the server writes it (the player's own one and each opponent).
struct PvpPlayerData {
  std::string playerId;
  std::string playerName;
  int pvpPoints = 0;
  int playerLevel = 0;
  int playerMapPositionIndex = 0;
  pvp::PvpResources resources;
  std::vector<pvp::PvpSquadMember> squad;
  int victories = 0;
  BURROW_JSON_RECORD(PvpPlayerData, playerId, playerName, pvpPoints, playerLevel, playerMapPositionIndex, resources,
                     squad, victories)
};

// Today's opponent list as the server writes it.
struct PvpTargetsData {
  int64_t expirationTimestamp = 0;  // server time (ms)
  std::vector<PvpPlayerData> opponents;
  std::vector<int> opponentsDefeated;
  BURROW_JSON_RECORD(PvpTargetsData, expirationTimestamp, opponents, opponentsDefeated)
};

inline pvp::PvpPlayerData::PvpPlayerData(const ::burrow::PvpPlayerData& wire)
    : playerId(wire.playerId),
      playerName(wire.playerName),
      pvpPoints(wire.pvpPoints),
      playerLevel(wire.playerLevel),
      playerMapPositionIndex(wire.playerMapPositionIndex),
      resources(wire.resources),
      squad(wire.squad),
      victories(wire.victories) {}

// The defeated list stays with the server.
inline pvp::PvpDailyTargets::PvpDailyTargets(const PvpTargetsData& wire)
    : expirationTimestamp(wire.expirationTimestamp) {
  opponents.reserve(wire.opponents.size());
  for (const auto& opponent : wire.opponents) opponents.emplace_back(opponent);
}

}  // namespace burrow
