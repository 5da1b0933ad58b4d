// The inventory screen's moves: tile and slot taps, equipping and taking off, storage and
// backpack moves and the equipable marks. Nothing is sent here: the player data saves the
// moved items when the screen closes.

#include <algorithm>
#include <cmath>

#include "core/PopupLayout.h"
#include "core/Utils.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/Health.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// Without a player there is no tutorial either, so callers need no null check of their own.
bool TutorialRunning() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}

// Gives nothing when the manager is missing or the id is empty. An empty slot and an unknown item
// thus look alike to the callers, which then count its damage or defence as 0.
std::optional<ItemData> TemplateOf(const std::string& instanceId) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  return items && !instanceId.empty() ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
}

// The owned record names its wearer, as the server's will once the moves are saved.
void MarkWearer(PlayerItemsManager& items, const std::string& instanceId, const std::string& wearer) {
  // Works on a copy, so the change takes effect only through the update below. An id nobody owns
  // comes back with an empty instance id and is skipped, and so is a record that names this wearer
  // already.
  profile::PlayerItem record = items.GetPlayerItemByInstanceId(instanceId);
  if (record.instanceId.empty() || record.characterEquipped == wearer) return;
  record.characterEquipped = wearer;
  items.UpdatePlayerItemData(record, false);
}

// The slot taps and the tiles do nothing on these steps of the first-time tutorial.
bool TutorialStepBlocksSlots() {
  if (!TutorialRunning()) return false;
  switch (TutorialState::CurrentStep()) {
    case FTUEStep::FIRST_INTERACTION_CAROUSEL:
    case FTUEStep::CLOSE_INVENTORY_SECOND_LOOT:
    case FTUEStep::CLOSE_EVENT_LOOT_INVENTORY:
    case FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME:
    case FTUEStep::SELECT_CRATES_BUTTON_FIRST_TIME:
      return true;
    default:
      return false;
  }
}
}  // namespace

// Joins or leaves the tile and dweller events. Leaving also detaches the info pop-up, whose events
// point at this screen. Joining doesn't bring it back: that takes another call of
// SetItemInfoPopup.
void InventoryManager::SubscribeEquip(bool on) {
  if (on) {
    InventoryItem::OnSelected.Add(this, &InventoryManager::ItemSelected);
    OnShowDweller.Add(this, &InventoryManager::ToggleItemEquipableScrims);
    return;
  }
  InventoryItem::OnSelected.Remove(this, &InventoryManager::ItemSelected);
  OnShowDweller.Remove(this, &InventoryManager::ToggleItemEquipableScrims);
  SetItemInfoPopup(nullptr);
}

// Leaves the old pop-up before joining the new one. Setting the same pop-up twice therefore still
// leaves one subscription, where two would run the equip twice for one tap. Null just detaches.
void InventoryManager::SetItemInfoPopup(ItemInfoPopup* popup) {
  if (ItemInfoPopup* old = _itemInfoPopup.get()) {
    old->OnEquip.Remove(this, &InventoryManager::EquipItem);
    old->OnUnequip.Remove(this, &InventoryManager::UnequipItem);
  }
  _itemInfoPopup = popup ? popup->refAs<ItemInfoPopup>() : engine::Ref<ItemInfoPopup>();
  if (popup) {
    popup->OnEquip.Add(this, &InventoryManager::EquipItem);
    popup->OnUnequip.Add(this, &InventoryManager::UnequipItem);
  }
}

// Also false when a parent of the panel is switched off. Unequip uses this to choose between
// storage and backpack.
bool InventoryManager::StoragePanelVisible() const { return _storagePanel && _storagePanel->activeInHierarchy(); }

// The pointer is borrowed from the selected character's record and is null without a character or
// a record, so use it at once and don't keep it.
const UnitInfoData* InventoryManager::ShownUnit() const {
  const CharacterBase* shown = _characterBaseSelected.get();
  return shown ? shown->UnitInfo().get() : nullptr;
}

