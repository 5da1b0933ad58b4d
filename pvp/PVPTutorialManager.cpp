#include "pvp/PVPTutorialManager.h"

#include "core/signin/PlayerProfile.h"
#include "player/GameSceneManagers.h"
#include "pvp/PVPManager.h"
#include "ui/ftue/TutorialSteps.h"

namespace burrow {

void PVPTutorialManager::Init() {
  // A player who has finished the tutorial once has raids open from the start.
  if (PlayerProfile::tutorialsStatesData.pvpTutorialState == "COMPLETED") {
    _completed = true;
    if (PVPManager* pvp = PVPManager::Instance()) pvp->SetPvpUnlocked(true);
  }
  GameSceneManagers::Announce("PVPTutorialManager");
}

bool PVPTutorialManager::IsTutorialFinished() const {
  return _completed || PvpTutorialStep::Current() == "COMPLETED";
}

}  // namespace burrow
