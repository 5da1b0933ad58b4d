#include "ui/UICallToAction.h"

#include <utility>

#include "engine/ui/Controls.h"

namespace burrow {

void UICallToAction::StartCallToAction(const CallToActionData& actionData, std::function<void()> onButtonPressed) {
  action_ = actionData;
  onButtonPressed_ = std::move(onButtonPressed);
  showing_ = true;
}

bool UICallToAction::PressCopiedButton() {
  if (!showing_) return false;
  // Taken out first: the button's actions or the callback may start the next spotlight.
  auto callback = std::move(onButtonPressed_);
  onButtonPressed_ = nullptr;
  const CallToActionData action = action_;
  showing_ = false;
  action_ = {};
  if (engine::GameObject* object = action.ButtonToCopy.get()) {
    if (auto* button = object->GetComponent<engine::ui::Button>()) button->onClick.Invoke();
  }
  if (callback) callback();
  return true;
}

}  // namespace burrow
