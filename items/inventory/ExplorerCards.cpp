/*
 * Draws the squad as a row of cards and keeps the cards, the current dweller and the equipment
 * warning in step. The row's Refresh fills cards from the squad's members and turns the rest into
 * open or locked places; each card then draws its dweller's health, portrait, durability and worn
 * armour. A tap goes from the card's Select through a static event to the row's ExplorerSelection,
 * which marks the matching card and checks that dweller's gear. Equip and unequip events redraw
 * the card concerned and repeat the row's check. A card's dweller record is shared and may be
 * null, and a null record is what makes a card a mere place.
 */
#include "items/inventory/ExplorerCards.h"

#include <optional>
#include <type_traits>

#include "backend/records/ZizerizModuleData.h"
#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "items/inventory/InventoryManager.h"
#include "items/PlayerItemsManager.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

engine::ui::SpriteRef SpriteNamed(const std::string& name) {
  // An empty name gives a null sprite, which DrawDurabilityPreviewAndAlert relies on to hide a
  // missing helmet.
  return name.empty() ? nullptr : std::make_shared<engine::Sprite>(engine::Sprite{name});
}

template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  // Parts left unset are skipped, so a card may lack some of them without each caller testing for
  // it.
  if (!part) return;
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    part->SetActive(shown);
  } else {
    // Switches the component's whole game object, and with it the children, rather than the
    // component alone.
    part->gameObject().SetActive(shown);
  }
}

void ShowPips(const std::vector<engine::Ref<engine::ui::Image>>& pips, bool shown) {
  for (const auto& pip : pips) SetShown(pip, shown);
}

}  // namespace

// ---- preview

std::pair<ExplorerTeamUnitsPreviewEquipped::HeadPreview, ExplorerTeamUnitsPreviewEquipped::EquipPreview>
ExplorerTeamUnitsPreviewEquipped::GetPreview(const UnitInfoData& dweller) const {
  HeadPreview head = _heads.empty() ? HeadPreview{} : _heads.front();
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Without an items manager, or when the worn id finds no item, the result is empty and the
  // default armour is used.
  const std::optional<ItemData> outfit = items ? items->GetItemDataByInstanceId(dweller.ClothEquippedUID) : std::nullopt;
  if (!outfit) return {head, _defaultArmor};
  return {head, EquipPreview{nullptr, SpriteNamed(outfit->ArmorHelmetIcon), SpriteNamed(outfit->ArmorTorsoIcon)}};
}

std::pair<ExplorerTeamUnitsPreviewEquipped::HeadPreview, ExplorerTeamUnitsPreviewEquipped::EquipPreview>
ExplorerTeamUnitsPreviewEquipped::GetPreviewOfCatalogArmor(const std::string& armorId) const {
  HeadPreview head = _heads.empty() ? HeadPreview{} : _heads.front();
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const ItemData* armor = items ? items->GetItemDataFromCatalog(armorId) : nullptr;
  if (!armor) return {head, _defaultArmor};
  return {head, EquipPreview{nullptr, SpriteNamed(armor->ArmorHelmetIcon), SpriteNamed(armor->ArmorTorsoIcon)}};
}

// ---- one card

void ExplorerInformation::Awake() {
  SetShown(_imgSelection, false);
  // These events are static and outlive the card, so each Add here needs its matching Remove in
  // OnDestroy; otherwise a later event would call into a destroyed card.
  InventoryManager::OnClose.Add(this, &ExplorerInformation::CheckIndicator);
  InventoryEvents::OnItemWasEquippedToCharacter.Add(this, &ExplorerInformation::ItemChanged);
  InventoryEvents::OnItemWasUnequippedToCharacter.Add(this, &ExplorerInformation::ItemChanged);
}

void ExplorerInformation::OnDestroy() {
  InventoryManager::OnClose.Remove(this, &ExplorerInformation::CheckIndicator);
  InventoryEvents::OnItemWasEquippedToCharacter.Remove(this, &ExplorerInformation::ItemChanged);
  InventoryEvents::OnItemWasUnequippedToCharacter.Remove(this, &ExplorerInformation::ItemChanged);
}

