#include "world/GlobalLocationsManager.h"

#include "core/signin/TitleData.h"
#include "player/GameSceneManagers.h"

namespace burrow {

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
