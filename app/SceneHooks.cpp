#include "app/SceneHooks.h"

#include <cstdint>
#include <optional>
#include <string>

#include "backend/records/FTUEStep.h"
#include "backend/records/ItemData.h"
#include "dwellers/DwellersManager.h"
#include "items/PlayerItemsManager.h"
#include "player/TutorialState.h"
#include "ui/FTUEManager.h"
#include "ui/services/ItemTemplateLookup.h"
#include "ui/services/NotificationMgr.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

void ConnectSceneHooks() {
  TutorialState::currentStep = [] {
    const FTUEManager* tutorial = FTUEManager::Instance();
    return tutorial ? tutorial->CurrentStep() : FTUEStep::NONE;
  };
  ItemTemplateLookup::byInstanceId = [](const std::string& instanceId) -> std::optional<ItemData> {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    return items ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
  };
  NotificationMgr::dwellersInScene = [] { return DwellersManager::Instance() != nullptr; };
  NotificationMgr::shelterRemainingTime = [](bool upgrading, std::string& moduleName) -> std::optional<int64_t> {
    const ZizerizManager* shelter = ZizerizManager::Instance();
    if (!shelter) return std::nullopt;
    return upgrading ? shelter->GetZizerizModuleUpgradingRemainingTime(moduleName)
                     : shelter->GetZizerizModuleBuildingRemainingTime(moduleName);
  };
  DwellersManager::enterFirstRoom = &ZizerizManager::MoveIntoFirstRoom;
}

}  // namespace burrow
