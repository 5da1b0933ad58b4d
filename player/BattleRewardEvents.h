#pragma once

#include <string>
#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "backend/records/ProfileRecords.h"
#include "engine/Event.h"

namespace burrow {

// What the server booked for a won battle: its totals after the end request minus the
// player's before it (the blueprints of destroyed items, shown apart, left out).
struct BattleRewardsCredited {
  std::string pointUID;
  int sc = 0;
  int hc = 0;
  int food = 0;
  int gunpowder = 0;
  profile::Blueprints blueprints;
  // The dwellers the server brought into the shelter with the win.
  std::vector<std::string> survivors;
};

// The player data takes a battle's rewards from the server; the victory screen
// (BattleWinScreen), above it, shows them.
struct BattleRewardEvents {
  // A lootbox battle reward's items arrived from the server.
  static inline engine::Event<std::vector<PlayerItemReward>&> OnRecievedLootboxItems;
  // A plain loot's reward items arrived from the server.
  static inline engine::Event<std::vector<PlayerItemReward>&> OnRecievedRewardItems;
  // The end request of a won battle was booked.
  static inline engine::Event<BattleRewardsCredited&> OnBattleRewardsCredited;
};

}  // namespace burrow
