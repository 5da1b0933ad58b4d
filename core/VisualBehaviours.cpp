/*
 * Drives small visual effects on scene objects: bounces, floating labels, rotation, texture
 * scrolling, camera shake and safe-area fitting. Wake or start hooks capture rest values, and
 * per-frame hooks or a routine then write transforms, colours, materials or anchors from them. The
 * components don't call one another, but the floating label and the camera shake draw from the
 * same shared random generator, so either one shifts the numbers the other gets.
 */
#include "core/VisualBehaviours.h"

#include <string>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace {

float Clamp01(float p) { return p < 0 ? 0 : (p > 1 ? 1 : p); }

engine::Vector3 Uniform(float s) { return {s, s, s}; }

}  // namespace

// ---------------------------------------------------------------- BouncingBehaviour

void BouncingBehaviour::Awake() { _originalScale = transform().localScale.x; }

void BouncingBehaviour::OnEnable() {
  // ScaleHalf starts from the current scale, so this reset must come first; otherwise enabling in
  // mid-bounce would begin from a leftover size.
  transform().localScale = Uniform(_originalScale);
  _canScale = true;
  StartCoroutine(ScaleHalf(true));
}

// Routines keep running after a mere disable; the flag stops them at the end of the half.
void BouncingBehaviour::OnDisable() { _canScale = false; }

engine::Routine BouncingBehaviour::ScaleHalf(bool up) {
  const engine::Vector3 start = transform().localScale;
  _progress = 0;
  _currentTime = 0;
  while (_progress < 1) {
    // A half of no length jumps to its end instead of dividing by zero.
    _progress = _timeBouncing > 0 ? _currentTime / _timeBouncing : 1.0f;
    // Time is added after progress is computed, so a 0.5 s half on 0.25 s frames shows progress 0,
    // 0.5 and 1.
    _currentTime += engine().deltaTime();
    // The last progress can pass 1: with 0.3 s frames and a 0.5 s half it runs 0, 0.6, 1.2. The
    // clamp makes the half end exactly on its target.
    transform().localScale = engine::Vector3::Lerp(start, Uniform(up ? _maxScale : _originalScale), Clamp01(_progress));
    co_await engine::NextFrame{};
  }
  if (_canScale) StartCoroutine(ScaleHalf(!up));
}

// ---------------------------------------------------------------- FloatingBehavior

void FloatingBehavior::Awake() {
  _originalPosition = transform().localPosition;
  if (_elementType == ElementType::TEXT) {
    if (auto* text = GetComponent<engine::ui::Text>()) _text = text->refAs<engine::ui::Text>();
  }
  if (_elementType == ElementType::IMAGE) {
    if (auto* image = GetComponent<engine::ui::Image>()) _image = image->refAs<engine::ui::Image>();
  }
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
}

// The element stands fully visible at its start point during the delay. _animationStarted is true
// from here on, while _isAnimating holds Update back until StartAnimation.
void FloatingBehavior::StartMovement() {
  _isAnimating = false;
  _animationStarted = true;
  SetFade(0);
  transform().localPosition = _originalPosition;
  if (_delayBeforeStartMoving > 0) {
    Invoke("StartAnimation", [this] { StartAnimation(); }, _delayBeforeStartMoving);
  } else {
    StartAnimation();
  }
}

void FloatingBehavior::StartAnimation() {
  _startTime = 0;
  _endTime = _duration;
  _alphaStartTime = 0;
  transform().localPosition = _originalPosition;
  // Straight above the parent's origin, not above the start point.
  _finalPosition = {0, engine::SharedRandom().Range(_minDistance, _maxDistance), 0};
  _finalScale = Uniform(engine::SharedRandom().Range(_minScale, _maxScale));
  transform().localScale = _finalScale;
  SetFade(0);
  _isAnimating = true;
  Invoke("HideAll", [this] { SetFade(1); }, _duration);
}

void FloatingBehavior::Update() {
  if (!_isAnimating) return;
  const float dt = engine().deltaTime();
  _startTime += dt;
  // With a zero _duration this is infinite, or NaN on a frame of no length. Both fail the test
  // below, so the movement ends on its first update.
  const float p = _startTime / _duration;
  if (p <= 1) {
    transform().localPosition = engine::Vector3::Lerp(_originalPosition, _finalPosition, p);
    // The fade runs on the movement's clock: it jumps to about _delayForAlpha / _duration
    // once it starts and reaches 1 with the movement.
    float fade = 0;
    if (_alphaStarted) {
      _alphaStartTime += dt;
      fade = _alphaStartTime / _duration;
    } else if (_startTime >= _delayForAlpha) {
      // This frame only arms the fade and still shows the element fully; the jump appears on the
      // next frame.
      _alphaStartTime = _startTime;
      _alphaStarted = true;
    }
    SetFade(fade);
  } else {
    transform().localPosition = _finalPosition;
    SetFade(1);
    // Cleared so that the next run waits for _delayForAlpha again.
    _alphaStarted = false;
    _isAnimating = false;
    _animationStarted = false;
  }
}

// Writes one target at most. A canvas group wins over the graphic, and only alpha changes, so a
// text or image keeps its tint.
void FloatingBehavior::SetFade(float fade) {
  const float alpha = 1 - fade;
  if (auto* group = _canvasGroup.get()) {
    group->alpha = alpha;
  } else if (auto* text = _text.get(); text && _elementType == ElementType::TEXT) {
    text->color.a = alpha;
  } else if (auto* image = _image.get(); image && _elementType == ElementType::IMAGE) {
    image->color.a = alpha;
  }
}

// ---------------------------------------------------------------- rotators

