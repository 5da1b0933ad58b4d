#pragma once

#include <string>

#include "engine/Json.h"

namespace burrow {

// One owned item that the server created for the player (battle and lootbox rewards, air
// drop, missions, packs, crafting). Unlike PlayerItem it carries no item class.
struct PlayerItemReward {
  std::string itemId;  // catalog item id
  std::string instanceId;
  bool isAtDeadBackpack = false;
  bool isAtBackpack = false;
  std::string characterEquipped;  // dweller id
  int durability = 0;
  BURROW_JSON_RECORD(PlayerItemReward, itemId, instanceId, isAtDeadBackpack, isAtBackpack, characterEquipped,
                     durability)
};

}  // namespace burrow
