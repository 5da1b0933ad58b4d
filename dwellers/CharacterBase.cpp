/*
 * Keeps one dweller's state, worn items, model and health object in step. A bound UnitInfoData is
 * the source: LoadInfoData turns its item ids into templates, dresses the model, works out the
 * health values and hands the state to the HUDs. Changes of equipment run the other way, through
 * the Assign and Clear methods, which update the remembered item, the model and then the state,
 * and end by recalculating Power. The Set, Equip and TakeOff methods for weapon and cloth stop
 * short of the state. Most steps accept a missing state, model or manager and simply do less.
 */
#include "dwellers/CharacterBase.h"

#include <cmath>

#include "core/GameEvents.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CharacterHUDs.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "ui/ftue/FTUEElementListener.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {

namespace {
// Looks the template up afresh by instance id. An empty id (nothing worn) and a lookup hook that
// isn't set both give no item, so callers handle one case only.
std::optional<ItemData> OwnedItem(const std::string& instanceId) {
  if (instanceId.empty() || !ItemTemplateLookup::byInstanceId) return std::nullopt;
  return ItemTemplateLookup::byInstanceId(instanceId);
}

// Integer division where a divisor of 0 gives 0.
int Divide(int64_t a, int64_t b) { return b == 0 ? 0 : static_cast<int>(a / b); }
}  // namespace

// Passing this character's own health object counts as sharing nothing, so health() falls back to
// _health just as it does for null.
void CharacterBase::ShareHealth(Health* other) {
  _sharedHealth = other && other != _health ? other->refAs<Health>() : engine::Ref<Health>();
}

void CharacterBase::Awake() {
  _ftueUseControl = gameObject().GetComponent<FTUEUseAllowed>();
  _zizerizAnimationController = gameObject().GetComponent<CharacterZizerizAnimationController>();
  // Replaces the member's default of true, so EquipItem and UnequipItem ignore a character whose
  // _startSelected is off until set_IsSelected turns it on.
  _isSelected = _startSelected;
  if (_canCreateModelAutomatically && _unitInfoData && !_unitInfoData->BaseData.Model.empty()) SetModel(*_unitInfoData);
  // A rig already under the character (one the scene placed) until a model is built.
  if (!_modelBase) {
    // Only the rig and its object are adopted; the animator and the look stay null until SetModel
    // runs. As _model now points at the rig's object, the next DestroyModel destroys that object
    // too.
    if (auto* rig = gameObject().GetComponentInChildren<CharacterModelBase>()) {
      _modelBase = rig->refAs<CharacterModelBase>();
      _model = rig->gameObject().ref();
    }
  }
  _health = gameObject().GetComponent<Health>();
  // Without a Health component the character never reaches Subscribe, though its model is already
  // in place by then.
  if (!_health) {
    engine::Log::Error("ERROR: Character without <i>Health</i> component assigned!");
    return;
  }
  Subscribe();
}

void CharacterBase::Start() {
  if (_healthRecoveryVFX) _healthRecoveryVFX->SetActive(false);
  // The attack controller stays on only for a character already marked as in battle, so
  // set_IsOnBattle has to be called before Start runs.
  if (auto* attack = gameObject().GetComponent<CharacterAttackController>(); attack && !_isOnBattle) {
    attack->set_enabled(false);
  }
}

// Compares the state's flag with the last one shown and touches the effect only when it changes.
// _recoveryShown begins as false, which matches the effect that Start hides.
void CharacterBase::Update() {
  if (!_unitInfoData) return;
  const bool recovering = _unitInfoData->IsRecovering;
  if (recovering == _recoveryShown) return;
  _recoveryShown = recovering;
  if (_healthRecoveryVFX) _healthRecoveryVFX->SetActive(recovering);
}

// Copies the worn ids from the state and resolves each to a template. An id that resolves to
// nothing is still remembered, but the model shows bare hands or the empty armour. The state
// itself isn't written.
void CharacterBase::EquipBasedOnData() {
  if (!PlayerData::Instance()) {
    engine::Log::Error("Player data is null, character UID: '" + UID() + "'");
    return;
  }
  if (!_unitInfoData) return;
  _weaponEquipedUID = _unitInfoData->WeaponEquippedUID;
  EquipWeapon(OwnedItem(_weaponEquipedUID));
  _clothEquipedUID = _unitInfoData->ClothEquippedUID;
  EquipCloth(OwnedItem(_clothEquipedUID));
}

// ---- the model

