#include "items/InventoryManagers.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void FragmentsManager::Init() { GameSceneManagers::Announce("FragmentsManager"); }

void FragmentsManager::ProcessUpdate(int fragmentsAmount) {
  FragmentsAmount = fragmentsAmount;
  OnFragmentsUpdated.Invoke(fragmentsAmount);
}

}  // namespace burrow
