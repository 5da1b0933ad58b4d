/*
 * Runs the inventory's tiles and the controls around them, turning taps into events or into calls
 * on InventoryManager. An item tile is given its record by LoadData, drawn by Show and handles
 * taps in Select, so LoadData has to come before Show. The tab bar picks a filter and the screen
 * fills the list, while the carousel keeps an index over the loaded characters and reports each
 * move. The blueprint tile, the carousel and the team list subscribe to shared events in Awake and
 * unsubscribe in OnDestroy. A one-finger drag turns the character model.
 */
#include "items/inventory/InventoryWidgets.h"

#include <algorithm>

#include "backend/records/ZizerizModuleData.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/TimerManager.h"
#include "core/Utils.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/ExplorerCards.h"
#include "items/inventory/InventoryManager.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// An empty reference is skipped, so a prefab may leave parts out. This switches the whole object;
// SetEnabled below switches just the component.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}
template <class T>
void SetEnabled(const engine::Ref<T>& part, bool enabled) {
  if (part) part->set_enabled(enabled);
}
}  // namespace

// ---- InventoryItem

void InventoryItem::Awake() {
  // The button leads straight to Select, where the conditions for accepting a tap are checked.
  if (_button) _button->onClick.AddListener([this] { Select(); });
}

void InventoryItem::OnDestroy() {}

// Binds the tile to an item without drawing its icon or texts, which is left to Show. The id is
// looked up among the owned items, and the passed durability counts only if that finds nothing:
// loot given 3 keeps 3, while an owned item keeps its record's value.
void InventoryItem::LoadData(const std::string& id, std::optional<ItemData> data, bool original, int durability) {
  _uid = id;
  _data = std::move(data);
  _original = original;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  _playerItem = items ? items->GetPlayerItemByInstanceId(id) : profile::PlayerItem{};
  // A loot item is no owned record: it brings its own durability.
  if (_playerItem.instanceId.empty()) _playerItem.durability = durability;
  ShowRepair();
  ShowRarity();
}

void InventoryItem::ShowRepair() {
  CountdownTimer* countdown = _repairCountdown.get();
  if (!countdown) return;
  float remaining = 0;
  // The call fills in the remaining time, which is used only when it reports a repair. A tile
  // without an owned record is never asked.
  const bool inRepair = !_playerItem.instanceId.empty() && _playerItem.IsItemInRepairWorkshop(remaining);
  countdown->gameObject().SetActive(inRepair);
  if (inRepair) countdown->Setup(remaining);
}

void InventoryItem::ShowRarity() {
  // The colours below read the item's data, so they depend on this flag being false when there is
  // none.
  const bool shown = _data && _data->Rarity != ItemData::ItemRarity::NONE;
  AssetManager* assets = AssetManager::Instance();
  for (const auto& mark : _imgsRarity) {
    if (!mark) continue;
    mark->set_enabled(shown);
    if (shown && assets) mark->color = assets->GetRarityColor(_data->Rarity);
  }
  if (engine::ui::Image* border = _rarityBorder.get()) {
    border->set_enabled(shown);
    if (shown && assets) border->color = assets->GetRarityBorderColor(_data->Rarity);
  }
}

void InventoryItem::ShowDurability(int durability) {
  const PlayerData* player = PlayerData::Instance();
  const engine::Color used = player ? player->GetDurabilityColorBasedOnUses(durability) : engine::Color::white();
  const int n = static_cast<int>(_durabilitySlots.size());
  for (int i = 0; i < n; ++i) {
    engine::ui::Image* pip = _durabilitySlots[static_cast<size_t>(i)].get();
    if (!pip) continue;
    // Colours the last pips by position: with five pips and a durability of 2, those at index 3
    // and 4. A durability above the number of pips colours all of them. A missing pip still takes
    // up its position.
    pip->color = i >= n - durability ? used : _durabilityColorEmpty;
    pip->set_enabled(true);
  }
  SetEnabled(_durabilityBackground, true);
}

// Removes the pips from view altogether, unlike an empty pip, which stays visible in its own
// colour.
void InventoryItem::HideDurability() {
  for (const auto& pip : _durabilitySlots) SetEnabled(pip, false);
  SetEnabled(_durabilityBackground, false);
}

