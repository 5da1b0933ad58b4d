/*
 * Answers questions about a room slot from its current level and the kind attached to it, and
 * finds a kind's model for a level. Levels count from 1 while table rows count from 0, so most
 * look-ups subtract one. Without a kind the slot's getters fall back to neutral values, so callers
 * need no null check.
 */
#include "backend/records/ZizerizModuleData.h"

#include <cmath>
#include <string>

#include "engine/Log.h"

namespace burrow {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

Types ZizerizModuleData::Type() const { return _settingsData ? _settingsData->Type : Types::NONE; }
Resources ZizerizModuleData::Resource() const { return _settingsData ? _settingsData->Resource : Resources::NONE; }

namespace {
// Shared fallback row; being static, it can be returned by reference.
const ZizerizModuleData::Level kNoLevel{};
}  // namespace

// With three rows, level 2 reads row 1, and levels 3 and 4 both read the last. The reference
// points into the kind's table, so don't keep it across LoadSettings.
const ZizerizModuleData::Level& ZizerizModuleData::GetCurrentLevelData() const {
  if (!_settingsData || _settingsData->Levels.empty() || CurrentLevel <= 0) return kNoLevel;
  const auto& levels = _settingsData->Levels;
  if (static_cast<size_t>(CurrentLevel) >= levels.size()) return levels.back();
  return levels[static_cast<size_t>(CurrentLevel) - 1];
}

const ZizerizModuleData::Level& ZizerizModuleData::GetLevelData(int index) const {
  if (!_settingsData || index < 0 || static_cast<size_t>(index) >= _settingsData->Levels.size()) return kNoLevel;
  return _settingsData->Levels[static_cast<size_t>(index)];
}

int ZizerizModuleData::GetMaxLevel() const {
  return _settingsData ? static_cast<int>(_settingsData->Levels.size()) : 0;
}
// With three rows, level 3 is at the maximum but does not exceed it; level 4 is both.
bool ZizerizModuleData::AtMaxLevel() const { return _settingsData && CurrentLevel >= GetMaxLevel(); }
bool ZizerizModuleData::ExceedMaxLevel() const { return _settingsData && CurrentLevel > GetMaxLevel(); }
int ZizerizModuleData::RefreshTime() const { return _settingsData ? _settingsData->RefreshTime : 0; }

int ZizerizModuleData::GetCurrentProduction() const { return static_cast<int>(std::ceil(CurrentProductionAmount)); }
std::string ZizerizModuleData::GetModuleName() const { return _settingsData ? _settingsData->DisplayName : ""; }

void ZizerizModuleData::LoadSettings(std::shared_ptr<ZizerizModuleSettingData> settingsData) {
  _settingsData = std::move(settingsData);
  // Reads the member, since the parameter has been moved from and is null by now.
  SettingsDataUID = _settingsData ? _settingsData->UID : "";
}

void ZizerizModuleData::Clean() {
  NeedBuilding = false;
  CurrentLevel = 0;
  // The kind itself stays attached, so Type() and the level look-ups still answer for it until
  // LoadSettings runs.
  SettingsDataUID.clear();
  DwellersInside.clear();
  IsBuilding = false;
  TimestampStartBuilding = 0;
  TimeBuildingDuration = 0;
  TimestampLastProduction = 0;
  CurrentProductionAmount = 0;
}

std::string ZizerizModuleSettingData::GetModelByLevel(int level) const {
  if (level < 0) return {};
  // Level 0 borrows the first row's model, so a room under first construction has one too.
  const size_t rows = static_cast<size_t>(level == 0 ? 1 : level);
  if (Levels.size() < rows) return {};
  const std::string& uid = Levels[rows - 1].roomModelUID;
  for (const RoomModelByLevel& entry : Models) {
    if (entry.uid == uid) return entry.model;
  }
  return {};
}

// Level 3 compares rows 2 and 1. Below level 2 there is no earlier row, which counts as equal;
// past the table counts as different.
bool ZizerizModuleSettingData::EqualsPreviousModel(int level) const {
  if (level < 2) return true;
  const size_t row = static_cast<size_t>(level) - 1;
  if (row >= Levels.size()) return false;
  return Levels[row].roomModelUID == Levels[row - 1].roomModelUID;
}

}  // namespace burrow
