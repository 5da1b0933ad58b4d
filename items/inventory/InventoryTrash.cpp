// Trash mode of the inventory screen, and the tile of any dropped item emptied.

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/signin/TitleData.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {
// Without a PlayerData the tutorial counts as not running, so the trash buttons stay visible.
bool TutorialRunning() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

// Changes only the tiles, not selectedGroupItems, so the caller must empty that list as well.
// Empty references are skipped.
void Unmark(const std::vector<engine::Ref<InventoryItem>>& row) {
  for (const auto& tile : row) {
    if (tile && tile->IsCurrentlySelected()) tile->set_IsCurrentlySelected(false);
  }
}
}  // namespace

void InventoryManager::AwakeTrash() {
  if (engine::ui::Button* button = trashButton.get()) {
    _trashClickListener = button->onClick.AddListener([this] { HandleTrashButtonClicked(); });
  }
  if (engine::ui::Button* button = cancelTrashButton.get()) {
    _cancelTrashClickListener = button->onClick.AddListener([this] { HandleCancelTrashModeButtonClicked(); });
  }
  GameEvents::OnDropItem.Add(this, &InventoryManager::DropItem);
  InventoryItem::OnSelected.Add(this, &InventoryManager::TrashModeItemSelected);
  // Puts the cancel button and the texts into their off state, however the scene had them set.
  SetTrashMode(false);
}

void InventoryManager::StartTrash() {
  // Read once at the start: a later change of the crafting feature does not reach the text or the
  // picture.
  const bool disassemble = TitleData::craftingData.IsFeatureAvailable();
  if (engine::ui::Text* text = trashModeDisplayText.get()) {
    text->text = disassemble ? kDisassembleSelectedText : kDropSelectedText;
  }
  if (engine::ui::Image* image = trashButtonImage.get()) image->sprite = disassemble ? disassembleSprite : trashSprite;
}

// The two events are static and outlive the screen, so both handlers must go, or the next drop or
// tap would call a destroyed object.
void InventoryManager::DestroyTrash() {
  if (engine::ui::Button* button = trashButton.get()) button->onClick.RemoveListener(_trashClickListener);
  if (engine::ui::Button* button = cancelTrashButton.get()) button->onClick.RemoveListener(_cancelTrashClickListener);
  GameEvents::OnDropItem.Remove(this, &InventoryManager::DropItem);
  InventoryItem::OnSelected.Remove(this, &InventoryManager::TrashModeItemSelected);
}

void InventoryManager::ResetTrash() {
  const bool shown = !TutorialRunning();
  layout::SetActive(_btnTrash, shown);
  layout::SetActive(trashButton, shown);
  // Leaves the mode and forgets the picks whether or not the buttons are shown.
  ToggleTrashMode(false);
}

// Does not touch the picks; ToggleTrashMode is the call that also clears them. The count follows
// the list of picks and not the mode, so it is refreshed here too.
void InventoryManager::SetTrashMode(bool isOn) {
  isInTrashMode = isOn;
  layout::SetActive(cancelTrashButton, isOn);
  layout::SetActive(trashModeDisplayText, isOn);
  ShowTrashCount();
}

void InventoryManager::ShowTrashCount() {
  engine::ui::Text* text = trashModeSelectedItemsText.get();
  if (!text) return;
  const bool any = !selectedGroupItems.empty();
  // Switches the text's parent, so whatever else sits in that holder appears and vanishes with the
  // count.
  if (engine::GameObject* holder = text->gameObject().parent()) holder->SetActive(any);
  if (!any) return;
  std::string count = kItemsSelectedFormat;
  // Replaces the three characters of the placeholder, so two picks read "2 ITEMS SELECTED". The
  // format must contain {0}, since replace throws when find returns npos.
  count.replace(count.find("{0}"), 3, std::to_string(selectedGroupItems.size()));
  text->text = count;
}

// Sets the given state and does not flip the current one. Switching on also starts from an empty
// selection.
void InventoryManager::ToggleTrashMode(bool isOn) {
  ClearTrashSelection();
  SetTrashMode(isOn);
}

// With the mode off, the button turns it on; on without picks, it turns it off; on with picks, it
// asks for confirmation and the mode stays on until the answer.
void InventoryManager::HandleTrashButtonClicked() {
  if (isInTrashMode && !selectedGroupItems.empty()) {
    TryTrashSelectedItems();
    return;
  }
  ToggleTrashMode(!isInTrashMode);
}

