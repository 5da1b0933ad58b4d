#pragma once

#include <memory>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace burrow {

// A looping bounce of the uniform scale between the rest scale and `_maxScale`, on game
// time, while enabled. The first frame of each half repeats the scale it starts from.
class BouncingBehaviour : public engine::Component {
 public:
  float _timeBouncing = 0;  // seconds per half
  float _maxScale = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // One half, from the current scale up to `_maxScale` or down to the rest scale; then
  // the other half, while still bouncing.
  engine::Routine ScaleHalf(bool up);

  float _originalScale = 1;
  bool _canScale = false;
  float _progress = 0;
  float _currentTime = 0;
};

// Floats a text or icon from where it stood to a random height above its parent's origin,
// at a random scale, fading it out on the movement's clock after `_delayForAlpha`.
class FloatingBehavior : public engine::Component {
 public:
  enum class ElementType { NONE = 0, TEXT = 1, IMAGE = 2 };

  float _delayBeforeStartMoving = 0;
  float _duration = 0;
  float _delayForAlpha = 0;
  float _minDistance = 100;
  float _maxDistance = 130;
  float _minScale = 1;
  float _maxScale = 1;
  ElementType _elementType = ElementType::NONE;

  float Duration() const { return _duration; }
  bool AnimationStarted() const { return _animationStarted; }

  // Starts, or restarts from the wake position. Delayed steps of an earlier start still run.
  void StartMovement();

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StartAnimation();
  // 0 shows the element fully, 1 hides it.
  void SetFade(float fade);

  engine::Ref<engine::ui::Text> _text;
  engine::Ref<engine::ui::Image> _image;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  engine::Vector3 _originalPosition{};
  engine::Vector3 _finalPosition{};
  engine::Vector3 _finalScale{};
  float _startTime = 0;
  float _endTime = 0;
  float _alphaStartTime = 0;
  bool _alphaStarted = false;
  bool _isAnimating = false;
  bool _animationStarted = false;
};

// Turns its object about one of its own axes at `speed` degrees per second of real time.
class Rotator : public engine::Component {
 public:
  enum class Axis { x = 0, y = 1, z = 2 };

  float speed = 10;
  Axis axis = Axis::x;

 protected:
  void Update() override;
};

// The game's three-angle rotator: turns its object in its own space by `Angles` degrees
// per second of game time.
class AnglesRotator : public engine::Component {
 public:
  engine::Vector3 Angles{};

 protected:
  void Update() override;
};

// Spins a loading icon about z on game time while the icon's image is enabled.
class SimpleRotator : public engine::Component {
 public:
  float _rotationSpeed = 0;  // degrees per second
  engine::Ref<engine::ui::Image> _loadingIcon;

 protected:
  void Update() override;
};

// Destroys its object once `Timer` seconds of game time have passed after StartTimer().
class AutoDestroyDelayed : public engine::Component {
 public:
  float Timer() const { return _timer; }
  void set_Timer(float seconds) { _timer = seconds; }
  void StartTimer() { _timerStarted = true; }

 protected:
  void Update() override;

 private:
  float _timer = 0;
  bool _timerStarted = false;
};

// Scrolls the main texture of its renderer's own material while the renderer is visible.
class OffsetScript : public engine::Component {
 public:
  enum class RotationAxis { x = 0, y = 1, z = 2 };

  float scrollSpeed = 0.5f;  // texture units per second of game time
  RotationAxis axis = RotationAxis::x;

  float offset = 0;
  engine::Vector2 direction{};

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Renderer> _renderer;
  std::shared_ptr<engine::Material> _material;
};

// Shakes the camera around its wake position for `timeOfShake` seconds of physics steps
// whenever a unit dies in battle; a death during a shake starts the full time again.
class CameraShake : public engine::Component {
 public:
  engine::Vector3 axisShakeMin{};
  engine::Vector3 axisShakeMax{};
  float timeOfShake = 0;

  void ShakeCamera();
  void UnitDeath();

  bool shaking() const { return shake; }

 protected:
  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  float timeOfShakeStore = 0;
  bool shake = false;
  engine::Vector3 startPos{};
};

// Fits the screen rectangle on its object to the screen's safe area.
class SafeAreaContainer : public engine::Component {
 public:
  void ApplySafeArea(engine::ui::RectTransform* rect);
  engine::ui::Rect GetSafeArea() const { return engine::ui::Screen::safeArea(); }

 protected:
  void Start() override;
};

// Does nothing; kept because scenes and templates carry it.
class PEDestoryTimed : public engine::Component {
 protected:
  void Start() override {}
  void Update() override {}
};

namespace fennick {

// One per process, kept across scene loads; later copies destroy their objects.
class ScreenShotTaker : public engine::Component {
 public:
  static ScreenShotTaker* Instance() { return instance_.get(); }

 protected:
  void Awake() override;

 private:
  static inline engine::Ref<ScreenShotTaker> instance_;
};

}  // namespace fennick
}  // namespace burrow
