#pragma once

#include <optional>

#include "backend/records/EnemyData.h"
#include "backend/records/EnemyTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class Health;

// An enemy of the battle scene: its definition, its placement at the map point and what it
// holds.
class BaseEnemy : public engine::Component {
 public:
  using EnemyType = enemy::EnemyType;
  using EnemyFaction = enemy::EnemyFaction;

  EnemyData Data;
  titledata::LocalPointEnemy LocalPointEnemyData;
  std::optional<ItemData> WeaponEquipped;
  // The model rig that turns towards the target; none for a bare unit.
  engine::Ref<engine::Transform> Model;

  EnemyType Type() const { return Data.Type; }
  Health* GetHealth() const;
};

}  // namespace burrow
