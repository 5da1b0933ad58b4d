/*
 * Scrolls a camera's object up and down from the swipe events. A tap or a drag start pulls the
 * target to where the camera is, a vertical drag step sets a new one within [_minY, _maxY], and
 * Update closes the gap frame by frame until it is within _minDistanceTolerance. Lifting the
 * finger clears only the drag state, so a glide already started runs on.
 */
#include "ui/CameraControllerSwipe.h"

#include <cstdio>
#include <string>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace burrow {

using engine::Vector2;
using engine::Vector3;
using SwipeType = SwipeController::SwipeType;

void CameraControllerSwipe::Awake() {
  if (engine::Camera* cam = GetComponent<engine::Camera>()) _camera = cam->refAs<engine::Camera>();
  SwipeController::OnTap.Add(this, &CameraControllerSwipe::Tap);
  SwipeController::OnStartDrag.Add(this, &CameraControllerSwipe::StartDrag);
  SwipeController::OnDrag.Add(this, &CameraControllerSwipe::Drag);
  SwipeController::OnEndDrag.Add(this, &CameraControllerSwipe::EndDrag);
}

// The events are static and do not go away with this component, so each Add in Awake needs its
// matching Remove here.
void CameraControllerSwipe::OnDestroy() {
  SwipeController::OnTap.Remove(this, &CameraControllerSwipe::Tap);
  SwipeController::OnStartDrag.Remove(this, &CameraControllerSwipe::StartDrag);
  SwipeController::OnDrag.Remove(this, &CameraControllerSwipe::Drag);
  SwipeController::OnEndDrag.Remove(this, &CameraControllerSwipe::EndDrag);
}

void CameraControllerSwipe::HoldAtCamera() {
  _isDragging = true;
  _velocity = Vector3::zero();
  _currentSwipe = SwipeType::NONE;
  // A glide still running heads for where the camera already is, so it stops at once.
  _target = transform().position();
}

void CameraControllerSwipe::Tap() {
  HoldAtCamera();
  engine::Log::Info("<color=orange>Tap</color>");
}

void CameraControllerSwipe::StartDrag(Vector2 /*position*/) {
  HoldAtCamera();
  engine::Log::Info("<color=green>Start Drag</color>");
}

void CameraControllerSwipe::Drag(SwipeController::DragInfo info) {
  if (!_isDragging) return;
  if (info.swipeType != SwipeType::UP && info.swipeType != SwipeType::DOWN) return;
  _currentSwipe = info.swipeType;
  _distance = Vector2::Distance(info.startPosition, info.endPosition);
  if (_distance > _minDistanceTolerance) _isScrolling = true;
  // The scene follows the finger: a finger moving down lifts the camera.
  const Vector3 pos = transform().position();
  // The step counts from the camera's present height, not from the last target, so long drags do
  // not pile up: at 2 with _maxY 7, a DOWN step of 30 gives 7.
  const float step = info.swipeType == SwipeType::DOWN ? _distance : -_distance;
  _target = {pos.x, engine::Mathf::Clamp(pos.y + step, _minY, _maxY), pos.z};
}

void CameraControllerSwipe::EndDrag() {
  _isDragging = false;
  _velocity = Vector3::zero();
  _currentSwipe = SwipeType::NONE;
  engine::Log::Info("<color=red>Stop Drag</color>");
}

void CameraControllerSwipe::Update() {
  if (!_isScrolling) return;
  engine::Transform& t = transform();
  const float d = Vector3::Distance(t.position(), _target);
  // The glide ends short of the target and does not snap to it: with a tolerance of 1.5 and a
  // target of 7, the camera may rest at 5.5.
  if (d <= _minDistanceTolerance) {
    _isScrolling = false;
    return;
  }
  char line[48];
  std::snprintf(line, sizeof line, "distance: %g", static_cast<double>(d));
  engine::Log::Info(line);
  // Held to [0, 1] so a big factor lands on the target instead of passing it.
  t.set_position(Vector3::LerpClamped(t.position(), _target, _speedVertical * _distance * engine::Time::deltaTime()));
}

}  // namespace burrow
