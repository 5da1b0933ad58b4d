#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

namespace burrow {

// The player's items: the storage's size and contents, and the item feature's switch.
class PlayerItemsManager : public Singleton<PlayerItemsManager> {
 public:
  bool FeatureAvailable = true;           // the item feature's switch, set in the scene
  int StorageCapacity = 0;                // item places of the storage
  std::vector<std::string> StorageItems;  // instance ids of the items stored

  // Loads the owned items from the profile.
  void Init();
};

}  // namespace burrow
