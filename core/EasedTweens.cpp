/*
 * Runs timed passes that ease a value between its start and a target. Start binds the driven
 * object, captures the origin and draws the first deviation; Update then writes the interpolated
 * value, advances the clock and handles pass ends, repeats and waits. The movers, the scaler and
 * the fader supply the reading and writing.
 */
#include "core/EasedTweens.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {
namespace detail {
namespace {

float Clamp01(float p) { return p < 0 ? 0 : (p > 1 ? 1 : p); }

float LerpClamped(float a, float b, float p) { return a + (b - a) * Clamp01(p); }
engine::Vector3 LerpClamped(engine::Vector3 a, engine::Vector3 b, float p) {
  return engine::Vector3::Lerp(a, b, Clamp01(p));
}

}  // namespace

template <class V>
float EasedPass<V>::DrawDeviance() const {
  return engine::SharedRandom().Range(-timeDeviance, timeDeviance);
}

template <class V>
void EasedPass<V>::Start() {
  Bind();
  origin = ReadValue();
  devi = DrawDeviance();
  repeatCache = repeat;
  started_ = true;
  // The rest of the start has run on purpose: a later enable finds a usable origin.
  if (timeDeviance >= time || time <= 0) {
    set_enabled(false);
    engine::Log::Error("Bad Setup!");
  }
}

template <class V>
void EasedPass<V>::Update() {
  const float dt = UsesRealTime() ? engine().unscaledDeltaTime() : engine().deltaTime();
  // The frame that uses up the delay still returns, so the pass begins on the next one and the
  // excess time is dropped.
  if (delay > 0) {
    delay -= dt;
    return;
  }
  // With time 2 and timeDeviance 0.5 a forward pass lasts 1.5 to 2.5 seconds; timeReverse -1 gives
  // the way back the same base time.
  const float duration = back && timeReverse != -1 ? timeReverse + devi : time + devi;
  const float raw = t / duration;
  const float p = easing ? easingCurve.Evaluate(raw) : raw;
  WriteValue(back ? LerpClamped(target, origin, p) : LerpClamped(origin, target, p));
  // Advanced after the write, so a pass's first frame shows its starting value.
  t += dt;
  if ((passEnd_ == PassEnd::EasedProgress ? p : raw) < 1) return;

  // A single pass holds its end value from here on (the clamp keeps it there).
  if (repeat == 0) return;
  // Each direction counts as one pass: repeat 2 goes to the target and back, while a negative
  // repeat never runs out.
  if (!repeatSnap) back = !back;
  if (repeat > 0 && --repeat == 0) {
    if (DeactivatesObjectOnEnd()) {
      // Rearmed, so that activating the object again plays it again.
      repeat = repeatCache;
      gameObject().SetActive(false);
      t = 0;
      delay = 0;
      return;
    }
    set_enabled(false);
  }
  if (repeatDelay > 0) delay = repeatDelay;
  devi = DrawDeviance();
  t = 0;
}

template class EasedPass<engine::Vector3>;
template class EasedPass<float>;

void EasedMove::Bind() {
  if (!canvas) return;
  auto* rect = GetComponent<engine::ui::RectTransform>();
  if (!rect) {
    engine::Log::Warning("SimpleMove on '" + gameObject().name() + "' moves a screen rectangle but has none");
    return;
  }
  rect_ = rect->refAs<engine::ui::RectTransform>();
}

engine::Vector3 EasedMove::ReadValue() const {
  if (!canvas) return transform().localPosition;
  const auto* rect = rect_.get();
  return rect ? rect->anchoredPosition3D : engine::Vector3{};
}

void EasedMove::WriteValue(engine::Vector3 value) {
  if (!canvas) {
    transform().localPosition = value;
  } else if (auto* rect = rect_.get()) {
    rect->anchoredPosition3D = value;
  }
}

}  // namespace detail

namespace fennick {

void SimpleScale::OnDisable() {
  if (!started_) return;  // nothing has been read or changed yet
  // The direction in back is kept, so an interrupted return pass restarts from the target.
  t = 0;
  transform().localScale = origin;
}

void SimpleAlpha::Bind() {
  auto* graphic = GetComponent<engine::ui::Graphic>();
  if (!graphic) {
    if (canvas) engine::Log::Warning("SimpleAlpha on '" + gameObject().name() + "' has no graphic to fade");
    return;
  }
  graphic_ = graphic->refAs<engine::ui::Graphic>();
}

float SimpleAlpha::ReadValue() const {
  const auto* graphic = graphic_.get();
  return graphic ? graphic->color.a : 0.0f;
}

void SimpleAlpha::WriteValue(float alpha) {
  // Without canvas the passes still run and count, but the graphic stays untouched.
  if (!canvas) return;
  if (auto* graphic = graphic_.get()) graphic->color.a = alpha;
}

}  // namespace fennick
}  // namespace burrow
