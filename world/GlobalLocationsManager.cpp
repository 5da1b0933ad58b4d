#include "world/GlobalLocationsManager.h"

#include <algorithm>

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void GlobalLocationsManager::Init() {
  GlobalLocations.clear();
  for (const auto& location : TitleData::globalLocations.globalLocations) {
    auto data = std::make_shared<GlobalLocationData>();
    data->UID = location.uid;
    // A location that needs another one stays locked until the progress says otherwise.
    data->IsLocked = !location.global_location_required.empty();
    for (const auto& point : location.localPoints) {
      auto pointData = std::make_shared<PointLocationData>();
      pointData->UID = point.uid;
      pointData->BattleCost = point.cost;
      pointData->GlobalLocationUnlockedAfterWonBattle = point.globalLocationUnlock;
      data->PointLocations.push_back(std::move(pointData));
    }
    GlobalLocations.push_back(std::move(data));
  }
  for (const GlobalLocationProgress& progress : PlayerProfile::playerProgressData.globalLocationsProgress) {
    for (const auto& location : GlobalLocations) {
      if (location->UID != progress.uid) continue;
      location->IsLocked = progress.isLocked;
      location->IsEvent = progress.isEvent;
      location->WasStarted = progress.eventStarted;
      location->WasFinished = progress.eventFinished;
      location->EventTimestampStart = progress.eventTimestampStart;
      location->EventDuration = progress.eventDuration;
      const size_t done = static_cast<size_t>(std::max(0, progress.mainProgressAmount));
      for (size_t i = 0; i < location->PointLocations.size() && i < done; ++i) {
        location->PointLocations[i]->WasCompleted = true;
      }
      break;
    }
  }
  GameSceneManagers::Announce("GlobalLocationsManager");
}

}  // namespace burrow
