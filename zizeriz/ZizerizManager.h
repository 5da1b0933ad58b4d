#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/Event.h"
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
  // Where the slot with that uid stands in ModulesData (face by face, row by row); -1 when none.
  int GetZizerizModuleIndex(const std::string& moduleUID) const;
  // The room kind with that uid; null when none.
  const ZizerizModuleSettingData* GetZizerizModuleSettingsDataByUID(const std::string& uid) const;

  // Loads the room kinds from the title data and the room slots from the profile, then
  // sets the player data's capacities and raises the four capacity events.
  engine::Task<void> Init();

  // Called on the return from the background with the server time (ms): the rooms'
  // timers and stocks are recomputed from it by their owners, which listen to the event.
  static inline engine::Event<int64_t> OnLoadModulesFromBackground;
  void LoadZizerizModulesFromBackground(int64_t now);

  // The sum over built rooms of their current level's experience.
  int GetZizerizExp() const;
};

}  // namespace burrow
