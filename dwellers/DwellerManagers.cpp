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

void SquadTeamUnitsManager::Init() {
  allUnits.clear();
  if (const DwellersManager* roster = DwellersManager::Instance()) {
    for (const auto& dweller : roster->OwnedDwellers()) {
      if (dweller && dweller->ModuleUID == kBarracksUID) allUnits.push_back(dweller);
    }
  }
  GameSceneManagers::Announce("SquadTeamUnitsManager");
}

void SquadTeamUnitsManager::ReviveAllAfterLosingBattle() { GameEvents::OnReviveUnitsAfterLosingBattle.Invoke(); }

}  // namespace burrow
