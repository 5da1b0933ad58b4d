// The unit view of the inventory screen: model, health, power, damage per second, training
// levels, the weapon and outfit slots, and the difference indicators.

#include <cmath>
#include <cstdio>

#include "core/AssetManager.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "items/PlayerItemsManager.h"
#include "items/inventory/InventoryManager.h"
#include "items/inventory/ItemTexts.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {
// Takes an optional widget reference: an empty one is skipped, so a scene that leaves a widget out
// still runs. This form switches the widget's whole game object, while the overload below takes
// the object itself.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}
// Switches the component alone. The game object stays active, unlike with SetShown.
template <class T>
void SetEnabled(const engine::Ref<T>& part, bool enabled) {
  if (part) part->set_enabled(enabled);
}

// "{0:0}": rounded to a whole number, halves away from zero.
std::string Whole(float value) { return std::to_string(static_cast<long long>(std::llround(value))); }

// A null character or one without a record counts as living, so callers need no check of their own
// first.
bool IsDeadUnit(const CharacterBase* character) {
  return character && character->UnitInfo() && character->UnitInfo()->IsSquadTeamMemberDead;
}

// Looked up by name on each call, so no layer number is stored here.
int UILayer() { return engine::LayerMask::NameToLayer("UI"); }
}  // namespace

// The showable character wins over the mirror when both are set. The result is null when neither
// is, so callers check it before use.
CharacterBase* InventoryManager::Displayed() const {
  return _showableCharacter ? _showableCharacter.get() : _mirrorCharacter.get();
}

// Makes the second character a display copy of the first. Both then point at one shared record, so
// the record must be set before EquipBasedOnData reads it. The flag decides whether health is
// taken over too.
void InventoryManager::CopyTo(CharacterBase& originalData, CharacterBase& dataToBeOverride, bool canOverrideHealth) {
  dataToBeOverride.set_Name(originalData.Name());
  dataToBeOverride.set_UnitInfo(originalData.UnitInfo());
  const std::optional<ItemData>& weapon = originalData.Weapon();
  const std::optional<ItemData>& cloth = originalData.Cloth();
  // The shared record names the same items: equipping from it copies the ids too.
  dataToBeOverride.EquipBasedOnData();
  // A slot that is empty on the original is emptied here as well, whatever the equip from the
  // record put there. Both slots therefore end up matching the original's empty ones.
  if (!weapon) dataToBeOverride.EquipWeapon(std::nullopt);
  if (!cloth) dataToBeOverride.EquipCloth(std::nullopt);
  // The display character takes the unit's own health object: an equip's new maximum is the
  // unit's at once.
  if (canOverrideHealth) dataToBeOverride.ShareHealth(originalData.health());
  // Read after the sharing step above, so the values go to the health object the copy holds by
  // now. A character without health on either side skips the transfer.
  Health* from = originalData.health();
  Health* to = dataToBeOverride.health();
  if (canOverrideHealth && from && to) {
    to->set_MaxHealth(from->MaxHealth());
    to->set_CurrentHealth(from->CurrentHealth());
  }
  // The equips above may change what is worn, so the layer is set last.
  if (CharacterVisualConfiguration* look = dataToBeOverride.VisualConfiguration()) look->SetInventoryLayer();
}

// Reaches direct children only. The root keeps its layer and so do grandchildren, which is why
// UpdateCharacterModel calls it again for parts deeper in the rig.
void InventoryManager::SetLayerForAllChildren(engine::GameObject& root, int layerValue) {
  for (engine::GameObject* child : root.children()) {
    if (child) child->set_layer(layerValue);
  }
}

