#include "dwellers/CharacterBase.h"

#include <cmath>

#include "core/GameEvents.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/CharacterVisualConfiguration.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/DwellerManagers.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/PlayerData.h"
#include "ui/services/ItemTemplateLookup.h"

namespace burrow {

namespace {
std::optional<ItemData> OwnedItem(const std::string& instanceId) {
  if (instanceId.empty() || !ItemTemplateLookup::byInstanceId) return std::nullopt;
  return ItemTemplateLookup::byInstanceId(instanceId);
}

// Integer division where a divisor of 0 gives 0.
int Divide(int64_t a, int64_t b) { return b == 0 ? 0 : static_cast<int>(a / b); }
}  // namespace

void CharacterBase::Awake() {
  if (_canCreateModelAutomatically && _unitInfoData && !_unitInfoData->BaseData.Model.empty()) SetModel(*_unitInfoData);
  _health = gameObject().GetComponent<Health>();
  if (!_health) engine::Log::Error("ERROR: Character without <i>Health</i> component assigned!");
}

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
  if (state.BaseData.Model.empty()) return;
  DestroyModel();
  engine::GameObject* model = engine().Instantiate(state.BaseData.Model);
  if (!model) return;
  if (engine::Transform* container = _modelContainer.get()) model->SetParent(&container->gameObject());
  _model = model->ref();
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

void CharacterBase::SetWeapon(const std::optional<ItemData>& item) {
  if (CharacterModelBase* rig = _modelBase.get(); rig && Model()) rig->EquipWeapon(item);
}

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

void CharacterBase::LoadInfoData(bool /*isNewUnit*/) {
  if (!_unitInfoData) {
    engine::Log::Error("Unit Info data didn't assigned on character: " + gameObject().name());
    return;
  }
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
  const float start = state.Health >= 0 ? static_cast<float>(state.Health) : rowMax;
  state.Health = static_cast<int>(std::floor(start));
  state.MaxHealth = static_cast<int>(std::floor(max));
  if (_health) _health->SetInitialHealth(start, max);
  // Each load of the same character listens once.
  DwellersTrainingManager::OnRestartTraining.Remove(this, &CharacterBase::RestartTrainingDweller);
  DwellersTrainingManager::OnRestartTraining.Add(this, &CharacterBase::RestartTrainingDweller);
}

void CharacterBase::OnDestroy() {
  DwellersTrainingManager::OnRestartTraining.Remove(this, &CharacterBase::RestartTrainingDweller);
}

void CharacterBase::StartTraining() {
  const PlayerData* player = PlayerData::Instance();
  if (!_unitInfoData || !player) return;
  UnitInfoData& state = *_unitInfoData;
  if (state.IsTraining || state.TrainingWasCompleted || !player->ExistNextTrainingSettingsData(state)) return;
  if (DwellersTrainingManager* trainings = DwellersTrainingManager::Instance()) {
    trainings->PrepareDwellerTraining(state);
  }
  engine::Log::Info("<color=yellow><b>CharacterBase</b>StartTraining - Dweller: " + state.UID +
                    ", current training level: " + std::to_string(state.TrainingLevel) + "</color>");
  GameEvents::OnStartDwellerTraining.Invoke(state);
}

void CharacterBase::RestartTrainingDweller(UnitInfoData& state) {
  if (!_unitInfoData || state.UID != _unitInfoData->UID) return;
  engine::Log::Info("<b>CharacterBase</b> :: RestartTrainingDweller '" + state.UID + "'");
  StartTraining();
}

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
    fireRate = weapon->FireRate > 0 ? weapon->FireRate : 1000;
    damage = weapon->Damage;
    chemical = static_cast<int64_t>(weapon->ChemicalDamage) * 1000;
  }
  if (_weaponEquiped && _weaponEquiped->TypeDamage == ItemData::DamageType::CHEMICAL) return Divide(chemical, fireRate);
  if (_weaponEquiped && _weaponEquiped->TypeDamage == ItemData::DamageType::NONE) return 0;
  return Divide(static_cast<int64_t>(damage) * 1000, fireRate);
}

void CharacterBase::CalculatePower() {
  if (!_unitInfoData) return;
  _unitInfoData->Power = _unitInfoData->TrainingLevel * (GetDPS() + _unitInfoData->MaxHealth);
}

int CharacterBase::GetTotalPower() const {
  const PlayerData* player = PlayerData::Instance();
  if (!_unitInfoData || !player) return 0;
  int power = player->GetCurrentTrainingSettingsData(*_unitInfoData).power;
  if (const auto cloth = OwnedItem(_unitInfoData->ClothEquippedUID)) power += cloth->Power;
  if (const auto weapon = OwnedItem(_unitInfoData->WeaponEquippedUID)) power += weapon->Power;
  return power;
}

void CharacterBase::Select() {
  if (!_isSelectable || _helpOpened) return;
  _timeWasPressed = engine::Engine::Current().time();
  engine::Log::Info("<b>CharacterBase</b> Select: " + UID());
}

void CharacterBase::Release() {
  if (!_isSelectable || _helpOpened) return;
  if (engine::Engine::Current().time() - _timeWasPressed <= _timeAllowedToBeSelected) ClickSelection();
  _timeWasPressed = 0;
}

void CharacterBase::ClickSelection() {
  if (!_unitInfoData) return;
  const std::string uid = _unitInfoData->UID;
  if (!_canBeSelected) {
    engine::Log::Info("<color=blue>Dweller</color> " + uid + " can't be selected yet!");
    return;
  }
  bool collected = false;
  if (_unitInfoData->TrainingWasCompleted) {
    _canBeSelected = false;
    Invoke("Resume", [this] { Resume(); }, kCollectionLock);
    GameEvents::OnCollectTrainingCompleted.Invoke(uid);
    collected = true;
  }
  if (collected || !_isSelectable || _helpOpened) return;
  engine::Log::Info("<b>CharacterBase</b> Release: " + uid);
  OnSelected.Invoke(*this);
  _selected = !_selected;
}

void CharacterBase::FTUEUnselectable() {
  _ftueState = true;
  _isSelectable = false;
}

void CharacterBase::OnlySelectable(const std::string& uid) {
  _ftueState = true;
  _isSelectable = UID() == uid;
}

void CharacterBase::FTUEResetState() {
  _ftueState = false;
  _isSelectable = true;
}

}  // namespace burrow
