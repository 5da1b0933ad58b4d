#pragma once

#include <cstdint>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace burrow {

// The game scene's touch interpreter: once a frame it reads the first touch and raises its
// static events (finger down, drag start, one frame of drag, drag end, touch without drag).
class SwipeController : public engine::Component {
 public:
  enum class SwipeType : int32_t { NONE = 0, UP = 1, DOWN = 2, LEFT = 3, RIGHT = 4 };

  // One frame of a drag, copied into each event.
  struct DragInfo {
    SwipeType swipeType = SwipeType::NONE;
    engine::Vector2 startPosition{};  // the finger at the previous processed frame
    engine::Vector2 endPosition{};    // the finger now
    engine::Vector3 direction{};      // never filled
    void ResetInfo() { *this = DragInfo{}; }
  };

  // A drag began, with where the finger went down.
  static inline engine::Event<engine::Vector2> OnStartDrag;
  static inline engine::Event<DragInfo> OnDrag;
  // A touch ended without moving, with where it was.
  static inline engine::Event<engine::Vector2> OnTouch;
  static inline engine::Event<> OnEndDrag;
  // A finger went down (raised as it begins, not as it ends).
  static inline engine::Event<> OnTap;

  // Set in the scene: the movement in pixels a frame must exceed on one axis to get a direction.
  float _minDistanceForSwipe = 1.0f;

  const DragInfo& CurrentDragInfo() const { return _currentDragInfo; }
  bool isDragging() const { return _isDragging; }

  // The direction of a movement from `from` to `to`: the larger axis wins, a tie goes to the
  // horizontal one, and nothing above `minDistance` on either axis gives NONE.
  static SwipeType Classify(engine::Vector2 from, engine::Vector2 to, float minDistance);

 protected:
  void Awake() override;
  void Update() override { ControlTouches(); }

 private:
  void ControlTouches();
  void DetectSwipe();

  engine::Vector2 _touchUp{};
  engine::Vector2 _touchDown{};
  DragInfo _currentDragInfo{};
  bool _isDragging = false;
};

}  // namespace burrow