// Rebuilds the mirror's model from the selected unit's record, moves it to the UI layer and
// schedules its placement. Without a mirror, a selected unit or a record, nothing changes, the old
// model included.
void InventoryManager::UpdateCharacterModel(bool updateIdleAnimation) {
  CharacterBase* mirror = _mirrorCharacter.get();
  CharacterBase* shown = _characterBaseSelected.get();
  if (!mirror || !shown || !shown->UnitInfo()) return;
  mirror->SetModel(*shown->UnitInfo());
  if (engine::GameObject* model = mirror->Model()) {
    model->set_layer(UILayer());
    SetLayerForAllChildren(*model, UILayer());
    // Parts the rig keeps deeper down (a helmet under the head bone) are listed by the rig.
    if (const CharacterModelBase* rig = mirror->ModelBase()) {
      for (const engine::Ref<engine::Transform>& part : rig->VisiblePartsAtInventory()) {
        if (part) SetLayerForAllChildren(part->gameObject(), UILayer());
      }
    }
    // The weapon is handled a frame later by its own routine. The handle is kept so that
    // StopUnitRoutines can cancel it.
    _weaponLayerRoutine = StartCoroutine(FixWeaponLayer());
  }
  // From here on the work is on the displayed character, which is the mirror only while no
  // showable character is set.
  CharacterBase* holder = Displayed();
  if (updateIdleAnimation && holder) {
    if (_characterAnimatorController) holder->SetAnimator(_characterAnimatorController);
    // The pose follows the selected unit's weapon, not the display character's. An unarmed unit
    // passes NONE.
    UpdateCharacterAnimation(shown->Weapon() ? shown->Weapon()->TypeWeapon : ItemData::WeaponType::NONE);
  }
  if (holder) {
    // The character waits at the off-screen position until PlaceModel brings it into view two
    // frames later.
    holder->gameObject().transform().localPosition = _characterModelPositionOutsideScreen;
    _placeRoutine = StartCoroutine(PlaceModel(holder->refAs<CharacterBase>()));
  }
}

// The ref is passed by value, so the coroutine holds its own copy across the waits. It is resolved
// after them, and a character that is gone by then ends the routine.
engine::Routine InventoryManager::PlaceModel(engine::Ref<CharacterBase> character) {
  co_await engine::NextFrame{};
  co_await engine::NextFrame{};
  CharacterBase* holder = character.get();
  if (!holder) co_return;
  holder->gameObject().transform().localPosition = {0, 0, -100};
  // Read after the waits and from the selected unit, so the grey overlay matches the selection at
  // that moment. The white tint is applied to a living unit only; a dead one keeps its current
  // tint.
  const bool dead = IsDeadUnit(_characterBaseSelected.get());
  SetShown(_renderedCharacterGreyOut, dead);
  if (!dead && _renderedCharacter) _renderedCharacter->color = engine::Color::white();
}

engine::Routine InventoryManager::FixWeaponLayer() {
  co_await engine::NextFrame{};
  // The displayed character, its rig and its weapon are looked up after the wait, because they may
  // have changed during that frame. A missing one of the three means there is nothing to do.
  CharacterBase* holder = Displayed();
  CharacterModelBase* rig = holder ? holder->ModelBase() : nullptr;
  if (burrow::WeaponModel* weapon = rig ? rig->WeaponModel() : nullptr) {
    weapon->gameObject().set_layer(UILayer());
    SetLayerForAllChildren(weapon->gameObject(), UILayer());
  }
}

// Cancels the two delayed steps UpdateCharacterModel may have started. The handles are cleared
// afterwards so that a later call does not refer to old routines.
void InventoryManager::StopUnitRoutines() {
  StopCoroutine(_placeRoutine);
  StopCoroutine(_weaponLayerRoutine);
  _placeRoutine = {};
  _weaponLayerRoutine = {};
}

// Turns the weapon type into the animator's flags. Bare hands and the three pistol types share one
// pose with every flag off, knives and sticks set "knife", long guns set "rifle".
void InventoryManager::UpdateCharacterAnimation(ItemData::WeaponType type) {
  CharacterBase* holder = Displayed();
  engine::Animator* animator = holder ? holder->Animator() : nullptr;
  if (!animator) return;
  using W = ItemData::WeaponType;
  animator->SetBool("gun", false);
  switch (type) {
    case W::NONE:
    case W::REVOLVER:
    case W::BERETTA:
    case W::GUN:
      animator->SetBool("knife", false);
      animator->SetBool("rifle", false);
      break;
    case W::KNIFE:
    case W::STICK:
    case W::BLADE:
      animator->SetBool("knife", true);
      animator->SetBool("rifle", false);
      break;
    case W::RIFLE:
    case W::SNIPER:
    case W::SHOTGUN:
      animator->SetBool("knife", false);
      animator->SetBool("rifle", true);
      break;
    // Types not listed, a crossbow for example, leave "knife" and "rifle" as they were. "gun" is
    // cleared and the trigger fires for them too.
    default:
      break;
  }
  // Fired after the flags, so the new pose is already described when the animator reacts.
  animator->SetTrigger("updateWeapon");
}

