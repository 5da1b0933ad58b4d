#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace burrow {

// The alert badges of the HUD and the screens. So far only the badge kinds.
class AlertManager : public engine::Component {
 public:
  enum class AlertType : int32_t {
    NONE = 0,
    SLOT_MARKET_AVAILABLE = 1,
    NEW_DWELLER = 2,
    NEW_EVENT = 3,
    CRATE_AVAILABLE = 4,
    NEW_ITEM = 5,
    UPGRADE_COMPLETED = 6,
    TRAINING_COMPLETED = 7,
  };
};

}  // namespace burrow
