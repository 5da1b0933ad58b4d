#pragma once

#include "engine/Event.h"

namespace burrow {

// The PvP tutorial (PVPTutorialManager) sits above the mission guide that stops on its start;
// the event is held here and the manager names it.
struct PvpEvents {
  // The PvP tutorial started.
  static inline engine::Event<> PVPTutorialStarted;
};

}  // namespace burrow
