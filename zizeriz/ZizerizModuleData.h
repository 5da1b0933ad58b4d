#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "zizeriz/ZizerizModuleSettingData.h"

namespace burrow {

// One room slot of the shelter.
struct ZizerizModuleData {
  std::string UID;  // "zizeriz_module_" followed by face and row
  int Level = 0;
  // The room kind in the slot; none while the slot is empty.
  std::shared_ptr<const ZizerizModuleSettingData> Setting;
  std::string SettingsDataUID{};  // uid of the room kind; empty while the slot is empty
  std::vector<std::string> DwellersInside{};
  float CurrentProductionAmount = 0;  // produced, not yet collected

  // The face of the shelter the slot stands on, read from the uid; -1 for a uid of another form.
  int Column() const {
    static constexpr std::string_view kPrefix = "zizeriz_module_";
    if (UID.size() <= kPrefix.size() || UID.compare(0, kPrefix.size(), kPrefix) != 0) return -1;
    int face = 0;
    size_t i = kPrefix.size();
    for (; i < UID.size() && UID[i] >= '0' && UID[i] <= '9'; ++i) {
      if (face > 1000) return -1;
      face = face * 10 + (UID[i] - '0');
    }
    if (i == kPrefix.size() || i >= UID.size() || UID[i] != '_') return -1;
    return face;
  }

  ZizerizModuleSettingData::ZizerizModuleTypes Type() const {
    return Setting ? Setting->type : ZizerizModuleSettingData::ZizerizModuleTypes::NONE;
  }
  ZizerizModuleSettingData::ZizerizModuleResources Resource() const {
    return Setting ? Setting->resource : ZizerizModuleSettingData::ZizerizModuleResources::NONE;
  }

  // The row of the current level; the last row beyond the table; all zero at level 0 or
  // without a room kind.
  ZizerizModuleSettingData::ZizerizModuleLevel GetCurrentLevelData() const {
    if (!Setting || Level <= 0 || Setting->levels.empty()) return {};
    const size_t row = static_cast<size_t>(Level) - 1;
    return row < Setting->levels.size() ? Setting->levels[row] : Setting->levels.back();
  }
};

}  // namespace burrow