void CharacterBase::Init(std::shared_ptr<UnitInfoData> state) {
  _unitInfoData = std::move(state);
  if (_unitInfoData) SetModel(*_unitInfoData);
}

void CharacterBase::SetModel(const UnitInfoData& state) {
  // A definition without a model leaves the present model standing, because this check comes
  // before DestroyModel.
  if (state.BaseData.Model.empty()) return;
  DestroyModel();
  engine::GameObject* model = engine().Instantiate(state.BaseData.Model);
  // By now the old model is gone and its references are cleared, so a failed instantiation leaves
  // the character with no model rather than with stale pointers.
  if (!model) return;
  if (engine::Transform* container = _modelContainer.get()) model->SetParent(&container->gameObject());
  _model = model->ref();
  // Each part is optional: one the template lacks is stored as null, and its users check for that.
  // The new model isn't dressed here; worn items appear on it once an equip method runs again.
  auto* anim = model->GetComponentInChildren<engine::Animator>();
  _anim = anim ? anim->refAs<engine::Animator>() : nullptr;
  auto* look = model->GetComponentInChildren<CharacterVisualConfiguration>();
  _visualConfiguration = look ? look->refAs<CharacterVisualConfiguration>() : nullptr;
  auto* rig = model->GetComponentInChildren<CharacterModelBase>();
  _modelBase = rig ? rig->refAs<CharacterModelBase>() : nullptr;
}

void CharacterBase::DestroyModel() {
  if (engine::GameObject* model = _model.get()) engine().Destroy(*model);
  _model = nullptr;
  _anim = nullptr;
  _visualConfiguration = nullptr;
  _modelBase = nullptr;
}

// Remembers the item before showing it, since GetDPS reads the damage type from _weaponEquiped.
// The remembered id isn't touched; callers set it themselves.
void CharacterBase::EquipWeapon(const std::optional<ItemData>& item) {
  _weaponEquiped = item;
  if (item) {
    SetWeapon(item);
  } else if (CharacterModelBase* rig = _modelBase.get(); rig && Model()) {
    rig->EquipWeapon(std::nullopt);
  }
}

void CharacterBase::EquipCloth(const std::optional<ItemData>& item) {
  _clothEquiped = item;
  if (item) {
    SetCloth(item);
  } else {
    DressEmptyArmour();
  }
}

// Unlike ClearWeapon, this leaves the state's WeaponEquippedUID and Power as they are.
void CharacterBase::TakeOffWeapon() {
  _weaponEquiped.reset();
  _weaponEquipedUID.clear();
  SetWeapon(std::nullopt);
}

void CharacterBase::TakeOffCloth() {
  _clothEquiped.reset();
  _clothEquipedUID.clear();
  SetCloth(std::nullopt);
}

void CharacterBase::SetWeapon(const std::optional<ItemData>& item) {
  if (CharacterModelBase* rig = _modelBase.get(); rig && Model()) rig->EquipWeapon(item);
}

// No item makes the manager dress the definition's empty armour, whose id is passed either way. A
// model without a look is logged here, while DressEmptyArmour returns silently in that case.
void CharacterBase::SetCloth(const std::optional<ItemData>& item) {
  if (!Model()) return;
  CharacterVisualConfiguration* look = _visualConfiguration.get();
  if (!look) {
    engine::Log::Error("Dweller " + UID() + " doesn't have visual configuration assigned");
    return;
  }
  if (auto* looks = CharactersVisualConfigurationManager::Instance()) {
    looks->LoadPartsFromItemData(*look, item, _unitInfoData ? _unitInfoData->BaseData.EmptyArmorID : std::string());
  }
}

void CharacterBase::DressEmptyArmour() {
  CharacterVisualConfiguration* look = _visualConfiguration.get();
  if (!Model() || !look) return;
  if (auto* looks = CharactersVisualConfigurationManager::Instance()) {
    looks->LoadPartsFromItemData(*look, std::nullopt,
                                 _unitInfoData ? _unitInfoData->BaseData.EmptyArmorID : std::string());
  }
}

// ---- end of the model

