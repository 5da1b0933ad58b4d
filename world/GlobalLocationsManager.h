#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "world/GlobalLocationData.h"

namespace burrow {

// The world map's locations.
class GlobalLocationsManager : public Singleton<GlobalLocationsManager> {
 public:
  // The location definitions in the manager's order.
  std::vector<std::shared_ptr<GlobalLocationData>> GlobalLocations;
  // The location the player selected last; null while none is.
  std::shared_ptr<GlobalLocationData> GlobalLocationSelected;

  // The first location whose UID equals `globalLocationUID`; null (with an error log) when none.
  GlobalLocationData* GetGlobalLocationDataByUID(const std::string& globalLocationUID) const;

  // Fills the locations from the title data.
  void Init();
};

}  // namespace burrow
