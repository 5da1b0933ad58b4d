/*
 * Fades the tutorial's hand in and blocks touches between guided steps, both counted in game time.
 * For the hand, Show resets the fade, Update raises the alpha each frame and Finish ends it, while
 * _ftueCompleted, once set, stops later shows. The blocker goes up and down through static events,
 * and its Update lowers it when no event does so in time. Both components subscribe in Awake and
 * must unsubscribe in OnDestroy, since the events outlive them.
 */
#include "ui/ftue/FTUEIndicator.h"

#include <string>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"

namespace burrow {

namespace {
// An unset image is skipped, so a scene may leave out the background or the debug image.
void Enable(const engine::Ref<engine::ui::Image>& image, bool enabled) {
  if (image) image->set_enabled(enabled);
}
}  // namespace

// ---- the hand

void FTUEIndicator::Awake() { TutorialState::OnCompleted.Add(this, &FTUEIndicator::FTUECompleted); }

void FTUEIndicator::OnDestroy() { TutorialState::OnCompleted.Remove(this, &FTUEIndicator::FTUECompleted); }

// Runs at each activation, so switching the hand's object on is enough to restart the fade.
// Without player data the tutorial counts as running.
void FTUEIndicator::OnEnable() {
  if (_ftueCompleted) return;
  const PlayerData* player = PlayerData::Instance();
  if (player && !player->FTUEInProgress()) {
    _ftueCompleted = true;
    return;
  }
  Show();
}

void FTUEIndicator::SetAlpha(float alpha) {
  if (!_indicator) return;
  // The image's current colour is read each time, so its tint is kept and only the alpha changes.
  alphaColor_ = _indicator->color;
  alphaColor_.a = alpha;
  _indicator->color = alphaColor_;
}

void FTUEIndicator::Show() {
  if (_ftueCompleted) return;
  _currentTime = 0;
  progress_ = 0;
  startTime_ = engine::Time::time();
  endTime_ = startTime_ + _duration;
  Enable(_background, false);
  // The alpha drops to 0 before the image is enabled, so it never appears at the alpha of an
  // earlier fade.
  SetAlpha(0);
  Enable(_indicator, true);
  _showing = true;
  if (_canDebug) {
    engine::Log::Info("FTUE Indicador Show - current time: " + std::to_string(startTime_) +
                      ", duration: " + std::to_string(_duration));
  }
}

void FTUEIndicator::Finish() {
  SetAlpha(1);
  Enable(_background, true);
  _showing = false;
}

void FTUEIndicator::Update() {
  if (!_showing || _ftueCompleted) return;
  _currentTime = engine::Time::time() - startTime_;
  // After 0.75 seconds of a 1.5 second fade this gives 0.5. A duration of 0 or less counts as
  // finished, which also avoids the division.
  progress_ = _duration > 0 ? _currentTime / _duration : 1.0f;
  if (progress_ >= 1) {
    progress_ = 1;
    Finish();
    return;
  }
  SetAlpha(progress_);
}

engine::Routine FTUEIndicator::ShowFadeIn() {
  startTime_ = engine::Time::time();
  endTime_ = startTime_ + _duration;
  SetAlpha(0);
  // Loops only while _showing is set, which Show does and this routine does not.
  while (engine::Time::time() < endTime_ && _showing) {
    SetAlpha(_duration > 0 ? (engine::Time::time() - startTime_) / _duration : 1.0f);
    co_await engine::NextFrame{};
  }
  Finish();
}

void FTUEIndicator::FTUECompleted() {
  _ftueCompleted = true;
  Enable(_background, false);
  SetAlpha(0);
  Enable(_indicator, false);
  _showing = false;
}

// ---- the blocker

void FTUEBlocker::Awake() {
  if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
  if (auto* group = GetComponent<engine::ui::CanvasGroup>()) _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
  SetBlocking(false);
  // Set for good when the blocker wakes, so the debug image stays off even while touches are
  // blocked.
  _canDebug = false;
  GameEvents::OnFTUEBlockerActive.Add(this, &FTUEBlocker::Show);
  GameEvents::OnFTUEBlockerDeactive.Add(this, &FTUEBlocker::Unblock);
  GameEvents::OnFTUEDisabled.Add(this, &FTUEBlocker::Unblock);
}

void FTUEBlocker::OnDestroy() {
  GameEvents::OnFTUEBlockerActive.Remove(this, &FTUEBlocker::Show);
  GameEvents::OnFTUEBlockerDeactive.Remove(this, &FTUEBlocker::Unblock);
  GameEvents::OnFTUEDisabled.Remove(this, &FTUEBlocker::Unblock);
}

void FTUEBlocker::SetBlocking(bool blocking) {
  if (_canvas) _canvas->set_enabled(blocking);
  if (_canvasGroup) _canvasGroup->blocksRaycasts = blocking;
  Enable(_imgDebug, blocking && _canDebug);
  // Reset on both raising and lowering, so a Show while the blocker is already up grants it a
  // fresh second.
  _currentTimeActive = 0;
}

void FTUEBlocker::Show() { SetBlocking(true); }

void FTUEBlocker::Unblock() { SetBlocking(false); }

// The canvas itself holds the state; without one this is always false and Update does nothing.
bool FTUEBlocker::blocking() const { return _canvas && _canvas->enabled(); }

void FTUEBlocker::Update() {
  if (!blocking()) return;
  _currentTimeActive += engine::Time::deltaTime();
  if (_currentTimeActive >= kLongestBlock) Unblock();
}

// The step is ignored: whichever one is applied, the blocker drops after _delay, 0.25 seconds by
// default.
void FTUEBlocker::StepApplied(FTUEStep) { Invoke("Unblock", [this] { Unblock(); }, _delay); }

void FTUEBlocker::FTUECompleted() { Invoke("Unblock", [this] { Unblock(); }, _delay); }

}  // namespace burrow
