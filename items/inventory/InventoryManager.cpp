/*
 * Opens, fills and closes the inventory screen for one unit at a time. The ways in, from a unit in
 * the shelter, the squad on the global view or the footer, meet in LoadCharacter(), which copies
 * the unit onto a mirror character. While the mirror is followed, each equip on it is copied back
 * to the unit, and Close() copies a last time before it empties the mirror. Tiles are drawn from
 * the lists of PlayerItemsManager and redrawn on its change event. No way in works until
 * _canBeOpened is set, and tutorial steps can narrow what may be tapped.
 */
#include "items/inventory/InventoryManager.h"

#include <cstdio>
#include <stdexcept>

#include "backend/records/ProfileRecordsState.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryWidgets.h"
#include "items/inventory/ItemInfoPopup.h"
#include "player/GameSceneManagers.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// An empty reference is skipped, so callers can switch widgets that a scene has not set without
// checking each one.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}
// For references to a plain object; as a non-template it is preferred over the one above, which
// goes through the component's gameObject().
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

// Only raises the exception event and returns. The caller carries on after it, so a catch block
// that calls this ends the failure there.
void Report(ErrorManager::GameExceptionType type, std::string message) {
  GameEvents::OnThrowException.Invoke(
      ErrorManager::GameException{ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, type, std::move(message)});
}

// Puts the value in place of the first "{0}", which is the 3 characters replaced; text without the
// mark comes back unchanged. For example "name: '{0}'" with "Storage" gives "name: 'Storage'".
std::string Replace(std::string text, const std::string& value) {
  const size_t at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// Walks the roster's characters and passes over empty entries and those without a record. Returns
// null when there is no roster or no match, and the callers have to handle that.
CharacterBase* CharacterOf(const std::string& uid) {
  const DwellersManager* roster = DwellersManager::Instance();
  if (!roster) return nullptr;
  for (CharacterBase* c : roster->Characters) {
    if (c && c->UnitInfo() && c->UnitInfo()->UID == uid) return c;
  }
  return nullptr;
}

// Without player data this is false, and the opening that asks then counts as a squad view.
bool InShelterView() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->CurrentScreen() == ScreenType::ZIZERIZ;
}

bool TutorialRunning() {
  const PlayerData* player = PlayerData::Instance();
  return player && player->FTUEInProgress();
}
}  // namespace

// ---- life

void InventoryManager::Awake() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
  SetShown(_renderedCharacterGreyOut, false);
  SetShown(_dpsDifference.root, false);
  SetShown(_hpDifference.root, false);
  SetShown(_lootPanel, false);
  SetShown(_collectButton, false);
  SetShown(_backpackAlert, false);
  for (const auto& g : _graphics) SetShown(g, false);
  SetShown(_backpackPanel, false);
  // The screen starts with storage shown and the backpack panel hidden. The equip moves depend on
  // this panel's state, as it decides where an item goes.
  SetShown(_storagePanel, true);

  if (InventoryCarouselSelector* carousel = _carousel.get()) {
    carousel->OnNext.Add(this, &InventoryManager::LoadNextCharacter);
    carousel->OnPrevious.Add(this, &InventoryManager::LoadPrevCharacter);
  }
  ExplorerInformation::OnSelect.Add(this, &InventoryManager::ExplorerInformationSelected);
  // This subscription is made only if the item model exists when Awake() runs; ItemsChanged()
  // hangs on it.
  if (PlayerItemsManager* items = PlayerItemsManager::Instance()) items->PropertyChanged.Add(this, &InventoryManager::ItemsChanged);
  GameEvents::OnSelectedCharacterForShowingInventory.Add(this, &InventoryManager::CharacterSelectedToShowInventory);
  // The event passes an argument that StartGame() does not take, hence the lambda. A lambda cannot
  // be named again for Remove(), so OnDestroy() drops it with RemoveAll(this); the same goes for
  // OnShowNewEventLocation below.
  GameEvents::StartGame.Add(this, [this](PlayerData&) { StartGame(); });
  GameEvents::FirstTrainBlockUnlocked.Add(this, &InventoryManager::AllowOpening);
  GameEvents::OnSelectedExploringTeamAtGlobalView.Add(this, &InventoryManager::ShowExploringTeam);
  GameEvents::OnFTUEStepWasCompleted.Add(this, &InventoryManager::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &InventoryManager::FTUEResetState);
  GameEvents::OnShowNewEventLocation.Add(this, [this](GlobalLocationData&) { CloseOnNewEventLocation(); });
  GameEvents::OnResumeFTUEOpenInventory.Add(this, &InventoryManager::OpenInventoryFromResumingFTUE);
  GameEvents::OnOpenWarehouse.Add(this, &InventoryManager::ShowFromFooterAccess);
  GameEvents::OnDwellerWasRevived.Add(this, &InventoryManager::DwellerWasRevived);
  GameEvents::OnFinishSpeedUpRepairSlotWatchAd.Add(this, &InventoryManager::LoadStorageItems);
  AwakeTrash();
  SubscribeEquip(true);
}

void InventoryManager::Start() {
  // Keeps the holder's y and z and moves x to 10000, which gives a place far off the screen for
  // the model.
  if (CharacterBase* holder = _showableCharacter.get()) {
    _characterModelPositionOutsideScreen = holder->gameObject().transform().localPosition;
    _characterModelPositionOutsideScreen.x = 10000;
  }
  // The warnings must start at alpha 0, because ShowWarning() takes a higher value to mean that
  // one is already on show.
  for (const auto* group : {&_popupWeaponNonEquipped, &_popupClothNonEquipped, &_popupUnitDead, &_popupTabStorage}) {
    if (*group) (*group)->alpha = 0;
  }
  StartTrash();
}

