#pragma once

#include "engine/Event.h"

namespace burrow {

// The power-up research lab pop-up. So far only what its watchers listen to.
class PopupPowerupLab {
 public:
  static inline engine::Event<> OnOpenSuppliesLabPopup;
  static inline engine::Event<> OnCloseSupliesLabPopup;
};

}  // namespace burrow
