/*
 * Takes a decoded sign-in reply apart into the static slices of PlayerProfile and looks after the
 * list of owned items. SetData refuses an implausible time first, then fills the slices, sets the
 * server clock, marks the profile loaded, passes the segments on and raises the event last. The
 * item methods share one linear search by instance id over playerItems.
 */
#include "core/signin/PlayerProfile.h"

#include <algorithm>
#include <utility>

#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Log.h"

namespace burrow {

// The reply is taken by value, so its strings and lists can be moved into the slices without
// copying.
void PlayerProfile::SetData(PlayerProfileResponse data) {
  // Refused before anything is taken over, like any other snapshot that can't be read.
  if (data.time > 0 && !MyProfile::IsPlausibleServerTime(data.time)) {
    throw engine::json::JsonError("'time': the server time " + std::to_string(data.time) + " is out of range");
  }
  hc = data.HC;
  sc = data.SC;
  name = std::move(data.name);
  country = std::move(data.country);
  assistantData = std::move(data.assistantData);
  explorerTeamData = std::move(data.explorerTeamData);
  // Slices with a form of their own are built from the wire record instead of moved; the
  // conversion adjusts values, for example raising constructorsUnlocked to at least 1.
  playerProgressData = PlayerProgressData(data.playerProgressData);
  zizerizProgressData = std::move(data.zizerizProgressData);
  playerDwellersData = std::move(data.playerDwellersData);
  marketProgressData = std::move(data.marketProgressData);
  playerCratesData = std::move(data.playerCratesData);
  playerEventSystemProgressData = std::move(data.playerEventSystemProgressData);
  ftueStepsData = data.FTUEStepsData;
  tutorialsStatesData = std::move(data.tutorialsStatesData);
  playerAirDropData = std::move(data.playerAirDropData);
  playerMissionsData = std::move(data.playerMissionsData);
  smartPacksData = std::move(data.smartPacksData);
  repairWorkshopData = std::move(data.repairWorkshopData);
  playerInvasionProgressData = std::move(data.playerInvasionProgress);
  pvpPlayerData = pvp::PvpPlayerData(data.pvpPlayerData);
  pvpTargetsData = pvp::PvpDailyTargets(data.pvpTargetsData);
  playerPowerupsData = std::move(data.playerPowerupsData);
  playerCraftingData = PlayerCraftingData(data.playerCraftingData);
  UpdateItems(data.items);

  MyProfile* profile = MyProfile::Instance();
  if (data.time <= 0) {
    // Setting it would move every timer back to 1970.
    engine::Log::Warning("<b>PlayerProfile</b> - The snapshot carries no server time; the server clock is kept");
  } else if (profile) {
    // The clock is set before the event below, so its listeners already read the new server time.
    profile->StoreServerTime(data.time);
  }
  // Set before the event, because listeners may check it.
  loaded = true;

  if (profile) {
    profile->playerSegments = data.segments;
    if (TitleData::loaded) TitleData::SetABTest(data.segments);
  }
  OnSetDataCompleted.Invoke();
}

// Absent and empty differ: no list keeps the owned items, an empty list removes them.
void PlayerProfile::UpdateItems(const std::optional<std::vector<::burrow::PlayerItem>>& items) {
  if (!items) return;
  playerItems.clear();
  // Ten spare places let later additions go in without moving the list in memory.
  playerItems.reserve(items->size() + 10);
  for (const ::burrow::PlayerItem& item : *items) playerItems.emplace_back(item);
}

bool PlayerProfile::IsItemInRepairWorkshop(const std::string& instanceId) {
  const auto& slots = repairWorkshopData.slotDatas;
  return std::any_of(slots.begin(), slots.end(),
                     [&](const RepairWorkshopSlotData& slot) { return slot.playerItemInstanceId == instanceId; });
}

namespace {

std::vector<PlayerProfile::PlayerItem>::iterator FindOwnedItem(const std::string& instanceId) {
  auto& items = PlayerProfile::playerItems;
  return std::find_if(items.begin(), items.end(),
                      [&](const PlayerProfile::PlayerItem& item) { return item.instanceId == instanceId; });
}

}  // namespace

std::optional<PlayerProfile::PlayerItem> PlayerProfile::GetPlayerItem(const std::string& instanceId) {
  const auto it = FindOwnedItem(instanceId);
  if (it == playerItems.end()) return std::nullopt;
  return *it;
}

bool PlayerProfile::RemovePlayerItem(const std::string& instanceId) {
  const auto it = FindOwnedItem(instanceId);
  if (it == playerItems.end()) return false;
  // Erasing shifts the later items down, so references and indexes to them no longer hold.
  playerItems.erase(it);
  return true;
}

void PlayerProfile::UpdateOrAddPlayerItem(const PlayerItem& item) {
  if (const auto it = FindOwnedItem(item.instanceId); it != playerItems.end()) {
    *it = item;
  } else {
    playerItems.push_back(item);
  }
}

}  // namespace burrow
