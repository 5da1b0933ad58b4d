#pragma once

#include "engine/Event.h"

namespace burrow {

// The power-up tutorial. So far only what its watchers listen to.
class PowerupTutorialManager {
 public:
  // True when the tutorial starts, false when it ends.
  static inline engine::Event<bool> OnPowerupTutorialStart;
};

}  // namespace burrow