void InventoryManager::OnDestroy() {
  // Undoes the subscriptions of Awake() one by one. The static events outlive this object, so
  // every Add() there needs its counterpart here or the event would call into a destroyed manager.
  if (InventoryCarouselSelector* carousel = _carousel.get()) {
    carousel->OnNext.Remove(this, &InventoryManager::LoadNextCharacter);
    carousel->OnPrevious.Remove(this, &InventoryManager::LoadPrevCharacter);
  }
  ExplorerInformation::OnSelect.Remove(this, &InventoryManager::ExplorerInformationSelected);
  if (PlayerItemsManager* items = PlayerItemsManager::Instance()) items->PropertyChanged.Remove(this, &InventoryManager::ItemsChanged);
  GameEvents::OnSelectedCharacterForShowingInventory.Remove(this, &InventoryManager::CharacterSelectedToShowInventory);
  GameEvents::StartGame.RemoveAll(this);
  GameEvents::FirstTrainBlockUnlocked.Remove(this, &InventoryManager::AllowOpening);
  GameEvents::OnSelectedExploringTeamAtGlobalView.Remove(this, &InventoryManager::ShowExploringTeam);
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &InventoryManager::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &InventoryManager::FTUEResetState);
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  GameEvents::OnResumeFTUEOpenInventory.Remove(this, &InventoryManager::OpenInventoryFromResumingFTUE);
  GameEvents::OnOpenWarehouse.Remove(this, &InventoryManager::ShowFromFooterAccess);
  GameEvents::OnDwellerWasRevived.Remove(this, &InventoryManager::DwellerWasRevived);
  GameEvents::OnFinishSpeedUpRepairSlotWatchAd.Remove(this, &InventoryManager::LoadStorageItems);
  DestroyTrash();
  SubscribeEquip(false);
  // The mirror is a separate object that may live on, so a screen destroyed while open must stop
  // listening to it as well.
  FollowMirror(false);
}

void InventoryManager::StartGame() {
  // Until this is set, all three ways to open the screen return at once.
  _canBeOpened = true;
  if (ExploringTeamInformation* squad = _exploringTeamInformation.get()) squad->Hide();
  if (ZizerizTeamInformation* room = _zizerizTeamInformation.get()) room->ToggleShowHide(false);
  StartCoroutine(HideLootPanelNextFrame());
}

// Waits one frame before hiding, so the panel ends up hidden even if something else turns it on
// during the frame in which the game starts.
engine::Routine InventoryManager::HideLootPanelNextFrame() {
  co_await engine::NextFrame{};
  SetShown(_lootPanel, false);
}

// Prefers the selector that was set and falls back to one on the same object; the result can be
// null.
InventoryTabSelector* InventoryManager::TabSelector() const {
  if (_tabSelector) return _tabSelector.get();
  return gameObject().GetComponent<InventoryTabSelector>();
}

// Close() leaves this reference in place, so a unit returned here does not mean that the screen is
// open. Use IsOpen() for that.
CharacterBase* InventoryManager::ShownCharacter() const { return _characterBaseSelected.get(); }

// Makes one storage tile under the holder. Returns null if the template gives no object or the
// object has no InventoryItem, so callers must check.
InventoryItem* InventoryManager::BuildTile(int index) {
  engine::GameObject* holder = _tileHolder.get();
  engine::GameObject* tile = engine().Instantiate(_tileTemplate);
  if (!tile) return nullptr;
  if (holder) tile->SetParent(holder);
  char name[16];
  // Index 7 gives "Slot_007" and 1000 gives "Slot_1000". The 16 bytes hold the prefix of 5, the up
  // to 10 digits of an index and the terminator.
  std::snprintf(name, sizeof name, "Slot_%03d", index);
  tile->set_name(name);
  InventoryItem* item = tile->GetComponent<InventoryItem>();
  if (item && _placeTile) _placeTile(*item, index);
  return item;
}

void InventoryManager::Init() {
  // Tiles are built in the first call only; later calls just clean and number the existing ones
  // again.
  if (!_inventorySlotsGenerated) {
    _items.clear();
    engine::GameObject* holder = _tileHolder.get();
    for (int i = 0; i < _maxInventoryItems; ++i) {
      InventoryItem* tile = nullptr;
      // The holder may already contain the first two tiles, and these are taken over instead of
      // built. With one child in it, tile 0 is reused and tile 1 is built.
      if (i < 2 && holder && static_cast<size_t>(i) < holder->children().size()) {
        tile = holder->children()[static_cast<size_t>(i)]->GetComponent<InventoryItem>();
        if (tile && _placeTile) _placeTile(*tile, i);
      } else {
        tile = BuildTile(i);
      }
      // A tile that could not be made still gets an empty entry, so that an index into _items
      // stays the same as the slot number.
      _items.push_back(tile ? tile->refAs<InventoryItem>() : engine::Ref<InventoryItem>());
    }
    _inventorySlotsGenerated = true;
  }
  // During the tutorial the mark of the first equip has to survive a new Init(), because Close()
  // reads it to raise FirstItemEquiped.
  if (!TutorialRunning()) _firstItemEquiped = false;
  for (size_t i = 0; i < _items.size(); ++i) {
    if (InventoryItem* tile = _items[i].get()) {
      tile->Unlocked();
      tile->CleanSlot();
      tile->set_SlotIndex(static_cast<int>(i));
    }
  }
  for (size_t i = 0; i < _backpackSlotItems.size(); ++i) {
    InventoryItem* tile = _backpackSlotItems[i].get();
    if (!tile) continue;
    // Tiles past the capacity are locked: with a capacity of 3 and five tiles, indices 3 and 4
    // are. They are cleaned and numbered like the others.
    if (static_cast<int>(i) >= _backpackCapacity) {
      tile->Locked();
    } else {
      tile->Unlocked();
    }
    tile->CleanSlot();
    tile->set_SlotIndex(static_cast<int>(i));
  }
  for (size_t i = 0; i < _lootSlotItems.size(); ++i) {
    if (InventoryItem* tile = _lootSlotItems[i].get()) {
      tile->Unlocked();
      tile->CleanSlot();
      tile->set_SlotIndex(static_cast<int>(i));
    }
  }
  // The handlers get the pivots by dereference, so the event is raised only when all three are
  // set.
  if (_pivotFood && _pivotSC && _pivotHC) GameEvents::OnInitializedBackpack.Invoke(*_pivotFood, *_pivotSC, *_pivotHC);
  _wasInitialized = true;
  GameSceneManagers::Announce("InventoryManager");
}

