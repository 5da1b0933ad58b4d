/*
 * Turns the pre-battle warning events into one pop-up that is laid out anew for each kind of
 * warning. A handler sets the parts through Lay, then OpenPopup announces the warning and enables
 * the canvas; the warning about breaking items also remembers an explorer card and fills the grid.
 * Every button runs Closing first and HidePopup after it. HidePopup forgets the remembered card,
 * so anything that needs the card has to happen before it. The event subscriptions last from Awake
 * to OnDestroy.
 */
#include "items/crates/PopupExplorerTeamEquipmentWarning.h"

#include "backend/records/PointLocationData.h"
#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryWidgets.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// Visibility and clickability change together, so a hidden button is never left interactable. An
// empty reference is skipped here and in the two helpers below, so a layout also works when a part
// is not assigned.
void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (engine::ui::Button* b = button.get()) {
    b->gameObject().SetActive(shown);
    b->interactable = shown;
  }
}
void ShowText(const engine::Ref<engine::ui::Text>& text, bool shown) {
  if (engine::ui::Text* t = text.get()) t->gameObject().SetActive(shown);
}
void ShowObject(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

// Without a Canvas on the same object _canvas stays empty: the events are still handled, but Shown
// remains false.
void PopupExplorerTeamEquipmentWarning::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
  using P = PopupExplorerTeamEquipmentWarning;
  GameEvents::OnPreBattleUnequippedWarning.Add(this, &P::PreBattleUnequippedWarning);
  GameEvents::OnPreBattleIncompleteTeamWarning.Add(this, &P::PreBattleIncompleteTeamWarning);
  GameEvents::OnNeedFirstAssaultEquipmentBeforeBattle.Add(this, &P::FirstAssaultEquipmentWarning);
  GameEvents::OnPreBattleEquipmentWillBreakWarning.Add(this, &P::PreBattleEquipmentWillBreakWarning);
  // The listener is a lambda and cannot be found again by value, so the returned id is kept for
  // OnDestroy.
  if (engine::ui::Button* b = _btnReequip.get()) _reequipListener = b->onClick.AddListener([this] { Reequip(); });
}

// Mirrors Awake. Each subscription made there needs its counterpart here, or the event would call
// into a destroyed component.
void PopupExplorerTeamEquipmentWarning::OnDestroy() {
  using P = PopupExplorerTeamEquipmentWarning;
  GameEvents::OnPreBattleUnequippedWarning.Remove(this, &P::PreBattleUnequippedWarning);
  GameEvents::OnPreBattleIncompleteTeamWarning.Remove(this, &P::PreBattleIncompleteTeamWarning);
  GameEvents::OnNeedFirstAssaultEquipmentBeforeBattle.Remove(this, &P::FirstAssaultEquipmentWarning);
  GameEvents::OnPreBattleEquipmentWillBreakWarning.Remove(this, &P::PreBattleEquipmentWillBreakWarning);
  if (engine::ui::Button* b = _btnReequip.get()) b->onClick.RemoveListener(_reequipListener);
}

bool PopupExplorerTeamEquipmentWarning::Shown() const { return _canvas && _canvas->enabled(); }

// The same objects serve all layouts, so each part is set whether it is to be shown or hidden;
// setting only the shown ones would leave pieces of the previous warning. WILL_BREAK, for example,
// gives Yes and Reequip, its own message and the grid, with no icons.
void PopupExplorerTeamEquipmentWarning::Lay(Layout layout) {
  const bool breaking = layout == Layout::WILL_BREAK;
  ShowButton(_btnOk, false);
  ShowButton(_btnYes, true);
  ShowButton(_btnNo, !breaking);
  ShowButton(_btnReequip, breaking);
  ShowText(_txtMessage, false);
  ShowText(_txtMessagePreBattle, layout == Layout::UNEQUIPPED);
  ShowText(_txtMessagePreBattleUnits, layout == Layout::INCOMPLETE);
  ShowText(_txtMessagePreBattleFirstAssaultWeaponEquipment, layout == Layout::FIRST_EQUIPMENT);
  ShowText(_txtMessagePreBattleEquipmentWillBreak, breaking);
  ShowObject(_iconWeapon, !breaking);
  ShowObject(_iconCloth, layout == Layout::UNEQUIPPED || layout == Layout::INCOMPLETE);
  ShowObject(_iconDead, false);
  ShowObject(poorConditionItemGrid, breaking);
  // The last branch stands for FIRST_EQUIPMENT, so a layout added to the enum would get that title
  // unless it has a branch of its own.
  const char* title = layout == Layout::UNEQUIPPED   ? _titleUnequipped
                      : layout == Layout::INCOMPLETE ? _titleIncomplete
                      : breaking                     ? _titleRepair
                                                     : _titleStronger;
  if (engine::ui::Text* t = _txtTitle.get()) t->text = title;
}

