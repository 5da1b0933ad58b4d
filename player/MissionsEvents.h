#pragma once

#include "engine/Event.h"

namespace burrow {

// The missions (MissionsManager) sit above the dwellers that follow their pop-up; the event
// is held here and the manager names it.
struct MissionsEvents {
  // The missions pop-up opened.
  static inline engine::Event<> OnOpenPopup;
  // It closed.
  static inline engine::Event<> OnClosePopup;
};

}  // namespace burrow
