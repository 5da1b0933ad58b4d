#pragma once

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class PvpPlayerDataDisplay;
class PvpPoints;

// One attacker of the report: its card, whether the shelter held, and the points the player
// won or lost against it.
class PvpAttackerDisplay : public engine::Component {
 public:
  // Set in the scene; any may be absent, and an absent one is skipped.
  engine::Ref<PvpPlayerDataDisplay> pvpPlayerDataDisplay;
  engine::Ref<engine::GameObject> victory, defeat;
  engine::Ref<PvpPoints> pvpPoints;

  void Setup(const pvp::PvpPillagerData& attacker);
  // The player's change against an attacker whose own change was `attackerDelta`.
  static int PlayersChange(int attackerDelta);
};

}  // namespace burrow