// ---- loading a unit

void InventoryManager::PrepareFromRecord(CharacterBase& character) {
  // Brings the character in line with its saved record before it is shown: maximum and current
  // health first, then the items named by the data. Without a record or a health object the health
  // is left alone, but the equip step still runs.
  if (const std::shared_ptr<UnitInfoData>& record = character.UnitInfo()) {
    if (Health* health = character.health()) {
      health->set_MaxHealth(static_cast<float>(record->MaxHealth));
      health->set_CurrentHealth(static_cast<float>(record->Health));
    }
  }
  character.EquipBasedOnData();
}

void InventoryManager::FollowMirror(bool follow) {
  CharacterBase* mirror = _mirrorCharacter.get();
  // Remembers whether the handler is attached, so repeated calls neither attach it twice, which
  // would copy each equip twice, nor remove it twice. If the mirror is gone the flag is reset, and
  // a new mirror can then be followed.
  if (!mirror || follow == _followingMirror) {
    if (!mirror) _followingMirror = false;
    return;
  }
  if (follow) {
    mirror->OnItemEquiped.Add(this, &InventoryManager::MirrorEquipped);
  } else {
    mirror->OnItemEquiped.Remove(this, &InventoryManager::MirrorEquipped);
  }
  _followingMirror = follow;
}

// Copies the mirror onto the unit, the opposite direction to LoadCharacter(). The event's
// arguments are not needed, as the whole state is copied.
void InventoryManager::MirrorEquipped(std::string, ItemData) {
  CharacterBase* mirror = _mirrorCharacter.get();
  CharacterBase* original = _characterBaseSelected.get();
  if (mirror && original) CopyTo(*mirror, *original, false);
}

void InventoryManager::LoadCharacter(CharacterBase& character) {
  // The previous unit's routines must not land on this one's model.
  StopUnitRoutines();
  // Following must stop before the selected unit changes and the copy below begins. An equip
  // raised on the mirror during that copy would otherwise be written back onto the new unit while
  // the mirror is still half filled.
  FollowMirror(false);
  _characterBaseSelected = character.refAs<CharacterBase>();
  _originalCharacter = _characterBaseSelected;
  UpdateCharacterModel(true);
  if (CharacterBase* mirror = _mirrorCharacter.get()) CopyTo(character, *mirror, true);
  if (engine::ui::Text* name = _txtName.get()) name->text = character.UnitInfo() ? character.UnitInfo()->BaseData.Name : "";
  // From here on the mirror matches the unit, so its equips may be passed on again.
  FollowMirror(true);
  if (const std::shared_ptr<UnitInfoData>& record = character.UnitInfo()) {
    ShowHealth(static_cast<float>(record->Health), static_cast<float>(record->MaxHealth));
  }
  LoadIcons();
  ShowCharacterStats();
  for (const auto& g : _graphics) SetShown(g, true);
}

void InventoryManager::CharacterSelectedToShowInventory(const std::string& dwellerUID) {
  if (!_canBeOpened) return;
  const DwellersManager* roster = DwellersManager::Instance();
  const std::shared_ptr<UnitInfoData> record = roster ? roster->GetDwellerDataByUID(dwellerUID) : nullptr;
  CharacterBase* character = CharacterOf(dwellerUID);
  // The room lookup is a replaceable function that may be unset, and it needs the record for the
  // room's id. A missing record or function gives a null room, which the check below turns into a
  // warning.
  ZizerizModuleData* room = record && DwellersManager::findRoom ? DwellersManager::findRoom(record->ModuleUID) : nullptr;
  if (!record || !character || !room) {
    engine::Log::Warning("The inventory has no character or room to show for '" + dwellerUID + "'");
    return;
  }
  // The checks for a missing record, character or room are done by now, so a refused call has left
  // the screen as it was.
  LoadStorageItems();
  if (_firstTimeOpened) {
    _firstTimeOpened = false;
    GameEvents::OpenInventoryFirstTime.Invoke();
  }
  _isOpened = true;
  _viewType = InShelterView() ? InventoryViewType::ZIZERIZ : InventoryViewType::SQUAD;
  _openFromGlobalView = false;
  ResetTrash();
  OnOpen.Invoke();
  PrepareFromRecord(*character);
  _characterBaseSelected = character->refAs<CharacterBase>();
  // A unit in the barracks is shown with the squad's row, one in another room with the list of
  // that room. The one not used is hidden, since the previous opening may have left it visible.
  if (room->Type() == ZizerizModuleSettingData::ZizerizModuleTypes::BARRACKS) {
    if (ExploringTeamInformation* squad = _exploringTeamInformation.get()) {
      squad->Refresh();
      squad->Show();
    }
    if (ZizerizTeamInformation* list = _zizerizTeamInformation.get()) list->ToggleShowHide(false);
  } else {
    if (ExploringTeamInformation* squad = _exploringTeamInformation.get()) squad->Hide();
    if (ZizerizTeamInformation* list = _zizerizTeamInformation.get()) {
      list->Refresh(room);
      list->ToggleShowHide(true);
    }
  }
  SetShown(_lootPanel, false);
  SetShown(_storagePanel, true);
  LoadCharacter(*character);
  ShowCharacterPower();
  // The opened unit comes first, so that the carousel's index 0 is the one on show, followed by
  // its room mates in the room's order. For a room with A, B and C, opening B gives B, A, C.
  _carouselCharacters = {character};
  for (const std::string& uid : room->DwellersInside) {
    if (uid == dwellerUID) continue;
    if (CharacterBase* other = CharacterOf(uid)) _carouselCharacters.push_back(other);
  }
  if (InventoryCarouselSelector* carousel = _carousel.get()) carousel->LoadCharacters(_carouselCharacters);
  HideDpsDifference();
  HideHpDifference();
  // The canvas comes on only after the unit, the tiles and the carousel are filled, so nothing of
  // the previous opening shows through.
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
  ChangeInventoryLayoutForFooter(true);
  OnShowDweller.Invoke(*record);
}

