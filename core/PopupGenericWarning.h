#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "core/GenericWarningEvents.h"

namespace burrow {

// The one yes/no message box that any screen can open through `ShowPopup`.
class PopupGenericWarning : public engine::Component {
 public:
  using Action = GenericWarningEvents::Action;
  // (title, body, yesBtnText, onYes, noBtnText, onNo); an empty button text hides that button.
  using Show_Popup = GenericWarningEvents::Show_Popup;
  static inline Show_Popup& ShowPopup = GenericWarningEvents::ShowPopup;

  static constexpr const char* kDefaultCloseText = "Close";

  // Set in the scene.
  engine::Ref<engine::ui::Text> headerText;
  engine::Ref<engine::ui::Text> bodyText;
  engine::Ref<engine::ui::Text> yesBtnText;
  engine::Ref<engine::ui::Text> noBtnText;
  engine::Ref<engine::ui::Button> yesButton;
  engine::Ref<engine::ui::Button> noButton;
  engine::Ref<engine::ui::Canvas> canvas;

  // What the two buttons do for the message on screen.
  Action onYes;
  Action onNo;

  void Setup(const std::string& header, const std::string& body, const std::string& yesText, const Action& yes,
             const std::string& noText, const Action& no);
  void OpenPopup();
  void ClosePopup();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnYesButtonClicked();
  void OnNoButtonClicked();

  uint64_t yesListener_ = 0;
  uint64_t noListener_ = 0;
};

}  // namespace burrow
