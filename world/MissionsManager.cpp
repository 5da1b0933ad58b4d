#include "world/MissionsManager.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void MissionsManager::Init() { GameSceneManagers::Announce("MissionsManager"); }

}  // namespace burrow
