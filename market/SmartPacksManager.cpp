#include "market/SmartPacksManager.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void SmartPacksManager::Init() { GameSceneManagers::Announce("SmartPacksManager"); }

}  // namespace burrow