void InventoryItem::Show(const std::optional<ItemData>& data, bool /*isNew*/) {
  // Missing data is logged and leaves the tile exactly as it was, so clearing a tile is the job of
  // CleanSlot.
  if (!data) {
    engine::Log::Error("Data is null so it is impossible show anything here");
    return;
  }
  _data = data;
  if (engine::ui::Image* icon = _icon.get()) {
    icon->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{data->IconName()});
    icon->set_enabled(true);
  }
  SetEnabled(_background, true);
  gameObject().SetActive(true);
  // The badge follows the record stored by LoadData; the flag passed to this method is not used.
  SetShown(_newAlert, _playerItem.isNew);
  ShowRepair();
  ShowRarity();
  if (_playerItem.instanceId.empty()) {
    // A cleaned tile keeps its marks hidden; a loot item shows its own durability.
    if (_uid.empty() && _playerItem.durability < 1) {
      HideDurability();
    } else if (_playerItem.durability >= 1) {
      // Loot with at least one use left shows its pips although no owned record exists.
      ShowDurability(_playerItem.durability);
    } else {
      HideDurability();
    }
  } else if (_playerItem.durability >= 1) {
    ShowDurability(_playerItem.durability);
  }
  // Resets the counter parts, so a tile that showed an amount before does not carry it over to an
  // item.
  SetEnabled(_counterIcon, false);
  if (engine::ui::Text* amount = _txtAmount.get()) amount->text.clear();
  if (engine::ui::Text* level = _txtLevel.get()) {
    // This is the template's required level, taken from the data passed in.
    level->text = std::string(_level) + " " + std::to_string(data->LevelTrainingRequired);
  }
  if (engine::ui::Text* name = _txtName.get()) name->text = data->Name;
  _resourceAmount = 0;
}

// Fills a tile from an owned item's id alone. The record and the item data are looked up
// separately, and the tile stores the id found in the record, not the one passed in.
void InventoryItem::LoadItemIntoItemSlot(const std::string& playerItemInstanceId) {
  Unlocked();
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const profile::PlayerItem record = items ? items->GetPlayerItemByInstanceId(playerItemInstanceId) : profile::PlayerItem{};
  std::optional<ItemData> data = items ? items->GetItemDataByInstanceId(playerItemInstanceId) : std::nullopt;
  // The data is copied into the tile here, since Show needs it again on the next line.
  LoadData(record.instanceId, data, true, 0);
  Show(data, false);
  // Set even if no data was found. Select still ignores such a tile, because it also requires
  // data.
  _isAvailable = true;
}

// Empties the tile but leaves its background on, so the slot stays visible in the grid. With the
// data gone and the availability withdrawn, Select ignores taps. The lock and the selection frame
// are not touched.
void InventoryItem::CleanSlot() {
  _uid.clear();
  _data.reset();
  _playerItem.instanceId.clear();
  _isAvailable = false;
  SetEnabled(_icon, false);
  for (const auto& mark : _imgsRarity) SetEnabled(mark, false);
  SetEnabled(_rarityBorder, false);
  SetShown(_newAlert, false);
  SetShown(_repairCountdown, false);
  SetEnabled(_background, true);
  SetEnabled(_counterIcon, false);
  if (engine::ui::Text* amount = _txtAmount.get()) amount->text.clear();
  if (engine::ui::Text* level = _txtLevel.get()) level->text.clear();
  if (engine::ui::Text* name = _txtName.get()) name->text.clear();
  _resourceAmount = 0;
  HideDurability();
}

void InventoryItem::Locked() {
  _isLocked = true;
  SetShown(_lock, true);
}

void InventoryItem::Unlocked() {
  _isLocked = false;
  SetShown(_lock, false);
}

void InventoryItem::ShowAsLoading(bool isLoading) {
  // While this is set, Select ignores taps.
  _isLoadingData = isLoading;
  SetShown(_loadingIcon, isLoading);
}