void InventoryManager::ExploringTeamSelectedAtGlobalView(UnitInfoData* data) {
  if (!_canBeOpened) return;
  // Missing data is thrown as an exception and reported once at the end. The canvas and _isOpened
  // are set after the last of these checks, so a closed screen stays closed when no unit is found.
  try {
    LoadStorageItems();
    ExploringTeamInformation* squad = _exploringTeamInformation.get();
    if (squad) squad->Refresh();
    std::shared_ptr<UnitInfoData> record;
    const DwellersManager* roster = DwellersManager::Instance();
    // With a unit given, that one is shown; a null pointer or an empty UID means the first member
    // of the squad. Without the squad widget the second way finds no record and ends in the
    // report.
    if (data && !data->UID.empty()) {
      record = roster ? roster->GetDwellerDataByUID(data->UID) : nullptr;
      if (squad) squad->MarkAsSelected(squad->GetIndex(*data));
    } else if (squad) {
      record = squad->GetExplorerData(0);
      squad->MarkAsSelected(0);
    }
    if (!record) throw std::runtime_error("no squad member to show");
    CharacterBase* character = CharacterOf(record->UID);
    if (!character) throw std::runtime_error("no character for " + record->UID);
    PrepareFromRecord(*character);
    SetShown(_lootPanel, false);
    SetShown(_storagePanel, true);
    LoadCharacter(*character);
    if (squad) squad->Show();
    if (ZizerizTeamInformation* list = _zizerizTeamInformation.get()) list->ToggleShowHide(false);
    _carouselCharacters = {character};
    // The carousel holds the shown member first and then the rest of the team. Members without a
    // character are left out, so it can be shorter than the team.
    if (const SquadTeamUnitsManager* team = SquadTeamUnitsManager::Instance()) {
      for (const auto& member : team->allUnits) {
        if (!member || member->UID == record->UID) continue;
        if (CharacterBase* other = CharacterOf(member->UID)) _carouselCharacters.push_back(other);
      }
    }
    if (InventoryCarouselSelector* carousel = _carousel.get()) carousel->LoadCharacters(_carouselCharacters);
    HideDpsDifference();
    HideHpDifference();
    if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
    ChangeInventoryLayoutForFooter(false);
    // Marks the squad as opened away from home, where items in the backpack are not offered a move
    // to storage.
    _openFromGlobalView = true;
    ShowCharacterPower();
    _isOpened = true;
    OnShowDweller.Invoke(*record);
    _viewType = InventoryViewType::SQUAD;
    ResetTrash();
    OnOpen.Invoke();
  } catch (const std::exception& e) {
    Report(ErrorManager::GameExceptionType::OPEN_INVENTORY_EXPLORER_TEAM_SELECTED,
           std::string("Error at ExplorerTeamSelectedAtGlobalView: ") + e.what());
  }
}

void InventoryManager::ShowFromFooterAccess() {
  if (!_canBeOpened) return;
  try {
    LoadStorageItems();
    const DwellersManager* roster = DwellersManager::Instance();
    // Collects the records of units inside the shelter in the roster's order; unknown ids and
    // units outside are left out. The first one collected is the unit shown, and if there is none
    // the opening ends in a report.
    std::vector<std::shared_ptr<UnitInfoData>> inside;
    if (roster) {
      for (const std::string& uid : roster->AllDwellersUID) {
        std::shared_ptr<UnitInfoData> record = roster->GetDwellerDataByUID(uid);
        if (record && !record->IsOutsideZizeriz) inside.push_back(std::move(record));
      }
    }
    engine::Log::Info("<b>OPEN INVENTORY FROM FOOTER</b> Dwellers: " + std::to_string(inside.size()));
    if (inside.empty()) throw std::runtime_error("No dwellers inside the shelter");
    CharacterBase* character = CharacterOf(inside.front()->UID);
    if (!character) throw std::runtime_error("No character for " + inside.front()->UID);
    PrepareFromRecord(*character);
    LoadCharacter(*character);
    if (ExploringTeamInformation* squad = _exploringTeamInformation.get()) squad->Hide();
    if (ZizerizTeamInformation* list = _zizerizTeamInformation.get()) {
      // This opening is not tied to a room, so the list is refreshed with null in place of one.
      list->Refresh(nullptr);
      list->ToggleShowHide(true);
    }
    SetShown(_lootPanel, false);
    SetShown(_storagePanel, true);
    _carouselCharacters.clear();
    for (const auto& record : inside) {
      if (!record) break;
      if (CharacterBase* c = CharacterOf(record->UID)) _carouselCharacters.push_back(c);
    }
    if (InventoryCarouselSelector* carousel = _carousel.get()) carousel->LoadCharacters(_carouselCharacters);
    HideDpsDifference();
    HideHpDifference();
    if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(true);
    ChangeInventoryLayoutForFooter(true);
    _openFromGlobalView = false;
    ShowCharacterPower();
    _isOpened = true;
    OnShowDweller.Invoke(*inside.front());
    _viewType = InventoryViewType::ZIZERIZ;
    ResetTrash();
    // Of the three openings this one sets the storage tabs back to the default; the others keep
    // the tab that is set.
    if (InventoryStorageTabController* tabs = _storageTabs.get()) tabs->SetDefaultTab();
    OnOpen.Invoke();
  } catch (const std::exception& e) {
    Report(ErrorManager::GameExceptionType::OPEN_INVENTORY_FROM_FOOTER, e.what());
  }
}

