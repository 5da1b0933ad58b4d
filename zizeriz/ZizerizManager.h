#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Task.h"
#include "zizeriz/ZizerizModuleData.h"

namespace burrow {

// The shelter: its room slots and the look-ups over them.
class ZizerizManager : public Singleton<ZizerizManager> {
 public:
  // The room slots in the shelter's slot order.
  std::vector<std::shared_ptr<ZizerizModuleData>> ModulesData;
  // The room kinds, from the title data.
  std::vector<std::shared_ptr<const ZizerizModuleSettingData>> ModuleSettings;

  // The first slot whose UID is exactly `moduleUID`; null when none.
  ZizerizModuleData* GetZizerizModuleDataByUID(const std::string& moduleUID) const;
  // The room kind with that uid; null when none.
  const ZizerizModuleSettingData* GetZizerizModuleSettingsDataByUID(const std::string& uid) const;

  // Loads the room kinds from the title data and the room slots from the profile, then
  // sets the player data's capacities and raises the four capacity events.
  engine::Task<void> Init();

  // The sum over built rooms of their current level's experience.
  int GetZizerizExp() const;
};

}  // namespace burrow