// A dead selected unit reads zero whatever health is passed in: 60 of 80 is written as "0/80" with
// an empty bar. The maximum still shows.
void InventoryManager::ShowHealth(float currentHealth, float maxHealth) {
  if (IsDeadUnit(_characterBaseSelected.get())) {
    if (_txtHealth) _txtHealth->text = "0/" + Whole(maxHealth);
    if (_imgHealthFill) _imgHealthFill->set_fillAmount(0);
    return;
  }
  if (_txtHealth) _txtHealth->text = Whole(currentHealth) + "/" + Whole(maxHealth);
  // 40 of 80 fills half the bar. A maximum of zero gives an empty bar instead of a division by
  // zero.
  if (_imgHealthFill) _imgHealthFill->set_fillAmount(maxHealth > 0 ? currentHealth / maxHealth : 0);
}

// Runs on each Update of the open screen, so health that changes in the record appears without an
// event. Dead units are left out, which keeps the zero that ShowHealth wrote.
void InventoryManager::RedrawHealthFromRecord() {
  const CharacterBase* shown = _characterBaseSelected.get();
  if (!shown || !shown->UnitInfo() || IsDeadUnit(shown)) return;
  // A bar that is already full ends the redraw here, and the text stays as it is too.
  if (_imgHealthFill && _imgHealthFill->fillAmount() >= 1) return;
  const UnitInfoData& record = *shown->UnitInfo();
  const float max = static_cast<float>(record.MaxHealth);
  float health = static_cast<float>(record.Health);
  // Keeps the value between zero and the maximum: with a maximum of 80, -5 becomes 0 and 95
  // becomes 80.
  health = health < 0 ? 0 : (health > max ? max : health);
  if (_txtHealth) _txtHealth->text = Whole(health) + "/" + Whole(max);
  if (_imgHealthFill) _imgHealthFill->set_fillAmount(max > 0 ? health / max : 0);
}

// Writes the selected unit's power and the sum for the squad. Update calls it each frame, so
// changes of equipment, team or life show up without a notification.
void InventoryManager::ShowCharacterPower() {
  if (const CharacterBase* shown = _characterBaseSelected.get(); shown && _txtPower) {
    _txtPower->text = std::to_string(shown->GetCurrentPower());
  }
  if (!_txtSquadPower) return;
  int squadPower = 0;
  const SquadTeamUnitsManager* team = SquadTeamUnitsManager::Instance();
  const DwellersManager* roster = DwellersManager::Instance();
  if (team && roster) {
    for (const auto& member : team->allUnits) {
      // Empty places and dead members add nothing to the sum.
      if (!member || member->IsSquadTeamMemberDead) continue;
      for (const CharacterBase* c : roster->Characters) {
        // A member is matched by identity: the character must hold the very same record object,
        // not one with equal contents. The break counts each member once.
        if (c && c->UnitInfo() == member) {
          squadPower += c->GetCurrentPower();
          break;
        }
      }
    }
  }
  // Without a team or a roster the text becomes "0".
  _txtSquadPower->text = std::to_string(squadPower);
}

void InventoryManager::ShowCharacterStats() {
  const CharacterBase* shown = _characterBaseSelected.get();
  // With nothing selected the level texts keep their last values.
  if (!shown || !shown->UnitInfo()) return;
  const UnitInfoData& record = *shown->UnitInfo();
  if (_txtTrainingLevel) _txtTrainingLevel->text = std::to_string(record.TrainingLevel);
  if (_txtAccountLevel) _txtAccountLevel->text = std::to_string(record.AccountLevel);
  if (_txtFoodLevel) _txtFoodLevel->text = std::to_string(record.FoodLevel);
  if (_txtGunpowderLevel) _txtGunpowderLevel->text = std::to_string(record.GunpowderLevel);
}