void ExplorerInformation::AddIndicator(engine::GameObject& indicator) {
  _indicator = indicator.ref();
  // Parented first, because the local position and scale set next are relative to the parent; the
  // reset puts the indicator exactly on its pivot at normal size.
  indicator.SetParent(_pivotIndicator.get());
  indicator.transform().localPosition = {0, 0, 0};
  indicator.transform().localScale = {1, 1, 1};
}

void ExplorerInformation::CheckIndicator() {
  // The first-equipment guidance is over once its key is stored.
  if (!_indicator || !engine::PlayerPrefs::HasKey(PlayerData::FirstAssaultEquipmentKey)) return;
  engine().Destroy(*_indicator);
  // Cleared at once, so that HasIndicator answers false from here on and a second call does
  // nothing.
  _indicator.reset();
}

void ExplorerInformation::ItemChanged(const std::string& dwellerUID, const std::string&, const ItemData&) {
  // The event reaches every living card, and the one showing this dweller redraws. Open, locked
  // and hidden cards hold no record and ignore it.
  if (_infoData && _infoData->UID == dwellerUID) DrawDurabilityPreviewAndAlert();
}

float ExplorerInformation::HealthRatio(float health, int maxHealth) {
  // A dweller without a maximum shows an empty bar rather than a division by zero.
  return maxHealth > 0 ? health / static_cast<float>(maxHealth) : 0.0f;
}

void ExplorerInformation::DrawHealth(float ratio) {
  if (!_imgHPFill) return;
  _imgHPFill->set_fillAmount(ratio);
  // Both limits are inclusive and the low one is tested first. With the default limits, 30 of 120
  // health is 0.25 and takes the low colour, 60 of 120 is 0.5 and takes the middle one, and 61 of
  // 120 takes the high one.
  _imgHPFill->color = ratio <= _lowHPValue ? _colorHPLow : ratio <= _middleHPValue ? _colorHPMiddle : _colorHPHigh;
}

// Fills the card for a dweller. Cards are reused, so parts that a place or an earlier dweller
// switched on or off are set again here. A null `info` activates the card and leaves its drawn
// parts as they were.
void ExplorerInformation::SetExplorer(std::shared_ptr<UnitInfoData> info, bool isPreBattle, float health) {
  _infoData = std::move(info);
  _isPreBattle = isPreBattle;
  gameObject().SetActive(true);
  if (!_infoData) return;
  float ratio = 0;
  if (health != -1) {
    ratio = HealthRatio(health, _infoData->MaxHealth);
    // Update would otherwise draw the dweller's own health over the given value on the next frame.
    _canUpdateHealth = false;
  } else {
    ratio = HealthRatio(static_cast<float>(_infoData->Health), _infoData->MaxHealth);
  }
  SetShown(_hpBar, true);
  SetShown(_imgHPFill, true);
  DrawHealth(ratio);
  // A dweller without a portrait of its own shows the drawn figure every dweller shares.
  const std::string& portrait = _infoData->BaseData.Pic;
  if (_imgExplorer) _imgExplorer->sprite = SpriteNamed(portrait.empty() ? "icons/dweller" : portrait);
  SetShown(_imgExplorer, true);
  if (_txtName) {
    _txtName->text = _infoData->BaseData.Name;
    _txtName->color = _infoData->IsSquadTeamMemberDead ? _colorDead : _colorAlive;
    SetShown(_txtName, true);
  }
  SetShown(_imgSelection, false);
  SetShown(_imgLocked, false);
  SetShown(_txtLocked, false);
  const bool dead = _infoData->IsSquadTeamMemberDead;
  SetShown(_weaponDurability, !dead);
  SetShown(_clothDurability, !dead);
  SetShown(_weaponIcon, !dead);
  SetShown(_clothIcon, !dead);
  SetShown(_weaponDurabilityBackground, !dead);
  SetShown(_clothDurabilityBackground, !dead);
  ShowPips(_weaponDurabilitySlots, !dead);
  ShowPips(_clothDurabilitySlots, !dead);
  DrawDurabilityPreviewAndAlert();
  // Has to follow the drawing above: DrawDurability shows the backgrounds again whatever the
  // dweller's state, so for a dead one they are hidden a second time.
  if (dead) {
    ShowPips(_weaponDurabilitySlots, false);
    ShowPips(_clothDurabilitySlots, false);
    SetShown(_weaponDurabilityBackground, false);
    SetShown(_clothDurabilityBackground, false);
  }
  const PlayerData* player = PlayerData::Instance();
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  // The dead mark belongs to the battle screen and asks the squad manager, while the name colour
  // and the gear parts go by the flag in the dweller's record.
  SetShown(_imgDead, player && player->CurrentScreen() == ScreenType::BATTLE && squad && squad->IsDead(_infoData->UID));
}