void CharacterBase::LoadInfoData(bool isNewUnit) {
  if (!_unitInfoData) {
    engine::Log::Error("Unit Info data didn't assigned on character: " + gameObject().name());
    return;
  }
  // Has to come first: it fills _clothEquiped, whose defense is added to the maximum below.
  EquipBasedOnData();
  UnitInfoData& state = *_unitInfoData;
  const PlayerData* player = PlayerData::Instance();
  const float rowMax = player ? static_cast<float>(player->GetCurrentTrainingSettingsData(state).newInitialMaxHealth) : 0;
  float max = rowMax;
  if (!state.ClothEquippedUID.empty()) {
    if (_clothEquiped) {
      max += _clothEquiped->Defense;
    } else {
      engine::Log::Error("LoadInfoData - Dweller: '" + state.UID + "'. There isn't any Cloth item for instance id: '" +
                         state.ClothEquippedUID + "'");
    }
  }
  // A negative stored health means a full start at the row's maximum, without the outfit. With a
  // row of 100 and a defense of 20, a stored -1 gives 100 of 120. A stored 0 stays 0.
  const float start = state.Health >= 0 ? static_cast<float>(state.Health) : rowMax;
  state.Health = static_cast<int>(std::floor(start));
  state.MaxHealth = static_cast<int>(std::floor(max));
  // The health object gets the values before rounding down; the state keeps whole numbers.
  if (Health* h = health()) h->SetInitialHealth(start, max);
  engine::Camera* camera = ShelterCamera();
  if (auto* hud = _selectionAtZizerizHUD.get()) {
    hud->Init(_unitInfoData, camera, isNewUnit, PlayerData::Instance());
  }
  InitTrainingHUDs();
  if (auto* mood = _moodHUD.get()) mood->Init(_unitInfoData, camera);
  // Each load of the same character listens once.
  DwellersTrainingManager::OnRestartTraining.Remove(this, &CharacterBase::RestartTrainingDweller);
  DwellersTrainingManager::OnRestartTraining.Add(this, &CharacterBase::RestartTrainingDweller);
}

void CharacterBase::OnDestroy() {
  Unsubscribe();
  // LoadInfoData registers this handler, not Awake, so it is removed here by itself. Left in the
  // event, it would be called on a destroyed character.
  DwellersTrainingManager::OnRestartTraining.Remove(this, &CharacterBase::RestartTrainingDweller);
}

// Does nothing while a training runs, while a finished one waits, or when no further row exists.
// The manager is handed the state before the HUD starts, so the HUD reads TrainingDuration after
// that preparation.
void CharacterBase::StartTraining() {
  const PlayerData* player = PlayerData::Instance();
  if (!_unitInfoData || !player) return;
  UnitInfoData& state = *_unitInfoData;
  if (state.IsTraining || state.TrainingWasCompleted || !player->ExistNextTrainingSettingsData(state)) return;
  if (DwellersTrainingManager* trainings = DwellersTrainingManager::Instance()) {
    _currentTraingSettings = trainings->PrepareDwellerTraining(state);
  }
  if (auto* hud = _trainingHUD.get()) hud->StartTraining(static_cast<float>(state.TrainingDuration));
  engine::Log::Info("<color=yellow><b>CharacterBase</b>StartTraining - Dweller: " + state.UID +
                    ", current training level: " + std::to_string(state.TrainingLevel) + "</color>");
  GameEvents::OnStartDwellerTraining.Invoke(state);
}

void CharacterBase::RestartTrainingDweller(UnitInfoData& state) {
  // The event reaches each listening character, so the dweller's id picks out the one concerned.
  // StartTraining's own conditions still apply after that.
  if (!_unitInfoData || state.UID != _unitInfoData->UID) return;
  engine::Log::Info("<b>CharacterBase</b> :: RestartTrainingDweller '" + state.UID + "'");
  StartTraining();
}

// Takes damage and fire rate from the item behind the state's weapon id, or from the training row
// and definition when there is none, and computes damage * 1000 / fire rate. Damage 30 at rate 500
// gives 60. The damage type comes from _weaponEquiped instead, so that member and the state's id
// must be updated together before calling this.
int CharacterBase::GetDPS() const {
  const PlayerData* player = PlayerData::Instance();
  if (!player) {
    engine::Log::Error("Character '" + gameObject().name() + "' doesn't have player data assigned");
    return 0;
  }
  if (!_unitInfoData) return 0;
  const UnitInfoData& state = *_unitInfoData;
  int fireRate = state.BaseData.InitialFireRate;
  int damage = player->GetTrainingSettingsData(state).newInitialDPS;
  int64_t chemical = 0;
  if (const auto weapon = OwnedItem(state.WeaponEquippedUID); weapon && weapon->Type == ItemData::ItemType::WEAPON) {
    // A weapon without a positive rate counts as 1000, which makes its damage per second equal to
    // its damage.
    fireRate = weapon->FireRate > 0 ? weapon->FireRate : 1000;
    damage = weapon->Damage;
    chemical = static_cast<int64_t>(weapon->ChemicalDamage) * 1000;
  }
  if (_weaponEquiped && _weaponEquiped->TypeDamage == ItemData::DamageType::CHEMICAL) return Divide(chemical, fireRate);
  if (_weaponEquiped && _weaponEquiped->TypeDamage == ItemData::DamageType::NONE) return 0;
  return Divide(static_cast<int64_t>(damage) * 1000, fireRate);
}

