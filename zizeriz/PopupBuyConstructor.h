#pragma once

#include <functional>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
class Toggle;
}  // namespace engine::ui

namespace burrow {

class UpgradeModulesPanel;

// The builders: their counter on the shelter's HUD, whose tooltip shows or hides the list of
// the rooms that can be upgraded now, and the pop-up that recruits one more for hard
// currency, opened from the counter and when every builder is busy. The counter shows only
// on the shelter with no other pop-up or screen over it, after the tutorial.
class PopupBuyConstructor : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<engine::GameObject> mainHudDisplay;
  engine::Ref<engine::ui::Button> showTooltipButton;
  engine::Ref<engine::ui::Text> constructorsUsedText;
  engine::Ref<engine::ui::Button> openConstructorPopupButton;
  engine::Ref<UpgradeModulesPanel> upgradeModulesPanel;
  engine::Ref<engine::ui::Canvas> mainCanvas;
  engine::Ref<engine::ui::Text> recruitedConstructorsText;
  // The first of the row of builders; the others are made by constructorTogglePrefab under
  // the same parent.
  engine::Ref<engine::ui::Toggle> constructorToggle;
  std::function<engine::ui::Toggle&(engine::GameObject& parent)> constructorTogglePrefab;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Text> hcCostText;
  engine::Ref<engine::ui::Button> closeButton;

  // One toggle per builder the price list allows, made once.
  void InitConstructorDisplay();
  void OnBuyButtonClicked();
  void OpenPopup();
  void ClosePopup();
  // Shows the upgrade list rebuilt, or hides it when shown.
  void OnTooltipButtonClicked();
  void UpdatePopupDisplay();
  // "{free}/{builders}".
  void UpdateCurrentConstructorsText();

  bool PopupShown() const;
  bool CounterShown() const;
  int HcCost() const { return hcCost; }
  const std::vector<engine::Ref<engine::ui::Toggle>>& ConstructorDisplayToggles() const {
    return constructorDisplayToggles;
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CloseList();
  void HideButtonInfo();
  void TryShowButtonInfo();
  void OnSuccessfulPurchase();
  // Sets a covering flag; `follow`: hides the counter when set, tries to show it when cleared.
  void Cover(bool& flag, bool on, bool follow = true);
  static int Builders();

  std::vector<engine::Ref<engine::ui::Toggle>> constructorDisplayToggles;
  int hcCost = 0;
  // What covers the counter.
  bool _notZizerizView = false;
  bool _preBattlePopupOpen = false;
  bool _unlockNewLocationPopupIsOpen = false;
  bool _newEventPopupIsOpen = false;
  bool _explorersEquipmentWarningPopupIsOpen = false;
  bool _globalLocationSelectionPopupIsOpen = false;
  bool _trainingWarningMovementPopupIsOpen = false;
  bool _popupSettingsIsOpen = false;
  bool _errorMessagePopupIsOpen = false;
  bool _marketPopupIsOpen = false;
  bool _openCratePopupIsOpen = false;
  bool _inventoryOpened = false;
  bool _claimLootPopupIsOpen = false;
  bool _zizerizPopupInformationUpgradeOpen = false;
  bool _missionsPopupIsOpen = false;
  bool _fragmentsPopupOpen = false;
  bool _airDropPopupOpen = false;
};

}  // namespace burrow