void InventoryManager::LoadCarouselCharacter(int index) {
  // An index outside the list or an empty entry is ignored, and the unit on show stays.
  if (index < 0 || static_cast<size_t>(index) >= _carouselCharacters.size() || !_carouselCharacters[static_cast<size_t>(index)]) {
    return;
  }
  CharacterBase& character = *_carouselCharacters[static_cast<size_t>(index)];
  HideDpsDifference();
  HideHpDifference();
  LoadCharacter(character);
  ShowCharacterPower();
  const std::shared_ptr<UnitInfoData>& record = character.UnitInfo();
  if (!record) return;
  // The squad row's mark moves only for units that belong to the squad; for others it would have
  // no entry to point at.
  if (const SquadTeamUnitsManager* team = SquadTeamUnitsManager::Instance(); team && team->ExistOnSquadTeam(record->UID)) {
    if (ExploringTeamInformation* squad = _exploringTeamInformation.get()) squad->MarkAsSelected(squad->GetIndex(*record));
  }
  OnShowDweller.Invoke(*record);
}

void InventoryManager::ExplorerInformationSelected(UnitInfoData& record) {
  // The event is static and can arrive while the screen is closed, when no unit must be loaded.
  if (!_isOpened) return;
  CharacterBase* character = CharacterOf(record.UID);
  if (!character) return;
  PrepareFromRecord(*character);
  HideDpsDifference();
  HideHpDifference();
  LoadCharacter(*character);
  ShowCharacterPower();
  // Moves the carousel to the chosen unit, so that next and previous continue from there. A unit
  // that is not in the carousel leaves its position as it is.
  for (size_t i = 0; i < _carouselCharacters.size(); ++i) {
    if (_carouselCharacters[i] != character) continue;
    if (InventoryCarouselSelector* carousel = _carousel.get()) carousel->MarkAsSelected(static_cast<int>(i));
    break;
  }
  OnShowDweller.Invoke(record);
}

// ---- closing

void InventoryManager::CloseOnNewEventLocation() {
  if (IsOpen()) Close(false);
}

void InventoryManager::Close(bool /*checkLootIncomplete*/) {
  if (!IsOpen()) return;
  PlaySceneSfx(Sfx::CLOSE_INVENTORY);
  CharacterBase* original = _characterBaseSelected.get();
  CharacterBase* mirror = _mirrorCharacter.get();
  // The last copy from the mirror to the unit. It must run before the model is destroyed and the
  // mirror emptied below, or the unit would receive an empty state.
  if (original && mirror) CopyTo(*mirror, *original, false);
  if (mirror) mirror->DestroyModel();
  for (const auto& g : _graphics) SetShown(g, false);
  StopUnitRoutines();
  // This must happen before the mirror's weapon and outfit are set to nothing further down. If it
  // were still followed, those changes would be copied to the unit and take its items off.
  FollowMirror(false);
  if (original) original->set_IsSelected(false);
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
  SetShown(_lootPanel, false);
  SetShown(_btnCloseMainInventory, true);
  SetShown(_btnThrow, false);
  SetShown(_btnToStorage, false);
  SetShown(_btnToBackpack, false);
  // Cleared before the listeners of OnClose run, so they find the screen closed, and item changes
  // they cause no longer redraw tiles.
  _isOpened = false;
  if (InventoryStorageTabController* tabs = _storageTabs.get()) tabs->SetDefaultTab();
  OnClose.Invoke();
  _itemSelectedFromBackpack = false;
  // The flag is reset before the event goes out, so one first equip is announced once.
  if (_firstItemEquiped) {
    _firstItemEquiped = false;
    GameEvents::FirstItemEquiped.Invoke();
  }
  if (mirror) {
    // Null gives the mirror its own health object back in place of the unit's. The record is let
    // go before the slots are emptied, so emptying them has no unit's record to work on.
    mirror->ShareHealth(nullptr);
    mirror->set_UnitInfo(nullptr);
    mirror->set_Name("");
    mirror->EquipWeapon(std::nullopt);
    mirror->EquipCloth(std::nullopt);
    mirror->ClearWeapon();
    mirror->ClearCloth();
  }
  _originalCharacter = nullptr;
  if (ExploringTeamInformation* squad = _exploringTeamInformation.get()) squad->Hide();
  if (ZizerizTeamInformation* list = _zizerizTeamInformation.get()) {
    list->Refresh(nullptr);
    list->ToggleShowHide(true);
  }
  SetShown(_collectButton, false);
  SetShown(_healthEffect, false);
  _openFromGlobalView = false;
  ReportTutorialStep();
  try {
    if (PlayerData* player = PlayerData::Instance()) {
      // Leaving the screen during a battle returns to the battle. Otherwise the pre-battle pop-up
      // is opened again if it led here and its location is still known; both marks are then
      // cleared so that the next closing does not repeat it.
      if (player->CurrentScreen() == ScreenType::BATTLE) {
        GameEvents::OnBackFromBattleFromInventory.Invoke();
      } else if (player->WasOpenedFromPreBattle && player->LastLocalPointSelected) {
        GameEvents::OpenPreBattlePopupAfterClosingInventory.Invoke(*player->LastLocalPointSelected);
      }
      player->WasOpenedFromPreBattle = false;
      player->LastLocalPointSelected = nullptr;
    }
  } catch (const std::exception&) {
    Report(ErrorManager::GameExceptionType::CLOSE_INVENTORY, "");
  }
}

