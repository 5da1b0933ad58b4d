#pragma once

#include <string>

#include "engine/Event.h"

namespace burrow {

// The floating warning sits above the screens that raise it; the event is held here and the
// warning names it.
struct WarningEvents {
  // Any text other parts want shown, unchanged.
  static inline engine::Event<std::string> ShowGenericWarningMessage;
};

}  // namespace burrow
