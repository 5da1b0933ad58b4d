#pragma once

#include <string>

#include "backend/records/EnemyTypes.h"

namespace burrow {

// An enemy definition of the game's assets: which kind and faction it is and the engine
// template its scene object is made from. The battle's strength values come from the title
// data's enemy configurations, not from here.
struct EnemyData {
  std::string UID;
  enemy::EnemyType Type = enemy::EnemyType::NONE;
  enemy::EnemyFaction Faction = enemy::EnemyFaction::NONE;
  std::string prefab;  // engine template path
};

}  // namespace burrow
