/*
 * Fills and runs a pop-up about one item: its texts, rarity, durability, an up or down arrow
 * against what the unit wears, and a second panel for that worn item. Show stores the item, its
 * instance id and the unit in members, and the button handlers work from those members later. Most
 * outcomes leave as GameEvents; replies from repair events come back through ShowAgain or
 * RepairCompleted, which run Show again with the stored values. ClosePopup hides the canvas but
 * keeps the item, while Close also forgets the item and the unit. Several hooks, such as the price
 * and room lookups, may be unset, so each is tested before it is called.
 */
#include "items/inventory/ItemInfoPopup.h"

#include <cmath>
#include <cstdio>

#include "backend/records/ZizerizModuleData.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "core/PopupLayout.h"
#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/ItemTexts.h"
#include "player/PlayerData.h"
#include "player/PlayerPrefsManager.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/MyAnalytics.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
// Does nothing for an unset reference, so callers can pass optional parts without testing them
// first.
template <class T>
void SetEnabled(const engine::Ref<T>& part, bool enabled) {
  if (part) part->set_enabled(enabled);
}
void SetText(const engine::Ref<engine::ui::Text>& part, const std::string& text) {
  if (part) part->text = text;
}

// The switch has no default, so a compiler that checks enum switches can point out a new
// enumerator; a value outside the list gives an empty text.
const char* WeaponTypeName(ItemData::WeaponType type) {
  using W = ItemData::WeaponType;
  switch (type) {
    case W::NONE: return "NONE";
    case W::KNIFE: return "KNIFE";
    case W::RIFLE: return "RIFLE";
    case W::REVOLVER: return "REVOLVER";
    case W::CROSSBOW: return "CROSSBOW";
    case W::WRENCH: return "WRENCH";
    case W::STICK: return "STICK";
    case W::SNIPER: return "SNIPER";
    case W::SHOTGUN: return "SHOTGUN";
    case W::USP_SIL: return "USP_SIL";
    case W::BERETTA: return "BERETTA";
    case W::BLADE: return "BLADE";
    case W::GUN: return "GUN";
  }
  return "";
}

const char* ClothTypeName(ItemData::ClothType type) {
  using C = ItemData::ClothType;
  switch (type) {
    case C::NONE: return "NONE";
    case C::MELEE: return "MELEE";
    case C::RANGED: return "RANGED";
    case C::CHEMICAL: return "CHEMICAL";
  }
  return "";
}

// Takes the first entry of the JsonEnumNames table that matches, so the text shown is the name
// used for JSON. A value missing from the table gives an empty text.
const char* RarityName(ItemData::ItemRarity rarity) {
  for (const auto& [value, name] : JsonEnumNames(rarity)) {
    if (value == rarity) return name;
  }
  return "";
}

// Anything that is not a weapon is named by its cloth type. RarityText splits the other way:
// anything that is not EQUIPMENT reads WEAPON.
std::string KindText(const ItemData& item) {
  return item.Type == ItemData::ItemType::WEAPON ? WeaponTypeName(item.TypeWeapon) : ClothTypeName(item.TypeCloth);
}

std::string RarityText(const ItemData& item) {
  return std::string(RarityName(item.Rarity)) + " " + (item.Type == ItemData::ItemType::EQUIPMENT ? "ARMOR" : "WEAPON");
}

// The shortest decimal form: 25, 12.5.
std::string Shortest(float value) {
  // %g keeps six significant digits and drops trailing zeros, which fits easily in 32 characters.
  // From 1000000 upwards it switches to exponent form, so 1234567 would read 1.23457e+06.
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

// Without a manager the result is a default record. Callers take an empty instanceId to mean that
// there is no owned record.
profile::PlayerItem RecordOf(const std::string& instanceId) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  return items ? items->GetPlayerItemByInstanceId(instanceId) : profile::PlayerItem{};
}

std::optional<ItemData> TemplateOf(const std::string& instanceId) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  return items ? items->GetItemDataByInstanceId(instanceId) : std::nullopt;
}

