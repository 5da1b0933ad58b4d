#pragma once

#include "engine/Event.h"

namespace burrow {

// The list of the rooms' available upgrades. So far only what its watchers listen to.
class UpgradeModulesPanel {
 public:
  // True when the list is shown, false when it is hidden.
  static inline engine::Event<bool> OnUpgradeModulesPanelToggled;
};

}  // namespace burrow
