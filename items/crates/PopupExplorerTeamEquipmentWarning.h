/*
 * Declares the warning pop-up as a component whose buttons, texts, icons and grid are public
 * references to be filled in before it wakes. The warning methods choose one of the private
 * layouts and open the pop-up; the button methods close it. The canvas and the remembered card are
 * private, so they change only through these methods.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

// Forward declarations are enough, since these types appear here only in references, pointers and
// Ref.
class ExplorerInformation;
class InventoryItem;
struct PointLocationData;

// The warning before a battle when the squad is not ready: members without full equipment,
// an incomplete squad, the first-equipment advice, or items about to break.
class PopupExplorerTeamEquipmentWarning : public engine::Component {
 public:
  static constexpr const char* _titleUnequipped = "UNEQUIPPED UNITS";
  static constexpr const char* _titleIncomplete = "SQUAD TEAM INCOMPLETE";
  static constexpr const char* _titleStronger = "MAKE SQUAD STRONGER";
  static constexpr const char* _titleRepair = "POOR CONDITION ITEMS";

  engine::Ref<engine::ui::Button> _btnOk, _btnYes, _btnNo, _btnReequip;
  engine::Ref<engine::ui::Text> _txtMessage, _txtMessagePreBattle, _txtMessagePreBattleUnits,
      _txtMessagePreBattleFirstAssaultWeaponEquipment, _txtMessagePreBattleEquipmentWillBreak;
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::GameObject> _iconWeapon, _iconCloth, _iconDead;
  engine::Ref<engine::GameObject> poorConditionItemGrid;
  // The order matters: the tile at position i shows the i-th item of the warning.
  std::vector<engine::Ref<InventoryItem>> slotItems;

  void PreBattleUnequippedWarning();
  void PreBattleIncompleteTeamWarning();
  void FirstAssaultEquipmentWarning(PointLocationData& point);
  void PreBattleEquipmentWillBreakWarning(std::vector<std::string>& itemIds, ExplorerInformation& explorerWithDamagedEquipment);
  void GoingOutsideZizerizWarning();
  void Yes();
  void No();
  void Ok();
  void Reequip();
  void OpenPopup();
  void HidePopup();

  bool Shown() const;
  // Null until a warning about breaking items arrives, and again after the pop-up is hidden.
  ExplorerInformation* ExplorerWithDamagedEquipment() const { return _explorerWithDamagedEquipment.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  enum class Layout { UNEQUIPPED, INCOMPLETE, FIRST_EQUIPMENT, WILL_BREAK };
  void Lay(Layout layout);
  void SetExplorerWithDamagedEquipment(ExplorerInformation* card);
  void Closing();

  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<ExplorerInformation> _explorerWithDamagedEquipment;
  // Id of the click listener added in Awake, needed to remove it again.
  uint64_t _reequipListener = 0;
};

}  // namespace burrow