// The empty id is tested first, so an item without an owned record counts as not in repair and the
// workshop is not asked about it.
bool InRepair(const profile::PlayerItem& record) {
  return !record.instanceId.empty() && PlayerProfile::IsItemInRepairWorkshop(record.instanceId);
}
}  // namespace

// ---- life

void ItemInfoPopup::Awake() {
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
  _durabilitySlotsAmount = static_cast<int>(_item.durabilitySlots.size());
  // Either tutorial event lifts the button locks set by the FTUEAllDisable methods. Each
  // subscription made here needs its counterpart in OnDestroy, or the event would keep calling a
  // destroyed pop-up.
  GameEvents::OnFTUEStepWasCompleted.Add(this, &ItemInfoPopup::FTUEResetState);
  TutorialState::OnCompleted.Add(this, &ItemInfoPopup::FTUEResetState);
  GameEvents::OnDropItem.Add(this, &ItemInfoPopup::DropRequested);
  GameEvents::OnShowNewEventLocation.Add(this, [this](GlobalLocationData&) { ClosePopup(); });
  RepairEvents::OnStartRepairingItem.Add(this, &ItemInfoPopup::RepairStarted);
  GameEvents::OnItemRepairCompleted.Add(this, &ItemInfoPopup::RepairCompleted);
  if (ButtonTooltip* tooltip = _repairTooltip.get()) {
    // The tooltip may open as long as no workshop is built, which is also assumed when the hook is
    // unset. CanRepairItem makes the same test the other way round.
    tooltip->CanOpenTooltip = [] { return !repairWorkshopRoom || !repairWorkshopRoom(); };
  }
  if (ItemRepairBlock* repair = _repairStatus.get()) {
    repair->Setup([this] { SpeedUpWithAd(); }, [this] { SpeedUpWithHardCurrency(); }, [this] { Claim(); });
  }
  // The icon is chosen once, here: a change in the availability of crafting after Awake does not
  // alter it.
  if (engine::ui::Image* drop = _imgDrop.get()) {
    drop->sprite = TitleData::craftingData.IsFeatureAvailable() ? _disassembleSprite : _trashSprite;
  }
}

void ItemInfoPopup::OnDestroy() {
  GameEvents::OnFTUEStepWasCompleted.Remove(this, &ItemInfoPopup::FTUEResetState);
  TutorialState::OnCompleted.Remove(this, &ItemInfoPopup::FTUEResetState);
  GameEvents::OnDropItem.Remove(this, &ItemInfoPopup::DropRequested);
  // The handler for this event is a lambda, which has no member pointer to match in Remove, so it
  // is taken off by its owner.
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  RepairEvents::OnStartRepairingItem.Remove(this, &ItemInfoPopup::RepairStarted);
  GameEvents::OnItemRepairCompleted.Remove(this, &ItemInfoPopup::RepairCompleted);
}

// ---- showing

void ItemInfoPopup::ShowDurability(const std::vector<engine::Ref<engine::ui::Image>>& marks, int durability) const {
  // One colour, picked from the uses left, serves all the filled marks. Filling starts at the end
  // of the list: with 5 marks and durability 3, the last three get that colour and the first two
  // get the empty one.
  const PlayerData* player = PlayerData::Instance();
  const engine::Color used = player ? player->GetDurabilityColorBasedOnUses(durability) : _durabilityFullColor;
  int left = durability;
  for (auto it = marks.rbegin(); it != marks.rend(); ++it) {
    engine::ui::Image* mark = it->get();
    // An unset mark is skipped before the count goes down, so it does not use up a point of
    // durability.
    if (!mark) continue;
    mark->color = left > 0 ? used : _durabilityEmptyColor;
    if (left > 0) --left;
    mark->set_enabled(true);
  }
}

