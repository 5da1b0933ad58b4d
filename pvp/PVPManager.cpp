#include "pvp/PVPManager.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void PVPManager::Init() { GameSceneManagers::Announce("PVPManager"); }

}  // namespace burrow