void InventoryItem::set_IsCurrentlySelected(bool value) {
  // Stored before the frame is checked, so the state is right even on a tile without a selection
  // frame.
  _isCurrentlySelected = value;
  if (!_selection) {
    engine::Log::Warning("Missing ref: " + gameObject().name());
    return;
  }
  _selection->SetActive(value);
}

// Recolours the level text to tell the player. Select does not consult this flag, so the tile can
// still be tapped.
void InventoryItem::set_IsEquipable(bool value) {
  _isEquipable = value;
  if (engine::ui::Text* level = _txtLevel.get()) level->color = value ? engine::Color::white() : unequipableItemLevelColor;
}

// Decides whether a tap counts and who hears about it. Loot goes to its own event, an owned item
// first loses its "new" badge and then goes to the repair listeners or to the general event, never
// to both.
void InventoryItem::Select() {
  const PlayerData* player = PlayerData::Instance();
  // In the listed tutorial steps owned items do not react. Loot tiles are exempt, so collecting
  // goes on.
  if (player && player->FTUEInProgress() && !_isLootable) {
    switch (TutorialState::CurrentStep()) {
      case FTUEStep::FIRST_INTERACTION_CAROUSEL:
      case FTUEStep::CLOSE_INVENTORY_SECOND_LOOT:
      case FTUEStep::CLOSE_EVENT_LOOT_INVENTORY:
      case FTUEStep::SELECT_ZIZERIZ_BUTTON_FROM_GLOBAL_VIEW_SECOND_TIME:
      case FTUEStep::SELECT_CRATES_BUTTON_FIRST_TIME:
        return;
      default:
        break;
    }
  }
  if (!_isSelectable || _isLoadingData || !_data) return;
  // Loot leaves before the availability check, the badge and the sound, which are for owned items.
  if (_isLootable) {
    OnLootableSelected.Invoke(_uid, *_data, _slotIndex);
    return;
  }
  if (!_isAvailable) return;
  SetShown(_newAlert, false);
  // The flag is cleared in the tile's copy and then handed to the manager. This happens on the
  // first tap only, as the flag is false afterwards.
  if (!_playerItem.instanceId.empty() && _playerItem.isNew) {
    _playerItem.isNew = false;
    // Quietly: a badge is no reason to reload every tile.
    if (PlayerItemsManager* items = PlayerItemsManager::Instance()) items->UpdatePlayerItemData(_playerItem, false);
  }
  PlaySceneSfx(Sfx::SELECT_ITEM);
  // Having a repair listener is what switches the tile into repair selection: that listener gets
  // the id and the general event is not raised.
  if (!OnSelectedForRepairs.empty()) {
    OnSelectedForRepairs.Invoke(_uid);
    return;
  }
  OnSelected.Invoke(_uid, *_data, _isBackpack, *this);
}

// ---- blueprint tiles

void InventoryBlueprintItemBase::Setup(ItemData::ItemRarity itemRarity, int amount) {
  UpdateRarityColor(itemRarity);
  SetAmount(amount);
}

void InventoryBlueprintItemBase::SetAmount(int amount) {
  if (engine::ui::Text* text = _amountText.get()) text->text = Utils::FormatN0(amount);
}

void InventoryBlueprintItemBase::UpdateRarityColor(ItemData::ItemRarity itemRarity) {
  // Without the asset manager the colours and the sprite stay as they are, but the rarity is still
  // stored below, since the blueprint tile uses it to choose its currency.
  if (AssetManager* assets = AssetManager::Instance()) {
    if (engine::ui::Image* background = _background.get()) background->color = assets->GetRarityColor(itemRarity);
    if (engine::ui::Image* border = _border.get()) border->color = assets->GetRarityBorderColor(itemRarity);
    if (engine::ui::Image* content = _content.get()) content->sprite = assets->GetBlueprintSprite(itemRarity);
  }
  _itemRarity = itemRarity;
}

void InventoryBlueprintItem::Awake() {
  // The handler takes no values from the event; it reads the current amount itself.
  GameEvents::OnBlueprintCurrencyChanged.Add(this, &InventoryBlueprintItem::UpdateBlueprintsAmount);
}