// hideForNone decides what NONE looks like: the main item hides its marks, background and border,
// while the worn item's panel passes false and shows them in the colour for NONE.
void ItemInfoPopup::ShowRarity(Facts& facts, ItemData::ItemRarity rarity, bool hideForNone) const {
  const bool shown = !hideForNone || rarity != ItemData::ItemRarity::NONE;
  AssetManager* assets = AssetManager::Instance();
  const engine::Color colour = assets ? assets->GetRarityColor(rarity) : engine::Color::white();
  for (const auto& mark : facts.rarityMarks) {
    SetEnabled(mark, shown);
    if (shown && mark) mark->color = colour;
  }
  SetEnabled(facts.rarityBackground, shown);
  SetEnabled(facts.rarityBorder, shown);
  // Hidden parts need no colour. The content background is not hidden with them, so it keeps the
  // colour it had.
  if (!shown) return;
  if (facts.rarityBackground) facts.rarityBackground->color = colour;
  if (facts.rarityBorder) facts.rarityBorder->color = assets ? assets->GetRarityBorderColor(rarity) : colour;
  if (facts.contentBackground) facts.contentBackground->color = colour;
}

void ItemInfoPopup::ShowAttackDefense(Facts& facts, int dps, ItemData::DamageType type, float defense) {
  // Sets labels and icons only; the numbers beside them are written by the callers. Zero damage
  // hides the whole attack side, including both damage type icons.
  const bool attack = dps != 0;
  layout::SetActive(facts.attackLabel, attack);
  SetText(facts.attackLabel, attack ? "<color=#E3BF42>Damage per second</color>" : "");
  layout::SetActive(facts.chemicalIcon, attack && type == ItemData::DamageType::CHEMICAL);
  layout::SetActive(facts.physicalIcon, attack && type == ItemData::DamageType::PHYSICAL);
  // The cut to a whole number means that a defense of 0.9 counts as none and hides the health
  // label, while 1.0 shows it.
  const bool health = static_cast<int>(defense) != 0;
  layout::SetActive(facts.defenseLabel, health);
  SetText(facts.defenseLabel, health ? "<color=#E3BF42>Health</color>" : "");
  layout::SetActive(facts.defenseIcon, health);
}