void InventoryManager::ChangeInventoryLayoutForFooter(bool showFooter) {
  engine::Log::Info(std::string("Adjust inventory size to ") + (showFooter ? "show" : "hide") + " the footer");
  // With the footer visible the close button is hidden and the canvas sorts at 98; without it the
  // button returns and the canvas sorts at 102.
  SetShown(_btnCloseMainInventory, !showFooter);
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->sortingOrder = showFooter ? 98 : 102;
  if (engine::ui::RectTransform* area = safeArea.get()) {
    const engine::Vector2 at = showFooter ? engine::Vector2{0, 60} : engine::Vector2{0, 0};
    area->gameObject().transform().localPosition = {at.x, at.y, 0};
    area->set_anchoredPosition(at);
    // Together with the shift of 60, the smaller height keeps the lower edge free. With stretched
    // anchors and a centred pivot, a parent of 1000 gives a height of 880 centred at 60: the top
    // stays at 500 and the bottom rises from -500 to -380.
    area->sizeDelta = showFooter ? engine::Vector2{0, -120} : engine::Vector2{0, 0};
  }
}

// ---- storage and backpack tiles

void InventoryManager::LoadTile(int index, const std::string& instanceId) {
  // A wrong index is logged and ignored, so one bad place does not stop the rest of a reload.
  if (index < 0 || static_cast<size_t>(index) >= _items.size()) {
    engine::Log::Error("Index [" + std::to_string(index) + "] is outside of bounds of _items capacity, current capacity: " +
                       std::to_string(_storageItems.size()));
    return;
  }
  InventoryItem* tile = _items[static_cast<size_t>(index)].get();
  if (!tile) return;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const std::optional<ItemData> data = items ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
  tile->LoadData(instanceId, data, true, 0);
  tile->Show(data, false);
  tile->ShowInventoryItem(true);
  tile->set_IsAvailable(true);
}

void InventoryManager::LoadStorageItems() {
  try {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    const std::vector<std::string> storage = items ? items->StorageItems() : std::vector<std::string>{};
    // Storage may hold more than its capacity: every place gets a tile.
    while (_items.size() < storage.size()) {
      InventoryItem* tile = BuildTile(static_cast<int>(_items.size()));
      // Without this break the loop would never end, because _items does not grow when a tile
      // cannot be built.
      if (!tile) break;
      tile->set_SlotIndex(static_cast<int>(_items.size()));
      _items.push_back(tile->refAs<InventoryItem>());
    }
    // All tiles are emptied first; otherwise items that have left storage would stay visible in
    // their old tiles.
    for (const auto& tile : _items) {
      if (tile) tile->CleanSlot();
    }
    _storageItems.clear();
    for (size_t i = 0; i < storage.size(); ++i) {
      const profile::PlayerItem record = items->GetPlayerItemByInstanceId(storage[i]);
      // An item without a usable record leaves its tile empty, while _storageItems closes the gap.
      // If the second of three is skipped, tiles 0 and 2 are filled and _storageItems has two
      // entries, so its indices are not tile indices.
      if (record.id.empty() || record.instanceId.empty()) continue;
      _storageItems.push_back(record.instanceId);
      LoadTile(static_cast<int>(i), record.instanceId);
    }
    // Hides the tiles past the end of the list: with 12 tiles and 9 items, indices 9 to 11.
    for (size_t i = storage.size(); i < _items.size(); ++i) {
      if (_items[i]) _items[i]->ShowInventoryItem(false);
    }
    UpdateStorageCapacityText();
    SetShown(_blueprintsView, false);
    // A reload keeps the chosen tab: Weapons or Armors show their tiles only, Blueprints none.
    if (const InventoryStorageTabController* tabs = _storageTabs.get()) {
      using Tab = InventoryStorageTabController::StorageTab;
      // LoadTile() has just shown every filled tile whatever its type, so the tab's filter has to
      // be applied after the loading loop.
      if (tabs->CurrentTab() == Tab::Weapons || tabs->CurrentTab() == Tab::Armors) ShowInventorySlots();
      if (tabs->CurrentTab() == Tab::Blueprints) {
        for (const auto& tile : _items) {
          if (tile) tile->ShowInventoryItem(false);
        }
        SetShown(_blueprintsView, true);
      }
    }
    engine::Log::Info("<i>LoadStorageItems</i> amount: [" + std::to_string(storage.size()) + "]");
  } catch (const std::exception& e) {
    Report(ErrorManager::GameExceptionType::OPEN_INVENTORY_LOAD_STORAGE_ITEMS, std::string("Error at LoadPlayerItems: ") + e.what());
  }
}

void InventoryManager::LoadBackpackItems() {
  try {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    const std::vector<std::string> backpack = items ? items->BackpackItems() : std::vector<std::string>{};
    // Unlike storage, the row of backpack tiles never grows here. Tiles are emptied, then filled
    // by place, and a place whose item has no record stays empty.
    for (const auto& tile : _backpackSlotItems) {
      if (tile) tile->CleanSlot();
    }
    for (size_t i = 0; i < backpack.size(); ++i) {
      const profile::PlayerItem record = items->GetPlayerItemByInstanceId(backpack[i]);
      if (record.id.empty() || record.instanceId.empty()) continue;
      // Show what fits; the rest is only logged.
      if (i >= _backpackSlotItems.size()) {
        engine::Log::Error("Backpack item [" + std::to_string(i) + "] '" + record.instanceId +
                           "' has no tile, backpack tiles: " + std::to_string(_backpackSlotItems.size()));
        continue;
      }
      if (InventoryItem* tile = _backpackSlotItems[i].get()) tile->LoadItemIntoItemSlot(record.instanceId);
    }
    UpdateBackpackCapacityText();
    engine::Log::Info("<i>LoadBackpackItems</i> amount: [" + std::to_string(backpack.size()) + "]");
  } catch (const std::exception& e) {
    Report(ErrorManager::GameExceptionType::OPEN_INVENTORY_LOAD_BACKPACK_ITEMS, std::string("Error at LoadPlayerItems: ") + e.what());
  }
}

void InventoryManager::ShowInventorySlotsByType(int type) {
  SetShown(_blueprintsView, false);
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const size_t n = items ? items->StorageItems().size() : 0;
  // Touches only the tiles that stand for a place in storage; those behind them were hidden by
  // LoadStorageItems() and must stay so. A negative type matches nothing and hides them all.
  for (size_t i = 0; i < n && i < _items.size(); ++i) {
    InventoryItem* tile = _items[i].get();
    if (tile) tile->ShowInventoryItem(type >= 0 && static_cast<int>(tile->GetItemType()) == type);
  }
}

