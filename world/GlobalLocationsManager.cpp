#include "world/GlobalLocationsManager.h"

#include "engine/Log.h"

namespace burrow {

GlobalLocationData* GlobalLocationsManager::GetGlobalLocationDataByUID(const std::string& globalLocationUID) const {
  for (const auto& location : GlobalLocations) {
    if (location && location->UID == globalLocationUID) return location.get();
  }
  engine::Log::Error("Global Location ID [" + globalLocationUID + "] not found!");
  return nullptr;
}

}  // namespace burrow
