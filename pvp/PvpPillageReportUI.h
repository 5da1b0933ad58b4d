#pragma once

#include "engine/Event.h"

namespace burrow {

// The report of the attacks on the shelter while the player was away. So far only what its
// watchers listen to.
class PvpPillageReportUI {
 public:
  // True when it opens, false when it closes.
  static inline engine::Event<bool> OnTogglePillageReport;
};

}  // namespace burrow