std::string InventoryManager::ShownUnitUID() const {
  const UnitInfoData* unit = ShownUnit();
  return unit ? unit->UID : std::string();
}

// ---- taps

void InventoryManager::ItemSelected(std::string id, ItemData item, bool fromBackpack, InventoryItem& slotItemSelected) {
  // Trash mode picks tiles instead.
  if (isInTrashMode || !_isOpened) return;
  // The selection is stored before OpenItemInfo, which takes no arguments and reads these fields.
  // The later equip, storage and backpack moves start from them too.
  _currentSelectedItem = item;
  _currentSelectedItemId = id;
  _currentSlotItemSelected = slotItemSelected.refAs<InventoryItem>();
  _itemSelectedFromBackpack = fromBackpack;
  OpenItemInfo();
  ReportTutorialStep();
}

// Offers just the moves that make sense from where the item lies: one in the backpack may go to
// storage, one in storage to the backpack.
void InventoryManager::OpenItemInfo() {
  ItemInfoPopup* popup = _itemInfoPopup.get();
  // The move buttons are the screen's; the pop-up's own stand in when the screen has none.
  const auto shown = [popup](const engine::Ref<engine::GameObject>& own, engine::Ref<engine::ui::Button> ItemInfoPopup::*theirs,
                             bool show) {
    if (own) {
      own->SetActive(show);
    } else if (popup) {
      layout::SetActive(popup->*theirs, show);
    }
  };
  if (_itemSelectedFromBackpack) {
    shown(_btnToBackpack, &ItemInfoPopup::_btnBackpack, false);
    // From the global view the storage button stays hidden, so an item in the backpack can't be
    // sent there.
    shown(_btnToStorage, &ItemInfoPopup::_btnStorage, !_openFromGlobalView);
  } else {
    shown(_btnToStorage, &ItemInfoPopup::_btnStorage, false);
    // The backpack is reached through the header: its button stands while the header does.
    if (const InventoryTabSelector* header = TabSelector()) {
      // Without a header the backpack button is left as it was.
      shown(_btnToBackpack, &ItemInfoPopup::_btnBackpack, header->IsOpen());
    }
  }
  if (popup && _currentSelectedItem)
    popup->Show(*_currentSelectedItem, _characterBaseSelected.get(), _currentSelectedItemId);
}

// Called after a move between storage and backpack. It finds the tile that now shows the item and
// points the selection at it, or at nothing if no tile does. The pop-up is refreshed only if it is
// open already, so a move never opens it.
void InventoryManager::ShowSelectionAtItsPlace(bool inBackpack) {
  _itemSelectedFromBackpack = inBackpack;
  InventoryItem* tile = inBackpack ? GetFirstBackpackItemEquals(_currentSelectedItemId) : GetInventoryItem(_currentSelectedItemId);
  _currentSlotItemSelected = tile ? tile->refAs<InventoryItem>() : engine::Ref<InventoryItem>();
  ItemInfoPopup* popup = _itemInfoPopup.get();
  if (popup && popup->IsOpen()) OpenItemInfo();
}

// Opens the details of what the unit wears in one slot, from where it can be taken off. The checks
// run from the general to the particular: tutorial step, permission for the slot, character, empty
// slot, dead member. A dead member with an empty slot therefore gets the empty-slot warning.
void InventoryManager::ShowItemInfoForUnequip(bool weapon) {
  if (TutorialStepBlocksSlots()) return;
  if (!(weapon ? _canUnequipWeapon : _canUnequipCloth)) return;
  CharacterBase* character = _characterBaseSelected.get();
  if (!character || !character->UnitInfo()) return;
  const std::optional<ItemData>& worn = weapon ? character->Weapon() : character->Cloth();
  if (!worn) {
    if (weapon) {
      ShowNonEquippedWeaponWarning();
    } else {
      ShowNonEquippedClothWarning();
    }
    return;
  }
  if (character->UnitInfo()->IsSquadTeamMemberDead) {
    ShowDeadWarning();
    return;
  }
  _currentSelectedItem = worn;
  _currentSelectedItemId = weapon ? character->UnitInfo()->WeaponEquippedUID : character->UnitInfo()->ClothEquippedUID;
  // A worn item has no tile, so the one from an earlier tap must not stay selected along with it.
  _currentSlotItemSelected = nullptr;
  if (ItemInfoPopup* popup = _itemInfoPopup.get()) popup->ShowEquippedInfo(*worn, character, _currentSelectedItemId);
}

