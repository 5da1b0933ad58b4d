/*
 * Shows one message at a time on request. Awake hides the canvas and subscribes Setup to the
 * shared event; each request then fills the texts, stores both actions and shows the canvas. A
 * click runs the stored action and hides the canvas. Requests are not queued: a new one overwrites
 * the message and actions of the last.
 */
#include "core/PopupGenericWarning.h"

#include "engine/Log.h"

namespace burrow {

namespace {
void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
  if (label) label->text = text;
}
void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}
}  // namespace

void PopupGenericWarning::Awake() {
  if (canvas) canvas->set_enabled(false);
  ShowPopup.Add(this, &PopupGenericWarning::Setup);
  // The listeners hold this reference instead of `this`, so a click that arrives after the box is
  // destroyed does nothing.
  const engine::Ref<PopupGenericWarning> self = refAs<PopupGenericWarning>();
  if (yesButton) {
    yesListener_ = yesButton->onClick.AddListener([self] {
      if (self) self->OnYesButtonClicked();
    });
  }
  if (noButton) {
    noListener_ = noButton->onClick.AddListener([self] {
      if (self) self->OnNoButtonClicked();
    });
  }
}

void PopupGenericWarning::OnDestroy() {
  ShowPopup.Remove(this, &PopupGenericWarning::Setup);
  if (yesButton) yesButton->onClick.RemoveListener(yesListener_);
  if (noButton) noButton->onClick.RemoveListener(noListener_);
}

void PopupGenericWarning::Setup(const std::string& header, const std::string& body, const std::string& yesText,
                                const Action& yes, const std::string& noText, const Action& no) {
  SetText(headerText, header);
  SetText(bodyText, body);
  SetText(yesBtnText, yesText);
  SetText(noBtnText, noText);
  onYes = yes;
  onNo = no;
  // Set both ways on every request, so a button hidden by the previous message comes back.
  ShowButton(yesButton, !yesText.empty());
  ShowButton(noButton, !noText.empty());
  if (yesText.empty() && noText.empty()) {
    engine::Log::Error("Popup cannot be closed without a button!");
    // A box without buttons would trap the player: offer a plain close instead.
    SetText(noBtnText, kDefaultCloseText);
    // The fallback is the ordinary no button, so its click still runs `onNo` if one was given.
    ShowButton(noButton, true);
  }
  OpenPopup();
}

void PopupGenericWarning::OpenPopup() {
  if (canvas) canvas->set_enabled(true);
}

void PopupGenericWarning::ClosePopup() {
  if (canvas) canvas->set_enabled(false);
}

void PopupGenericWarning::OnYesButtonClicked() {
  // An action may be left empty; calling an empty std::function would throw.
  if (onYes) onYes();
  ClosePopup();
}

void PopupGenericWarning::OnNoButtonClicked() {
  if (onNo) onNo();
  ClosePopup();
}

}  // namespace burrow
