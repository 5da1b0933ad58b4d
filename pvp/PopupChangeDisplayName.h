#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/NameChangeRequest.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
class InputField;
class Text;
}  // namespace engine::ui

namespace burrow {

// The pop-up in which the player picks the display name: free once (the PvP tutorial asks
// for it), afterwards at the price the game data sets for the changes made so far. A free
// change can't be dismissed. It filters what is typed, checks the length and the hard
// currency, and shows the server's refusals; the rename itself is MyProfile's.
class PopupChangeDisplayName : public engine::Component {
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

  // Names are counted in UTF-16 units, as the server's readers count them.
  static constexpr size_t kMinCharacters = 4;
  static constexpr size_t kMaxCharacters = 16;

  // ---- set by the scene
  engine::Ref<engine::ui::InputField> _nameInputField;
  engine::Ref<engine::ui::Text> nameChangeErrorText;
  engine::Ref<engine::ui::Button> freeNameChangeButton;
  engine::Ref<engine::ui::Button> buyNameChangeButton;
  engine::Ref<engine::ui::Text> hcCostText;
  engine::Ref<engine::ui::Button> cancelButton;
  engine::Ref<engine::ui::Button> fullscreenCloseButton;
  // By position: name taken, too few characters, too many characters.
  std::array<std::string, 3> _errorMessages;
  // The texts of the character lists; absent: no list.
  std::optional<std::string> allowedCharactersTextAsset;
  std::optional<std::string> bannedCharactersTextAsset;

  // ---- read on waking
  std::optional<std::vector<char32_t>> allowedCharacters;
  std::optional<std::vector<char32_t>> bannedCharacters;
  int hcCost = 0;  // the price of the change on offer; 0 while closed

  void Open();
  void Close();
  bool IsOpen() const;
  // Whether a typed character may go in: a banned one never, else one of the allowed (any
  // while there are none).
  bool ValidateCharacter(char32_t c) const;
  void OnInputChanged(const std::string& text);
  void Confirm();
  void ShowError(ErrorType type);
  void DisableErrorText();
  // The full-screen close; does nothing in free mode.
  void FullscreenClose();
  void Cancel();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Renamed(const NameChangeRequest& reply);

  engine::Ref<engine::ui::Canvas> canvas;
  bool freeMode_ = false;
};

}  // namespace burrow
