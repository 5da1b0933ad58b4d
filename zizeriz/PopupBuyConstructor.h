#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

class UpgradeModulesPanel;

// The builders: their counter on the shelter's HUD, whose tooltip shows or hides the list of
// the rooms that can be upgraded now, and the pop-up that opens when every builder is busy.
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
  engine::Ref<engine::ui::Button> closeButton;

  void OpenPopup();
  void ClosePopup();
  // Shows the upgrade list rebuilt, or hides it when shown.
  void OnTooltipButtonClicked();
  void UpdatePopupDisplay();
  // "{free}/{builders}".
  void UpdateCurrentConstructorsText();

  bool PopupShown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CloseList();
  void ShowCounter(bool shown);
  static int Builders();
};

}  // namespace burrow