void InventoryManager::ShowInventorySlots() {
  const InventoryStorageTabController* tabs = _storageTabs.get();
  // A screen without a tab controller behaves as if all items were chosen.
  const auto tab = tabs ? tabs->CurrentTab() : InventoryStorageTabController::StorageTab::All;
  if (tab == InventoryStorageTabController::StorageTab::Weapons) {
    ShowInventorySlotsByType(static_cast<int>(EquipType::Weapon));
    return;
  }
  if (tab == InventoryStorageTabController::StorageTab::Armors) {
    ShowInventorySlotsByType(static_cast<int>(EquipType::Cloth));
    return;
  }
  SetShown(_blueprintsView, false);
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const size_t n = items ? items->StorageItems().size() : 0;
  for (size_t i = 0; i < n && i < _items.size(); ++i) {
    if (_items[i]) _items[i]->ShowInventoryItem(true);
  }
}

void InventoryManager::ShowInventoryBlueprints() {
  // Goes over all tiles, not just the filled ones, so that none is left beside the blueprints.
  for (const auto& tile : _items) {
    if (tile) tile->ShowInventoryItem(false);
  }
  SetShown(_blueprintsView, true);
  ResetStorageScrollValue();
}

void InventoryManager::ResetStorageScrollValue() {
  if (engine::ui::ScrollRect* scroll = _storageScroll.get()) scroll->set_normalizedPosition({0, 1});
}

void InventoryManager::TurnOnStorageView() {
  SetShown(_storageScroll, true);
  SetShown(_blueprintsView, false);
}

void InventoryManager::TurnOnBlueprintsView() {
  SetShown(_storageScroll, false);
  SetShown(_blueprintsView, true);
}

void InventoryManager::ShowStorage() {
  // Reloads before showing, because ItemsChanged() skips the storage tiles while the panel is
  // hidden and they may be out of date.
  LoadStorageItems();
  SetShown(_storagePanel, true);
}

void InventoryManager::HideStorage() { SetShown(_storagePanel, false); }

void InventoryManager::OpenStorage() {
  // Once the first item has been equipped this does nothing until the mark is cleared. It also
  // shows the tiles as they are, without the reload that ShowStorage() does.
  if (!_firstItemEquiped) SetShown(_storagePanel, true);
}

void InventoryManager::UpdateStorageCapacityText() {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  engine::ui::Text* text = _txtStorageCapacity.get();
  if (!items || !text) return;
  // For 7 items in 10 places this gives "<b>7</b>/<size=15>10</size>".
  text->text = "<b>" + std::to_string(items->StorageItems().size()) + "</b>/<size=15>" +
               std::to_string(items->StorageCapacity()) + "</size>";
}

void InventoryManager::UpdateBackpackCapacityText() {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return;
  const bool full = items->IsBackpackFull();
  if (engine::ui::Text* text = _txtBackpackCapacity.get()) {
    const std::string count = std::to_string(items->BackpackCurrentCapacity());
    // Only the count turns red when the backpack is full: 3 of 3 gives
    // "<b><color=red>3</color></b>/<size=15>3</size>".
    text->text = (full ? "<b><color=red>" + count + "</color></b>" : "<b>" + count + "</b>") + "/<size=15>" +
                 std::to_string(items->BackpackMaxCapacity()) + "</size>";
  }
  // Set in both directions, so the alerts disappear again when an item leaves a full backpack.
  SetShown(_backpackAlert, full);
  SetShown(_btnBackpackAlert, full);
}

void InventoryManager::ItemsChanged(PlayerItemsManager& items, std::string property) {
  // The model also changes while the screen is closed; nothing is redrawn then, since each opening
  // loads the storage itself.
  if (!_isOpened) return;
  engine::Log::Info(Replace("<b>InventoryManager</b> - <color=magenta>PlayerItemsHasChanged</color>, property name: '{0}'", property) +
                    ", Storage items: " + std::to_string(items.StorageItems().size()) +
                    ", Backpack items: " + std::to_string(items.BackpackItems().size()));
  UpdateStorageCapacityText();
  // Storage tiles are reloaded only while their panel is visible. For the backpack just the count
  // and alerts follow, so code that moves items in or out has to refresh its tiles separately.
  if (_storagePanel && _storagePanel->activeInHierarchy()) LoadStorageItems();
  UpdateBackpackCapacityText();
}

// ---- warnings

void InventoryManager::ShowWarning(const engine::Ref<engine::ui::CanvasGroup>& group) {
  engine::ui::CanvasGroup* g = group.get();
  // An alpha above 0 means that a fade is still running. Further taps are ignored until it ends,
  // so two routines never work on the same group.
  if (!g || g->alpha > 0) return;
  g->alpha = 1;
  StartCoroutine(FadeWarning(group));
}

// Takes the reference by value, because the routine outlives the call that started it. It is
// resolved anew each frame, and the routine ends if the group has been destroyed.
engine::Routine InventoryManager::FadeWarning(engine::Ref<engine::ui::CanvasGroup> group) {
  // The small minimum keeps the division below valid when the delay is zero or negative; the
  // warning then vanishes almost at once.
  const float delay = _delayToHideWarning > 0 ? _delayToHideWarning : 0.0001f;
  const float end = engine::Time::time() + delay;
  while (engine::ui::CanvasGroup* g = group.get()) {
    // Falls evenly from 1 to 0 over the delay: with a delay of 2 started at 10, the alpha is 0.5
    // at 11 and 0 at 12, where the loop ends.
    float alpha = (end - engine::Time::time()) / delay;
    alpha = alpha < 0 ? 0 : (alpha > 1 ? 1 : alpha);
    g->alpha = alpha;
    if (alpha <= 0) break;
    co_await engine::NextFrame{};
  }
}

