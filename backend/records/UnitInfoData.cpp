/*
 * Resets a dweller's runtime state, runs its account, food and gunpowder trainings, and moves the
 * state to and from the server record. The three trainings share one pair of helpers that write
 * through references, so each public method only picks the set of fields. At a scene start Clean
 * comes first and LoadDwellerDataFromServer second, since the load leaves alone whatever the
 * record does not carry. The two copies are not mirror images: the load reads more training fields
 * than GetDwellerData writes.
 */
#include "backend/records/UnitInfoData.h"

#include <algorithm>

#include "backend/records/ProfileRecordsState.h"
#include "engine/Log.h"

namespace burrow {

// Initial health and damage go back to the originals because the title data overwrite them. The
// running flags, start times and durations of the account, food and gunpowder trainings are not
// touched here; for an owned dweller the server load replaces them.
void UnitInfoData::Clean() {
  BaseData.InitialHealth = BaseData.OriginalHealth;
  BaseData.InitialDamage = BaseData.OriginalDamage;
  Health = -1;
  MaxHealth = -1;
  // Clamps to level 1 or more: a definition with 0 starts at 1, one with 5 stays at 5.
  TrainingLevel = std::max(1, BaseData.InitialTrainingLevel);
  AccountLevel = std::max(1, BaseData.InitialAccountLevel);
  GunpowderLevel = std::max(1, BaseData.InitialGunpowderLevel);
  FoodLevel = BaseData.InitialFoodLevel;  // no lower bound here, unlike the others
  WeaponEquippedUID.clear();
  ClothEquippedUID.clear();
  ModuleUID.clear();
  IsUnlocked = IsRecovering = IsExploring = IsOutsideZizeriz = InBattle = IsTraining = TrainingWasCompleted = false;
  TimestampStartRecovering = 0;
  Power = 0;
  TimestampStartTraining = 0;
  TrainingDuration = 0;
  CanTrainAgain = CanAccountTrainAgain = CanFoodTrainAgain = CanGunpowderTrainAgain = true;
}

namespace {
// One training's eight fields, held by reference: a Track passed by value still writes into the
// dweller, and must not outlive it.
struct Track {
  int64_t& start;
  int& duration;
  bool& completed;
  bool& canTrainAgain;
  bool& training;
  float& remaining;
  float& restart;
  int64_t& expiration;
};

// `now` is in server ms and `duration` in s, so the remaining time begins at the whole duration:
// 90 gives 90.0. The expiration keeps its earlier value.
void Start(Track t, int64_t now, int duration) {
  t.start = now;
  t.duration = duration;
  t.completed = false;
  t.canTrainAgain = false;
  t.training = true;
  t.remaining = static_cast<float>(duration);
  t.restart = 0;
}

// Unlike Start, this also zeroes the expiration. canTrainAgain ends up false here too, so
// cancelling does not by itself allow a new training.
void Cancel(Track t) {
  t.training = t.completed = t.canTrainAgain = false;
  t.start = 0;
  t.duration = 0;
  t.remaining = 0;
  t.restart = 0;
  t.expiration = 0;
}
}  // namespace

// Builds a Track by pasting Name into the field names: Account gives
// TimestampStartAccountTraining, CanAccountTrainAgain and so on. Initialisation is by position, so
// the order must follow Track's members; swapping two bools would still compile. The fighter
// training has no expiration field and does not fit this pattern.
#define BURROW_TRACK(Name)                                                                                      \
  Track {                                                                                                       \
    TimestampStart##Name##Training, Name##TrainingDuration, Name##TrainingWasCompleted, Can##Name##TrainAgain, \
        Is##Name##Training, Name##TrainingRemainingTime, TimeToRestartNextLevel##Name##Training,               \
        TimestampExpiration##Name##Training                                                                     \
  }

void UnitInfoData::StartAccountTraining(int64_t now, int duration) { Start(BURROW_TRACK(Account), now, duration); }
void UnitInfoData::StartFoodTraining(int64_t now, int duration) { Start(BURROW_TRACK(Food), now, duration); }
void UnitInfoData::StartGunpowderTraining(int64_t now, int duration) { Start(BURROW_TRACK(Gunpowder), now, duration); }

void UnitInfoData::CancelAccountTraining() {
  Cancel(BURROW_TRACK(Account));
  engine::Log::Info("Cancel <b>Account training</b> of dweller " + UID);
}
void UnitInfoData::CancelFoodTraining() {
  Cancel(BURROW_TRACK(Food));
  engine::Log::Info("Cancel <b>Food training</b> of dweller " + UID);
}
void UnitInfoData::CancelGunpowderTraining() {
  Cancel(BURROW_TRACK(Gunpowder));
  engine::Log::Info("Cancel <b>Gunpowder training</b> of dweller " + UID);
}

#undef BURROW_TRACK

// Health, HPtoRecover and TimestampStartRecovering keep their values; only the span of the
// recovery and its flag are cleared.
void UnitInfoData::ResetHPRecoveryInformation() {
  TotalAmountRecoveringSeconds = 0;
  InitialRecoveryHP = 0;
  FinalRecoveryHP = 0;
  TimestampExpirationRecoveryHP = 0;
  IsRecovering = false;
}

DwellerData UnitInfoData::GetDwellerData() const {
  DwellerData data;
  data.uid = UID;
  // The definition goes out as its uid alone. The load reads neither uid back, so its caller has
  // to pair record and dweller.
  data.baseData = BaseData.UID;
  data.health = Health;
  data.maxHealth = MaxHealth;
  data.dwellerClass = Class;
  data.trainingLevel = TrainingLevel;
  data.foodLevel = FoodLevel;
  data.accountLevel = AccountLevel;
  data.gunpowderLevel = GunpowderLevel;
  data.weaponEquippedUID = WeaponEquippedUID;
  data.clothEquippedUID = ClothEquippedUID;
  data.power = Power;
  data.isExploring = IsExploring;
  data.isOutsideZizeriz = IsOutsideZizeriz;
  data.isRecovering = IsRecovering;
  data.timestampStartRecovering = TimestampStartRecovering;
  data.moduleUID = ModuleUID;
  data.isTraining = IsTraining;
  data.timestampStartTraining = TimestampStartTraining;
  data.trainingDuration = TrainingDuration;
  data.trainingWasCompleted = TrainingWasCompleted;
  return data;
}

void UnitInfoData::LoadDwellerDataFromServer(const DwellerData& r) {
  // Only an exact 0 is replaced: 0 becomes 1, 3 stays 3, and a negative level would pass through.
  const auto level = [](int stored) { return stored == 0 ? 1 : stored; };
  Health = r.health;
  MaxHealth = r.maxHealth;
  Class = r.dwellerClass;
  TrainingLevel = level(r.trainingLevel);
  FoodLevel = level(r.foodLevel);
  AccountLevel = level(r.accountLevel);
  GunpowderLevel = level(r.gunpowderLevel);
  WeaponEquippedUID = r.weaponEquippedUID;
  ClothEquippedUID = r.clothEquippedUID;
  Power = r.power;
  IsExploring = r.isExploring;
  IsOutsideZizeriz = r.isOutsideZizeriz;
  IsRecovering = r.isRecovering;
  TimestampStartRecovering = r.timestampStartRecovering;
  ModuleUID = r.moduleUID;
  IsTraining = r.isTraining;
  TimestampStartTraining = r.timestampStartTraining;
  TrainingDuration = r.trainingDuration;
  TrainingWasCompleted = r.trainingWasCompleted;
  // The record has no remaining times or may-train-again flags for these tracks, so those stay as
  // they were before the load.
  IsAccountTraining = r.isAccountTraining;
  TimestampStartAccountTraining = r.timestampStartAccountTraining;
  AccountTrainingDuration = r.accountTrainingDuration;
  AccountTrainingWasCompleted = r.accountTrainingWasCompleted;
  TimestampExpirationAccountTraining = r.timestampExpirationAccountTraining;
  IsFoodTraining = r.isFoodTraining;
  TimestampStartFoodTraining = r.timestampStartFoodTraining;
  FoodTrainingDuration = r.foodTrainingDuration;
  FoodTrainingWasCompleted = r.foodTrainingWasCompleted;
  TimestampExpirationFoodTraining = r.timestampExpirationFoodTraining;
  IsGunpowderTraining = r.isGunpowderTraining;
  TimestampStartGunpowderTraining = r.timestampStartGunpowderTraining;
  GunpowderTrainingDuration = r.gunpowderTrainingDuration;
  GunpowderTrainingWasCompleted = r.gunpowderTrainingWasCompleted;
  TimestampExpirationGunpowderTraining = r.timestampExpirationGunpowderTraining;
  IsSquadTeamMemberDead = false;
}

}  // namespace burrow
