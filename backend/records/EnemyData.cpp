#include "backend/records/EnemyData.h"

namespace burrow {

void EnemyData::Clone(const EnemyData& other) {
  UID = other.UID;
  Type = other.Type;
  Faction = other.Faction;
  prefab = other.prefab;
  Model = other.Model;
  Pic = other.Pic;
  shouldMoveAtBattleStart = other.shouldMoveAtBattleStart;
  DeathSFX = other.DeathSFX;
}

void EnemyData::SetPvpInfo(const std::string& aPvpWeaponId, const std::string& aPvpArmorId,
                           const CatalogLookup& aCatalog) {
  _pvpWeaponId = aPvpWeaponId;
  _pvpArmorId = aPvpArmorId;
  _isPvpEnemy = true;
  const ItemData* weapon = aCatalog ? aCatalog(aPvpWeaponId) : nullptr;
  if (!weapon || weapon->Range == ItemData::AttackRange::MELEE) {
    Type = EnemyType::MELEE;
  } else if (weapon->Range == ItemData::AttackRange::LONG_RANGE) {
    Type = EnemyType::ASSAULT;
  }
}

std::string EnemyData::GetNameFromType(std::optional<EnemyType> tType) const {
  switch (tType.value_or(Type)) {
    case EnemyType::MELEE:
      return "INFANTRY";
    case EnemyType::ASSAULT:
      return "ASSAULT";
    case EnemyType::VEHICLE:
      return "APC";
    case EnemyType::TANK_0:
    case EnemyType::TANK_0_GE:
    case EnemyType::TANK_1:
      return "TANK";
    case EnemyType::TURRET_0:
      return "TURRET";
    case EnemyType::DOG:
      return "DOG";
    case EnemyType::PUMA:
      return "PUMA";
    case EnemyType::PROJECTILE:
    default:
      return "ENEMY";
  }
}

std::string EnemyData::IconName() const {
  if (!Pic.empty()) return Pic;
  switch (Type) {
    case EnemyType::MELEE: return "enemies/melee";
    case EnemyType::ASSAULT: return "enemies/assault";
    case EnemyType::GRENADIER: return "enemies/grenadier";
    case EnemyType::VEHICLE: return "enemies/vehicle";
    case EnemyType::PUMA: return "enemies/puma";
    case EnemyType::TANK_0:
    case EnemyType::TANK_0_GE:
    case EnemyType::TANK_1: return "enemies/tank";
    case EnemyType::TURRET_0: return "enemies/turret";
    case EnemyType::DOG: return "enemies/dog";
    case EnemyType::PROJECTILE: return "enemies/projectile";
    default: return "enemies/soldier";
  }
}

}  // namespace burrow
