#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/PlayerProfileResponse.h"
#include "backend/records/ProfileRecords.h"
#include "backend/records/PvpPlayerRecords.h"
#include "engine/Event.h"

namespace burrow {

// The player's saved state as the server delivered it at sign-in: process-wide slices,
// filled in one step by SetData from the reply of "getAllUserData" and kept across soft
// restarts until the next load replaces them. Game code reads and replaces slices directly;
// records are values, so a reader gets a copy. Main thread only.
class PlayerProfile {
 public:
  PlayerProfile() = delete;

  // Records of the profile's own form.
  using PlayerItem = profile::PlayerItem;
  using BlueprintCurrency = profile::BlueprintCurrency;
  using Blueprints = profile::Blueprints;
  using PlayerProgressData = profile::PlayerProgressData;
  using PlayerCurrentCraftingProgress = profile::PlayerCurrentCraftingProgress;
  using PlayerCraftingData = profile::PlayerCraftingData;
  // Slices whose profile form is the wire form.
  using AssistantData = ::burrow::AssistantData;
  using ExplorerTeamData = ::burrow::ExplorerTeamData;
  using ZizerizProgressData = ::burrow::ZizerizProgressData;
  using PlayerDwellersData = ::burrow::PlayerDwellersData;
  using MarketProgressData = ::burrow::MarketProgressData;
  using PlayerCratesData = ::burrow::PlayerCratesData;
  using PlayerEventSystemProgressData = ::burrow::PlayerEventSystemProgressData;
  using PlayerInvasionProgressData = ::burrow::PlayerInvasionProgressData;
  using PlayerInvasionEvent = ::burrow::PlayerInvasionEvent;
  using FTUEStepsData = ::burrow::FTUEStepsData;
  using TutorialsStatesData = ::burrow::TutorialsStatesData;
  using PlayerAirDropData = ::burrow::PlayerAirDropData;
  using SmartPackData = ::burrow::SmartPackData;
  using SmartPackItem = ::burrow::ActivePacks;
  using RepairWorkshopData = ::burrow::RepairWorkshopData;
  using RepairWorkshopSlotData = ::burrow::RepairWorkshopSlotData;

  // Raised at the end of every SetData.
  static inline engine::Event<> OnSetDataCompleted;

  // Before the first load both currencies read 0; `loaded` tells whether they are known.
  static inline int sc = 0;
  static inline int hc = 0;
  // The snapshot holds a complete reply. Cleared by a new sign-in and a restart, which keep
  // the slices.
  static inline bool loaded = false;
  // The signed-in player's backend id, set by the sign-in; empty before.
  static inline std::string id;
  static inline std::string name;
  static inline std::string country;
  static inline std::vector<PlayerItem> playerItems;
  static inline AssistantData assistantData;
  static inline ExplorerTeamData explorerTeamData;
  static inline PlayerProgressData playerProgressData;
  static inline ZizerizProgressData zizerizProgressData;
  static inline PlayerDwellersData playerDwellersData;
  static inline MarketProgressData marketProgressData;
  static inline PlayerCratesData playerCratesData;
  static inline PlayerEventSystemProgressData playerEventSystemProgressData;
  static inline PlayerInvasionProgressData playerInvasionProgressData;  // key "playerInvasionProgress"
  static inline FTUEStepsData ftueStepsData;                            // key "FTUEStepsData"
  static inline TutorialsStatesData tutorialsStatesData;
  static inline PlayerAirDropData playerAirDropData;
  static inline PlayerMissionsData playerMissionsData;
  static inline SmartPackData smartPacksData;
  static inline RepairWorkshopData repairWorkshopData;
  static inline pvp::PvpPlayerData pvpPlayerData;
  static inline pvp::PvpDailyTargets pvpTargetsData;
  static inline PlayerPowerupsData playerPowerupsData;
  static inline PlayerCraftingData playerCraftingData;

  // The repair time left for an item, answered by the repair workshop screen while it
  // exists. Without one the time left is that to the slot's end on the server clock.
  static inline std::function<float(const std::string& instanceId)> getRemainingRepairTime;

  // Fills every slice from a decoded "getAllUserData" reply, sets the server clock to the
  // reply's time (a reply without one keeps the clock, with a warning), hands the segments
  // to the sign-in service and, once the title data are loaded, applies their A/B tests;
  // then sets `loaded` and raises OnSetDataCompleted. A time outside the plausible range
  // throws engine::json::JsonError and takes over nothing.
  static void SetData(PlayerProfileResponse data);

  // Rebuilds the owned items from the wire; absent items leave them as they are.
  static void UpdateItems(const std::optional<std::vector<::burrow::PlayerItem>>& items);

  // A repair slot holds the item with this instance id (exact comparison).
  static bool IsItemInRepairWorkshop(const std::string& instanceId);

  // Owned items by instance id: the first match; the removal reports whether one went;
  // the update replaces the first match or appends.
  static std::optional<PlayerItem> GetPlayerItem(const std::string& instanceId);
  static bool RemovePlayerItem(const std::string& instanceId);
  static void UpdateOrAddPlayerItem(const PlayerItem& item);
};

}  // namespace burrow
