#pragma once

#include "backend/records/EnemyTypes.h"

namespace burrow {

// An enemy of the battle scene. So far only its kinds and factions.
class BaseEnemy {
 public:
  using EnemyType = enemy::EnemyType;
  using EnemyFaction = enemy::EnemyFaction;
};

}  // namespace burrow
