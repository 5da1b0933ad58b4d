#pragma once

#include <vector>

#include "backend/records/PlayerItemReward.h"
#include "engine/Event.h"
#include "player/BattleRewardEvents.h"

namespace burrow {

// The victory screen. So far the event that brings it a lootbox reward's items.
class BattleWinScreen {
 public:
  // A lootbox battle reward's items arrived from the server (raised by the player data).
  static inline engine::Event<std::vector<PlayerItemReward>&>& OnRecievedLootboxItems =
      BattleRewardEvents::OnRecievedLootboxItems;
};

}  // namespace burrow