void ExplorerInformation::DrawDurability(const std::string& instanceId, const engine::Ref<engine::ui::Text>& number,
                                         const engine::Ref<engine::ui::Image>& icon,
                                         const std::vector<engine::Ref<engine::ui::Image>>& pips,
                                         const engine::Ref<engine::ui::Image>& background) {
  int d = 0;
  if (!instanceId.empty()) {
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    if (items) {
      const profile::PlayerItem item = items->GetPlayerItemByInstanceId(instanceId);
      // An item that comes back without an instance id counts as not found, and is drawn like an
      // empty slot with durability 0.
      d = item.instanceId.empty() ? 0 : item.durability;
    }
  }
  if (number) number->text = std::to_string(d);
  if (icon) icon->color = d != 0 ? _colorDurabilityGood : _colorDurabilityEmpty;
  const PlayerData* player = PlayerData::Instance();
  // One colour is chosen from the remaining uses and shared by all filled pips, so the whole row
  // changes colour as the item wears.
  const engine::Color filled = player ? player->GetDurabilityColorBasedOnUses(d) : _durabilitySlotColorFull;
  // Filled from the row's end: the last d pips of the array.
  int left = d;
  // With five pips and d = 2, the pips at 4 and 3 are filled and those at 2, 1 and 0 get the empty
  // colour. An unset pip is skipped without using up a unit of d. When d exceeds the number of
  // pips all are filled, and the number still shows d.
  for (auto it = pips.rbegin(); it != pips.rend(); ++it) {
    if (!*it) continue;
    (*it)->color = left > 0 ? filled : _durabilitySlotColorEmpty;
    (*it)->set_enabled(true);
    if (left > 0) --left;
  }
  SetShown(background, true);
}

// Redraws whatever depends on the worn gear; SetExplorer calls it for a new dweller and
// ItemChanged after a change of equipment.
void ExplorerInformation::DrawDurabilityPreviewAndAlert() {
  if (!PlayerData::Instance() || !_infoData) return;
  try {
    DrawDurability(_infoData->WeaponEquippedUID, _txtWeaponDurabiity, _imgIconWeaponDurability, _weaponDurabilitySlots,
                   _weaponDurabilityBackground);
    DrawDurability(_infoData->ClothEquippedUID, _txtClothDurabiity, _imgIconClothDurability, _clothDurabilitySlots,
                   _clothDurabilityBackground);
  } catch (const std::exception& e) {
    const std::string text = std::string("Error on ExplorerInformation -> GetItemsDurabilityInfo. Error: ") + e.what();
    engine::Log::Error(text);
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::GET_ITEM_DURABILITY_INFO, text});
    // Leaves before the preview and the alert, which keep what they last showed. The error has
    // been logged and broadcast by then, and the exception does not reach the caller.
    return;
  }
  if (const ExplorerTeamUnitsPreviewEquipped* previews = ExplorerTeamUnitsPreviewEquipped::Instance()) {
    const auto [head, armor] = previews->GetPreview(*_infoData);
    if (_imgHead) {
      _imgHead->sprite = head.HeadPic;
      _imgHead->preserveAspect = true;
    }
    if (_imgTorso) {
      _imgTorso->sprite = armor.ArmorPic;
      _imgTorso->preserveAspect = true;
    }
    if (_imgHelmet) {
      _imgHelmet->sprite = armor.HelmetPic;
      _imgHelmet->preserveAspect = true;
      // Armour may come without a helmet picture. The image is then hidden, and shown again for
      // the next armour that has one.
      SetShown(_imgHelmet, armor.HelmetPic != nullptr);
    }
  }
  // Goes by the ids alone and does not look the items up, unlike the row's CheckEquipmentWarning.
  // A dead dweller raises the alert even when fully equipped.
  SetShown(_alertNonEquipped, _infoData->IsSquadTeamMemberDead || _infoData->WeaponEquippedUID.empty() ||
                              _infoData->ClothEquippedUID.empty());
}

