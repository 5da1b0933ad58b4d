#include "pvp/PVPTutorialManager.h"

#include "player/GameSceneManagers.h"
#include "pvp/TutorialSteps.h"

namespace burrow {

void PVPTutorialManager::Init() { GameSceneManagers::Announce("PVPTutorialManager"); }

bool PVPTutorialManager::IsTutorialFinished() const { return PvpTutorialStep::Current() == "COMPLETED"; }

}  // namespace burrow