// Collects physical and chemical damage separately, then lets the weapon's kind choose which one
// counts. Sums are kept in 64 bits so that the multiplication by 1000 has room. Without a record
// the result is 0.
int InventoryManager::GetCharacterDPS(const CharacterBase& character) {
  const std::shared_ptr<UnitInfoData>& record = character.UnitInfo();
  if (!record) return 0;
  const PlayerData* player = PlayerData::Instance();
  // Starting values for an unarmed unit: the training row's damage over the unit's own fire rate.
  // Damage 10 at 500 ms gives 20 per second.
  int64_t physical = player ? player->GetTrainingSettingsData(*record).newInitialDPS : 0;
  int64_t chemical = 0;
  int64_t fireRate = record->BaseData.InitialFireRate;
  ItemData::DamageType type = ItemData::DamageType::NONE;
  // Adds to both sums regardless of the weapon's kind. The unused sum is dropped further down.
  const auto addStats = [&](const ItemData& item) {
    for (const ItemData::Stat& stat : item.Stats) {
      if (stat.type == "damage") physical += stat.value;
      if (stat.type == "chemicalDamage") chemical += stat.value;
    }
  };
  if (const std::optional<ItemData>& weapon = character.Weapon()) {
    type = weapon->TypeDamage;
    fireRate = weapon->FireRate;
    // The weapon replaces the unarmed values rather than adding to them, so this must come before
    // its stats are added. With damage 30, a weapon stat of 15 and an outfit stat of 15, the sum
    // is 60.
    physical = weapon->Damage;
    chemical = weapon->ChemicalDamage;
    addStats(*weapon);
  }
  if (const std::optional<ItemData>& cloth = character.Cloth()) addStats(*cloth);
  int64_t damage = 0;
  // No kind, which includes no weapon at all, counts as physical. A kind matched by neither branch
  // leaves the damage at 0.
  if (type == ItemData::DamageType::NONE || type == ItemData::DamageType::PHYSICAL) {
    damage = physical;
  } else if (type == ItemData::DamageType::CHEMICAL) {
    damage = chemical;
  }
  // Guards the division below.
  if (fireRate == 0) return 0;
  // The fire rate is the milliseconds between shots, hence the factor 1000. The division drops the
  // fraction: 10 * 1000 / 3000 gives 3.
  return static_cast<int>(damage * 1000 / fireRate);
}

// Returns exactly eight entries, where an empty type marks an unused one. The weapon's stats come
// first in their own order, then the outfit's are merged in.
std::vector<ItemData::Stat> InventoryManager::GetCharacterStats(const CharacterBase& character) {
  constexpr size_t kEntries = 8;
  std::vector<ItemData::Stat> stats(kEntries);
  size_t next = 0;
  if (const std::optional<ItemData>& weapon = character.Weapon()) {
    for (const ItemData::Stat& stat : weapon->Stats) {
      if (next == kEntries) break;  // more than the list holds: the rest is left out
      stats[next++] = stat;
    }
  }
  if (const std::optional<ItemData>& cloth = character.Cloth()) {
    for (const ItemData::Stat& stat : cloth->Stats) {
      ItemData::Stat* place = nullptr;
      for (ItemData::Stat& entry : stats) {
        // The first entry of the same type takes the value: defense 2 on the weapon and 5 on the
        // outfit become one entry of 7. A stat the outfit names twice finds its own earlier entry
        // this way.
        if (entry.type == stat.type) {
          place = &entry;
          break;
        }
      }
      if (place) {
        place->value += stat.value;
        continue;
      }
      for (ItemData::Stat& entry : stats) {
        // A new type goes into the first unused entry. If all eight are taken, the stat is
        // dropped.
        if (entry.type.empty()) {
          entry = stat;
          break;
        }
      }
    }
  }
  return stats;
}

void InventoryManager::LoadStatsUI() {
  const CharacterBase* mirror = _mirrorCharacter.get();
  // Without a mirror the list is eight unused entries, which hides the rows below.
  const std::vector<ItemData::Stat> stats = mirror ? GetCharacterStats(*mirror) : std::vector<ItemData::Stat>(8);
  for (size_t i = 0; i < _statsContainers.size(); ++i) {
    StatDisplay* row = _statsContainers[i].get();
    if (!row) continue;
    // Rows beyond the list, or facing an unused entry, are switched off and keep their old content
    // unseen.
    const bool shown = i < stats.size() && !stats[i].type.empty();
    row->gameObject().SetActive(shown);
    if (shown) row->Setup(stats[i]);
  }
  if (_statsScroll) _statsScroll->set_normalizedPosition({0, 1});
}