// Reads MaxHealth and, through GetDPS, the worn weapon, so it must run after both are updated.
// Level 3 with 60 damage per second and a maximum health of 200 gives 3 * 260 = 780.
void CharacterBase::CalculatePower() {
  if (!_unitInfoData) return;
  _unitInfoData->Power = _unitInfoData->TrainingLevel * (GetDPS() + _unitInfoData->MaxHealth);
}

// A plain sum that doesn't use the state's Power field: a row of 50, an outfit of 10 and a weapon
// of 15 give 75. An id with no template adds nothing.
int CharacterBase::GetTotalPower() const {
  const PlayerData* player = PlayerData::Instance();
  if (!_unitInfoData || !player) return 0;
  int power = player->GetCurrentTrainingSettingsData(*_unitInfoData).power;
  if (const auto cloth = OwnedItem(_unitInfoData->ClothEquippedUID)) power += cloth->Power;
  if (const auto weapon = OwnedItem(_unitInfoData->WeaponEquippedUID)) power += weapon->Power;
  return power;
}

void CharacterBase::AssignWeapon(const std::string& id, const ItemData& item) {
  _weaponEquiped = item;
  _weaponEquipedUID = id;
  SetWeapon(item);
  // A character without a state still remembers and shows the weapon, but raises no event and has
  // no power to update.
  if (!_unitInfoData) return;
  // The id must be in the state before CalculatePower, because GetDPS finds the weapon through it.
  // OnItemEquiped listeners run before the new Power is written.
  _unitInfoData->WeaponEquippedUID = id;
  OnItemEquiped.Invoke(id, item);
  CalculatePower();
}

void CharacterBase::AssignCloth(const std::string& id, const ItemData& item) {
  const PlayerData* player = PlayerData::Instance();
  const float rowMax =
      player && _unitInfoData ? static_cast<float>(player->GetCurrentTrainingSettingsData(*_unitInfoData).newInitialMaxHealth) : 0;
  const float health = _unitInfoData ? static_cast<float>(_unitInfoData->Health) : 0;
  _clothEquiped = item;
  _clothEquipedUID = id;
  SetCloth(item);
  if (!_unitInfoData) return;
  UnitInfoData& state = *_unitInfoData;
  state.ClothEquippedUID = id;
  const float max = rowMax + item.Defense;
  // Changing outfits never heals; it can only cut health down to the new maximum. With a row of
  // 100 and a defense of 20, a health of 90 stays 90, and 150 becomes 120.
  const float current = max < health ? max : health;
  state.Health = static_cast<int>(std::floor(current));
  state.MaxHealth = static_cast<int>(std::floor(max));
  if (Health* h = this->health()) h->SetInitialHealth(current, max);
  OnItemEquiped.Invoke(id, item);
  CalculatePower();
}

void CharacterBase::ClearWeapon() {
  _weaponEquiped.reset();
  _weaponEquipedUID.clear();
  if (CharacterModelBase* rig = _modelBase.get(); rig && Model()) rig->EquipWeapon(std::nullopt);
  if (!_unitInfoData) return;
  _unitInfoData->WeaponEquippedUID.clear();
  CalculatePower();
}

// The maximum falls back to the bare row and health is capped to it: with a row of 100, 115 of 120
// becomes 100 of 100, while 80 stays 80. Power comes last because it uses the new maximum.
void CharacterBase::ClearCloth() {
  _clothEquiped.reset();
  _clothEquipedUID.clear();
  DressEmptyArmour();
  if (!_unitInfoData) return;
  UnitInfoData& state = *_unitInfoData;
  state.ClothEquippedUID.clear();
  const PlayerData* player = PlayerData::Instance();
  const int rowMax = player ? player->GetCurrentTrainingSettingsData(state).newInitialMaxHealth : 0;
  if (rowMax < state.Health) state.Health = rowMax;
  state.MaxHealth = rowMax;
  if (Health* h = health()) h->SetInitialHealth(static_cast<float>(state.Health), static_cast<float>(state.MaxHealth));
  CalculatePower();
}

