#pragma once

#include "engine/Event.h"

namespace burrow {

// The supplies workshop screen. So far only what its watchers listen to.
class PowerupZizerizUI {
 public:
  static inline engine::Event<> OnOpenSuppliesWorkshopPopup;
  static inline engine::Event<> OnCloseSupliesWorkshopPopup;
};

}  // namespace burrow
