#include "world/GlobalLocationsManager.h"

#include "core/signin/TitleData.h"
#include "engine/Log.h"
#include "player/GameSceneManagers.h"

namespace burrow {

GlobalLocationData* GlobalLocationsManager::GetGlobalLocationDataByUID(const std::string& globalLocationUID) const {
  for (const auto& location : GlobalLocations) {
    if (location && location->UID == globalLocationUID) return location.get();
  }
  engine::Log::Error("Global Location ID [" + globalLocationUID + "] not found!");
  return nullptr;
}

void GlobalLocationsManager::Init() {
  GlobalLocations.clear();
  for (const auto& location : TitleData::globalLocations.globalLocations) {
    auto data = std::make_shared<GlobalLocationData>();
    data->UID = location.uid;
    GlobalLocations.push_back(std::move(data));
  }
  GameSceneManagers::Announce("GlobalLocationsManager");
}

}  // namespace burrow