// ---- equipping

void InventoryManager::EquipItem(ItemData, UnitInfoData&) { EquipSelectedItem(); }

// Puts the selected item on the shown unit. It takes the item from the stored selection and not
// from the pop-up's arguments, and returns before anything changes if the character, its record or
// the selection is missing. The order of the steps counts: the old state is read first, the new
// item leaves its place before the old one goes back, and the figures are drawn last.
void InventoryManager::EquipSelectedItem() {
  CharacterBase* character = _characterBaseSelected.get();
  CharacterBase* mirror = _mirrorCharacter.get();
  if (!character || !character->UnitInfo() || !_currentSelectedItem) return;
  // Copies, because listeners of the events raised below may change the selection while this
  // method still needs the item and its id.
  const ItemData item = *_currentSelectedItem;
  const std::string id = _currentSelectedItemId;
  const std::string unit = character->UnitInfo()->UID;
  const bool weapon = item.Type == ItemData::ItemType::WEAPON;
  const bool cloth = item.Type == ItemData::ItemType::EQUIPMENT;
  PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Decides only whether the owned items are changed here. The events and the display go ahead
  // either way.
  const bool modelChanges = items && items->FeatureAvailable();

  // 1. What the unit wears now, and its health.
  const std::optional<ItemData> oldWeapon = TemplateOf(character->WeaponID());
  const std::optional<ItemData> oldCloth = TemplateOf(character->ClothID());
  const int oldDefense = oldCloth ? static_cast<int>(oldCloth->Defense) : 0;
  // The health component has the live value. The record stands in when the character has no such
  // component.
  float health =
      character->health() ? character->health()->CurrentHealth() : static_cast<float>(character->UnitInfo()->Health);
  // Read now, before the character is dressed anew, since afterwards the same call would give the
  // new item's id. It stays empty for an item that is neither weapon nor outfit, so nothing is
  // sent back then.
  const std::string replaced = weapon ? character->WeaponID() : cloth ? character->ClothID() : std::string();

  // 2. The slot and the difference.
  SlotParts& slot = weapon ? _weaponSlot : _clothSlot;
  if (slot.icon) {
    slot.icon->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{item.IconName()});
    slot.icon->color = engine::Color::white();
  }
  layout::SetActive(slot.alert, false);
  if (slot.level) {
    slot.level->text = "LVL " + std::to_string(item.LevelTrainingRequired);
    slot.level->gameObject().SetActive(true);
  }
  if (weapon) {
    // An empty slot counts as 0, so the first weapon shows its full damage as the gain.
    ShowDpsDifference(item.GetWeaponDPS() - (oldWeapon ? oldWeapon->GetWeaponDPS() : 0));
  } else if (cloth) {
    const PlayerData* player = PlayerData::Instance();
    const float rowMax =
        player ? static_cast<float>(player->GetTrainingSettingsData(*character->UnitInfo()).newInitialMaxHealth) : 0;
    // The gain in health is the difference in defence: an outfit of 25 over one of 10 shows 15,
    // and a weaker outfit gives a negative number.
    ShowHpDifference(static_cast<int>(item.Defense) - oldDefense);
    // Changing outfits doesn't heal. The health from before is kept and only cut to the new
    // maximum, which is the outfit's defence plus the training row's health. With a defence of 30
    // and a row of 100, a health of 150 becomes 130 and one of 90 stays 90.
    health = std::min(health, item.Defense + rowMax);
  }

  // 3. Out of storage or the backpack.
  if (!_itemSelectedFromBackpack) {
    // The storage side uses the tile remembered from the tap. That reference is cleared at the end
    // of this method, so a repeated call finds no tile and doesn't take the item out of storage
    // twice.
    if (InventoryItem* tile = _currentSlotItemSelected.get()) {
      tile->CleanSlot();
      OnEquipItemFromStorage.Invoke(id, unit);
      if (modelChanges) items->EquipItemFromStorage(id, unit);
    }
  } else if (InventoryItem* tile = GetFirstBackpackItemEquals(id)) {
    OnEquipItemFromBackpack.Invoke(id, unit);
    if (modelChanges) items->EquipItemFromBackpack(id, unit);
    // Emptied at once, so a second tap cannot move it again.
    tile->CleanSlot();
    UpdateBackpackCapacityText();
  }

  // 4. The replaced item's way back.
  if (!replaced.empty()) ItemBack(replaced, std::nullopt, _itemSelectedFromBackpack);
  // The old item is released before the new one is claimed. Should both ids be the same, the
  // record still ends up naming this unit.
  if (modelChanges) {
    if (!replaced.empty()) MarkWearer(*items, replaced, PlayerItemsManager::kNobody);
    MarkWearer(*items, id, unit);
  }

  // 5, 6. Animation and pips.
  if (weapon) UpdateCharacterAnimation(item.TypeWeapon);
  if (items) {
    const profile::PlayerItem record = items->GetPlayerItemByInstanceId(id);
    // At a durability of 0, which an unknown record may also have, the pips are left as they are.
    if (record.durability > 0) ShowDurability(record.durability, weapon);
  }

  // 7, 8. The display character takes it, and the unit's character follows.
  OnEquipItem.Invoke(id, item);
  // Copies the display character's outfit to the unit's own character. It has to follow the equip
  // event, in which the display character changes, and come before the damage figure, which is
  // worked out from the unit's character.
  if (mirror) CopyTo(*mirror, *character, false);
  if (_txtDamage) _txtDamage->text = std::to_string(GetCharacterDPS(*character));

  // 9, 10. Health as before the outfit, at most its new maximum; the view. The display
  // character raised the record's maximum: the unit's own health takes it now, not at the
  // next opening.
  if (cloth && character->health()) {
    // The maximum goes first, so that the current health is set against the new outfit's limit and
    // not the old one's.
    character->health()->set_MaxHealth(static_cast<float>(character->UnitInfo()->MaxHealth));
    character->health()->set_CurrentHealth(health);
  }
  if (const std::shared_ptr<UnitInfoData>& record = character->UnitInfo()) {
    ShowHealth(static_cast<float>(record->Health), static_cast<float>(record->MaxHealth));
  }
  // Once the first item has been equipped, the screen may be closed.
  if (_firstItemEquiped) layout::SetActive(_btnCloseMainInventory, true);
  ShowCharacterPower();
  ShowRarityEquipped();
  LoadStatsUI();
  // Stops the run of an earlier equip, so that quick changes leave a single routine working on the
  // weapon layer.
  StopCoroutine(_weaponLayerRoutine);
  _weaponLayerRoutine = StartCoroutine(FixWeaponLayer());

  // 11 to 13.
  OnItemWasEquippedToCharacter.Invoke(unit, id, item);
  // Outside the tutorial, equipping an assault weapon ends the help for the first equipment. Both
  // hooks may be unset, so each is tested before it is called.
  if (!TutorialRunning() && needHelpFirstEquipment && needHelpFirstEquipment() && Utils::ItemIsAnAssaultWeapon(item) &&
      stopHelpFirstEquipment) {
    stopHelpFirstEquipment();
  }
  UpdateDamageTypeIcon();
  // The details stay open on the item, now worn: only its unequip is left.
  if (ItemInfoPopup* popup = _itemInfoPopup.get(); popup && popup->IsOpen()) {
    popup->ShowEquippedInfo(item, character, id);
  }
  // The item is worn now and no longer belongs to a tile.
  _currentSlotItemSelected = {};
}

