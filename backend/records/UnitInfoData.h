#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleSettingData.h"

namespace burrow {

struct DwellerData;

// Where a room slot uid was last found in the shelter's slot list: the look-ups of every
// frame try that place first and take it only while it is the same list and the slot there
// still has the uid.
struct RoomSlotHint {
  int index = -1;
  uint64_t list = 0;  // the slot list's version it was found in
};

// A dweller's definition. The title data overwrite the gameplay values at each start; the
// looks, sounds and the original health and damage are the scene's.
struct UnitData {
  std::string UID;
  std::string Model;  // template of the character's model rig
  std::string Name;
  std::string Pic;  // portrait sprite
  int InitialHealth = 0;
  int InitialDamage = 0;
  float initialSkillPower = 0;
  int InitialFireRate = 0;  // divisor of the damage per second
  int InitialTrainingLevel = 0;
  int InitialFoodLevel = 0;
  int InitialAccountLevel = 0;
  int InitialGunpowderLevel = 0;
  float InitialRadiusDetection = 0;
  float InitialRadiusAttack = 0;
  float BattleSpeedMovement = 0;
  float ZizerizSpeedMovement = 0;
  // What the reset restores into InitialHealth and InitialDamage.
  int OriginalHealth = 0;
  int OriginalDamage = 0;
  int Genre = 0;
  int HairStyle = 0;
  int HairColor = 0;
  int HeadType = 0;
  int SkinColor = 0;
  std::string EmptyArmorID;  // worn without an outfit; empty means "US_armor_empty_1_A"
  std::vector<std::string> DeathSFXs;
  std::string SelectionSFX;
  std::string NearDeathSFX;
};

// A dweller's place and gear as a save would keep them; no save uses it.
struct UnitPersistableInfo {
  std::string UID;
  std::string WeaponID;
  std::string ClothID;
  int TrainLevel = 0;
  std::string ModuleID;
};

// The resources a dweller makes per hour; nothing fills it yet.
struct DwellerResourcesProductionPerHourData {};

// The runtime state of one dweller. One record exists per possible dweller for the whole
// process; each start of the game scene resets it and loads the owned ones from the server.
// Times are server ms, durations s.
struct UnitInfoData {
  // Those three first: a dweller's place reads as {uid, away, room}.
  std::string UID;
  bool IsOutsideZizeriz = false;  // away from the shelter
  std::string ModuleUID;          // the room slot it is placed in; empty while in none
  mutable RoomSlotHint ModuleSlot{};  // where ModuleUID was last found
  UnitData BaseData{};
  bool _isAmbushSupport = false;  // equipment ids are then catalog ids
  int Health = 0;  // -1: none yet, the character starts at full health
  int MaxHealth = 0;
  int Class = 0;
  std::string WeaponEquippedUID{};  // item instance ids; empty when nothing is worn
  std::string ClothEquippedUID{};
  bool IsUnlocked = false;
  int Power = 0;
  bool IsExploring = false;
  bool IsRecovering = false;
  int64_t TimestampStartRecovering = 0;
  int HealthBeforeStartingRecovery = 0;
  int64_t TimeWhenStartHealthRecovery = 0;
  bool InBattle = false;
  bool IsSquadTeamMemberDead = false;
  int TrainingLevel = 0;  // fighter level
  bool IsTraining = false;
  int64_t TimestampStartTraining = 0;
  int TrainingDuration = 0;
  bool TrainingWasCompleted = false;
  bool CanTrainAgain = false;
  float TrainingRemainingTime = 0;
  float TimeToRestartNextLevelTraining = 0;  // s before the next fighter training may start
  bool IsWorking = false;  // producing in a production room
  ZizerizModuleSettingData::ZizerizModuleResources WorkingResource = ZizerizModuleSettingData::ZizerizModuleResources::NONE;
  int InitialRecoveryHP = 0;
  int FinalRecoveryHP = 0;
  int HPtoRecover = 0;
  int TotalAmountRecoveringSeconds = 0;
  int64_t TimestampExpirationRecoveryHP = 0;
  int AccountLevel = 0;
  bool IsAccountTraining = false;
  int64_t TimestampStartAccountTraining = 0;
  int AccountTrainingDuration = 0;
  bool AccountTrainingWasCompleted = false;
  bool CanAccountTrainAgain = false;
  float AccountTrainingRemainingTime = 0;
  float TimeToRestartNextLevelAccountTraining = 0;
  int64_t TimestampExpirationAccountTraining = 0;
  int FoodLevel = 0;
  bool IsFoodTraining = false;
  int64_t TimestampStartFoodTraining = 0;
  int FoodTrainingDuration = 0;
  bool FoodTrainingWasCompleted = false;
  bool CanFoodTrainAgain = false;
  float FoodTrainingRemainingTime = 0;
  float TimeToRestartNextLevelFoodTraining = 0;
  int64_t TimestampExpirationFoodTraining = 0;
  int GunpowderLevel = 0;
  bool IsGunpowderTraining = false;
  int64_t TimestampStartGunpowderTraining = 0;
  int GunpowderTrainingDuration = 0;
  bool GunpowderTrainingWasCompleted = false;
  bool CanGunpowderTrainAgain = false;
  float GunpowderTrainingRemainingTime = 0;
  float TimeToRestartNextLevelGunpowderTraining = 0;
  int64_t TimestampExpirationGunpowderTraining = 0;

  // The reset at each start of the game scene; leaves the fields it does not name.
  void Clean();
  void StartAccountTraining(int64_t now, int duration);
  void StartFoodTraining(int64_t now, int duration);
  void StartGunpowderTraining(int64_t now, int duration);
  void CancelAccountTraining();
  void CancelFoodTraining();
  void CancelGunpowderTraining();
  // No track has a top level: the trainings may always restart.
  bool AtMaxTrainingLevel() const { return false; }
  bool AtMaxAccountTrainingLevel() const { return false; }
  bool AtMaxFoodTrainingLevel() const { return false; }
  bool AtMaxGunpowderTrainingLevel() const { return false; }
  void ResetHPRecoveryInformation();

  // The server record of the state; the resource tracks go as not running, since the
  // server keeps those itself.
  DwellerData GetDwellerData() const;
  // Copies a server record in; a stored level 0 reads as 1. Leaves the fields the record
  // does not carry, and clears the dead-in-battle flag.
  void LoadDwellerDataFromServer(const DwellerData& record);
};

}  // namespace burrow