// Draws one equipment slot, filled or empty. The flag picks which slot's pips and which custom
// data are used, so it has to agree with the slot passed in.
void InventoryManager::ShowSlot(SlotParts& slot, const std::optional<ItemData>& item, const std::string& instanceId,
                                bool weapon) {
  if (item) {
    if (slot.icon) {
      slot.icon->sprite = std::make_shared<const engine::Sprite>(engine::Sprite{item->IconName()});
      slot.icon->color = engine::Color::white();
    }
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    const profile::PlayerItem record = items ? items->GetPlayerItemByInstanceId(instanceId) : profile::PlayerItem{};
    ShowDurability(record.durability, weapon);
    SetShown(slot.alert, false);
    // The template's level is the starting value. The owned record's custom data replaces it when
    // there is a record and its data can be read.
    int level = item->LevelTrainingRequired;
    try {
      if (!record.id.empty()) {
        level = weapon ? record.GetCustomDataWeapon().training_level_required
                       : record.GetCustomDataCloth().training_level_required;
      }
    } catch (const std::exception&) {
      // Not in the catalog: the template's level stands.
    }
    if (slot.level) {
      slot.level->text = "LVL " + std::to_string(level);
      slot.level->gameObject().SetActive(true);
    }
  } else {
    if (slot.icon) {
      // An empty slot shows its placeholder at 30 percent opacity, its alert and uncoloured pips,
      // and no level.
      slot.icon->sprite = slot.emptySprite;
      slot.icon->color = engine::Color{1, 1, 1, 0.3f};
    }
    HideDurability(weapon);
    SetShown(slot.alert, true);
    SetShown(slot.level, false);
  }
}

// Refreshes everything that depends on the equipment. It prefers the mirror and falls back to the
// selected unit, but the last three calls read the mirror alone, so the fallback reaches just the
// slots and the damage.
void InventoryManager::LoadIcons() {
  CharacterBase* mirror = _mirrorCharacter.get();
  CharacterBase* shown = mirror ? mirror : _characterBaseSelected.get();
  if (!shown) return;
  ShowSlot(_clothSlot, shown->Cloth(), shown->ClothID(), false);
  ShowSlot(_weaponSlot, shown->Weapon(), shown->WeaponID(), true);
  if (_txtDamage) _txtDamage->text = std::to_string(GetCharacterDPS(*shown));
  ShowRarityEquipped();
  LoadStatsUI();
  UpdateDamageTypeIcon();
}

void InventoryManager::ShowRarityEquipped() {
  const CharacterBase* mirror = _mirrorCharacter.get();
  AssetManager* assets = AssetManager::Instance();
  // One routine for both slots. The frames take the border colour and the background the plain
  // rarity colour. An item of rarity NONE is treated like an empty slot.
  const auto mark = [&](SlotParts& slot, const std::optional<ItemData>& item) {
    const bool shown = item && item->Rarity != ItemData::ItemRarity::NONE;
    for (const auto& frame : slot.rarityFrames) {
      SetEnabled(frame, shown);
      if (shown && frame && assets) frame->color = assets->GetRarityBorderColor(item->Rarity);
    }
    SetEnabled(slot.rarityBackground, shown);
    if (shown && slot.rarityBackground && assets) slot.rarityBackground->color = assets->GetRarityColor(item->Rarity);
  };
  mark(_clothSlot, mirror ? mirror->Cloth() : std::nullopt);
  mark(_weaponSlot, mirror ? mirror->Weapon() : std::nullopt);
}

void InventoryManager::UpdateDamageTypeIcon() {
  engine::ui::Image* icon = _damageTypeIcon.get();
  const CharacterBase* mirror = _mirrorCharacter.get();
  if (!icon) return;
  AssetManager* assets = AssetManager::Instance();
  const auto sprite = [&](const char* id) { return assets ? assets->GetStatSprite(id) : nullptr; };
  const std::optional<ItemData> weapon = mirror ? mirror->Weapon() : std::nullopt;
  // An empty hand shows the physical icon. A weapon that is neither physical nor chemical leaves
  // the icon as it was.
  if (!weapon || weapon->TypeDamage == ItemData::DamageType::PHYSICAL) {
    icon->sprite = sprite("baseDamage");
  } else if (weapon->TypeDamage == ItemData::DamageType::CHEMICAL) {
    icon->sprite = sprite("baseChemicalDamage");
  }
}

