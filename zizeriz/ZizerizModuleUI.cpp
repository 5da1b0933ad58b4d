#include "zizeriz/ZizerizModuleUI.h"

#include "core/GameEvents.h"
#include "player/PlayerData.h"
#include "ui/FTUEManager.h"
#include "ui/SoundFxManager.h"
#include "zizeriz/ZizerizModule.h"
#include "zizeriz/ZizerizModuleData.h"

namespace burrow {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void ZizerizModuleUI::Awake() {
  Show(_borderSelection, false);
  Show(_btnRecollection, false);
  Show(_buildingProgress, false);
}

void ZizerizModuleUI::Init(ZizerizModule* tModule, std::shared_ptr<ZizerizModuleData> tModuleData) {
  _zizerizModule = tModule;
  _zizerizModuleData = std::move(tModuleData);
  Show(_btnRecollection, false);
}

void ZizerizModuleUI::Update() {
  if (!_zizerizModuleData || _zizerizModuleData->Type() != Types::PRODUCTION) return;
  if (!RecollectionShown() && _zizerizModuleData->CurrentProductionAmount >= 1) Show(_btnRecollection, true);
}

void ZizerizModuleUI::Select() {
  if (!_zizerizModuleData || _zizerizModuleData->Type() == Types::NONE) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_zizerizModuleData->Type() == Types::PRODUCTION) {
    const PlayerData* player = PlayerData::Instance();
    if (player && player->FTUEInProgress()) {
      const FTUEManager* tutorial = FTUEManager::Instance();
      if (tutorial && tutorial->CurrentStep() == FTUEStep::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION) Recollect();
    } else if (_zizerizModuleData->CurrentProductionAmount > 0) {
      // The room itself tells what does not fit the capacity.
      Recollect();
    }
  }
  Show(_borderSelection, true);
  GameEvents::OnSelectZizerizModule.Invoke(*_zizerizModuleData);
}

void ZizerizModuleUI::Recollect() {
  if (!_zizerizModuleData || !_zizerizModule || _zizerizModuleData->CurrentProductionAmount < 1) return;
  const PlayerData* player = PlayerData::Instance();
  if (player && player->CurrentScreen() == PlayerData::ScreenType::ZIZERIZ) {
    switch (_zizerizModuleData->Resource()) {
      case Resources::MONEY:
        PlaySceneSfx(Sfx::PICK_UP_MONEY);
        break;
      case Resources::FOOD:
        PlaySceneSfx(Sfx::PICK_UP_FOOD);
        break;
      case Resources::GUNPOWDER:
        PlaySceneSfx(Sfx::PICK_UP_ITEM);
        break;
      default:
        break;
    }
  }
  _zizerizModule->Recollect();
}

void ZizerizModuleUI::HideResourcesToRecollect() { Show(_btnRecollection, false); }
void ZizerizModuleUI::ShowProgressBar() { Show(_buildingProgress, true); }
void ZizerizModuleUI::HideBuldingProgressBar() { Show(_buildingProgress, false); }
bool ZizerizModuleUI::ProgressBarShown() const { return _buildingProgress && _buildingProgress->activeSelf(); }
bool ZizerizModuleUI::RecollectionShown() const { return _btnRecollection && _btnRecollection->activeSelf(); }

}  // namespace burrow
