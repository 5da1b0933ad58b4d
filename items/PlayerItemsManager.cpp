#include "items/PlayerItemsManager.h"

#include <algorithm>

#include "core/signin/PlayerProfile.h"
#include "player/GameSceneManagers.h"

namespace burrow {

namespace {
profile::PlayerItem* Find(const std::string& instanceId) {
  if (instanceId.empty()) return nullptr;
  auto& items = PlayerProfile::playerItems;
  const auto it = std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.instanceId == instanceId; });
  return it == items.end() ? nullptr : &*it;
}
}  // namespace

void PlayerItemsManager::Init() {
  StorageItems.clear();
  for (const auto& item : PlayerProfile::playerItems) {
    if (!item.isAtBackpack && !item.isAtDeadBackpack && item.characterEquipped.empty()) {
      StorageItems.push_back(item.instanceId);
    }
  }
  GameSceneManagers::Announce("PlayerItemsManager");
}

profile::PlayerItem PlayerItemsManager::GetPlayerItemByInstanceId(const std::string& instanceId) const {
  const profile::PlayerItem* item = Find(instanceId);
  return item ? *item : profile::PlayerItem{};
}

void PlayerItemsManager::UpdatePlayerItemData(const profile::PlayerItem& item, bool notify) {
  profile::PlayerItem* stored = Find(item.instanceId);
  if (!stored) return;
  *stored = item;
  if (notify) OnPlayerItemUpdated.Invoke(item.instanceId);
}

void PlayerItemsManager::AddToPlayerItemsList(const profile::PlayerItem& item) {
  if (item.instanceId.empty() || Find(item.instanceId)) return;
  PlayerProfile::playerItems.push_back(item);
}

void PlayerItemsManager::MarkAsStorage(const std::string& instanceId) {
  profile::PlayerItem* item = Find(instanceId);
  if (!item) return;
  item->isAtBackpack = false;
  item->isAtDeadBackpack = false;
  // The tutorial's item keeps its "-": nobody wears it either way.
  if (item->characterEquipped != "-") item->characterEquipped.clear();
  if (std::find(StorageItems.begin(), StorageItems.end(), instanceId) == StorageItems.end()) {
    StorageItems.push_back(instanceId);
  }
}

}  // namespace burrow