// Only announces where the item goes, and leaves showing it there to the listeners. A full storage
// turns the item over to the backpack, whichever place was asked for.
void InventoryManager::ItemBack(const std::string& id, const std::optional<ItemData>&, bool toBackpack) {
  engine::Log::Info(std::string("<color=yellow>ItemBack</color> item should go back to ") +
                    (toBackpack ? "Backpack" : "Storage"));
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const std::string unit = ShownUnitUID();
  if (toBackpack || (items && items->IsStorageFull())) {
    OnBackItemToBackpack.Invoke(id, unit);
  } else {
    OnBackItemToStorage.Invoke(id, unit);
  }
}

// ---- taking off

void InventoryManager::UnequipItem(ItemData item, UnitInfoData&) {
  // Items of any other type pass both tests and nothing happens.
  if (item.Type == ItemData::ItemType::WEAPON) UnequipWeapon();
  if (item.Type == ItemData::ItemType::EQUIPMENT) UnequipCloth();
}

// Takes off what the display character wears in one slot. The item goes to storage while the
// storage panel is visible and to the backpack otherwise. Every check that can stop the move comes
// before the first change, so a refused one leaves the unit dressed.
void InventoryManager::Unequip(bool weapon) {
  if (!(weapon ? _canUnequipWeapon : _canUnequipCloth)) return;
  PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Read once and kept, so the fullness check, the move and the capacity text all mean the same
  // place even if a listener hides the panel on the way.
  const bool toStorage = StoragePanelVisible();
  // Only the place the item would go to is checked. A full one raises its event and ends the move.
  if (toStorage && items && items->IsStorageFull()) {
    OnStorageFull.Invoke();
    return;
  }
  if (!toStorage && items && items->IsBackpackFull()) {
    OnBackpackFull.Invoke();
    return;
  }
  CharacterBase* mirror = _mirrorCharacter.get();
  CharacterBase* character = _characterBaseSelected.get();
  if (!mirror || !character || !character->UnitInfo()) return;
  // A copy and not a reference, since the item is still needed for the last events, after the
  // display character has given it up.
  const std::optional<ItemData> worn = weapon ? mirror->Weapon() : mirror->Cloth();
  if (!worn) return;
  const std::string id = weapon ? mirror->WeaponID() : mirror->ClothID();
  const std::string unit = character->UnitInfo()->UID;

  // 4. Sound, selection, difference and the empty slot.
  PlaySceneSfx(weapon ? Sfx::UNEQUIP_WEAPON : Sfx::UNEQUIP_CLOTH);
  // The item taken off becomes the selected one, so equipping it again or moving it starts from
  // here.
  _currentSelectedItem = worn;
  _currentSelectedItemId = id;
  if (weapon) {
    // The whole worth of the item is lost, so the difference is its own figure with the sign
    // turned: a weapon of 12 shows -12.
    ShowDpsDifference(-worn->GetWeaponDPS());
  } else {
    ShowHpDifference(-static_cast<int>(worn->Defense));
  }
  SlotParts& slot = weapon ? _weaponSlot : _clothSlot;
  if (slot.icon) {
    slot.icon->sprite = slot.emptySprite;
    // The empty slot's picture is drawn at 30 percent opacity, where an equipped item's icon is
    // drawn in full.
    slot.icon->color = engine::Color{1, 1, 1, 0.3f};
  }
  layout::SetActive(slot.alert, true);
  layout::SetActive(slot.level, false);

  // 5. Into storage or the backpack.
  const bool modelChanges = items && items->FeatureAvailable();
  if (toStorage) {
    // The event is raised whether or not the item feature is available. The owned items are
    // changed only when it is.
    OnUnequipItemToStorage.Invoke(id, unit);
    if (modelChanges) items->UnequipItemToStorage(id, unit);
  } else {
    OnUnequipItemToBackpack.Invoke(id, unit);
    if (modelChanges) items->UnequipItemToBackpack(id, unit);
  }
  if (modelChanges) MarkWearer(*items, id, PlayerItemsManager::kNobody);

  // 6, 7.
  const std::string stillWorn = weapon ? character->WeaponID() : character->ClothID();
  // This asks the unit's character and not the display one. The unit's character is updated only
  // by CopyTo further down, so it can still carry the item here, and then ItemBack announces the
  // way back. With nothing left on it, only the capacity text needs renewing.
  if (!stillWorn.empty()) {
    ItemBack(stillWorn, std::nullopt, !toStorage);
  } else if (toStorage) {
    UpdateStorageCapacityText();
  } else {
    UpdateBackpackCapacityText();
  }
  HideDurability(weapon);

  // 8 to 10.
  OnUnequipItem.Invoke(id, *worn);
  // The display character gives the item up in the event before this, and the copy passes that on.
  // The damage, health and power figures below rely on it.
  CopyTo(*mirror, *character, false);
  if (_txtDamage) _txtDamage->text = std::to_string(GetCharacterDPS(*character));
  // Only an outfit adds to the maximum health, so taking off a weapon leaves health alone.
  if (!weapon) {
    UpdateHealth(*character);
    const UnitInfoData& record = *character->UnitInfo();
    ShowHealth(static_cast<float>(record.Health), static_cast<float>(record.MaxHealth));
  }
  ShowCharacterPower();
  ShowRarityEquipped();
  LoadStatsUI();
  if (weapon) UpdateCharacterAnimation(ItemData::WeaponType::NONE);
  OnItemWasUnequippedToCharacter.Invoke(unit, id, *worn);
  UpdateDamageTypeIcon();
}

