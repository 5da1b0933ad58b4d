/*
 * Animates positions and scales through a component added to the object being animated. Each
 * factory captures the starting value and passes Start a callback that writes the value for a
 * given progress. Update then adds the frame's game time, calls the callback with progress up to
 * 1, and at 1 finishes and destroys the component. Tweens are separate components, so one object
 * can run several at once.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Engine.h"

namespace engine::ui {

// The callback receives plain progress, so each factory's callback applies its own curve. A
// negative or NaN duration fails the `> 0` test and lands at once, as zero does.
Tween& Tween::Start(GameObject& owner, float duration, Ease ease, Apply apply) {
  Tween& tween = owner.AddComponent<Tween>();
  tween.duration_ = duration;
  tween.ease_ = ease;
  tween.apply_ = std::move(apply);
  // A zero-length tween lands at once.
  if (!(duration > 0)) tween.Update();
  return tween;
}

void Tween::Update() {
  if (finished_) return;
  elapsed_ += engine().deltaTime();
  // Capped so that a long frame still applies the exact end: 1.1 seconds into a 1 second tween
  // gives 1, not 1.1.
  const float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
  if (apply_) apply_(t);
  if (t < 1) return;
  // Set before the completion callback, so running() is already false inside it, and a further
  // Update does nothing.
  finished_ = true;
  if (auto done = std::move(done_)) done();
  engine().Destroy(*this);
}

Tween& Tween::AnchoredPosition(RectTransform& target, Vector2 to, float duration, Ease ease) {
  const Vector2 from = target.anchoredPosition();
  // A reference that can go empty: if the rectangle is removed while its object lives, the steps
  // write nothing.
  Ref<RectTransform> rect = target.refAs<RectTransform>();
  return Start(target.gameObject(), duration, ease, [rect, from, to, ease](float t) {
    if (RectTransform* r = rect.get()) {
      const float k = EaseValue(ease, t);
      r->set_anchoredPosition({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
    }
  });
}

// Axis 0 is x, any other value y. Only that component is written, so an x and a y move can share
// an object.
Tween& Tween::LocalMove(Transform& target, int axis, float to, float duration, Ease ease) {
  Ref<Transform> ref = target.ref();
  const auto read = [axis](Transform& t) {
    if (auto* r = t.gameObject().GetComponent<RectTransform>()) return axis == 0 ? r->anchoredPosition3D.x : r->anchoredPosition3D.y;
    return axis == 0 ? t.localPosition.x : t.localPosition.y;
  };
  const float from = read(target);
  return Start(target.gameObject(), duration, ease, [ref, axis, from, to, ease](float t) {
    Transform* transform = ref.get();
    if (!transform) return;
    const float v = from + (to - from) * EaseValue(ease, t);
    if (auto* r = transform->gameObject().GetComponent<RectTransform>()) {
      (axis == 0 ? r->anchoredPosition3D.x : r->anchoredPosition3D.y) = v;
    } else {
      (axis == 0 ? transform->localPosition.x : transform->localPosition.y) = v;
    }
  });
}

Tween& Tween::LocalMoveX(Transform& target, float to, float duration, Ease ease) {
  return LocalMove(target, 0, to, duration, ease);
}

Tween& Tween::LocalMoveY(Transform& target, float to, float duration, Ease ease) {
  return LocalMove(target, 1, to, duration, ease);
}

Tween& Tween::Scale(Transform& target, Vector3 to, float duration, Ease ease) {
  const Vector3 from = target.localScale;
  Transform* transform = &target;
  return Start(target.gameObject(), duration, ease, [transform, from, to, ease](float t) {
    const float k = EaseValue(ease, t);
    transform->localScale = {from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k,
                             from.z + (to.z - from.z) * k};
  });
}

// A sine with `vibrato` half waves, fading by 1 - t, whose negative halves are scaled by
// elasticity. With vibrato 2 and elasticity 0.5, t = 0.75 gives sin(1.5 pi) = -1, then -0.5, then
// -0.5 * 0.25 = -0.125 of the punch. Outside 0 to 1 the offset is zero.
Vector3 Tween::PunchOffset(Vector3 punch, float t, int vibrato, float elasticity) {
  if (!(t > 0) || t >= 1) return {};
  const float swings = static_cast<float>(std::max(1, vibrato));
  float wave = std::sin(t * swings * 3.14159265358979f);
  if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
  const float k = wave * (1 - t);
  return {punch.x * k, punch.y * k, punch.z * k};
}

Tween& Tween::PunchScale(Transform& target, Vector3 punch, float duration, int vibrato, float elasticity) {
  // Each step adds its offset to this captured scale, not to the current one, so no error builds
  // up and the last step restores it.
  const Vector3 from = target.localScale;
  Transform* transform = &target;
  // The tween lives on the transform's object, so the transform outlives every step.
  return Start(target.gameObject(), duration, Ease::Linear, [transform, from, punch, vibrato, elasticity](float t) {
    const Vector3 offset = PunchOffset(punch, t, vibrato, elasticity);
    transform->localScale = {from.x + offset.x, from.y + offset.y, from.z + offset.z};
  });
}

}  // namespace engine::ui
