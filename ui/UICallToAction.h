#pragma once

#include <functional>

#include "core/Singleton.h"
#include "ui/CallToActionData.h"

namespace burrow {

// The tutorials' one spotlight: blocks input and points the hand at a copy of a button; a
// press on the copy does what the button does, then tells the tutorial.
class UICallToAction : public Singleton<UICallToAction> {
 public:
  // Shows the spotlight on the button of `actionData`; `onButtonPressed` runs once, after the
  // button's own actions, when the copy is pressed. A new call replaces a spotlight still shown.
  void StartCallToAction(const CallToActionData& actionData, std::function<void()> onButtonPressed);

  // The player pressed the copy: runs the copied button's click actions, hides the spotlight
  // and calls the callback. False (and nothing happens) while no spotlight is shown.
  bool PressCopiedButton();

  bool IsShowing() const { return showing_; }
  const CallToActionData& CurrentAction() const { return action_; }

 private:
  bool showing_ = false;
  CallToActionData action_;
  std::function<void()> onButtonPressed_;
};

}  // namespace burrow
