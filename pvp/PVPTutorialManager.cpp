#include "pvp/PVPTutorialManager.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void PVPTutorialManager::Init() { GameSceneManagers::Announce("PVPTutorialManager"); }

}  // namespace burrow
