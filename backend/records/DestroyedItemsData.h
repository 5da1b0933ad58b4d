#pragma once

#include <utility>
#include <vector>

#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecords.h"

namespace burrow {

// The items a battle destroyed and the blueprints they gave back.
struct DestroyedItemsData {
  std::vector<ItemData> DestroyedItems;
  profile::Blueprints BlueprintsGained;

  DestroyedItemsData() = default;
  DestroyedItemsData(std::vector<ItemData> items, profile::Blueprints gained)
      : DestroyedItems(std::move(items)), BlueprintsGained(std::move(gained)) {}
  bool IsEmpty() const { return DestroyedItems.empty(); }
};

}  // namespace burrow
