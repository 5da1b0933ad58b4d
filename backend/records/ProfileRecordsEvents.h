#pragma once

// Wire records of the player's timed events, invasions, air drop, missions and tutorials, as
// "getAllUserData" and the event, invasion, air-drop and mission operations write them.
// Field names are the JSON keys; times are server times in ms, durations in seconds.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Json.h"

namespace burrow {

struct PlayerEventEnemy {
  std::string type;
  std::string faction;
  float scale = 0;
  int skinColor = 0;
  int headStyle = 0;
  int hairStyle = 0;
  int health = 0;
  float damage = 0;
  float skillPower = 0;
  std::string weapon;  // weapon id
  int head = 0;
  int torso = 0;
  int legs = 0;
  BURROW_JSON_RECORD(PlayerEventEnemy, type, faction, scale, skinColor, headStyle, hairStyle, health, damage,
                     skillPower, weapon, head, torso, legs)
};

// One battle point of a running event.
struct PlayerEventLocalPoint {
  std::string uid;
  int foodCost = 0;
  int rewardSC = 0;
  int rewardFood = 0;
  int rewardHC = 0;
  std::vector<std::string> items;  // catalog ids of reward items
  std::vector<PlayerEventEnemy> enemies;
  bool hasBoss = false;
  PlayerEventEnemy boss;  // meaningful only with hasBoss
  std::string globalLocationUnlock;
  int lootType = 0;  // a PointLocationData::BattleLootType value
  int iconType = 0;  // a PointLocationData::IconLocalPointType value
  BURROW_JSON_RECORD(PlayerEventLocalPoint, uid, foodCost, rewardSC, rewardFood, rewardHC, items, enemies, hasBoss,
                     boss, globalLocationUnlock, lootType, iconType)
};

struct PlayerEventLocationData {
  std::string uid;
  int duration = 0;
  int64_t timestampStart = 0;
  std::vector<PlayerEventLocalPoint> localPoints;
  BURROW_JSON_RECORD(PlayerEventLocationData, uid, duration, timestampStart, localPoints)
};

// The timed event locations. The profile keeps this record as it is.
struct PlayerEventSystemProgressData {
  int64_t lastEventInvokedTimestamp = 0;
  int64_t nextEventInvocationChecking = 0;
  std::vector<PlayerEventLocationData> currentInvokedEvents;
  std::vector<std::string> oldInvokedEvents;  // ids
  BURROW_JSON_RECORD(PlayerEventSystemProgressData, lastEventInvokedTimestamp, nextEventInvocationChecking,
                     currentInvokedEvents, oldInvokedEvents)
};

// One running invasion.
struct PlayerInvasionEvent {
  std::string id;
  int duration = 0;
  int64_t timestampStart = 0;
  std::vector<std::string> battles;  // battle ids

  // Seconds left on the server clock: duration minus the whole seconds elapsed; negative
  // once the invasion is over.
  float RealTimeRemaining() const;

  BURROW_JSON_RECORD(PlayerInvasionEvent, id, duration, timestampStart, battles)
};

// The invasions ("playerInvasionProgress" in the snapshot).
struct PlayerInvasionProgressData {
  int64_t nextEventInvocationChecking = 0;
  std::vector<PlayerInvasionEvent> currentInvokedEvents;
  std::vector<std::string> oldInvokedEvents;
  BURROW_JSON_RECORD(PlayerInvasionProgressData, nextEventInvocationChecking, currentInvokedEvents, oldInvokedEvents)
};

// The first-time tutorial ("FTUEStepsData" in the snapshot).
struct FTUEStepsData {
  int currentStep = 0;
  BURROW_JSON_RECORD(FTUEStepsData, currentStep)
};

struct TutorialsStatesData {
  std::string pvpTutorialState;  // a PVPTutorialSteps member name; "COMPLETED" unlocks PvP
  bool powerupFirstProduction = false;
  bool powerupFirstSpeedUp = false;
  BURROW_JSON_RECORD(TutorialsStatesData, pvpTutorialState, powerupFirstProduction, powerupFirstSpeedUp)
};

struct AirDropRewardItem {
  int rarity = 0;  // an ItemData::ItemRarity value
  int currentChance = 0;
  int currentAmount = 0;
  BURROW_JSON_RECORD(AirDropRewardItem, rarity, currentChance, currentAmount)
};

struct PlayerAirDropData {
  int64_t timestampStart = 0;
  int duration = 0;
  int64_t expirationTime = 0;  // 0: none generated yet
  std::vector<AirDropRewardItem> rewardsConfiguration;
  std::vector<std::string> rewardsToBeClaimed;
  BURROW_JSON_RECORD(PlayerAirDropData, timestampStart, duration, expirationTime, rewardsConfiguration,
                     rewardsToBeClaimed)
};

struct MissionResourceReward {
  std::string resource_id;
  int amount = 0;
  BURROW_JSON_RECORD(MissionResourceReward, resource_id, amount)
};

struct PlayerMissionReward {
  std::vector<std::string> items;  // catalog item ids
  std::vector<MissionResourceReward> resources;
  BURROW_JSON_RECORD(PlayerMissionReward, items, resources)
};

struct PlayerMission {
  std::string uid;
  std::string type;
  std::string status;  // "LOCKED", "UNLOCKED", "STARTED", "COMPLETED" or "COLLECTED"
  int objective_current_progress = 0;
  int objective_required_count = 0;
  std::string zizeriz_module_uid;
  int zizeriz_module_level = 0;
  std::string global_location_uid;
  std::string local_point_uid;
  int fighter_level = 0;
  int account_level = 0;
  std::string crate_type;
  PlayerMissionReward reward;
  BURROW_JSON_RECORD(PlayerMission, uid, type, status, objective_current_progress, objective_required_count,
                     zizeriz_module_uid, zizeriz_module_level, global_location_uid, local_point_uid, fighter_level,
                     account_level, crate_type, reward)
};

struct PlayerMissionChapter {
  std::string uid;
  std::string display_name;
  std::string status;  // "LOCKED", "STARTED", "COMPLETED" or "COLLECTED"
  PlayerMissionReward reward;
  std::vector<PlayerMission> missions;
  BURROW_JSON_RECORD(PlayerMissionChapter, uid, display_name, status, reward, missions)
};

// Missions and chapters; the profile keeps this record as it is.
struct PlayerMissionsData {
  bool first_time = false;
  std::string current_chapter_uid;
  std::vector<PlayerMissionChapter> chapters;
  BURROW_JSON_RECORD(PlayerMissionsData, first_time, current_chapter_uid, chapters)
};

}  // namespace burrow
