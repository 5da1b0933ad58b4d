/*
 * Runs the tutorial's swipe hint: Animate puts the hand at the start of a sweep and shows the
 * canvas, then Update moves it by engine time, pauses and repeats. Handlers added in Awake stop
 * the sweep when the shelter turns and hide the canvas when a tutorial step completes.
 */
#include "zizeriz/ZizerizRotationFTUE.h"

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {
// A hand on a canvas moves in its layout, one in the scene by its transform.
engine::Vector3& LocalPosition(engine::GameObject& object) {
  if (auto* rect = object.GetComponent<engine::ui::RectTransform>()) return rect->anchoredPosition3D;
  return object.transform().localPosition;
}
}  // namespace

void ZizerizRotationFTUE::Awake() {
  GameEvents::OnStartZizerizRotation.Add(this, [this] {
    _isAnimating = false;
    // Turns made while no hint is active are not reported to the listener.
    if (!_ftueState) return;
    // The swipe the hand showed has been made.
    if (auto* listener = gameObject().GetComponent<FTUEElementListener>()) listener->ActionApplied();
  });
  GameEvents::OnFTUEStepWasCompleted.Add(this, [this] { FTUEResetState(); });
  TutorialState::OnCompleted.Add(this, [this] { FTUEResetState(); });
  DialogSystem::OnOpen.Add(this, [this] {
    // Without this check, closing a dialog would show a hint that was never started or was reset
    // meanwhile.
    if (_wasOpened) ShowCanvas(false);
  });
  DialogSystem::OnClose.Add(this, [this](const std::string&) {
    if (_wasOpened) ShowCanvas(true);
  });
}

void ZizerizRotationFTUE::OnDestroy() {
  // The handlers capture this, so each one added in Awake has to go before the object does.
  GameEvents::OnStartZizerizRotation.RemoveAll(this);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
  TutorialState::OnCompleted.RemoveAll(this);
  DialogSystem::OnOpen.RemoveAll(this);
  DialogSystem::OnClose.RemoveAll(this);
}

void ZizerizRotationFTUE::Start() {
  // Height and depth are read once from the hand's place, so sweeps change x alone.
  const engine::Vector3 at = _objectToAnimate ? LocalPosition(*_objectToAnimate) : engine::Vector3{};
  _startLeft = {_startPositionLeft, at.y, at.z};
  _endLeft = {_endPositionLeft, at.y, at.z};
  _startRight = {_startPositionRight, at.y, at.z};
  _endRight = {_endPositionRight, at.y, at.z};
}

void ZizerizRotationFTUE::Animate(bool toLeft) {
  _animateToLeft = toLeft;
  if (_objectToAnimate) {
    engine::Vector3& at = LocalPosition(*_objectToAnimate);
    at.x = toLeft ? _startPositionLeft : _startPositionRight;
  }
  _isAnimating = true;
  _startTime = engine().time();
  ShowCanvas(true);
  // Drops a pause left from an earlier hint, so the new sweep starts at once.
  _inDelay = false;
  _delayProgress = 0;
  if (_txtMessage) _txtMessage->text = toLeft ? "SWIPE TO LEFT" : "SWIPE TO RIGHT";
  _ftueState = true;
  _wasOpened = true;
}

void ZizerizRotationFTUE::FTUEResetState() {
  ShowCanvas(false);
  _inDelay = false;
  _delayProgress = 0;
  _ftueState = false;
  _wasOpened = false;
}

void ZizerizRotationFTUE::Update() {
  if (!_isAnimating) return;
  const engine::Vector3 from = _animateToLeft ? _startLeft : _startRight;
  const engine::Vector3 to = _animateToLeft ? _endLeft : _endRight;
  if (_inDelay) {
    _delayProgress -= engine().deltaTime();
    if (_delayProgress <= 0) {
      SetHandX(from);
      _inDelay = false;
      // Restarting the time here keeps the pause from counting as progress in the next sweep.
      _startTime = engine().time();
    }
    return;
  }
  // With an _animationTime of 1, a sweep from x 0 to 100 is at 25 after a quarter of a second.
  // Zero or less counts as finished, which avoids the division.
  const float t = _animationTime > 0 ? (engine().time() - _startTime) / _animationTime : 1;
  if (t >= 1) {
    _delayProgress = _delayAnimationTime;
    _inDelay = true;
    // Without a pause the hand stays at the sweep's end.
    if (_delayAnimationTime <= 0) _isAnimating = false;
    return;
  }
  SetHandX(engine::Vector3::Lerp(from, to, t));
}

void ZizerizRotationFTUE::ShowCanvas(bool shown) {
  if (_canvas) _canvas->SetActive(shown);
}

void ZizerizRotationFTUE::SetHandX(engine::Vector3 point) {
  if (_objectToAnimate) LocalPosition(*_objectToAnimate) = point;
}

}  // namespace burrow
