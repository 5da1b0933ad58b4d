#include "dwellers/DwellersManager.h"

#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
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

void DwellersManager::LoadPlayerCharacters() {
  Dwellers.clear();
  const auto& owned = PlayerProfile::playerDwellersData.dwellers;
  Dwellers.reserve(owned.size());
  for (const DwellerData& data : owned) {
    auto unit = std::make_shared<UnitInfoData>();
    unit->UID = data.uid;
    unit->IsOutsideZizeriz = data.isOutsideZizeriz;
    unit->ModuleUID = data.moduleUID;
    unit->BaseData.UID = data.baseData;
    for (const auto& definition : Definitions) {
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
    Dwellers.push_back(std::move(unit));
  }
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

}  // namespace burrow