// ShowAgain and RepairCompleted pass this object's own members as arguments, so the assignments
// below can be self-assignments. Clearing the members before copying would empty the arguments as
// well.
void ItemInfoPopup::Show(const ItemData& item, CharacterBase* aCharacterBase, const std::string& instanceId) {
  // 1. What the pop-up is about.
  _itemData = item;
  _hasItem = true;
  _itemInstanceId = instanceId;
  _characterBase = aCharacterBase ? aCharacterBase->refAs<CharacterBase>() : engine::Ref<CharacterBase>();
  _dwellerData = aCharacterBase ? aCharacterBase->UnitInfo() : nullptr;

  // 2, 3. Texts and rarity.
  SetText(_item.name, item.Name);
  SetText(_item.description, item.Description);
  SetText(_item.type, KindText(item));
  ShowRarity(_item, item.Rarity, true);
  SetText(_item.rarity, RarityText(item));

  // 4 to 7. The owned record, the repair block, stats and skills, durability, level.
  const profile::PlayerItem record = RecordOf(instanceId);
  // The repair block is set up on each Show and torn down in ClosePopup.
  if (ItemRepairBlock* repair = _repairStatus.get()) repair->SetItem(item, instanceId, InRepair(record));
  if (ItemStats* stats = _item.stats.get()) stats->Setup(item);
  if (ItemSkills* skills = _item.skills.get()) skills->Setup(item, aCharacterBase);
  if (record.durability > 0) ShowDurability(_item.durabilitySlots, record.durability);
  SetText(_txtRequiredLevel, std::to_string(item.LevelTrainingRequired));

  // 8. Buttons.
  layout::SetActive(_btnEquip, true);
  // ShowEquippedInfo swaps these buttons after calling Show, so each Show has to put them back to
  // the view of an item that is not worn.
  layout::SetActive(_btnUnequip, false);
  layout::SetActive(_btnRepair, true);
  if (_btnRepair) _btnRepair->interactable = CanRepairItem(record);

  // 9. A dead unit cannot equip.
  layout::SetActive(_gymWarning, false);
  // Without a unit, both the dead test and the level test below pass, and the item is shown as one
  // that can be equipped.
  const bool dead = _dwellerData && _dwellerData->IsSquadTeamMemberDead;
  SetEnabled(_txtDeadUnit, dead);
  layout::SetActive(_txtDeadUnit, dead);
  if (dead) {
    if (_btnEquip) {
      if (auto* image = _btnEquip->gameObject().GetComponent<engine::ui::Image>()) image->color = _equipDisabledColor;
      _btnEquip->interactable = false;
    }
    SetEnabled(_txtRequirement, false);
  }

  // 10. The level test: the button keeps reacting so that Equip can explain.
  if (_dwellerData && _dwellerData->TrainingLevel < item.LevelTrainingRequired) {
    SetEnabled(_requirementAllowedBackground, false);
    layout::SetActive(_requirementNotAllowedBackground, true);
    layout::SetActive(_gymWarning, true);
    layout::SetActive(_equipAlert, true);
    if (_btnEquip) {
      if (auto* image = _btnEquip->gameObject().GetComponent<engine::ui::Image>()) image->color = _equipDisabledColor;
    }
    SetEnabled(_txtRequirement, true);
    SetText(_txtRequirement, "<b>Fighter</b> attribute  at level <b>" + std::to_string(item.LevelTrainingRequired) +
                                 "</b> is required");
    GameEvents::OnFighterAttributeNotAllowed.Invoke();
  } else {
    SetEnabled(_requirementAllowedBackground, true);
    layout::SetActive(_requirementNotAllowedBackground, false);
    layout::SetActive(_gymWarning, false);
    layout::SetActive(_equipAlert, false);
    SetEnabled(_txtRequirement, false);
    // The level may be met by a dead unit too, and this test keeps the button off for it.
    if (!dead && _btnEquip) {
      _btnEquip->interactable = true;
      if (auto* image = _btnEquip->gameObject().GetComponent<engine::ui::Image>()) image->color = _equipEnabledColor;
    }
  }

  // 11. Preview and drop.
  SetEnabled(_txtStorageTab, false);
  if (engine::ui::Image* preview = _item.preview.get()) {
    preview->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{item.IconName()});
  }
  const PlayerData* player = PlayerData::Instance();
  // The drop button stays hidden while the tutorial runs, so an item the tutorial needs cannot be
  // dropped from here.
  layout::SetActive(_btnDrop, !(player && player->FTUEInProgress()));

  // 12. Against what the unit wears, or its bare training row.
  const DwellerTrainingSettingsData::TrainingSetting row = player && _dwellerData
                                                               ? player->GetTrainingSettingsData(*_dwellerData)
                                                               : DwellerTrainingSettingsData::TrainingSetting{};
  const int dps = item.GetWeaponDPS();
  bool up = false;
  bool down = false;
  if (item.Type == ItemData::ItemType::WEAPON) {
    // The worn weapon's DPS replaces the bare unit's value, it is not added to it. With 12 worn,
    // an item of 15 gives the up arrow, one of 10 the down arrow and one of 12 neither. If the
    // worn weapon has no template, the bare value stays as the reference.
    float reference = static_cast<float>(row.newInitialDPS);
    if (_dwellerData && !_dwellerData->WeaponEquippedUID.empty()) {
      if (const std::optional<ItemData> worn = TemplateOf(_dwellerData->WeaponEquippedUID)) {
        reference = static_cast<float>(worn->GetWeaponDPS());
      } else {
        engine::Log::Error("ItemInfoPopup -> Show() -> Weapon '" + _dwellerData->WeaponEquippedUID +
                           "' couldn't be find");
      }
    }
    up = reference < static_cast<float>(dps);
    down = static_cast<float>(dps) < reference;
    SetText(_item.attackValue, std::to_string(dps));
    SetText(_item.defenseValue, "");
  }
  engine::Log::Info("<color=magenta>Show item info</color> for item: " + item.ID + ", dps: " + std::to_string(dps));
  if (item.Type == ItemData::ItemType::EQUIPMENT) {
    // Health adds up, unlike weapon damage: the cloth's defense goes on top of the unit's own
    // health on both sides. With a base of 100, worn 20 and offered 25, it compares 120 with 125
    // and shows the up arrow. With nothing worn the reference is 100.
    float reference = static_cast<float>(row.newInitialMaxHealth);
    if (_dwellerData && !_dwellerData->ClothEquippedUID.empty()) {
      if (const std::optional<ItemData> worn = TemplateOf(_dwellerData->ClothEquippedUID)) {
        reference += worn->Defense;
      } else {
        engine::Log::Error("ItemInfoPopup -> Show() -> Cloth '" + _dwellerData->ClothEquippedUID +
                           "' couldn't be find");
      }
    }
    const float value = static_cast<float>(row.newInitialMaxHealth) + item.Defense;
    up = reference < value;
    down = value < reference;
    SetText(_item.defenseValue, Shortest(item.Defense));
    SetText(_item.attackValue, "");
  }
  // Other item types leave both flags false, so arrows from an earlier item are cleared here.
  SetEnabled(_imgUpArrow, up);
  SetEnabled(_imgDownArrow, down);
  layout::SetActive(_imgUpArrow, up);
  layout::SetActive(_imgDownArrow, down);

  // 13, 14. Labels and the comparison panel.
  ShowAttackDefense(_item, dps, item.TypeDamage, item.Defense);
  LoadInfoItemEquipped(item.Type);

  // 15. Open.
  engine::ui::Canvas* canvas = _canvas.get();
  // With no canvas the parts are filled but nothing is opened. When the opening hook is set, the
  // canvas is handed to it and not enabled here.
  if (!canvas) return;
  if (animateOpen && _content) {
    animateOpen(*canvas, _content->transform());
  } else {
    canvas->set_enabled(true);
  }
}