void InventoryBlueprintItem::Start() {
  // The zero is a starting value, replaced by the next call at once. It stays on screen if there
  // is no player data yet.
  Setup(_itemRarity, 0);
  UpdateBlueprintsAmount();
}

void InventoryBlueprintItem::OnDestroy() {
  // Matches the Add in Awake, so the event does not call a destroyed tile.
  GameEvents::OnBlueprintCurrencyChanged.Remove(this, &InventoryBlueprintItem::UpdateBlueprintsAmount);
}

void InventoryBlueprintItem::UpdateBlueprintsAmount() {
  if (const PlayerData* player = PlayerData::Instance()) SetAmount(player->GetBlueprintCurrencyByType(_itemRarity));
}

// ---- storage tabs

void InventoryStorageTabController::Awake() {
  if (_btnAll) _btnAll->onClick.AddListener([this] { AllTabPressed(); });
  if (_btnWeapons) _btnWeapons->onClick.AddListener([this] { WeaponsTabPressed(); });
  if (_btnArmors) _btnArmors->onClick.AddListener([this] { ArmorsTabPressed(); });
  if (_btnBlueprints) _btnBlueprints->onClick.AddListener([this] { BlueprintsTabPressed(); });
  // The blueprint tab depends on the crafting feature. This is read once, when the bar awakes.
  if (_blueprintsTab) _blueprintsTab->SetActive(TitleData::craftingData.IsFeatureAvailable());
  Recolour();
}

void InventoryStorageTabController::OnDestroy() {
  // Clears every listener of the four buttons, including ones added elsewhere.
  for (const auto& button : {_btnAll, _btnWeapons, _btnArmors, _btnBlueprints}) {
    if (button) button->onClick.RemoveAllListeners();
  }
}

void InventoryStorageTabController::Press(StorageTab tab) {
  InventoryManager* screen = InventoryManager::Instance();
  // A refused press returns before the tab is stored, so the highlight stays on the old one.
  // Without a screen the bar still switches its own highlight.
  if (screen && !screen->AreInventoryTabsAvailable()) return;
  _currentTab = tab;
  Recolour();
  if (!screen) return;
  switch (tab) {
    case StorageTab::All:
      screen->ShowInventorySlots();
      break;
    case StorageTab::Weapons:
      // The screen filters by the number of the equipment type, hence the cast.
      screen->ShowInventorySlotsByType(static_cast<int>(EquipType::Weapon));
      break;
    case StorageTab::Armors:
      screen->ShowInventorySlotsByType(static_cast<int>(EquipType::Cloth));
      break;
    case StorageTab::Blueprints:
      screen->ShowInventoryBlueprints();
      break;
  }
}

// Moves the highlight without asking the screen for a new list, so the caller has to show the full
// one itself.
void InventoryStorageTabController::SetDefaultTab() {
  _currentTab = StorageTab::All;
  Recolour();
}

void InventoryStorageTabController::Recolour() {
  const std::pair<engine::ui::Button*, StorageTab> tabs[] = {{_btnAll.get(), StorageTab::All},
                                                             {_btnWeapons.get(), StorageTab::Weapons},
                                                             {_btnArmors.get(), StorageTab::Armors},
                                                             {_btnBlueprints.get(), StorageTab::Blueprints}};
  // All four are recoloured on each change, which clears the previous highlight without
  // remembering it. A button without an image is passed over.
  for (const auto& [button, tab] : tabs) {
    if (!button) continue;
    if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) {
      image->color = tab == _currentTab ? _activeColor : _inactiveColor;
    }
  }
}

// ---- backpack and storage header

void InventoryTabSelector::OpenInventory() {
  const InventoryManager* screen = InventoryManager::Instance();
  // Loot carried home stays reachable in the shelter until it is stored.
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Opens for a squad in either case, and elsewhere only while the backpack holds something.
  // Without a screen it stays closed.
  _isOpen = screen && (screen->ViewType() == InventoryManager::InventoryViewType::SQUAD ||
                       (items && !items->BackpackItems().empty()));
  SetShown(_content, _isOpen);
  // The storage warning goes away only if the header really opened.
  if (_isOpen) SetShown(_storageWarning, false);
}

