/*
 * Polls a progress function each frame while active, copies its value to the fill image and stops
 * itself at 1 or more.
 */
#include "core/ProgressBarController.h"

namespace burrow {

void ProgressBarController::Setup(std::function<float()> progress, std::function<std::string()> text,
                                  std::function<void()> onComplete) {
  GetNormalizedProgress = std::move(progress);
  GetProgressBarText = std::move(text);
  OnProgressComplete = std::move(onComplete);
  isActive = true;
}

void ProgressBarController::Teardown() {
  isActive = false;
  GetNormalizedProgress = nullptr;
  GetProgressBarText = nullptr;
}

void ProgressBarController::Update() {
  if (!isActive) return;
  if (GetNormalizedProgress && progressBarFillImage) {
    const float p = GetNormalizedProgress();
    progressBarFillImage->set_fillAmount(p);
    if (p >= 1) {
      // Cleared before the action runs, so completion fires once and an action that activates the
      // bar again is not overridden.
      isActive = false;
      if (OnProgressComplete) OnProgressComplete();
    }
  }
  // Refreshed even in the frame that completed, so the last text shows.
  if (GetProgressBarText && progressBarText) progressBarText->text = GetProgressBarText();
}

}  // namespace burrow
