#pragma once

#include <functional>
#include <string>

#include "engine/Event.h"

namespace burrow {

// Opens the yes/no message box (PopupGenericWarning). The box sits with the screens, above
// the shelter, which asks through this.
struct GenericWarningEvents {
  using Action = std::function<void()>;
  // (title, body, yesBtnText, onYes, noBtnText, onNo); an empty button text hides that button.
  using Show_Popup = engine::Event<std::string, std::string, std::string, Action, std::string, Action>;
  static inline Show_Popup ShowPopup;
};

}  // namespace burrow
