#include "dwellers/DwellerManagers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "backend/service/IBackendService.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "dwellers/DwellersManager.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"

namespace burrow {

void MoodDwellersManager::Init() { GameSceneManagers::Announce("MoodDwellersManager"); }
bool MoodDwellersManager::MoodForCollectionByDweller(const std::string& uid) const {
  for (const DwellerMood& mood : Moods) {
    if (mood.dwellerUID == uid) return mood.IsCollectable;
  }
  return false;
}

}  // namespace burrow