void InventoryManager::ShowBackpackAlert() { GameEvents::OnBackpackIsFull.Invoke(); }

// ---- tutorial restrictions

void InventoryManager::OnlySelectable(const std::vector<engine::Ref<InventoryItem>>& row, int only) {
  // only: an index, -1 none, -2 all, -3 unchanged.
  if (only == -3) return;
  // With index 1 and three tiles, 0 and 2 are disabled and 1 is enabled. For -1 no index matches,
  // so the whole row is disabled, and an index past the end has the same effect.
  for (size_t i = 0; i < row.size(); ++i) {
    InventoryItem* tile = row[i].get();
    if (!tile) continue;
    if (only == -2 || static_cast<int>(i) == only) {
      tile->Enable();
    } else {
      tile->Disable();
    }
  }
}

// The common part of the tutorial steps: it stops scrolling, turning the unit and taking items
// off, then limits the three rows. False for closeDisabled or lockTabs means "leave as it is", not
// "allow again", so what an earlier step set stays until it is reset.
void InventoryManager::Restrict(bool closeDisabled, int storageOnly, int backpackOnly, int lootOnly, bool lockTabs) {
  for (const auto& scroll : {_storageScroll, _lootScroll, _backpackScroll}) {
    if (scroll) scroll->set_enabled(false);
  }
  _canUnequipWeapon = false;
  _canUnequipCloth = false;
  _ftueState = true;
  if (CharacterInventoryRotator* rotator = _rotator.get()) rotator->set_enabled(false);
  if (closeDisabled && _btnCloseMainInventory) _btnCloseMainInventory->interactable = false;
  OnlySelectable(_items, storageOnly);
  OnlySelectable(_backpackSlotItems, backpackOnly);
  OnlySelectable(_lootSlotItems, lootOnly);
  if (lockTabs) _inventoryTabsLockedByFTUE = true;
}

namespace {
// Names for the special values of OnlySelectable(); they are negative so that they cannot clash
// with a tile index.
constexpr int kNone = -1;
constexpr int kAll = -2;
constexpr int kSame = -3;
}  // namespace

// Keeps storage tile 1 open to taps, and the next one keeps tile 0, so both rely on the order of
// items in storage. The backpack and loot rows keep their current state.
void InventoryManager::FTUEDisableAllExceptWeaponSlotItem() { Restrict(true, 1, kSame, kSame, true); }
void InventoryManager::FTUEDisableAllExceptClothSlotItem() { Restrict(true, 0, kSame, kSame, true); }
void InventoryManager::FTUEDisableAllExceptCloseButton() {
  Restrict(false, kNone, kNone, kNone, false);
  // The step's hand is on the close button, which the footer's layout may have hidden and an
  // item's details, left open by a move, may cover.
  SetShown(_btnCloseMainInventory, true);
  if (ItemInfoPopup* details = GetItemInfoPopup(); details && details->IsOpen()) details->Close();
}
void InventoryManager::FTUEDisableAllExceptRecollectButton() { Restrict(true, kNone, kNone, kNone, false); }
void InventoryManager::FTUEDisableAll() { Restrict(true, kNone, kNone, kNone, false); }
void InventoryManager::FTUEDisableAllExceptFirstBackpackSlotItem() { Restrict(true, kNone, 0, kNone, false); }
void InventoryManager::FTUEDisableAllExceptBackpackAndClose() { Restrict(false, kNone, kNone, kAll, false); }
void InventoryManager::FTUEDisableAllExceptBackpackLootAndClose() { Restrict(false, kNone, kAll, kAll, false); }
void InventoryManager::FTUEDisableAllExceptLootAndClose() { Restrict(false, kNone, kNone, kAll, false); }
// The index is passed on as it is, so -1, -2 and -3 would act as the special values and not as
// tiles.
void InventoryManager::FTUEDisableAllLootsExceptIndex(int index) { Restrict(true, kNone, kNone, index, false); }

// Lifts what Restrict() set, after each completed step and at the end of the tutorial. The lock on
// the tabs is not touched here; ReportTutorialStep() releases it.
void InventoryManager::FTUEResetState() {
  if (_btnCloseMainInventory) _btnCloseMainInventory->interactable = true;
  OnlySelectable(_items, kAll);
  OnlySelectable(_backpackSlotItems, kAll);
  OnlySelectable(_lootSlotItems, kAll);
  _canUnequipWeapon = true;
  _canUnequipCloth = true;
  for (const auto& scroll : {_storageScroll, _lootScroll, _backpackScroll}) {
    if (scroll) scroll->set_enabled(true);
  }
  _ftueState = false;
  if (CharacterInventoryRotator* rotator = _rotator.get()) rotator->set_enabled(true);
}

void InventoryManager::ReportTutorialStep() {
  // Runs on every Close() but matters only while a step's restrictions are in force.
  if (!_ftueState) return;
  FTUEElementListener* listener = _ftueListener.get();
  if (!listener) return;
  // The step is read before ActionApplied(), which may move the tutorial on. Closing during one of
  // the two selection steps below also frees the storage tabs.
  const FTUEStep step = listener->GetCurrentStep();
  if (step == FTUEStep::SELECT_FIRST_WEAPON_AT_INVENTORY || step == FTUEStep::SELECT_FIRST_CLOTH_AT_INVENTORY) {
    _inventoryTabsLockedByFTUE = false;
  }
  listener->ActionApplied();
}

// ---- the player data's view

std::vector<DwellerData> InventoryManager::GetDwellersDataFromCarousel() const {
  std::vector<DwellerData> records;
  // Entries without a character or record are skipped, so positions in the result need not match
  // the carousel's. The list is not cleared by Close(), so afterwards this still describes the
  // last opening.
  for (const CharacterBase* character : _carouselCharacters) {
    if (character && character->UnitInfo()) records.push_back(character->UnitInfo()->GetDwellerData());
  }
  return records;
}

}  // namespace burrow
