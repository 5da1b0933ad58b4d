#pragma once

// For the market's tests: a building slot's record and its room kind, built the way the
// player data builds them, with the counts and the command-center level a case needs.

#include <functional>
#include <memory>
#include <string>

#include "backend/records/SlotData.h"

namespace burrow::testing {

// The slot `uid` for the room kind "zizeriz_module_<uid>" named `name`, the kind's other
// fields set by `kind`; the time and cost are a case's to set when it reads them.
inline std::shared_ptr<SlotMarketData> MarketSlotRecord(const std::string& uid, const std::string& name, int built,
                                                        int cap, int level,
                                                        const std::function<void(ZizerizModuleSettingData&)>& kind = {}) {
  auto settings = std::make_shared<ZizerizModuleSettingData>();
  settings->UID = "zizeriz_module_" + uid;
  settings->DisplayName = name;
  if (kind) kind(*settings);
  auto data = std::make_shared<SlotMarketData>();
  data->UID = uid;
  data->ModuleUID = settings->UID;
  data->SettingsData = settings;
  data->AmountBuilt = built;
  data->AmountCap = cap;
  data->CommandCenterLevelRequired = level;
  return data;
}

}  // namespace burrow::testing
