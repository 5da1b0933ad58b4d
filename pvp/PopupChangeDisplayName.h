#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "backend/records/NameChangeRequest.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
}

namespace burrow {

// The display-name pop-up. So far its error kinds, which the name change hands back, the
// request to open it and the controller of the HUD's button that asks for it.
class PopupChangeDisplayName {
 public:
  using ErrorType = namechange::ErrorType;

  // Anyone may ask for the pop-up.
  static inline engine::Event<> OnOpenChangeNamePopup;

  // Serves a change-name button: a click asks for the pop-up once the PvP tutorial is over,
  // since the tutorial has its own renaming step.
  class ChangeNameButtonController {
   public:
    explicit ChangeNameButtonController(engine::ui::Button& button);
    ~ChangeNameButtonController() { Teardown(); }
    ChangeNameButtonController(const ChangeNameButtonController&) = delete;
    ChangeNameButtonController& operator=(const ChangeNameButtonController&) = delete;
    // The click handler off the button; later calls do nothing.
    void Teardown();

    engine::Ref<engine::ui::Button> button;

   private:
    std::optional<uint64_t> listener_;
  };

  static std::optional<ErrorType> ParseErrorType(std::string_view text) { return namechange::ParseErrorType(text); }
  static const char* ToString(ErrorType type) { return namechange::ToString(type); }
};

}  // namespace burrow