// Picks the worn item from the slot that matches the type. An empty slot, no unit, another type or
// an unknown template all end with the panel hidden, so nothing of an earlier comparison stays
// visible.
void ItemInfoPopup::LoadInfoItemEquipped(ItemData::ItemType type) {
  std::string id;
  if (_dwellerData) {
    if (type == ItemData::ItemType::WEAPON) id = _dwellerData->WeaponEquippedUID;
    if (type == ItemData::ItemType::EQUIPMENT) id = _dwellerData->ClothEquippedUID;
  }
  const std::optional<ItemData> worn = id.empty() ? std::nullopt : TemplateOf(id);
  if (!worn) {
    layout::SetActive(_itemEquippedInfo, false);
    return;
  }
  SetText(_equipped.name, worn->Name);
  SetText(_equipped.description, worn->Description);
  SetText(_equipped.type, KindText(*worn));
  if (engine::ui::Image* preview = _equipped.preview.get()) {
    preview->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{worn->IconName()});
  }
  if (ItemStats* stats = _equipped.stats.get()) stats->Setup(*worn);
  if (ItemSkills* skills = _equipped.skills.get()) skills->Setup(*worn, _characterBase.get());
  // The worn item has its own record, looked up by its own id and not by that of the item shown. A
  // missing record goes through here as well, with the default durability.
  ShowDurability(_equipped.durabilitySlots, RecordOf(id).durability);
  SetText(_equipped.rarity, RarityText(*worn));
  ShowRarity(_equipped, worn->Rarity, false);
  const int dps = worn->GetWeaponDPS();
  if (type == ItemData::ItemType::WEAPON) {
    SetText(_equipped.attackValue, std::to_string(dps));
    SetText(_equipped.defenseValue, "");
  } else {
    SetText(_equipped.defenseValue, Shortest(worn->Defense));
    SetText(_equipped.attackValue, "");
  }
  ShowAttackDefense(_equipped, dps, worn->TypeDamage, worn->Defense);
  layout::SetActive(_itemEquippedInfo, true);
}

// Show must run first, since it turns Equip and Repair on, may turn Drop on and may open the
// comparison panel. That panel would compare the worn item with itself, so it is hidden again.
void ItemInfoPopup::ShowEquippedInfo(const ItemData& item, CharacterBase* aCharacterBase,
                                     const std::string& instanceId) {
  Show(item, aCharacterBase, instanceId);
  for (const auto* button : {&_btnEquip, &_btnDrop, &_btnBackpack, &_btnStorage, &_btnRepair})
    layout::SetActive(*button, false);
  layout::SetActive(_itemEquippedInfo, false);
  layout::SetActive(_btnUnequip, true);
}

