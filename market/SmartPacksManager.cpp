#include "market/SmartPacksManager.h"

#include "market/SmartPackViews.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void SmartPacksManager::Awake() {}
void SmartPacksManager::OnDestroy() {}
void SmartPacksManager::Init() { GameSceneManagers::Announce("SmartPacksManager"); }
void SmartPacksManager::CheckFirstStarterPack() { ++StarterPackChecks; }
void SmartPacksManager::CheckPacksTriggers() { ++PackTriggerChecks; }
void SmartPacksManager::ShowSmartPack(const std::string&, bool) {}
void SmartPacksManager::PackWasConsumed(const std::string& productId) { ConsumedPacks.push_back(productId); }
void SmartPacksManager::BuyPackButtonPressed() {}
void SmartPacksManager::CloseSmartPack() {}
void SmartPacksManager::AddPack(const std::string&) {}
void SmartPacksManager::ConsumePacks() {}
void SmartPacksManager::CheckPackStates() {}
bool SmartPacksManager::ExistActivePacks() const { return false; }
bool SmartPacksManager::AlreadyShown(const std::string&) const { return false; }
SmartPacksManager::PackAnalyticData SmartPacksManager::GetPackAnalyticData() const { return {}; }
void SmartPacksManager::CheckPacks() {}
void SmartPacksManager::ShowAnimationRewardsFromPack(const PackAnalyticData&) {}
void SmartPacksManager::OpenDialog() {}
void SmartPacksManager::CloseDialog(const std::string&) {}
void SmartPacksManager::ClosePopup(const std::string&) {}
void SmartPacksManager::ScreenHasChanged(ScreenType) {}

}  // namespace burrow
