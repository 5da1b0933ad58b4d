/*
 * Shows a room's next upgrade price in a pooled row and passes a tap on it to the callback given
 * to Setup. While enabled, the row listens to its button and to the soft currency event, so the
 * price colour follows the balance. Setup fills the row and Teardown empties it for reuse.
 */
#include "zizeriz/UpgradeModulePanelButton.h"

#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/CustomNumberFormat.h"
#include "core/GameEvents.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"

namespace burrow {

void UpgradeModulePanelButton::OnEnable() {
  if (button) {
    const engine::Ref<UpgradeModulePanelButton> self = refAs<UpgradeModulePanelButton>();
    clickListener_ = button->onClick.AddListener([self] {
      if (self) self->Click();
    });
  }
  GameEvents::OnSoftCurrencyHasChanged.Add(this, [this] { UpdateCanAffordTextColor(); });
}

void UpgradeModulePanelButton::OnDisable() {
  // OnEnable adds a listener each time, so without this removal a row hidden and shown again would
  // answer one tap twice.
  if (button && clickListener_) button->onClick.RemoveListener(clickListener_);
  clickListener_ = 0;
  GameEvents::OnSoftCurrencyHasChanged.RemoveAll(this);
}

void UpgradeModulePanelButton::Setup(const ZizerizModuleData& slot, const ZizerizModuleSettingData& kind,
                                     UpgradeButtonClicked callback) {
  moduleSettingDataUID = slot.UID;
  upgradeSCCost = slot.GetCurrentLevelData().upgradeCostSC;
  if (moduleNameText) moduleNameText->text = kind.DisplayName;
  if (moduleUpgradeSCCostText) moduleUpgradeSCCostText->text = detail::FormatCustomNumber(upgradeSCCost, "#,0");
  UpdateCanAffordTextColor();
  OnButtonClicked = std::move(callback);
}

void UpgradeModulePanelButton::Teardown() {
  if (moduleNameText) moduleNameText->text.clear();
  if (moduleUpgradeSCCostText) moduleUpgradeSCCostText->text.clear();
  // At -1 no balance of zero or more counts as short.
  upgradeSCCost = -1;
  OnButtonClicked = nullptr;
}

void UpgradeModulePanelButton::UpdateCanAffordTextColor() {
  if (!moduleUpgradeSCCostText) return;
  const PlayerData* player = PlayerData::Instance();
  // A balance equal to the price is enough: with a price of 900, a balance of 900 stays white and
  // 899 turns red. Without a player the price is white.
  const bool short_ = player && player->Money < upgradeSCCost;
  moduleUpgradeSCCostText->color = short_ ? engine::Color{1, 0, 0, 1} : engine::Color{1, 1, 1, 1};
}

void UpgradeModulePanelButton::Click() {
  if (OnButtonClicked) OnButtonClicked(moduleSettingDataUID);
}

}  // namespace burrow
