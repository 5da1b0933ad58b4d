#pragma once

// What the roads that fight a battle in the battle scene share.

#include <memory>

#include "battle/BattleManager.h"
#include "core/CConstants.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/Health.h"

namespace burrow::tests {

// The dwellers' records outlive a client, as they outlive a scene; a recovery plan left by a
// battle's wounds must not heal the next road's dwellers on its clock.
inline void ForgetRecoveryPlans() {
  for (const auto& record : DwellersManager::DwellerStateRecords({})) record->ResetHPRecoveryInformation();
}

// The battle's enemies all fall at once: the battle decides a win (when the squad stands).
inline bool DefeatTheEnemies() {
  BattleManager* battle = BattleManager::Instance();
  if (!battle) return false;
  for (Health* h : battle->EnemiesHealth()) h->TakeDamage(1e9f, CConstants::DamageTypes::NORMAL);
  return true;
}

}  // namespace burrow::tests