void PopupExplorerTeamEquipmentWarning::PreBattleUnequippedWarning() {
  Lay(Layout::UNEQUIPPED);
  OpenPopup();
}

void PopupExplorerTeamEquipmentWarning::PreBattleIncompleteTeamWarning() {
  Lay(Layout::INCOMPLETE);
  OpenPopup();
}

// The point comes with the event and has no influence on what is shown.
void PopupExplorerTeamEquipmentWarning::FirstAssaultEquipmentWarning(PointLocationData&) {
  Lay(Layout::FIRST_EQUIPMENT);
  OpenPopup();
}

void PopupExplorerTeamEquipmentWarning::PreBattleEquipmentWillBreakWarning(
    std::vector<std::string>& itemIds, ExplorerInformation& explorerWithDamagedEquipment) {
  Lay(Layout::WILL_BREAK);
  SetExplorerWithDamagedEquipment(&explorerWithDamagedEquipment);
  // Walks the tiles, not the ids, so tile i shows item i and surplus on either side is harmless.
  // With six tiles, three ids fill tiles 0 to 2 and hide 3 to 5; of eight ids the last two are not
  // shown.
  for (size_t i = 0; i < slotItems.size(); ++i) {
    InventoryItem* tile = slotItems[i].get();
    if (!tile) continue;
    if (i < itemIds.size()) {
      tile->gameObject().SetActive(true);
      tile->LoadItemIntoItemSlot(itemIds[i]);
      // The tile is there to be looked at: once loaded, it is made unselectable.
      tile->Disable();
    } else {
      tile->gameObject().SetActive(false);
    }
  }
  OpenPopup();
}

void PopupExplorerTeamEquipmentWarning::GoingOutsideZizerizWarning() {
  ShowButton(_btnOk, true);
  ShowButton(_btnYes, false);
  ShowButton(_btnNo, false);
  ShowButton(_btnReequip, false);
  ShowText(_txtMessage, true);
  ShowText(_txtMessagePreBattle, false);
  OpenPopup();
}

// Keeps a reference instead of a raw pointer; null clears it. Both cases are logged.
void PopupExplorerTeamEquipmentWarning::SetExplorerWithDamagedEquipment(ExplorerInformation* card) {
  _explorerWithDamagedEquipment = card ? card->refAs<ExplorerInformation>() : engine::Ref<ExplorerInformation>{};
  engine::Log::Info("set explorer with dmg to " + (card ? card->gameObject().name() : std::string("none")));
}

// The event goes out before the canvas is enabled, so on a first opening its listeners still see
// Shown as false.
void PopupExplorerTeamEquipmentWarning::OpenPopup() {
  GameEvents::OnOpenExplorersEquipmentWarningPopup.Invoke();
  if (_canvas) _canvas->set_enabled(true);
}

// Can be called again when already hidden: the card is cleared, and the change logged, only if one
// is set.
void PopupExplorerTeamEquipmentWarning::HidePopup() {
  if (_canvas) _canvas->set_enabled(false);
  if (_explorerWithDamagedEquipment) SetExplorerWithDamagedEquipment(nullptr);
}

// The callers hide the pop-up only afterwards, so listeners of the closing event still find it
// open.
void PopupExplorerTeamEquipmentWarning::Closing() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  GameEvents::OnCloseExplorersEquipmentWarningPopup.Invoke();
}

// The battle event comes last, so whoever starts the battle finds the warning hidden and the card
// forgotten.
void PopupExplorerTeamEquipmentWarning::Yes() {
  Closing();
  HidePopup();
  GameEvents::OnGoToBattleFromWarning.Invoke();
}

void PopupExplorerTeamEquipmentWarning::No() {
  Closing();
  HidePopup();
}

void PopupExplorerTeamEquipmentWarning::Ok() {
  Closing();
  HidePopup();
}

void PopupExplorerTeamEquipmentWarning::Reequip() {
  Closing();
  // Has to stand before HidePopup, which empties this reference. If the card no longer exists, the
  // warning just closes.
  if (ExplorerInformation* card = _explorerWithDamagedEquipment.get()) card->Select();
  HidePopup();
}

}  // namespace burrow
