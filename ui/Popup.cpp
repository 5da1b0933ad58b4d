/*
 * Hides a pop-up's canvas on waking and closing, and opens pop-ups by enabling the canvas while a
 * coroutine scales the content up over several frames.
 */
#include "ui/Popup.h"

#include "engine/Engine.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

void Popup::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) {
    _canvas = canvas->refAs<engine::ui::Canvas>();
    canvas->set_enabled(false);
  }
}

void Popup::Close() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_canvas) _canvas->set_enabled(false);
}

void PopupAnimator::OpenAnimated(engine::ui::Canvas& canvas, engine::Transform& content) {
  if (PopupAnimator* animator = Instance()) {
    animator->AnimateScalePopup(canvas, content);
  } else {
    canvas.set_enabled(true);
  }
}

void PopupAnimator::AnimateScalePopup(engine::ui::Canvas& canvas, engine::Transform& content) {
  // Shrunk before the canvas is enabled, so the content does not show at full size before
  // ScaleUp's first step.
  content.localScale = {_initialScale, _initialScale, _initialScale};
  canvas.set_enabled(true);
  StartCoroutine(ScaleUp(content.gameObject().ref()));
}

engine::Routine PopupAnimator::ScaleUp(engine::Ref<engine::GameObject> content) {
  float elapsed = 0;
  while (true) {
    co_await engine::NextFrame{};
    if (!content) co_return;
    elapsed += engine().deltaTime();
    // A duration of zero or less counts as finished, which also avoids dividing by zero. With 0.25
    // seconds, 0.125 elapsed gives a progress of 0.5.
    const float progress = _animationDuration <= 0 || elapsed >= _animationDuration ? 1 : elapsed / _animationDuration;
    const float scale = _initialScale + (1 - _initialScale) * engine::EaseValue(_ease, progress);
    content->transform().localScale = {scale, scale, scale};
    if (progress >= 1) co_return;
  }
}

}  // namespace burrow
