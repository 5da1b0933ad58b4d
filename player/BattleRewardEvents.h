#pragma once

#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "engine/Event.h"

namespace burrow {

// The player data takes a battle's rewards from the server; the victory screen
// (BattleWinScreen), above it, shows them.
struct BattleRewardEvents {
  // A lootbox battle reward's items arrived from the server.
  static inline engine::Event<std::vector<PlayerItemReward>&> OnRecievedLootboxItems;
};

}  // namespace burrow
