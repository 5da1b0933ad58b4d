#include "items/PlayerItemsManager.h"

#include "core/signin/PlayerProfile.h"
#include "player/GameSceneManagers.h"

namespace burrow {

void PlayerItemsManager::Init() {
  StorageItems.clear();
  for (const auto& item : PlayerProfile::playerItems) {
    if (!item.isAtBackpack && !item.isAtDeadBackpack && item.characterEquipped.empty()) {
      StorageItems.push_back(item.instanceId);
    }
  }
  GameSceneManagers::Announce("PlayerItemsManager");
}

}  // namespace burrow
