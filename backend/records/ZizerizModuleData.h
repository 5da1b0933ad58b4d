#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleSettingData.h"

namespace burrow {

// One room slot of the shelter: empty, or one room of a kind at a level. The scene makes the
// 32 slots with their uid and place; the start-up fills their state from the profile. Rooms,
// screens and handlers share the same slot objects.
struct ZizerizModuleData {
  using Level = ZizerizModuleSettingData::ZizerizModuleLevel;

  std::string UID{};  // "zizeriz_module_" + face + "_" + row; never changed
  int Column = 0;   // face, 0 to 3
  int Row = 0;
  // While set at level 0, the room offers a repair instead of an upgrade.
  bool NeedBuilding = false;
  std::string SettingsDataUID{};  // the kind's uid; "" while empty
  // 0 while empty or during a new room's first construction.
  int CurrentLevel = 0;
  std::vector<std::string> DwellersInside{};
  bool IsBuilding = false;  // a construction or an upgrade runs
  int64_t TimestampStartBuilding = 0;  // server ms
  int TimeBuildingDuration = 0;        // s
  int64_t TimestampLastProduction = 0;  // server ms of the last collection
  float RemainingBuildingTime = 0;      // s, counted by the client
  float CurrentProductionAmount = 0;    // produced, not yet collected

  // The kind of the room; null while empty.
  const std::shared_ptr<ZizerizModuleSettingData>& SettingsData() const { return _settingsData; }

  ZizerizModuleSettingData::ZizerizModuleTypes Type() const;
  ZizerizModuleSettingData::ZizerizModuleResources Resource() const;
  // The row of the current level: the last row at or past the table's end; an all-zero row
  // at level 0 or without a kind. Read every frame: the kind's own row, not a copy.
  const Level& GetCurrentLevelData() const;
  // Row `index` (0-based); an all-zero row without a kind or past the table.
  const Level& GetLevelData(int index) const;
  int GetMaxLevel() const;
  bool AtMaxLevel() const;
  bool ExceedMaxLevel() const;
  int RefreshTime() const;
  // Hard currency to finish the running construction or upgrade now: free up to the game
  // data's free time, then per started unit of time. Defined with the rooms
  // (zizeriz/), since it reads the player data.
  int GetSpeedUpBuildingCost() const;
  // The stock rounded up.
  int GetCurrentProduction() const;
  std::string GetModuleName() const;
  // Attaches the kind (or none) and keeps SettingsDataUID in step with it.
  void LoadSettings(std::shared_ptr<ZizerizModuleSettingData> settingsData);
  // Empties the slot's state; uid, place, remaining time and kind stay.
  void Clean();

  // Set through LoadSettings, which keeps SettingsDataUID in step.
  std::shared_ptr<ZizerizModuleSettingData> _settingsData{};
};

}  // namespace burrow
