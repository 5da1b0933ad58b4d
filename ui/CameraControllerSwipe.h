#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/SwipeController.h"

namespace engine {
class Camera;
}

namespace burrow {

// A small camera scroller on a camera's object: the swipe events move its target up and down
// within [_minY, _maxY], and the camera glides there, faster after a larger drag step.
class CameraControllerSwipe : public engine::Component {
 public:
  // Set in the scene.
  float _speedVertical = 0.0f;  // lerp speed factor
  float _minY = 0.0f;
  float _maxY = 0.0f;
  // The drag step above which a glide starts, and the distance within which it stops.
  float _minDistanceTolerance = 1.5f;

  bool isDragging() const { return _isDragging; }
  bool isScrolling() const { return _isScrolling; }
  engine::Vector3 target() const { return _target; }
  SwipeController::SwipeType currentSwipe() const { return _currentSwipe; }
  engine::Camera* camera() const { return _camera.get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Tap();
  void StartDrag(engine::Vector2 position);
  void Drag(SwipeController::DragInfo info);
  void EndDrag();
  // Where a new gesture starts from: the camera holds still.
  void HoldAtCamera();

  engine::Ref<engine::Camera> _camera;
  bool _isDragging = false;
  SwipeController::SwipeType _currentSwipe = SwipeController::SwipeType::NONE;
  engine::Vector3 _target{};
  engine::Vector3 _velocity{};
  float _distance = 0.0f;
  bool _isScrolling = false;
};

}  // namespace burrow
