#pragma once

#include <cstdint>
#include <string>

#include "items/ItemData.h"

namespace burrow {

// The player snapshot as loaded from the server. So far the player's id and the loaded flag.
class PlayerProfile {
 public:
  PlayerProfile() = delete;

  // One occupied slot of the repair workshop.
  struct RepairWorkshopSlotData {
    std::string slotId;
    std::string playerItemInstanceId;  // the item under repair
    int64_t expirationTimestamp = 0;   // server time (ms) the repair ends
  };

  // An amount of blueprints of one rarity.
  struct BlueprintCurrency {
    ItemData::ItemRarity rarity = ItemData::ItemRarity::NONE;
    int amount = 0;
    friend bool operator==(const BlueprintCurrency&, const BlueprintCurrency&) = default;
  };

  // The signed-in player's backend id; empty before the snapshot is loaded.
  static inline std::string id;
  static inline bool loaded = false;
};

}  // namespace burrow
