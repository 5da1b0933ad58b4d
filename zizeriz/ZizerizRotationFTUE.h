#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Text;
}

namespace burrow {

// The tutorial's hand that shows the swipe turning the shelter: it sweeps from a start to an
// end place, pauses, and sweeps again until the shelter starts turning.
class ZizerizRotationFTUE : public engine::Component {
 public:
  // ---- set in the scene: local x of the hand's sweeps, and their timing
  float _startPositionLeft = 0, _endPositionLeft = 0, _startPositionRight = 0, _endPositionRight = 0;
  float _animationTime = 1;
  float _delayAnimationTime = 0.5f;
  bool _animateToLeft = true;
  engine::Ref<engine::GameObject> _objectToAnimate;  // the hand
  engine::Ref<engine::ui::Text> _txtMessage;
  engine::Ref<engine::GameObject> _canvas;  // the hand and its text, hidden while unused

  void FTUEAnimateHandToLeft() { Animate(true); }
  void FTUEAnimateHandToRight() { Animate(false); }
  void FTUEResetState();

  bool IsAnimating() const { return _isAnimating; }
  bool CanvasShown() const { return _canvas && _canvas->activeSelf(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Animate(bool toLeft);
  void ShowCanvas(bool shown);
  void SetHandX(engine::Vector3 point);

  bool _isAnimating = false;
  float _startTime = 0;
  engine::Vector3 _startLeft{}, _endLeft{}, _startRight{}, _endRight{};
  float _delayProgress = 0;
  bool _inDelay = false;
  bool _ftueState = false;
  bool _wasOpened = false;
};

}  // namespace burrow