void InventoryManager::ShowDurability(int currentAmountAvailable, bool isSlotWeapon) {
  SlotParts& slot = isSlotWeapon ? _weaponSlot : _clothSlot;
  const PlayerData* player = PlayerData::Instance();
  const engine::Color used = player ? player->GetDurabilityColorBasedOnUses(currentAmountAvailable) : engine::Color::white();
  int left = currentAmountAvailable;
  // Walks from the last pip to the first, so with five pips and three uses left the last three are
  // coloured. Larger amounts colour all of them, zero or less none. A missing pip uses up no
  // count.
  for (auto it = slot.pips.rbegin(); it != slot.pips.rend(); ++it) {
    engine::ui::Image* pip = it->get();
    if (!pip) continue;
    pip->color = left > 0 ? used : _emptyPipColor;
    if (left > 0) --left;
    pip->set_enabled(true);
  }
  SetEnabled(slot.pipsBackground, true);
}

// The pips stay visible in the empty colour, so an empty slot still shows how many there are.
void InventoryManager::HideDurability(bool isSlotWeapon) {
  SlotParts& slot = isSlotWeapon ? _weaponSlot : _clothSlot;
  for (const auto& pip : slot.pips) {
    if (!pip) continue;
    pip->color = _emptyPipColor;
    pip->set_enabled(true);
  }
}

// Shared by the damage and health indicators. The last parameter is a reference to the caller's
// countdown, which Update runs down. A difference of zero hides the indicator and stops that
// countdown.
void InventoryManager::ShowDifference(DifferenceParts& parts, int value, float& remaining) {
  if (value == 0) {
    SetShown(parts.root, false);
    remaining = 0;
    return;
  }
  const engine::Color colour = value > 0 ? _positiveColor : _negativeColor;
  if (parts.arrow) {
    parts.arrow->color = colour;
    // The arrow is turned half way round for a gain and left unturned for a loss.
    parts.arrow->gameObject().transform().localRotation =
        engine::Quaternion::Euler(0, 0, value > 0 ? -180.0f : 0.0f);
  }
  if (parts.text) {
    parts.text->color = colour;
    parts.text->text = std::to_string(value);
  }
  SetShown(parts.root, true);
  // A new difference restarts the full delay, even while an earlier one is still showing.
  remaining = _differenceDelayVisible;
}

void InventoryManager::ShowDpsDifference(int value) { ShowDifference(_dpsDifference, value, _remaingDpsDifferenceVisible); }
void InventoryManager::ShowHpDifference(int value) { ShowDifference(_hpDifference, value, _remaingHpDifferenceVisible); }

void InventoryManager::HideDpsDifference() {
  SetShown(_dpsDifference.root, false);
  _remaingDpsDifferenceVisible = 0;
}

void InventoryManager::HideHpDifference() {
  SetShown(_hpDifference.root, false);
  _remaingHpDifferenceVisible = 0;
}

void InventoryManager::DwellerWasRevived(const std::string& dwellerUID) {
  const CharacterBase* shown = _characterBaseSelected.get();
  // A revival of some other unit leaves the picture alone.
  if (!shown || !shown->UnitInfo() || shown->UnitInfo()->UID != dwellerUID) return;
  SetShown(_renderedCharacterGreyOut, false);
  if (_renderedCharacter) _renderedCharacter->color = engine::Color::white();
}

void InventoryManager::Update() {
  // While the screen is closed the countdowns stand still too.
  if (!_isOpened) return;
  const float dt = engine::Time::deltaTime();
  // A countdown of zero means nothing is showing, so the hide call runs once, on the frame that
  // crosses zero.
  if (_remaingDpsDifferenceVisible > 0) {
    _remaingDpsDifferenceVisible -= dt;
    if (_remaingDpsDifferenceVisible <= 0) HideDpsDifference();
  }
  if (_remaingHpDifferenceVisible > 0) {
    _remaingHpDifferenceVisible -= dt;
    if (_remaingHpDifferenceVisible <= 0) HideHpDifference();
  }
  if (_characterBaseSelected) RedrawHealthFromRecord();
  ShowCharacterPower();
}

}  // namespace burrow