void InventoryManager::ClearTrashSelection() {
  // A pick may sit on a backpack tile too: leaving it listed would drop it with the next
  // confirmation.
  Unmark(_items);
  Unmark(_backpackSlotItems);
  selectedGroupItems.clear();
  ShowTrashCount();
}

// Keeps the tile's mark and the list in step. Ids stay in the order of picking and appear once:
// tapping a, c and then a again leaves only c.
void InventoryManager::ToggleItemSelectionInGroup(InventoryItem& slotItemSelected) {
  const std::string& id = slotItemSelected.UID();
  const auto at = std::find(selectedGroupItems.begin(), selectedGroupItems.end(), id);
  if (at != selectedGroupItems.end()) {
    selectedGroupItems.erase(at);
    slotItemSelected.set_IsCurrentlySelected(false);
  } else {
    selectedGroupItems.push_back(id);
    slotItemSelected.set_IsCurrentlySelected(true);
  }
  ShowTrashCount();
}

void InventoryManager::TrashModeItemSelected(std::string, ItemData, bool, InventoryItem& slotItemSelected) {
  // The event is static and also arrives outside trash mode, when a tap must pick nothing. An
  // emptied tile has no UID and cannot be picked.
  if (!isInTrashMode || slotItemSelected.UID().empty()) return;
  // An item in the repair workshop is refused with an event, and the earlier picks stay as they
  // were.
  if (slotItemSelected.PlayerItem().IsItemInRepairWorkshop()) {
    GameEvents::OnErrorTryingDropItemInRepairWorkshop.Invoke();
    return;
  }
  ToggleItemSelectionInGroup(slotItemSelected);
}

void InventoryManager::TryTrashSelectedItems() {
  // With no listener nobody could confirm, so nothing is dropped and the picks remain.
  if (GameEvents::OnTryingDropItem.empty()) return;
  // The answer may come after the screen is gone. The callback therefore holds a reference that it
  // checks, and not a bare this.
  const engine::Ref<InventoryManager> self = refAs<InventoryManager>();
  GameEvents::OnTryingDropItem.Invoke(
      selectedGroupItems,
      [self](std::vector<std::string>& ids, bool grantBlueprints) {
        if (InventoryManager* screen = self.get()) screen->TrashSelectedItems(ids, grantBlueprints);
      },
      nullptr);
}

void InventoryManager::TrashSelectedItems(std::vector<std::string>& dropItemIds, bool grantBlueprints) {
  // The argument may be selectedGroupItems itself, which was handed out by reference with the
  // request. Clearing the selection would then empty it before the drop, so the ids are copied
  // first.
  const std::vector<std::string> dropped = dropItemIds;
  // Marks are removed while the tiles still hold their items; the drop then empties those tiles
  // through DropItem.
  ClearTrashSelection();
  if (PlayerItemsManager* items = PlayerItemsManager::Instance()) items->DropItems(dropped, grantBlueprints);
  SetTrashMode(false);
  if (InventoryStorageTabController* tabs = _storageTabs.get()) tabs->SetDefaultTab();
}

void InventoryManager::DropItem(std::string itemInstanceId) {
  // Emptied tiles have an empty UID, so an empty id would match the first of them.
  if (itemInstanceId.empty()) return;
  for (const auto& tile : _items) {
    if (!tile || tile->UID() != itemInstanceId) continue;
    // The id leaves the shown list before the capacity text is refreshed. The tile is emptied in
    // place and the others do not move up.
    const auto shown = std::find(_storageItems.begin(), _storageItems.end(), itemInstanceId);
    if (shown != _storageItems.end()) _storageItems.erase(shown);
    UpdateStorageCapacityText();
    tile->CleanSlot();
    return;
  }
  for (const auto& tile : _backpackSlotItems) {
    if (!tile || tile->UID() != itemInstanceId) continue;
    // Raised for backpack tiles only; a drop from storage returns above without it. An id that no
    // tile holds falls through both loops and changes nothing.
    GameEvents::OnDropItemFromBackpack.Invoke(itemInstanceId);
    UpdateBackpackCapacityText();
    tile->CleanSlot();
    return;
  }
}

}  // namespace burrow