// Brings the maximum back to the training row's own health after an outfit comes off, and cuts the
// current health to it. With a row of 100, 130 of 150 becomes 100 of 100, while 60 of 150 becomes
// 60 of 100. Without a record or a player nothing changes.
void InventoryManager::UpdateHealth(CharacterBase& character) {
  const std::shared_ptr<UnitInfoData>& record = character.UnitInfo();
  const PlayerData* player = PlayerData::Instance();
  if (!record || !player) return;
  const int rowMax = player->GetCurrentTrainingSettingsData(*record).newInitialMaxHealth;
  record->MaxHealth = rowMax;
  record->Health = std::min(record->Health, rowMax);
  // The record and the live component both hold the health, so both get the same numbers.
  if (Health* health = character.health()) {
    health->set_MaxHealth(static_cast<float>(record->MaxHealth));
    health->set_CurrentHealth(static_cast<float>(record->Health));
  }
  engine::Log::Info("Update health after unequip: " + std::to_string(record->Health) + "/" +
                    std::to_string(record->MaxHealth));
}

// ---- storage and backpack

void InventoryManager::SendToStorage() {
  // A full storage is refused before any tile changes, so the item stays in the backpack.
  PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (items && items->IsStorageFull()) {
    OnStorageFull.Invoke();
    return;
  }
  // A copy, since the selection may change while the events below are handled.
  const std::string id = _currentSelectedItemId;
  if (id.empty()) return;
  AddItemToStorage(id);
  OnSendItemFromBackpackToStorage.Invoke(id, ShownUnitUID());
  if (items && items->FeatureAvailable()) items->SendItemFromBackpackToStorage(id);
  // The backpack tile that showed it is emptied, so a second tap cannot move it again.
  if (InventoryItem* tile = GetFirstBackpackItemEquals(id)) tile->CleanSlot();
  UpdateBackpackCapacityText();
  // Comes after the backpack tile is emptied, so that the selection and an open pop-up follow the
  // item to its storage tile and offer the backpack as the next move.
  ShowSelectionAtItsPlace(false);
  ReportTutorialStep();
}

