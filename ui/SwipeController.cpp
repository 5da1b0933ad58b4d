/*
 * Reads the first touch once a frame and turns its phase into events. A moved frame goes through
 * DetectSwipe, which classifies the step, sends it out and makes its end the next start.
 * OnStartDrag therefore has to be raised before DetectSwipe, while _touchUp still holds the point
 * where the finger went down.
 */
#include "ui/SwipeController.h"

#include <cmath>

#include "engine/Input.h"

namespace burrow {

using engine::TouchPhase;
using engine::Vector2;

SwipeController::SwipeType SwipeController::Classify(Vector2 from, Vector2 to, float minDistance) {
  const float v = std::fabs(to.y - from.y);
  const float h = std::fabs(to.x - from.x);
  // The test is strict: with a minDistance of 1, a move of exactly 1 gives NONE and one of 1.01
  // gets a direction.
  if (!(v > minDistance || h > minDistance)) return SwipeType::NONE;
  if (v > h) return to.y - from.y > 0 ? SwipeType::UP : SwipeType::DOWN;
  return to.x - from.x > 0 ? SwipeType::RIGHT : SwipeType::LEFT;
}

void SwipeController::Awake() { _currentDragInfo.ResetInfo(); }

void SwipeController::ControlTouches() {
  if (engine::Input::touchCount() <= 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  switch (touch.phase) {
    case TouchPhase::Began:
      _touchUp = touch.position;
      _touchDown = touch.position;
      OnTap.Invoke();
      break;
    case TouchPhase::Moved:
      _touchDown = touch.position;
      if (!_isDragging) {
        _isDragging = true;
        OnStartDrag.Invoke(_touchUp);
      }
      DetectSwipe();
      break;
    case TouchPhase::Ended:
      // Cleared before OnEndDrag, so a listener reading CurrentDragInfo there finds the defaults.
      _currentDragInfo.ResetInfo();
      if (_isDragging) {
        _isDragging = false;
        OnEndDrag.Invoke();
      } else {
        OnTouch.Invoke(_touchDown);
      }
      break;
    case TouchPhase::Stationary:
    case TouchPhase::Canceled:
      break;
  }
}

void SwipeController::DetectSwipe() {
  _currentDragInfo.swipeType = Classify(_touchUp, _touchDown, _minDistanceForSwipe);
  _currentDragInfo.startPosition = _touchUp;
  _currentDragInfo.endPosition = _touchDown;
  OnDrag.Invoke(_currentDragInfo);
  // Each record covers one frame's movement.
  _touchUp = _touchDown;
}

}  // namespace burrow
