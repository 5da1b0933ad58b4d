/*
 * Fills the help bubble's text and switches its container on or off, skipping whichever reference
 * is unset.
 */
#include "ui/services/HandIndicatorTemplate.h"

namespace burrow {

void HandIndicatorTemplate::ShowMessage(const std::string& message) {
  if (_txtMessage) _txtMessage->text = message;
  if (_helpMessageContainer) _helpMessageContainer->SetActive(true);
}

void HandIndicatorTemplate::HideMessage() {
  if (_helpMessageContainer) _helpMessageContainer->SetActive(false);
}

}  // namespace burrow