void ExplorerInformation::ShowPlace() {
  gameObject().SetActive(true);
  // A place names nobody: the dweller shown before may have left the squad.
  _infoData = nullptr;
  // Makes Select and Update ignore the card until EnableSelection is called, as Refresh does when
  // a dweller takes the place.
  _isSelectable = false;
  SetShown(_imgExplorer, false);
  if (_txtName) _txtName->text = "";
  SetShown(_hpBar, false);
  SetShown(_imgSelection, false);
  SetShown(_imgDead, false);
  SetShown(_weaponDurability, false);
  SetShown(_clothDurability, false);
  ShowPips(_weaponDurabilitySlots, false);
  ShowPips(_clothDurabilitySlots, false);
  SetShown(_weaponIcon, false);
  SetShown(_clothIcon, false);
  SetShown(_weaponDurabilityBackground, false);
  SetShown(_clothDurabilityBackground, false);
  SetShown(_alertNonEquipped, false);
  SetShown(_fadeDurabilityBackground, false);
  SetShown(_imgLocked, true);
}

// Open and locked places share everything ShowPlace sets and differ in the text alone.
void ExplorerInformation::ShowEmpty() {
  ShowPlace();
  SetShown(_txtLocked, false);
}

void ExplorerInformation::ShowLocked(int index) {
  ShowPlace();
  SetShown(_txtLocked, true);
  // An index of 3 ends the text with "level 3".
  if (_txtLocked && index != -1) _txtLocked->text = "Unlock at\nBARRACKS\nlevel " + std::to_string(index) + "\n";
}

void ExplorerInformation::Hide(bool isPreBattle) {
  // A hidden card names nobody: a list refilled with fewer dwellers finds none in it.
  _infoData = nullptr;
  // Before a battle the card keeps its place in the layout and just stops reacting; elsewhere its
  // whole object is switched off.
  if (isPreBattle) {
    _isSelectable = false;
  } else {
    gameObject().SetActive(false);
  }
  ShowPips(_weaponDurabilitySlots, false);
  ShowPips(_clothDurabilitySlots, false);
  SetShown(_alertNonEquipped, false);
  SetShown(_fadeDurabilityBackground, false);
}

void ExplorerInformation::Select() {
  const PlayerData* player = PlayerData::Instance();
  if ((player && player->FTUEInProgress()) || !_isSelectable || !_infoData) return;
  // The selection image doubles as the selected state: a second tap on a marked card plays no
  // sound and raises no event.
  if (_imgSelection && _imgSelection->gameObject().activeSelf()) return;
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  SetShown(_imgSelection, true);
  // This copy keeps the record alive while the handlers run. They receive a plain reference, and
  // one that empties or refills this card would replace _infoData in the middle of the call.
  const std::shared_ptr<UnitInfoData> dweller = _infoData;
  if (_isPreBattle) {
    OnSelectAtPreBattle.Invoke(*dweller);
    GameEvents::OnSelectedExploringTeamAtGlobalView.Invoke(*dweller);
    CheckIndicator();
  } else {
    OnSelect.Invoke(*dweller);
  }
}

void ExplorerInformation::MarkAsSelected() { SetShown(_imgSelection, true); }
void ExplorerInformation::Deselect() { SetShown(_imgSelection, false); }

// Sets the card's flag and the button together: Select and Update go by the flag, IsAvailable by
// the button.
void ExplorerInformation::EnableSelection() {
  _isSelectable = true;
  if (_btnSelection) _btnSelection->interactable = true;
}

void ExplorerInformation::DisableSelection() {
  _isSelectable = false;
  if (_btnSelection) _btnSelection->interactable = false;
}

