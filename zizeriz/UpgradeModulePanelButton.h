#pragma once

#include <functional>
#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

namespace burrow {

struct ZizerizModuleData;
struct ZizerizModuleSettingData;

// One row of the upgrade list: a room's kind and the price of its next upgrade, red while the
// player cannot pay it. A tap hands the row's slot uid to the list.
class UpgradeModulePanelButton : public engine::Component {
 public:
  using UpgradeButtonClicked = std::function<void(const std::string& slotUID)>;

  // ---- set in the scene
  engine::Ref<engine::ui::Button> button;
  engine::Ref<engine::ui::Text> moduleNameText;
  engine::Ref<engine::ui::Text> moduleUpgradeSCCostText;

  void Setup(const ZizerizModuleData& slot, const ZizerizModuleSettingData& kind, UpgradeButtonClicked callback);
  void Teardown();
  void UpdateCanAffordTextColor();
  // The tap: the slot uid goes to the callback, when there is one.
  void Click();

  const std::string& ModuleSettingDataUID() const { return moduleSettingDataUID; }
  int UpgradeSCCost() const { return upgradeSCCost; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::string moduleSettingDataUID;  // the slot's uid, not its kind's
  int upgradeSCCost = -1;
  UpgradeButtonClicked OnButtonClicked;
  uint64_t clickListener_ = 0;
};

}  // namespace burrow
