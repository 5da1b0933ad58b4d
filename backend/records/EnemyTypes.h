#pragma once

#include <cstdint>

#include "engine/Json.h"

namespace burrow::enemy {

// The enemies' kinds and factions, which the title data's enemy definitions name by member
// name.
enum class EnemyType : int32_t {
  NONE = 0,
  MELEE = 1,
  ASSAULT = 2,
  VEHICLE = 3,
  PROJECTILE = 4,
  TANK_0 = 5,
  TURRET_0 = 6,
  DOG = 7,
  TANK_0_GE = 8,
  PUMA = 9,
  TANK_1 = 10,
  GRENADIER = 11,
};

// Numbered differently from CConstants::Factions.
enum class EnemyFaction : int32_t {
  NONE = 0,
  RU = 1,
  GE = 2,
  JP = 3,
};

BURROW_JSON_ENUM(EnemyType, NONE, MELEE, ASSAULT, VEHICLE, PROJECTILE, TANK_0, TURRET_0, DOG, TANK_0_GE, PUMA, TANK_1,
                 GRENADIER)
BURROW_JSON_ENUM(EnemyFaction, NONE, RU, GE, JP)

}  // namespace burrow::enemy
