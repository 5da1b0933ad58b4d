#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"
#include "core/signin/ProfileRecords.h"
#include "engine/Event.h"

namespace burrow {

// The player's items: the owned records (the snapshot's own list), the storage's size and
// contents, and the item feature's switch.
class PlayerItemsManager : public Singleton<PlayerItemsManager> {
 public:
  // An owned item's record was replaced: its instance id.
  static inline engine::Event<std::string> OnPlayerItemUpdated;

  bool FeatureAvailable = true;           // the item feature's switch, set in the scene
  int StorageCapacity = 0;                // item places of the storage
  std::vector<std::string> StorageItems;  // instance ids of the items stored

  // Loads the owned items from the profile.
  void Init();

  // The owned item with that instance id; an all-empty record when none.
  profile::PlayerItem GetPlayerItemByInstanceId(const std::string& instanceId) const;
  // Replaces the record with the same instance id; with `notify`, raises OnPlayerItemUpdated.
  void UpdatePlayerItemData(const profile::PlayerItem& item, bool notify);
  // Adds the record when its instance id is new.
  void AddToPlayerItemsList(const profile::PlayerItem& item);
  // Moves the item to storage: off the dwellers, the backpack and the dead backpack.
  void MarkAsStorage(const std::string& instanceId);
};

}  // namespace burrow