void InventoryTabSelector::CloseInventory() { SetShown(_content, false); }

// Paints one tab as selected or not. The title takes the icon's colour, so the two match.
void InventoryTabSelector::Mark(TabParts& tab, bool selected, engine::Color iconColor) {
  if (tab.background) tab.background->color = selected ? tab.backgroundSelected : tab.backgroundNotSelected;
  if (tab.border) tab.border->color = selected ? tab.borderSelected : tab.borderNotSelected;
  if (tab.icon) tab.icon->color = iconColor;
  if (tab.title) tab.title->color = iconColor;
}

// Both tabs are painted each time, so exactly one of them looks selected. MarkStorageSelected is
// the reverse.
void InventoryTabSelector::MarkBackpackSelected() {
  Mark(_backpack, true, _colorSelected);
  Mark(_storage, false, _colorNotSelected);
}

void InventoryTabSelector::MarkStorageSelected() {
  Mark(_storage, true, _colorSelected);
  Mark(_backpack, false, _colorNotSelected);
}

void InventoryTabSelector::HideWarning() { SetShown(_storageWarning, false); }

// ---- carousel

void InventoryCarouselSelector::Awake() {
  if (_btnNext) _btnNext->onClick.AddListener([this] { NextCharacter(); });
  if (_btnPrevious) _btnPrevious->onClick.AddListener([this] { PreviousCharacter(); });
  // Finishing a step and completing the tutorial lead to the same reset, so a button disabled for
  // a step is usable again afterwards.
  GameEvents::OnFTUEStepWasCompleted.Add(this, &InventoryCarouselSelector::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &InventoryCarouselSelector::FTUEResetState);
  GameEvents::OnDwellerWasRevived.Add(this, &InventoryCarouselSelector::Revived);
}

void InventoryCarouselSelector::OnDestroy() {
  // Undoes the three subscriptions made in Awake.
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &InventoryCarouselSelector::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &InventoryCarouselSelector::FTUEResetState);
  GameEvents::OnDwellerWasRevived.Remove(this, &InventoryCarouselSelector::Revived);
}

bool InventoryCarouselSelector::IsDead(int index) const {
  // An index outside the list counts as living, so callers need no range check.
  if (index < 0 || static_cast<size_t>(index) >= _characters.size()) return false;
  const CharacterBase* character = _characters[static_cast<size_t>(index)].get();
  return character && character->UnitInfo() && character->UnitInfo()->IsSquadTeamMemberDead;
}

// Starts the carousel over with a new list and selects the first character without raising an
// event.
void InventoryCarouselSelector::LoadCharacters(const std::vector<CharacterBase*>& characters) {
  _characters.clear();
  for (CharacterBase* character : characters) {
    // A null entry is kept as an empty reference, so positions still match the caller's list.
    _characters.push_back(character ? character->refAs<CharacterBase>() : engine::Ref<CharacterBase>());
  }
  // Only as many characters as there are indicators can be reached: with 5 indicators and 8
  // characters the carousel goes round the first 5.
  _currentAmount = static_cast<int>(std::min(_selectorIndicators.size(), characters.size()));
  for (size_t i = 0; i < _selectorIndicators.size(); ++i) {
    engine::ui::Image* indicator = _selectorIndicators[i].get();
    if (!indicator) continue;
    const bool shown = static_cast<int>(i) < _currentAmount;
    indicator->gameObject().SetActive(shown);
    if (!shown) continue;
    const bool dead = IsDead(static_cast<int>(i));
    // A dead unit gets another sprite and a larger size, 40 instead of 15. Revived has to undo
    // both.
    indicator->sprite = dead ? _deadSlot : _regularSlot;
    if (auto* rect = indicator->gameObject().GetComponent<engine::ui::RectTransform>()) {
      rect->sizeDelta = dead ? engine::Vector2{40, 40} : engine::Vector2{15, 15};
    }
  }
  _currentIndex = 0;
  UpdateIndicators();
}

