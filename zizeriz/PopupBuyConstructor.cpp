#include "zizeriz/PopupBuyConstructor.h"

#include <algorithm>
#include <string>

#include "core/GameEvents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "zizeriz/UpgradeModulesPanel.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {

int PopupBuyConstructor::Builders() {
  const PlayerData* player = PlayerData::Instance();
  return player ? std::max(1, player->PlayerProgressData().constructorsUnlocked) : 1;
}

void PopupBuyConstructor::Awake() {
  if (mainCanvas) mainCanvas->set_enabled(false);
  ShowCounter(false);
  const engine::Ref<PopupBuyConstructor> self = refAs<PopupBuyConstructor>();
  const auto click = [&self](const engine::Ref<engine::ui::Button>& button, void (PopupBuyConstructor::*op)()) {
    if (!button) return;
    button->onClick.AddListener([self, op] {
      if (self) (self.get()->*op)();
    });
  };
  click(openConstructorPopupButton, &PopupBuyConstructor::OpenPopup);
  click(closeButton, &PopupBuyConstructor::ClosePopup);
  click(showTooltipButton, &PopupBuyConstructor::OnTooltipButtonClicked);
  GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.Add(this, [this] { OpenPopup(); });
  GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.Add(this, [this] { OpenPopup(); });
  GameEvents::OnInitialized.Add(this, [this] {
    ShowCounter(true);
    UpdateCurrentConstructorsText();
  });
  const auto refresh = [this](auto&&...) { UpdateCurrentConstructorsText(); };
  GameEvents::OnZizerizModuleStartBuilding.Add(this, refresh);
  GameEvents::OnZizerizModuleRegularUpgrade.Add(this, refresh);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, refresh);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, refresh);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, refresh);
  GameEvents::OnOpenMarket.Add(this, [this](auto&&...) {
    ShowCounter(false);
    ClosePopup();
  });
  GameEvents::OnCloseMarket.Add(this, [this] { ShowCounter(true); });
  GameEvents::OnScreenHasChanged.Add(this, [this](ScreenType screen) { ShowCounter(screen == ScreenType::ZIZERIZ); });
}

void PopupBuyConstructor::OnDestroy() {
  GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.RemoveAll(this);
  GameEvents::OnTryUpgradingWhenOtherModuleIsUnderConstruction.RemoveAll(this);
  GameEvents::OnInitialized.RemoveAll(this);
  GameEvents::OnZizerizModuleStartBuilding.RemoveAll(this);
  GameEvents::OnZizerizModuleRegularUpgrade.RemoveAll(this);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
  GameEvents::OnZizerizModuleInstantUpgrade.RemoveAll(this);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.RemoveAll(this);
  GameEvents::OnOpenMarket.RemoveAll(this);
  GameEvents::OnCloseMarket.RemoveAll(this);
  GameEvents::OnScreenHasChanged.RemoveAll(this);
}

void PopupBuyConstructor::OpenPopup() {
  if (mainCanvas) mainCanvas->set_enabled(true);
  CloseList();
  UpdatePopupDisplay();
}

void PopupBuyConstructor::ClosePopup() {
  if (mainCanvas) mainCanvas->set_enabled(false);
  CloseList();
}

bool PopupBuyConstructor::PopupShown() const { return mainCanvas && mainCanvas->enabled(); }

void PopupBuyConstructor::OnTooltipButtonClicked() {
  if (!upgradeModulesPanel) return;
  if (upgradeModulesPanel->gameObject().activeInHierarchy()) {
    upgradeModulesPanel->CloseAvailableUpgradesPanel();
  } else {
    upgradeModulesPanel->Setup();
    upgradeModulesPanel->OpenAvailableUpgradesPanel();
  }
}

void PopupBuyConstructor::UpdatePopupDisplay() {
  const int count = Builders();
  if (recruitedConstructorsText) {
    recruitedConstructorsText->text = "RECRUITED: " + std::to_string(count) + "/" + std::to_string(count);
  }
  UpdateCurrentConstructorsText();
}

void PopupBuyConstructor::UpdateCurrentConstructorsText() {
  if (!constructorsUsedText) return;
  const ZizerizManager* shelter = ZizerizManager::Instance();
  const int count = Builders();
  const int busy = shelter ? shelter->GetCurrentlyBuildingModuleCount() : 0;
  constructorsUsedText->text = std::to_string(std::max(0, count - busy)) + "/" + std::to_string(count);
}

void PopupBuyConstructor::CloseList() {
  if (upgradeModulesPanel && upgradeModulesPanel->gameObject().activeSelf()) {
    upgradeModulesPanel->CloseAvailableUpgradesPanel();
  }
}

void PopupBuyConstructor::ShowCounter(bool shown) {
  const PlayerData* player = PlayerData::Instance();
  if (shown && player && player->FTUEInProgress()) shown = false;
  if (mainHudDisplay) mainHudDisplay->SetActive(shown);
  if (!shown) CloseList();
}

}  // namespace burrow