// The way from storage to the backpack. A full backpack or a missing selection stops it before
// anything is shown or moved.
void InventoryManager::SendToBackpack() {
  PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (items && items->IsBackpackFull()) {
    OnBackpackFull.Invoke();
    return;
  }
  const std::string id = _currentSelectedItemId;
  if (id.empty() || !_currentSelectedItem) return;
  // -1 asks for the first free, unlocked backpack tile.
  ShowBackpackItem(id, *_currentSelectedItem, -1);
  OnSendItemFromStorageToBackpack.Invoke(id, ShownUnitUID());
  if (items && items->FeatureAvailable()) items->SendItemFromStorageToBackpack(id);
  UpdateBackpackCapacityText();
  ShowSelectionAtItsPlace(true);
}

// Shows an item on the first free storage tile. It changes only the tile: the owned items are
// moved by the caller. With no free tile it returns without showing anything.
void InventoryManager::AddItemToStorage(const std::string& instanceId) {
  const int index = GetNextAvailableMainInventorySlot();
  if (index < 0) return;
  // Not null, because the search above returns only tiles that exist.
  InventoryItem* tile = _items[static_cast<size_t>(index)].get();
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const std::optional<ItemData> data = items ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
  tile->LoadData(instanceId, data, true, 0);
  tile->Show(data, false);
  tile->ShowInventoryItem(true);
  tile->set_IsAvailable(true);
}