// The instance id is left in place, so _hasItem is what tells later handlers that there is no item
// any more.
void ItemInfoPopup::Close() {
  _characterBase = nullptr;
  _dwellerData = nullptr;
  _hasItem = false;
  _itemData = ItemData{};
  ClosePopup();
}

// _hasItem stays true here, so a repair reply that arrives later can still open the pop-up with
// the same item through Show.
void ItemInfoPopup::ClosePopup() {
  if (ItemRepairBlock* repair = _repairStatus.get()) repair->Teardown();
  if (engine::ui::Canvas* canvas = _canvas.get()) canvas->set_enabled(false);
}

// Needs a built workshop, at most 4 durability and an item not already in repair: durability 5 is
// refused, 4 is accepted.
bool ItemInfoPopup::CanRepairItem(const profile::PlayerItem& playerItem) {
  const bool built = repairWorkshopRoom && repairWorkshopRoom();
  return built && playerItem.durability <= 4 && !InRepair(playerItem);
}

// ---- buttons

void ItemInfoPopup::Equip() {
  // Both refusals return before OnEquip and leave the pop-up open. The level is tested first, so
  // an item that fails both tests reports the level.
  if (_dwellerData && _dwellerData->TrainingLevel < _itemData.LevelTrainingRequired) {
    PlaySceneSfx(Sfx::GENERIC_BUTTON);
    GameEvents::OnErrorTryingEquipItemByLevelRequired.Invoke(_itemData, *_dwellerData);
    layout::SetActive(_gymWarning, true);
    return;
  }
  if (InRepair(RecordOf(_itemInstanceId))) {
    engine::Log::Info("Selected item cannot be equipped while in the repair workshop.");
    GameEvents::OnErrorTryingEquipItemInRepairWorkshop.Invoke();
    return;
  }
  PlaySceneSfx(_itemData.Type == ItemData::ItemType::WEAPON ? Sfx::EQUIP_WEAPON : Sfx::EQUIP_CLOTH);
  // The inventory screen equips on the unit it shows; without one there is nobody to dress.
  static UnitInfoData nobody;
  OnEquip.Invoke(_itemData, _dwellerData ? *_dwellerData : nobody);
  // The rest concerns the tutorial alone. The instance id is saved under the first or second item
  // according to the step, and the listener is told even on other steps.
  if (!_ftueState) return;
  if (PlayerPrefsManager* prefs = PlayerPrefsManager::Instance()) {
    const FTUEStep step = TutorialState::CurrentStep();
    if (step == FTUEStep::EQUIP_WEAPON) {
      prefs->SaveFTUEFirstItemEquipped(_itemInstanceId);
    } else if (step == FTUEStep::EQUIP_CLOTH) {
      prefs->SaveFTUESecondItemEquipped(_itemInstanceId);
    }
  }
  if (FTUEElementListener* listener = _ftueListener.get()) listener->ActionApplied();
}

void ItemInfoPopup::Unequip() {
  PlaySceneSfx(_itemData.Type == ItemData::ItemType::WEAPON ? Sfx::UNEQUIP_WEAPON : Sfx::UNEQUIP_CLOTH);
  static UnitInfoData nobody;
  OnUnequip.Invoke(_itemData, _dwellerData ? *_dwellerData : nobody);
  ClosePopup();
}

void ItemInfoPopup::Drop() {
  // The id outlives Close, so without this test a closed item could still be offered for dropping.
  if (!_hasItem) return;
  if (InRepair(RecordOf(_itemInstanceId))) {
    engine::Log::Info("Selected item cannot be dropped while in the repair workshop.");
    GameEvents::OnErrorTryingDropItemInRepairWorkshop.Invoke();
    return;
  }
  std::vector<std::string> ids{_itemInstanceId};
  // Nothing is dropped here: the listeners get the ids and a callback that does it. The callback
  // captures nothing, so it does not depend on the pop-up, which closes straight away.
  GameEvents::OnTryingDropItem.Invoke(
      ids,
      [](std::vector<std::string>& chosen, bool grantBlueprints) {
        if (PlayerItemsManager* items = PlayerItemsManager::Instance()) items->DropItems(chosen, grantBlueprints);
      },
      nullptr);
  ClosePopup();
}

