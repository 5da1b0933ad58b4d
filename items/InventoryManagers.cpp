#include "items/InventoryManagers.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void InventoryManager::Init() { GameSceneManagers::Announce("InventoryManager"); }
void FragmentsManager::Init() { GameSceneManagers::Announce("FragmentsManager"); }

}  // namespace burrow
