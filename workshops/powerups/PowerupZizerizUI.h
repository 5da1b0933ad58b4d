#pragma once

#include "engine/Event.h"
#include "player/WorkshopEvents.h"

namespace burrow {

// The supplies workshop screen. So far only what its watchers listen to.
class PowerupZizerizUI {
 public:
  static inline engine::Event<>& OnOpenSuppliesWorkshopPopup = WorkshopEvents::OnOpenSuppliesWorkshopPopup;
  static inline engine::Event<>& OnCloseSupliesWorkshopPopup = WorkshopEvents::OnCloseSupliesWorkshopPopup;
};

}  // namespace burrow