// Sends the item to its slot by type; items of other types are ignored.
void CharacterBase::EquipItem(const std::string& id, const ItemData& item) {
  if (!_isSelected) return;
  if (item.Type == ItemData::ItemType::WEAPON) {
    AssignWeapon(id, item);
  } else if (item.Type == ItemData::ItemType::EQUIPMENT) {
    AssignCloth(id, item);
  }
}

// The id is ignored: whatever is worn in the slot of the item's type is cleared.
void CharacterBase::UnequipItem(const std::string&, const ItemData& item) {
  if (!_isSelected) return;
  if (item.Type == ItemData::ItemType::WEAPON) {
    ClearWeapon();
  } else if (item.Type == ItemData::ItemType::EQUIPMENT) {
    ClearCloth();
  }
}

namespace {
// An item's own knowledge plus its first "chemicalKnowledge" stat.
int Knowledge(const ItemData& item) {
  // With an own value of 5 and two matching stats of 3 and 4, the result is 8, since the loop
  // stops at the first match.
  int knowledge = item.ChemicalKnowledge;
  for (const ItemData::Stat& stat : item.Stats) {
    if (stat.type == "chemicalKnowledge") {
      knowledge += stat.value;
      break;
    }
  }
  return knowledge;
}

// A candidate replaces the worn item only in the slot of its own type; otherwise the worn item
// counts, or 0 if there is none of that type.
int PartKnowledge(const std::optional<ItemData>& candidate, const std::string& wornId, ItemData::ItemType type) {
  if (candidate && candidate->Type == type) return Knowledge(*candidate);
  const auto worn = OwnedItem(wornId);
  return worn && worn->Type == type ? Knowledge(*worn) : 0;
}
}  // namespace

int CharacterBase::GetTotalChemicalKnowledge(const std::optional<ItemData>& candidate) const {
  if (!PlayerData::Instance()) {
    engine::Log::Error("Character '" + gameObject().name() + "' doesn't have player data assigned");
    return 0;
  }
  if (!_unitInfoData) return 0;
  // Example: a candidate weapon with 10, over a worn weapon with 6 and an outfit with 4, gives 14.
  // Without a candidate this is the present total, 10.
  return PartKnowledge(candidate, _unitInfoData->WeaponEquippedUID, ItemData::ItemType::WEAPON) +
         PartKnowledge(candidate, _unitInfoData->ClothEquippedUID, ItemData::ItemType::EQUIPMENT);
}

// A fraction, not a number out of 100: 45 of 60 gives 0.75. The casts keep integer division from
// turning that into 0, and a maximum of 0 or less gives 0.
float CharacterBase::GetCurrentHealthPercentage() const {
  if (!_unitInfoData || _unitInfoData->MaxHealth <= 0) return 0;
  return static_cast<float>(_unitInfoData->Health) / static_cast<float>(_unitInfoData->MaxHealth);
}

void CharacterBase::ActivateBlobShadow(bool active) {
  if (_blobShadow) _blobShadow->SetActive(active);
}

void CharacterBase::ShowHPBattleHUD() {
  if (_hpHUDBattle) _hpHUDBattle->SetActive(true);
  if (_hpHUDZizeriz) _hpHUDZizeriz->SetActive(false);
}

namespace {
// Shows the variant at `index` instead of the one at `current`.
void SwapVariant(std::vector<engine::Ref<engine::GameObject>>& variants, int& current, int index) {
  const auto at = [&variants](int i) -> engine::GameObject* {
    return i >= 0 && static_cast<size_t>(i) < variants.size() ? variants[static_cast<size_t>(i)].get() : nullptr;
  };
  if (engine::GameObject* shown = at(current)) shown->SetActive(false);
  if (engine::GameObject* next = at(index)) next->SetActive(true);
  current = index;
}
}  // namespace

void CharacterBase::EquipHead(int index) { SwapVariant(_heads, _currentHead, index); }
void CharacterBase::EquipLegs(int index) { SwapVariant(_legs, _currentLegs, index); }

void CharacterBase::CleanData() {
  // The state is held through a shared pointer, so its other holders see it cleaned too. The
  // character stays bound to it and keeps its remembered items.
  if (_unitInfoData) _unitInfoData->Clean();
}

}  // namespace burrow
