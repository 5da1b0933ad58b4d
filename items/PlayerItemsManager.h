#pragma once

#include <string>
#include <vector>

#include "core/Singleton.h"

namespace burrow {

// The player's items. So far only the storage's size and contents.
class PlayerItemsManager : public Singleton<PlayerItemsManager> {
 public:
  int StorageCapacity = 0;                // item places of the storage
  std::vector<std::string> StorageItems;  // instance ids of the items stored
};

}  // namespace burrow