void ItemInfoPopup::Repair() { GameEvents::OnTryRepairSelectedItem.Invoke(_itemInstanceId); }

// ---- the repair block's buttons

std::string ItemInfoPopup::SlotIdOfShownItem() const {
  // Gives an empty slot id when the hook is unset.
  return repairSlotIdOf ? repairSlotIdOf(_itemInstanceId) : std::string();
}

// The price follows the time left, not the repair cost: the cost lookup is called for its
// duration, and the cost it fills in is not used. The expiry comes from the slot that holds the
// item.
int ItemInfoPopup::SpeedUpPrice() const {
  const std::string slotId = SlotIdOfShownItem();
  const auto& slots = PlayerProfile::repairWorkshopData.slotDatas;
  int64_t expiration = 0;
  for (const auto& slot : slots) {
    if (slot.slotId == slotId) {
      expiration = slot.expirationTimestamp;
      break;
    }
  }
  int cost = 0;
  int duration = 0;
  if (itemRepairCosts)
    itemRepairCosts(static_cast<int>(_itemData.Rarity), RecordOf(_itemInstanceId).durability, cost, duration);
  const float total = static_cast<float>(duration);
  // The fallback subtracts as whole milliseconds before turning to seconds, since a float could
  // not hold a full timestamp precisely. An expiry 90000 ms ahead gives 90 seconds.
  const float left = remainingRepairTime
                         ? remainingRepairTime(total, expiration)
                         : static_cast<float>(static_cast<double>(expiration - MyProfile::ServerNow()) / 1000.0);
  return speedUpCost ? speedUpCost(left) : 0;
}

void ItemInfoPopup::SpeedUpWithHardCurrency() {
  const std::string slotId = SlotIdOfShownItem();
  const int price = SpeedUpPrice();
  const PlayerData* player = PlayerData::Instance();
  // A balance equal to the price is enough. A missing player is reported in the same way as too
  // little currency.
  if (!player || player->HardCurrency < price) {
    GameEvents::OnErrorHardCurrencyNotEnough.Invoke();
    return;
  }
  engine::Log::Info("Speed up repairs on item " + _itemInstanceId + " in slot " + slotId + " for $" +
                    std::to_string(price));
  // The reply may come after the pop-up has gone, so the callback holds a Ref and tests it instead
  // of capturing this.
  const engine::Ref<ItemInfoPopup> self = refAs<ItemInfoPopup>();
  GameEvents::OnSpeedUpRepairSlot.Invoke(slotId, _itemInstanceId, price, [self] {
    if (self) self->ShowAgain();
  });
}

void ItemInfoPopup::SpeedUpWithAd() {
  if (!showRewardedAd) {
    engine::Log::Info("Ad not ready, consider waiting a bit more... or going online");
    return;
  }
  const engine::Ref<ItemInfoPopup> self = refAs<ItemInfoPopup>();
  showRewardedAd([self](platform::ShowResult result) {
    ItemInfoPopup* popup = self.get();
    // Only an ad watched to its end earns the speed-up. The tracking below comes after this test,
    // so ads broken off are not counted.
    if (!popup || result != platform::ShowResult::Finished) return;
    MyAnalytics::TrackRewardedVideo("repair_speedup_ad");
    GameEvents::OnStartSpeedUpRepairSlotWatchAd.Invoke(popup->SlotIdOfShownItem(), [self] {
      if (self) self->ShowAgain();
    });
  });
}

void ItemInfoPopup::Claim() {
  const engine::Ref<ItemInfoPopup> self = refAs<ItemInfoPopup>();
  // The id is copied because the pop-up may show another item by the time the reply comes; the
  // completed event must name the item that was claimed. That event is raised even if the pop-up
  // has gone, as it has other possible listeners.
  const std::string id = _itemInstanceId;
  GameEvents::OnClaimRepairedItem.Invoke(id, SlotIdOfShownItem(), [self, id] {
    GameEvents::OnItemRepairCompleted.Invoke(id);
    if (self) self->ShowAgain();
  });
}