// Shows an item on a backpack tile. An index of 0 or more is taken as given, even if that tile
// holds something already, while a negative one searches for a free tile.
void InventoryManager::ShowBackpackItem(const std::string& id, const ItemData& itemData, int slotIndex) {
  const int index = slotIndex >= 0 ? slotIndex : GetNextAvailableBackpackSlot();
  // The negative test has to come first: -1, the answer for a full backpack, would turn into a
  // huge number in the cast to size_t.
  if (index < 0 || static_cast<size_t>(index) >= _backpackSlotItems.size()) return;
  InventoryItem* tile = _backpackSlotItems[static_cast<size_t>(index)].get();
  if (!tile) return;
  tile->LoadData(id, itemData, true, 0);
  tile->Show(itemData, false);
  tile->ShowInventoryItem(true);
  tile->set_IsAvailable(true);
}

int InventoryManager::GetNextAvailableBackpackSlot() const {
  for (size_t i = 0; i < _backpackSlotItems.size(); ++i) {
    const InventoryItem* tile = _backpackSlotItems[i].get();
    // A locked tile is empty as well but isn't a place the player may use yet, so emptiness alone
    // isn't enough.
    if (tile && !tile->Data() && !tile->IsLocked()) return static_cast<int>(i);
  }
  return -1;
}

// The storage counterpart of the backpack search. Here a tile without data is free, and no lock is
// asked about.
int InventoryManager::GetNextAvailableMainInventorySlot() const {
  for (size_t i = 0; i < _items.size(); ++i) {
    const InventoryItem* tile = _items[i].get();
    if (tile && !tile->Data()) return static_cast<int>(i);
  }
  return -1;
}

InventoryItem* InventoryManager::GetFirstBackpackItemEquals(const std::string& id) const {
  for (const auto& tile : _backpackSlotItems) {
    // A tile must hold data to match, so one just emptied isn't found, whatever id it may still
    // carry. This is what stops a second tap from moving the same item again.
    if (tile && tile->Data() && tile->UID() == id) return tile.get();
  }
  return nullptr;
}

// Does the same for the storage tiles. Null means that no tile there shows the item.
InventoryItem* InventoryManager::GetInventoryItem(const std::string& id) const {
  for (const auto& tile : _items) {
    if (tile && tile->Data() && tile->UID() == id) return tile.get();
  }
  return nullptr;
}

void InventoryManager::ShowBackpackFullMessage() { OnBackpackFull.Invoke(); }

// ---- equipable marks

void InventoryManager::ToggleItemEquipableScrims(UnitInfoData& selectedUnit) {
  // Runs whenever a dweller is shown, because the marks depend on that unit's training level. Only
  // the storage tiles are marked.
  for (const auto& tile : _items) {
    InventoryItem* t = tile.get();
    if (!t) continue;
    // Equal levels are enough: a unit at level 5 may wear an item that needs 5, one at level 3 may
    // not. A tile without an item counts as equipable, so it carries no mark over from an item it
    // held before.
    t->set_IsEquipable(!(t->Data() && selectedUnit.TrainingLevel < t->Data()->LevelTrainingRequired));
  }
}

}  // namespace burrow
