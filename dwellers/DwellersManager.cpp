#include "dwellers/DwellersManager.h"

#include <stdexcept>

#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/DwellerManagers.h"
#include "engine/Log.h"
#include "engine/Engine.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void DwellersManager::Init() {
  Definitions = TitleData::dwellers.dwellers;
  GameSceneManagers::Announce("DwellersManager");
}

void DwellersManager::CleanPlayerDwellersData() {
  for (auto& dweller : Dwellers) {
    if (!dweller) continue;
    UnitInfoData base;
    base.UID = dweller->UID;
    base.BaseData = dweller->BaseData;
    *dweller = std::move(base);
  }
}

namespace {
std::shared_ptr<UnitInfoData> FromRecord(const DwellerData& data, const std::vector<titledata::Dweller>& definitions) {
  auto unit = std::make_shared<UnitInfoData>();
  unit->UID = data.uid;
  unit->IsOutsideZizeriz = data.isOutsideZizeriz;
  unit->ModuleUID = data.moduleUID;
  unit->BaseData.UID = data.baseData;
  for (const auto& definition : definitions) {
    if (definition.uid != data.baseData) continue;
    unit->BaseData.Name = definition.name;
    unit->BaseData.InitialHealth = definition.initialHealth;
    break;
  }
  unit->Health = data.health;
  unit->MaxHealth = data.maxHealth;
  unit->WeaponEquippedUID = data.weaponEquippedUID;
  unit->ClothEquippedUID = data.clothEquippedUID;
  unit->TrainingLevel = data.trainingLevel;
  unit->AccountLevel = data.accountLevel;
  unit->FoodLevel = data.foodLevel;
  unit->GunpowderLevel = data.gunpowderLevel;
  unit->IsTraining = data.isTraining;
  unit->TimestampStartTraining = data.timestampStartTraining;
  unit->TrainingDuration = data.trainingDuration;
  unit->TrainingWasCompleted = data.trainingWasCompleted;
  unit->HealthBeforeStartingRecovery = data.health;
  unit->TimeWhenStartHealthRecovery = data.timestampStartRecovering;
  unit->IsSquadTeamMemberDead = data.isSquadTeamMemberDead;
  return unit;
}
}  // namespace

void DwellersManager::LoadPlayerCharacters() {
  Dwellers.clear();
  const auto& owned = PlayerProfile::playerDwellersData.dwellers;
  Dwellers.reserve(owned.size());
  for (const DwellerData& data : owned) Dwellers.push_back(FromRecord(data, Definitions));
  Characters.clear();
  Characters.reserve(Dwellers.size());
  for (const auto& dweller : Dwellers) {
    if (CharacterBase* character = CreateCharacter(dweller)) Characters.push_back(character);
  }
}

CharacterBase* DwellersManager::CreateCharacter(const std::shared_ptr<UnitInfoData>& dweller) {
  if (!dweller) return nullptr;
  engine::GameObject* object = engine().Instantiate(_characterTemplate);
  if (!object) return nullptr;
  auto* character = object->GetComponent<CharacterBase>();
  if (!character) {
    engine::Log::Error("The character template '" + _characterTemplate + "' has no CharacterBase");
    engine().DestroyImmediate(*object);
    return nullptr;
  }
  object->set_name(dweller->UID);
  character->_unitInfoData = dweller;
  return character;
}

void DwellersManager::LoadPlayerCharactersEquippedItems() {
  for (auto& dweller : Dwellers) {
    if (!dweller) continue;
    if (!dweller->WeaponEquippedUID.empty() && !PlayerProfile::GetPlayerItem(dweller->WeaponEquippedUID)) {
      dweller->WeaponEquippedUID.clear();
    }
    if (!dweller->ClothEquippedUID.empty() && !PlayerProfile::GetPlayerItem(dweller->ClothEquippedUID)) {
      dweller->ClothEquippedUID.clear();
    }
  }
}

void DwellersManager::LoadCharactersActions() {
  // The running trainings come with the records; nothing further to restore yet.
}

void DwellersManager::ChangeUnitsAtBattleState(bool inBattle) {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  if (!squad) return;
  for (const auto& unit : squad->allUnits) {
    if (unit) unit->InBattle = inBattle;
  }
}

CharacterBase* DwellersManager::GetCharacterBasedOnUID(const std::string& uid) const {
  for (CharacterBase* character : Characters) {
    if (character && character->_unitInfoData && character->_unitInfoData->UID == uid) return character;
  }
  engine::Log::Error("<color=red>Character ID '" + uid +
                     "' couldn't be found. It seems that it was'nt unlocked yet or dweller UID represents a new "
                     "dweller data that wasn't added to the list of possible characters in game</color>");
  return nullptr;
}

std::shared_ptr<UnitInfoData> DwellersManager::GetDwellerDataByUID(const std::string& dwellerUID) const {
  for (const auto& dweller : Dwellers) {
    if (dweller && dweller->UID == dwellerUID) return dweller;
  }
  for (const auto& definition : Definitions) {
    if (definition.uid != dwellerUID) continue;
    DwellerData data;
    data.uid = definition.uid;
    data.baseData = definition.uid;
    data.health = definition.initialHealth;
    data.maxHealth = definition.initialHealth;
    data.trainingLevel = definition.initialTrainingLevel;
    data.foodLevel = definition.initialFoodLevel;
    data.accountLevel = definition.initialAccountLevel;
    data.gunpowderLevel = definition.initialGunpowderLevel;
    data.moduleUID = kFirstRoomUID;
    return FromRecord(data, Definitions);
  }
  return nullptr;
}

void DwellersManager::NewUnitsFromBattleReward(const std::vector<DwellerData>& rescued) {
  try {
    std::vector<UnitInfoData*> added;
    for (DwellerData data : rescued) {
      bool owned = false;
      for (const auto& dweller : Dwellers) owned = owned || (dweller && dweller->UID == data.uid);
      if (owned || data.uid.empty()) continue;
      data.moduleUID = kFirstRoomUID;
      data.isOutsideZizeriz = false;
      Dwellers.push_back(FromRecord(data, Definitions));
      added.push_back(Dwellers.back().get());
      CharacterBase* character = CreateCharacter(Dwellers.back());
      if (!character) continue;
      Characters.push_back(character);
      if (enterFirstRoom) enterFirstRoom(data.uid, character);
    }
    if (added.empty()) return;
    GameEvents::OnNewRescuedUnitsAreAtZizeriz.Invoke(added);
    GameEvents::OnDwellersAmountHasChanged.Invoke();
  } catch (const std::exception& e) {
    GameEvents::OnThrowException.Invoke(ErrorManager::GameException{
        ErrorManager::GameExceptionOrigin::CLIENT_LOGIC, ErrorManager::GameExceptionType::ADD_DWELLERS_DATA, e.what()});
  }
}

}  // namespace burrow