// Recolours and scales each indicator in use, so it can be called after a change of index without
// knowing the previous one.
void InventoryCarouselSelector::UpdateIndicators() {
  for (int i = 0; i < _currentAmount; ++i) {
    engine::ui::Image* indicator = _selectorIndicators[static_cast<size_t>(i)].get();
    if (!indicator) continue;
    const bool current = i == _currentIndex;
    // Every dead unit keeps the dead colour, the current one too.
    indicator->color = IsDead(i) ? _colorDead : current ? _colorSelected : _colorNoSelected;
    const float scale = current ? _scaleSelected : _scaleNoSelected;
    indicator->gameObject().transform().localScale = {scale, scale, scale};
  }
}

void InventoryCarouselSelector::NextCharacter() {
  // With fewer than two characters there is nowhere to go, so there is no sound and no event
  // either.
  if (_currentAmount < 2) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // Wraps at the end: with three characters, index 2 is followed by 0. The index is updated before
  // the event, so listeners find the new state.
  _currentIndex = (_currentIndex + 1) % _currentAmount;
  UpdateIndicators();
  OnNext.Invoke(_currentIndex);
  // During a guided step this press is the awaited action. It is reported after the listeners have
  // had the new index.
  if (_ftueState && _ftueListener) _ftueListener->ActionApplied();
}

void InventoryCarouselSelector::PreviousCharacter() {
  if (_currentAmount < 2) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  // Wraps at the start: with three characters, index 0 goes to 2. The test for zero avoids a
  // negative index.
  _currentIndex = _currentIndex == 0 ? _currentAmount - 1 : _currentIndex - 1;
  UpdateIndicators();
  OnPrevious.Invoke(_currentIndex);
}

// Follows a selection made elsewhere and raises no event. The index is not checked here; one
// outside the range leaves no indicator highlighted.
void InventoryCarouselSelector::MarkAsSelected(int index) {
  _currentIndex = index;
  UpdateIndicators();
}

// Finds the unit by its id and gives its indicator the normal look back.
void InventoryCarouselSelector::Revived(const std::string& uid) {
  for (int i = 0; i < _currentAmount; ++i) {
    const CharacterBase* character = _characters[static_cast<size_t>(i)].get();
    if (!character || !character->UnitInfo() || character->UnitInfo()->UID != uid) continue;
    engine::ui::Image* indicator = _selectorIndicators[static_cast<size_t>(i)].get();
    if (!indicator) return;
    indicator->sprite = _regularSlot;
    if (auto* rect = indicator->gameObject().GetComponent<engine::ui::RectTransform>()) rect->sizeDelta = {15, 15};
    // The colour is chosen without asking whether the unit is dead, so the indicator turns normal
    // even if the record still says so when the event arrives.
    indicator->color = i == _currentIndex ? _colorSelected : _colorNoSelected;
    return;
  }
}

void InventoryCarouselSelector::FTUEDisableButtons() {
  if (_btnNext) _btnNext->interactable = false;
  if (_btnPrevious) _btnPrevious->interactable = false;
  // Marks a guided step as running, which makes NextCharacter report to the tutorial.
  _ftueState = true;
}

// Leaves one way forward in the guided step. The previous button is switched off here too, so this
// works without FTUEDisableButtons before it.
void InventoryCarouselSelector::FTUEEnableButtonNext() {
  if (_btnNext) _btnNext->interactable = true;
  if (_btnPrevious) _btnPrevious->interactable = false;
  _ftueState = true;
}

// Unlocks both buttons and ends the reporting, whichever of the two methods above was used.
void InventoryCarouselSelector::FTUEResetState() {
  if (_btnNext) _btnNext->interactable = true;
  if (_btnPrevious) _btnPrevious->interactable = true;
  _ftueState = false;
}

// ---- room team list

void ZizerizTeamInformation::Awake() {
  // Three sources of a selection share one handler, so the list follows a choice made on the
  // screen or on a card.
  InventoryManager::OnShowDweller.Add(this, &ZizerizTeamInformation::DwellerSelection);
  ExplorerInformation::OnSelect.Add(this, &ZizerizTeamInformation::DwellerSelection);
  ExplorerInformation::OnSelectAtPreBattle.Add(this, &ZizerizTeamInformation::DwellerSelection);
}

