#include "backend/records/UnitInfoData.h"

#include "backend/records/ProfileRecordsState.h"

namespace burrow {

DwellerData UnitInfoData::GetDwellerData() const {
  DwellerData data;
  data.uid = UID;
  data.baseData = BaseData.UID;
  data.health = Health;
  data.maxHealth = MaxHealth;
  data.trainingLevel = TrainingLevel;
  data.foodLevel = FoodLevel;
  data.accountLevel = AccountLevel;
  data.gunpowderLevel = GunpowderLevel;
  data.weaponEquippedUID = WeaponEquippedUID;
  data.clothEquippedUID = ClothEquippedUID;
  data.isOutsideZizeriz = IsOutsideZizeriz;
  data.timestampStartRecovering = TimeWhenStartHealthRecovery;
  data.moduleUID = ModuleUID;
  data.isTraining = IsTraining;
  data.timestampStartTraining = TimestampStartTraining;
  data.trainingDuration = TrainingDuration;
  data.trainingWasCompleted = TrainingWasCompleted;
  return data;
}

}  // namespace burrow
