/*
 * Holds the replies that the room, builder and assistant calls complete with. Each starts as a
 * refusal, with success false, zero balances and empty texts, until a JSON reply is read into it.
 * BackendServicePlayfab::Run tests success and takes a refusal's text from errorCode or error,
 * whichever the type declares, so the spelling of those members steers the reports. A field has to
 * stand both as a member and in its BURROW_JSON_RECORD list to take part in the JSON.
 */
#pragma once

// Replies of the room operations, the builders and the assistant.

#include <cstdint>
#include <string>

#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "backend/records/StoryProgressData.h"
#include "engine/Json.h"

namespace burrow {

// Serves the instant, speed-up, start and build calls as well as the update after loading, so one
// routine can apply all their results.
struct ZizerizProgressDataResponse {
  bool success = false;
  std::string error;
  ZizerizProgressData zizerizProgressData;
  int64_t now = 0;  // server time of the change (ms)
  int sc = 0;
  int hc = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  bool storyProgressUpdated = false;
  std::string storyCheckpointUid;
  StoryProgressData storyProgressData;
  MarketProgressData marketProgressData;
  RepairWorkshopData repairWorkshopData;
  PlayerPowerupsData playerPowerupsData;
  int playerLevel = 0;
  BURROW_JSON_RECORD(ZizerizProgressDataResponse, success, error, zizerizProgressData, now, sc, hc,
                     playerMissionsData, updatePlayerMissions, storyProgressUpdated, storyCheckpointUid,
                     storyProgressData, marketProgressData, repairWorkshopData, playerPowerupsData, playerLevel)
};

// Lacks the room progress, server time and currency balances of ZizerizProgressDataResponse; a
// caller can't refresh those from this reply.
struct ZizerizUpgradeModuleCompletedResponse {
  bool success = false;
  std::string error;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  bool storyProgressUpdated = false;
  std::string storyCheckpointUid;
  StoryProgressData storyProgressData;
  MarketProgressData marketProgressData;
  RepairWorkshopData repairWorkshopData;
  PlayerPowerupsData playerPowerupsData;
  int playerLevel = 0;
  BURROW_JSON_RECORD(ZizerizUpgradeModuleCompletedResponse, success, error, playerMissionsData, updatePlayerMissions,
                     storyProgressUpdated, storyCheckpointUid, storyProgressData, marketProgressData,
                     repairWorkshopData, playerPowerupsData, playerLevel)
};

struct ZizerizProductionRecollectionResponse {
  bool success = false;
  std::string error;
  ZizerizProgressData zizerizProgressData;
  int64_t now = 0;  // the room's new last production time
  int sc = 0;
  int hc = 0;
  int food = 0;
  int gunpowder = 0;
  PlayerMissionsData playerMissionsData;
  bool updatePlayerMissions = false;
  BURROW_JSON_RECORD(ZizerizProductionRecollectionResponse, success, error, zizerizProgressData, now, sc, hc, food,
                     gunpowder, playerMissionsData, updatePlayerMissions)
};

struct BuyConstructorResponse {
  bool success = false;
  // Spelled errorCode where the room replies say error: Text::Error gives an empty text for this
  // record, Default and ErrorCode give this one.
  std::string errorCode;
  int constructorsUnlocked = 0;
  int hc = 0;
  BURROW_JSON_RECORD(BuyConstructorResponse, success, errorCode, constructorsUnlocked, hc)
};

// Carries no error text.
struct BuyAssistantTimeResponse {
  // With neither errorCode nor error in the type, every Text choice gives an empty string; a
  // worded refusal needs fixedReportText or fixedThrowText.
  bool success = false;
  AssistantData assistantData;
  int HCbalance = 0;
  BURROW_JSON_RECORD(BuyAssistantTimeResponse, success, assistantData, HCbalance)
};

}  // namespace burrow