void ItemInfoPopup::ShowAgain() {
  // After Close there is nothing to show again.
  if (!_hasItem) return;
  // The record is refreshed before Show, which looks it up again by id. An empty instanceId means
  // there is no such record, and the update is left out.
  if (PlayerItemsManager* items = PlayerItemsManager::Instance()) {
    const profile::PlayerItem record = items->GetPlayerItemByInstanceId(_itemInstanceId);
    if (!record.instanceId.empty()) items->UpdatePlayerItemData(record, true);
  }
  Show(_itemData, _characterBase.get(), _itemInstanceId);
}

void ItemInfoPopup::RepairStarted(const std::string& instanceId) {
  // The id can still match after Close; ShowAgain then stops at its own test.
  if (instanceId == _itemInstanceId) ShowAgain();
}

void ItemInfoPopup::RepairCompleted(const std::string& instanceId) {
  // The record is updated for whichever item was repaired, shown or not. Only the display below is
  // limited to the item held by the pop-up.
  if (PlayerItemsManager* items = PlayerItemsManager::Instance()) {
    const profile::PlayerItem record = items->GetPlayerItemByInstanceId(instanceId);
    if (!record.instanceId.empty()) items->UpdatePlayerItemData(record, true);
  }
  if (instanceId == _itemInstanceId && _hasItem) Show(_itemData, _characterBase.get(), _itemInstanceId);
}

// ---- the gym

engine::Routine ItemInfoPopup::GymGuidance() {
  // The pop-up closes first, whatever the outcome. The guidance then goes on only from the ZIZERIZ
  // screen; without a gym it asks for help with building one instead.
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  ClosePopup();
  const PlayerData* player = PlayerData::Instance();
  if (!player || player->CurrentScreen() != ScreenType::ZIZERIZ) co_return;
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->Close(false);
  ZizerizModuleData* gym = findRoomByKind ? findRoomByKind(_gymRoomID) : nullptr;
  if (!gym) {
    GameEvents::OnAskForBuildingRoomAssistance.Invoke(_gymRoomID);
    co_return;
  }
  // If the gym is in column 3 and the player looks at column 1, the view turns first and gets half
  // a second to do so. The wait is in real time, so a changed time scale does not stretch it. A
  // gym in the current column skips the wait.
  if (gym->Column != player->CurrentZizerizColumn) {
    GameEvents::OnRotateZizerizToColumn.Invoke(gym->Column);
    co_await engine::WaitForSecondsRealtime{0.5f};
    // The room may have gone meanwhile.
    gym = findRoomByKind ? findRoomByKind(_gymRoomID) : nullptr;
    if (!gym) co_return;
  }
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*gym);
  GameEvents::OnAskForTrainingAssistance.Invoke(*gym);
}

// ---- the tutorial

void ItemInfoPopup::FTUEAllDisableExceptEquip() {
  // The flag set below makes Equip save the item id and notify the tutorial listener. Equip itself
  // is not touched, so it stays as Show left it.
  if (_btnClose) _btnClose->interactable = false;
  layout::SetActive(_btnStorage, false);
  layout::SetActive(_btnBackpack, false);
  _ftueState = true;
}

// Belongs after Show, not before it: Show makes Equip interactable again for a living unit of
// sufficient level, which would undo the lock.
void ItemInfoPopup::FTUEAllDisableExceptBackpack() {
  if (_btnClose) _btnClose->interactable = false;
  if (_btnEquip) _btnEquip->interactable = false;
  layout::SetActive(_btnStorage, false);
  layout::SetActive(_btnBackpack, true);
  _ftueState = true;
}

void ItemInfoPopup::FTUEAllDisableExceptStorage() {
  if (_btnClose) _btnClose->interactable = false;
  if (_btnEquip) _btnEquip->interactable = false;
  layout::SetActive(_btnStorage, true);
  layout::SetActive(_btnBackpack, false);
  _ftueState = true;
}

// Called by both tutorial events, possibly when no lock is set. Clearing the flag makes later
// presses of Equip skip the tutorial part.
void ItemInfoPopup::FTUEResetState() {
  if (_btnClose) _btnClose->interactable = true;
  if (_btnEquip) _btnEquip->interactable = true;
  _ftueState = false;
}

}  // namespace burrow
