/*
 * Drives the alpha of one canvas group through a coroutine: up to 1, a wait, then back to 0.
 * FadeIn starts that coroutine and the writes to the group go through Set, which does nothing
 * until Awake has found a group. Build puts the needed components on the object.
 */
#include "ui/FadeScreenTransitions.h"

#include <algorithm>

#include "core/PopupLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

void FadeScreenTransitions::Awake() {
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
  Set(0, false);
}

float FadeScreenTransitions::alpha() const { return _canvasGroup ? _canvasGroup->alpha : 0; }

bool FadeScreenTransitions::blocksTouches() const { return _canvasGroup && _canvasGroup->blocksRaycasts; }

void FadeScreenTransitions::Set(float alpha, bool blocks) {
  if (!_canvasGroup) return;
  _canvasGroup->alpha = alpha;
  _canvasGroup->blocksRaycasts = blocks;
}

void FadeScreenTransitions::FadeIn() {
  // Two routines at once would both write the alpha, so the old one goes first.
  if (fadeRoutine_) StopCoroutine(fadeRoutine_);
  fadeRoutine_ = StartCoroutine(Fade());
}

engine::Routine FadeScreenTransitions::Fade() {
  isFading_ = true;
  Set(0, true);
  // Linear over the frames' game time, each way.
  for (float t = 0; t < _durationFadeIn; t += engine::Time::deltaTime()) {
    // With a 0.25 s fade, t = 0.1 gives alpha 0.4.
    Set(_durationFadeIn > 0 ? t / _durationFadeIn : 1, true);
    co_await engine::NextFrame{};
  }
  // The loop leaves at the first t past the end without drawing it, so the full value is set here.
  Set(1, true);
  co_await engine::WaitForSeconds{_delayToStartFadeOut};
  for (float t = 0; t < _durationFadeOut; t += engine::Time::deltaTime()) {
    Set(_durationFadeOut > 0 ? 1 - t / _durationFadeOut : 0, true);
    co_await engine::NextFrame{};
  }
  Set(0, false);
  isFading_ = false;
  fadeRoutine_ = {};
}

FadeScreenTransitions& FadeScreenTransitions::Build(engine::GameObject& root) {
  root.AddComponent<engine::ui::RectTransform>().Stretch();
  root.AddComponent<engine::ui::Canvas>().sortingOrder = 900;
  root.AddComponent<engine::ui::CanvasGroup>();
  engine::GameObject& cover = layout::Child(root, "Cover");
  cover.GetComponent<engine::ui::RectTransform>()->Stretch();
  cover.AddComponent<engine::ui::Image>().color = engine::Color{0, 0, 0, 1};
  // Added last, so that Awake finds the group.
  return root.AddComponent<FadeScreenTransitions>();
}

}  // namespace burrow