bool ExplorerInformation::IsAvailable() const { return _btnSelection && _btnSelection->interactable; }

void ExplorerInformation::Update() {
  if (!_isSelectable || !_infoData || !_canUpdateHealth) return;
  // Health above the maximum is not drawn; the bar keeps its last fill.
  if (_infoData->Health > _infoData->MaxHealth) return;
  DrawHealth(HealthRatio(static_cast<float>(_infoData->Health), _infoData->MaxHealth));
}

// ---- the row

void ExploringTeamInformation::Awake() {
  // A lambda drops the event's arguments, since the check always concerns the current dweller. It
  // has no name to pass to Remove, which is why OnDestroy uses RemoveAll for these two events.
  InventoryEvents::OnItemWasEquippedToCharacter.Add(this, [this](std::string, std::string, ItemData) {
    CheckEquipmentWarning();
  });
  InventoryEvents::OnItemWasUnequippedToCharacter.Add(this, [this](std::string, std::string, ItemData) {
    CheckEquipmentWarning();
  });
  // Both events are shared by all cards, including those outside this row. A dweller with no card
  // here clears the row's marks and leaves no current dweller.
  ExplorerInformation::OnSelect.Add(this, &ExploringTeamInformation::ExplorerSelection);
  ExplorerInformation::OnSelectAtPreBattle.Add(this, &ExploringTeamInformation::ExplorerSelection);
  InventoryManager::OnShowDweller.Add(this, &ExploringTeamInformation::ExplorerSelection);
}

void ExploringTeamInformation::OnDestroy() {
  InventoryEvents::OnItemWasEquippedToCharacter.RemoveAll(this);
  InventoryEvents::OnItemWasUnequippedToCharacter.RemoveAll(this);
  ExplorerInformation::OnSelect.Remove(this, &ExploringTeamInformation::ExplorerSelection);
  ExplorerInformation::OnSelectAtPreBattle.Remove(this, &ExploringTeamInformation::ExplorerSelection);
  InventoryManager::OnShowDweller.Remove(this, &ExploringTeamInformation::ExplorerSelection);
}

// One index runs through both loops: members take the first cards, then come open places up to the
// barracks' capacity, then locked ones. With 6 cards, 2 members and a capacity of 4, cards 0 and 1
// show dwellers, 2 and 3 are open, 4 and 5 locked.
void ExploringTeamInformation::Refresh() {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  const SquadTeamUnitsManager::Units members = squad ? squad->AllUnits() : SquadTeamUnitsManager::Units{};
  size_t i = 0;
  for (; i < members.size() && i < _explorers.size(); ++i) {
    if (!members[i]) {
      engine::Log::Error("Explorer data info couldn't be found");
      // Stops the whole refresh: this card and those after it keep what they showed before.
      return;
    }
    if (!_explorers[i]) continue;
    _explorers[i]->SetExplorer(members[i], false, -1);
    // Needed after SetExplorer, which does not touch the flag: a card that was a place would
    // otherwise stay unselectable.
    _explorers[i]->EnableSelection();
  }
  const ZizerizModuleData* barracks =
      DwellersManager::findRoom ? DwellersManager::findRoom(SquadTeamUnitsManager::kBarracksUID) : nullptr;
  // Without a barracks room the capacity is 0, so each card left over is drawn as locked.
  const int capacity = barracks ? barracks->GetCurrentLevelData().dwellersCapacity : 0;
  for (; i < _explorers.size(); ++i) {
    ExplorerInformation* card = _explorers[i].get();
    if (!card) continue;
    const int index = static_cast<int>(i);
    if (index < capacity) {
      card->ShowEmpty();
    } else {
      card->ShowLocked(PlayerData::GetBarrackLevelToUnlockExplorerSlot(index));
    }
  }
}

void ExploringTeamInformation::Show() {
  // Cleared before the check, which returns early while the row is hidden.
  _isHidden = false;
  gameObject().SetActive(true);
  CheckEquipmentWarning();
}

void ExploringTeamInformation::Hide() {
  _isHidden = true;
  gameObject().SetActive(false);
}