void Rotator::Update() {
  const float angle = speed * engine().unscaledDeltaTime();
  engine::Quaternion turn;
  switch (axis) {
    case Axis::x: turn = engine::Quaternion::Euler(angle, 0, 0); break;
    case Axis::z: turn = engine::Quaternion::Euler(0, 0, angle); break;
    // Takes y and also values outside the enum.
    default: turn = engine::Quaternion::Euler(0, angle, 0); break;
  }
  // The turn stands on the right so that it acts in the object's own space; the reverse order
  // would turn it about the parent's axes.
  transform().localRotation = transform().localRotation * turn;
}

void AnglesRotator::Update() {
  const engine::Vector3 step = Angles * engine().deltaTime();
  transform().localRotation = transform().localRotation * engine::Quaternion::Euler(step.x, step.y, step.z);
}

void SimpleRotator::Update() {
  auto* icon = _loadingIcon.get();
  if (!icon || !icon->enabled()) return;
  engine::Transform& t = icon->transform();
  // Only z changes, so a tilt about x or y survives the spin.
  const engine::Vector3 e = t.localRotation.eulerAngles();
  t.localRotation = engine::Quaternion::Euler(e.x, e.y, e.z + _rotationSpeed * engine().deltaTime());
}

// ---------------------------------------------------------------- AutoDestroyDelayed

void AutoDestroyDelayed::Update() {
  if (!_timerStarted) return;
  _timer -= engine().deltaTime();
  if (_timer <= 0) engine().Destroy(gameObject());
}

// ---------------------------------------------------------------- OffsetScript

void OffsetScript::Start() {
  auto* renderer = GetComponent<engine::Renderer>();
  if (!renderer) {
    engine::Log::Warning("OffsetScript on '" + gameObject().name() + "' has no renderer to scroll");
    return;
  }
  _renderer = renderer->refAs<engine::Renderer>();
  renderer->material();  // its own copy, so the shared material stays still
  // Read after material(), so this is the renderer's copy and not the material other objects
  // share.
  _material = renderer->sharedMaterial;
  // The x axis scrolls the second texture coordinate and y the first. With z, direction keeps the
  // value it already has, zero by default.
  if (axis == RotationAxis::x) direction = {0, 1};
  if (axis == RotationAxis::y) direction = {1, 0};
}

void OffsetScript::Update() {
  const auto* renderer = _renderer.get();
  if (!renderer || !renderer->isVisible || !_material) return;
  offset += engine().deltaTime() * scrollSpeed;
  // Both bounds are tested because scrollSpeed may be negative. At 0.5 per second, 0.25 s frames
  // add 0.125 each, so the eighth reaches 1 and restarts at 0.
  if (offset <= -1 || offset >= 1) offset = 0;
  _material->mainTextureOffset = direction * offset;
}

// ---------------------------------------------------------------- CameraShake

void CameraShake::Awake() {
  shake = false;
  startPos = transform().position();
  // timeOfShake itself is counted down, so its full length is kept here for ShakeCamera to
  // restore.
  timeOfShakeStore = timeOfShake;
  GameEvents::UnitDiesOnBattle.Add(this, &CameraShake::UnitDeath);
}

void CameraShake::OnDestroy() { GameEvents::UnitDiesOnBattle.Remove(this, &CameraShake::UnitDeath); }

void CameraShake::ShakeCamera() {
  shake = true;
  timeOfShake = timeOfShakeStore;
}

void CameraShake::UnitDeath() { ShakeCamera(); }

void CameraShake::FixedUpdate() {
  if (!shake) return;
  engine::Rng& random = engine::SharedRandom();
  const float dx = random.Range(axisShakeMin.x, axisShakeMax.x);
  const float dy = random.Range(axisShakeMin.y, axisShakeMax.y);
  const float dz = random.Range(axisShakeMin.z, axisShakeMax.z);
  // Offsets are taken from startPos and not from the last position, so they never add up to a
  // drift.
  transform().set_position(startPos + engine::Vector3{dx, dy, dz});
  timeOfShake -= engine().deltaTime();
  // The step that uses up the time also restores the position: 0.25 s in steps of 1/32 s gives
  // seven visible offsets, and the eighth ends at rest.
  if (timeOfShake <= 0) {
    shake = false;
    transform().set_position(startPos);
  }
}

// ---------------------------------------------------------------- SafeAreaContainer

void SafeAreaContainer::Start() {
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect) {
    engine::Log::Warning("SafeAreaContainer on '" + gameObject().name() + "' has no screen rectangle");
    return;
  }
  ApplySafeArea(rect);
}

void SafeAreaContainer::ApplySafeArea(engine::ui::RectTransform* rect) {
  if (!rect) return;
  const float w = static_cast<float>(engine::ui::Screen::width());
  const float h = static_cast<float>(engine::ui::Screen::height());
  if (w <= 0 || h <= 0) {
    engine::Log::Warning("SafeAreaContainer: the screen has no size yet; the safe area was not applied");
    return;
  }
  const engine::ui::Rect safe = GetSafeArea();
  // Anchors are fractions of the screen: on 1000 by 2000 pixels, a safe area at y 100 with height
  // 1800 gives 0.05 and 0.95.
  rect->anchorMin = {safe.x / w, safe.y / h};
  rect->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
}

// ---------------------------------------------------------------- ScreenShotTaker

namespace fennick {

void ScreenShotTaker::Awake() {
  // A later copy leaves before it touches instance_, so the first one stays registered.
  if (instance_) {
    engine().Destroy(gameObject());
    return;
  }
  instance_ = refAs<ScreenShotTaker>();
  engine().DontDestroyOnLoad(gameObject());
}

}  // namespace fennick
}  // namespace burrow
