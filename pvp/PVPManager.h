#pragma once

#include <string>
#include <vector>

#include "engine/Json.h"

namespace burrow {

// The raids on other players. So far only the records that tune them, which come from the
// title data ("pvpOpponentsData"), and the squad member that raid records carry.
class PVPManager {
 public:
  // One squad member; also part of the players' own raid records, carried unchanged.
  struct PvpSquadMember {
    std::string dwellerId;
    int training = 0;  // fighter level
    std::string weaponId;
    std::string armorId;
    BURROW_JSON_RECORD(PvpSquadMember, dwellerId, training, weaponId, armorId)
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
};

}  // namespace burrow
