/*
 * Turns the start and end events of waits into one running count and shows the indicator while
 * that count is above zero. Showing means two things switched together: the canvas is enabled and
 * its group blocks raycasts. While the canvas is up, each frame turns the icon.
 */
#include "ui/SpinnerController.h"

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {

void SpinnerController::Awake() {
  // A second indicator that wakes while the first lives does not replace it.
  if (!current_) current_ = refAs<SpinnerController>();
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
  Show(false);
  GameEvents::OnStartWaiting.Add(this, &SpinnerController::StartWaiting);
  GameEvents::OnEndWaiting.Add(this, &SpinnerController::EndWaiting);
}

void SpinnerController::OnDestroy() {
  GameEvents::OnStartWaiting.Remove(this, &SpinnerController::StartWaiting);
  GameEvents::OnEndWaiting.Remove(this, &SpinnerController::EndWaiting);
}

void SpinnerController::Show(bool shown) {
  if (_canvas) _canvas->set_enabled(shown);
  if (_canvasGroup) _canvasGroup->blocksRaycasts = shown;
}

void SpinnerController::StartWaiting() {
  ++waiting_;
  if (_canDebug) engine::Log::Info("<color=green>SHOW</color> Spinning...");
  Show(true);
}

// With two waits running, the first end takes the count from 2 to 1 and the spinner stays.
void SpinnerController::EndWaiting() {
  // An end without a start (a caller's slip) must not leave the count below zero.
  if (waiting_ > 0) --waiting_;
  if (waiting_ > 0) return;
  if (_canDebug) engine::Log::Info("<color=yellow>HIDE</color> Spinning...");
  Show(false);
}

bool SpinnerController::BlocksInput() const {
  // Without a canvas the group's flag alone decides.
  const bool canvasShown = !_canvas || _canvas->enabled();
  return canvasShown && _canvasGroup && _canvasGroup->blocksRaycasts;
}

void SpinnerController::Update() {
  if (_canvas && !_canvas->enabled()) return;
  if (!_loadingIcon || !_loadingIcon->isActiveAndEnabled()) return;
  engine::Transform& icon = _loadingIcon->transform();
  // Scaled by the frame time, so the speed holds at any frame rate: 360 degrees a second is 6
  // degrees in a frame of 1/60 s.
  icon.localRotation = icon.localRotation * engine::Quaternion::Euler(0, 0, _rotationSpeed * engine().deltaTime());
}

}  // namespace burrow