void ExploringTeamInformation::Select(int index) {
  if (index < 0 || static_cast<size_t>(index) >= _explorers.size()) {
    engine::Log::Info("Index out of limits");
    return;
  }
  ExplorerInformation* card = _explorers[static_cast<size_t>(index)].get();
  // An open or locked place is no choice: the shown dweller stays current.
  if (!card || !card->Data()) return;
  card->Select();
  // The card's Select may return without raising its event, for example when it is already marked,
  // so the mark and the current dweller are set here as well.
  card->MarkAsSelected();
  _currentExplorer = card->Data();
  CheckEquipmentWarning();
}

void ExploringTeamInformation::MarkAsSelected(int index) {
  // Plays no sound and raises no selection event, unlike Select. An index outside the row
  // deselects every card and leaves no current dweller.
  _currentExplorer = MarkCardAt(_explorers, index);
  CheckEquipmentWarning();
}

std::shared_ptr<UnitInfoData> ExploringTeamInformation::GetExplorerData(int index) const {
  return CardDataAt(_explorers, index);
}

int ExploringTeamInformation::GetIndex(const UnitInfoData& dweller) const { return CardIndexOf(_explorers, dweller.UID); }

void ExploringTeamInformation::ExplorerSelection(UnitInfoData& dweller) {
  _currentExplorer = SelectCardOf(_explorers, dweller.UID);
  CheckEquipmentWarning();
}

// Visits the whole row even after a match, because the remaining cards still have to be
// deselected. If two cards showed the same dweller both would be marked.
std::shared_ptr<UnitInfoData> SelectCardOf(const CardRow& cards, const std::string& uid) {
  std::shared_ptr<UnitInfoData> current;
  for (const auto& card : cards) {
    if (!card) continue;
    if (card->Data() && card->Data()->UID == uid) {
      card->MarkAsSelected();
      current = card->Data();
    } else {
      card->Deselect();
    }
  }
  return current;
}

std::shared_ptr<UnitInfoData> MarkCardAt(const CardRow& cards, int index) {
  for (size_t i = 0; i < cards.size(); ++i) {
    if (!cards[i]) continue;
    if (static_cast<int>(i) == index) {
      cards[i]->MarkAsSelected();
    } else {
      cards[i]->Deselect();
    }
  }
  return CardDataAt(cards, index);
}

std::shared_ptr<UnitInfoData> CardDataAt(const CardRow& cards, int index) {
  if (index < 0 || static_cast<size_t>(index) >= cards.size() || !cards[static_cast<size_t>(index)]) return nullptr;
  return cards[static_cast<size_t>(index)]->Data();
}

// The result 0 stands for the first card as well as for no match; a caller that must tell them
// apart has to compare the UID on that card.
int CardIndexOf(const CardRow& cards, const std::string& uid) {
  for (size_t i = 0; i < cards.size(); ++i) {
    if (cards[i] && cards[i]->Data() && cards[i]->Data()->UID == uid) return static_cast<int>(i);
  }
  return 0;
}

void ExploringTeamInformation::CheckEquipmentWarning() {
  // While the row is hidden or has no current dweller the panel is left as it is; Show repeats the
  // check once the row is visible.
  if (_isHidden || !_currentExplorer) return;
  if (_currentExplorer->IsSquadTeamMemberDead) {
    SetShown(_equipmentWarningPanel, false);
    return;
  }
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  // Looks the item up instead of testing the id, so an id that finds no item counts as missing.
  // Without an items manager both count as missing.
  const bool weapon = items && items->GetItemDataByInstanceId(_currentExplorer->WeaponEquippedUID).has_value();
  const bool cloth = items && items->GetItemDataByInstanceId(_currentExplorer->ClothEquippedUID).has_value();
  if (!weapon || !cloth) {
    // One message is shown at a time and the weapon comes first: with both missing, the armour is
    // asked for once a weapon is worn.
    if (_txtWarningMessage) _txtWarningMessage->text = !weapon ? "Needs a new Weapon" : "Needs a new Armor";
    SetShown(_equipmentWarningPanel, true);
  } else {
    SetShown(_equipmentWarningPanel, false);
  }
}

}  // namespace burrow
