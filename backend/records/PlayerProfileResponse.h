#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ProfileRecordsEvents.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "backend/records/PvpPlayerRecords.h"
#include "engine/Json.h"

namespace burrow {

// Reply of "getAllUserData": the whole saved state of the player, every slice nested in the
// one object. It carries no success flag; a reply that can't be decoded is the failure.
struct PlayerProfileResponse {
  std::string name;
  std::string country;
  int HC = 0;
  int SC = 0;
  int64_t time = 0;  // server time of the reply, ms since 1970 UTC
  // Absent: the owned items are left as they were.
  std::optional<std::vector<PlayerItem>> items;
  AssistantData assistantData;
  ExplorerTeamData explorerTeamData;
  PlayerProgressData playerProgressData;
  ZizerizProgressData zizerizProgressData;
  PlayerDwellersData playerDwellersData;
  MarketProgressData marketProgressData;
  PlayerCratesData playerCratesData;
  PlayerEventSystemProgressData playerEventSystemProgressData;
  ::burrow::FTUEStepsData FTUEStepsData;  // the key is spelled in capitals
  TutorialsStatesData tutorialsStatesData;
  PlayerAirDropData playerAirDropData;
  PlayerMissionsData playerMissionsData;
  SmartPackData smartPacksData;
  std::vector<std::string> segments;  // the player's A/B-test segments
  RepairWorkshopData repairWorkshopData;
  PlayerInvasionProgressData playerInvasionProgress;  // the key lacks "Data"
  PvpPlayerData pvpPlayerData;
  PvpTargetsData pvpTargetsData;
  PlayerPowerupsData playerPowerupsData;
  PlayerCraftingData playerCraftingData;
  BURROW_JSON_RECORD(PlayerProfileResponse, name, country, HC, SC, time, items, assistantData, explorerTeamData,
                     playerProgressData, zizerizProgressData, playerDwellersData, marketProgressData,
                     playerCratesData, playerEventSystemProgressData, FTUEStepsData, tutorialsStatesData,
                     playerAirDropData, playerMissionsData, smartPacksData, segments, repairWorkshopData,
                     playerInvasionProgress, pvpPlayerData, pvpTargetsData, playerPowerupsData, playerCraftingData)
};

}  // namespace burrow
