#pragma once

#include <cstdint>
#include <string>

#include "backend/records/ZizerizModuleSettingData.h"

namespace burrow {

struct DwellerData;

// A dweller definition's fixed values.
struct UnitData {
  std::string UID;
  std::string Name;
  int InitialHealth = 0;
};

// The runtime state of one dweller.
struct UnitInfoData {
  std::string UID;
  bool IsOutsideZizeriz = false;  // away from the shelter
  std::string ModuleUID;          // the room slot it is placed in; empty while in none
  UnitData BaseData{};
  int Health = 0;
  int MaxHealth = 0;
  std::string WeaponEquippedUID{};  // item instance ids; empty when nothing is worn
  std::string ClothEquippedUID{};
  int TrainingLevel = 0;  // fighter level
  int AccountLevel = 0;
  int FoodLevel = 0;
  int GunpowderLevel = 0;
  bool IsTraining = false;
  int64_t TimestampStartTraining = 0;  // server ms
  int TrainingDuration = 0;            // s
  bool TrainingWasCompleted = false;
  bool CanTrainAgain = false;
  float TimeToRestartNextLevelTraining = 0;  // s before the next fighter training may start
  bool IsWorking = false;  // producing in a production room
  ZizerizModuleSettingData::ZizerizModuleResources WorkingResource = ZizerizModuleSettingData::ZizerizModuleResources::NONE;
  bool InBattle = false;  // fighting in a battle scene
  bool IsSquadTeamMemberDead = false;  // fell in the squad's last battle
  int HealthBeforeStartingRecovery = 0;
  int64_t TimeWhenStartHealthRecovery = 0;  // server ms

  // The server record of the dweller's current state (the fighter training's fields only).
  DwellerData GetDwellerData() const;
};

}  // namespace burrow
