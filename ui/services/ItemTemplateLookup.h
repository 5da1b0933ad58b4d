#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/records/ItemData.h"

namespace burrow {

// The item model (PlayerItemsManager) sits above the app services; the reports that name an
// owned item's template find it through here. The game scene connects it; unset, the scene
// has no item model and nothing is found.
struct ItemTemplateLookup {
  static inline std::function<std::optional<ItemData>(const std::string& instanceId)> byInstanceId;
};

}  // namespace burrow
