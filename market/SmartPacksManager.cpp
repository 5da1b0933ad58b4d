#include "market/SmartPacksManager.h"

#include "player/GameSceneManagers.h"

namespace burrow {

void SmartPacksManager::Init() { GameSceneManagers::Announce("SmartPacksManager"); }

// The offers are not built yet: a won battle's ask is only counted.
void SmartPacksManager::CheckFirstStarterPack() { ++StarterPackChecks; }
void SmartPacksManager::CheckPacksTriggers() { ++PackTriggerChecks; }
void SmartPacksManager::PackWasConsumed(const std::string& productId) { ConsumedPacks.push_back(productId); }

}  // namespace burrow
