/*
 * Passes three requests on to scene singletons and keeps no state of its own, so the calls may
 * come in any order.
 */
#include "app/BackendServiceSceneImpl.h"

#include "market/UIStoreAssistantPanel.h"
#include "world/map/GlobalLocationsManager.h"
#include "zizeriz/CAssistantsManager.h"

namespace burrow {

void BackendServiceSceneImpl::SpawnAssistant() {
  if (CAssistantsManager* assistants = CAssistantsManager::Instance()) assistants->SpawnAssistant();
}

void BackendServiceSceneImpl::UpdateAssistantPanel() {
  if (UIStoreAssistantPanel* panel = UIStoreAssistantPanel::Instance()) panel->UpdatePanelUI();
}

std::optional<GlobalLocationData*> BackendServiceSceneImpl::GlobalLocationByUID(const std::string& uid) {
  const GlobalLocationsManager* world = GlobalLocationsManager::Instance();
  // An empty optional means there was no manager to ask; otherwise the pointer found goes back
  // unchanged, without a null check.
  if (!world) return std::nullopt;
  return world->GetGlobalLocationDataByUID(uid);
}

}  // namespace burrow
