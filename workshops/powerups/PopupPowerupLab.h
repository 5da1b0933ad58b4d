#pragma once

#include "engine/Event.h"
#include "player/WorkshopEvents.h"

namespace burrow {

// The power-up research lab pop-up. So far only what its watchers listen to.
class PopupPowerupLab {
 public:
  static inline engine::Event<>& OnOpenSuppliesLabPopup = WorkshopEvents::OnOpenSuppliesLabPopup;
  static inline engine::Event<>& OnCloseSupliesLabPopup = WorkshopEvents::OnCloseSupliesLabPopup;
};

}  // namespace burrow