void ZizerizTeamInformation::OnDestroy() {
  InventoryManager::OnShowDweller.Remove(this, &ZizerizTeamInformation::DwellerSelection);
  ExplorerInformation::OnSelect.Remove(this, &ZizerizTeamInformation::DwellerSelection);
  ExplorerInformation::OnSelectAtPreBattle.Remove(this, &ZizerizTeamInformation::DwellerSelection);
}

void ZizerizTeamInformation::Refresh(const ZizerizModuleData* room) {
  // All cards are hidden first. A shorter list would otherwise leave cards of the previous room
  // showing.
  for (const auto& card : _explorers) {
    if (card) card->Hide(false);
  }
  if (engine::ui::Text* header = _txtHeader.get()) {
    // Without a room the list is the whole shelter's, named as the footer's tab names it.
    std::string name = room ? room->GetModuleName() : std::string("SHELTER");
    // The cast to unsigned char matters because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    header->text = name;
  }
  const DwellersManager* roster = DwellersManager::Instance();
  // A room lists its own dwellers, and without one the roster gives everyone. With neither, the
  // list is empty and the cards stay hidden.
  const std::vector<std::string> uids = room ? room->DwellersInside : roster ? roster->AllDwellersUID : std::vector<std::string>{};
  // Stops at the shorter of the two lists: 12 dwellers on 10 cards show the first 10. A missing
  // card leaves its dweller out, and the next ones keep their places.
  for (size_t i = 0; i < uids.size() && i < _explorers.size(); ++i) {
    ExplorerInformation* card = _explorers[i].get();
    if (!card || !roster) continue;
    card->SetExplorer(roster->GetDwellerDataByUID(uids[i]), false, -1);
    card->EnableSelection();
  }
}

std::shared_ptr<UnitInfoData> ZizerizTeamInformation::GetExplorerData(int index) const {
  return CardDataAt(_explorers, index);
}

// Compares by the unit's id, so a different object for the same unit is found as well.
int ZizerizTeamInformation::GetIndex(const UnitInfoData& unit) const { return CardIndexOf(_explorers, unit.UID); }

void ZizerizTeamInformation::Select(int index) {
  // The index comes from outside, so a bad one is logged and the current unit stays.
  if (index < 0 || static_cast<size_t>(index) >= _explorers.size()) {
    engine::Log::Error("Index out of limits");
    return;
  }
  ExplorerInformation* card = _explorers[static_cast<size_t>(index)].get();
  if (!card) return;
  // Performs the card's own selection, then marks it and remembers its unit. MarkAsSelected below
  // goes without this first call.
  card->Select();
  card->MarkAsSelected();
  _currentUnit = card->Data();
}

void ZizerizTeamInformation::MarkAsSelected(int index) { _currentUnit = MarkCardAt(_explorers, index); }

// Finds the card by id, whichever source raised the event.
void ZizerizTeamInformation::DwellerSelection(UnitInfoData& unit) { _currentUnit = SelectCardOf(_explorers, unit.UID); }

// ---- model rotation

void CharacterInventoryRotator::Update() {
  engine::Transform* rotator = _rotator.get();
  if (!_canRotate || !rotator) return;
  const engine::InputService& input = engine().input();
  // Requires exactly one finger, so a gesture with two does not turn the model.
  if (input.touchCount() != 1) return;
  const engine::Touch& touch = input.GetTouch(0);
  // A resting finger or a purely vertical drag changes nothing.
  if (touch.phase != engine::TouchPhase::Moved || touch.deltaPosition.x == 0) return;
  // The minus sign turns the model against the sign of the drag. With a speed of 10, a move of 20
  // and a frame of 0.02 s, the step is -4 degrees.
  const float degrees = -(_rotationSpeed * touch.deltaPosition.x * engine::Time::deltaTime());
  // Multiplying on the right applies the step around the model's own vertical axis, on top of the
  // rotation it already has.
  rotator->localRotation = rotator->localRotation * engine::Quaternion::Euler(0, degrees, 0);
}

}  // namespace burrow
