#pragma once

#include "backend/records/FTUEStep.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace burrow {

// The tutorial's hand: fades in over `_duration` seconds of game time each time it is shown,
// then shows its background; once the tutorial is complete it stays hidden for good.
class FTUEIndicator : public engine::Component {
 public:
  // ---- set in the scene
  engine::Ref<engine::ui::Image> _background;  // shown once the fade has finished
  engine::Ref<engine::ui::Image> _indicator;   // the hand whose alpha rises
  float _duration = 1.5f;
  bool _canDebug = false;

  void Show();
  // Hides the hand for good.
  void FTUECompleted();
  // The same fade as a routine resumed every frame.
  engine::Routine ShowFadeIn();

  bool showing() const { return _showing; }
  bool ftueCompleted() const { return _ftueCompleted; }
  float progress() const { return progress_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetAlpha(float alpha);
  void Finish();

  bool _showing = false;
  float startTime_ = 0;
  float endTime_ = 0;
  float progress_ = 0;
  engine::Color alphaColor_{};
  float _currentTime = 0;
  bool _ftueCompleted = false;
};

// A full-screen canvas that swallows touches from the moment a guided action is reported
// until the next step's hand shows, and never longer than a second of game time.
class FTUEBlocker : public engine::Component {
 public:
  // ---- set in the scene (the canvas and its group are taken from the object when it wakes)
  engine::Ref<engine::ui::Image> _imgDebug;
  float _delay = 0.25f;

  static constexpr float kLongestBlock = 1.0f;  // seconds of game time

  void Show();
  void Unblock();
  // Schedule Unblock after `_delay` seconds; for the scene to bind.
  void StepApplied(FTUEStep step);
  void FTUECompleted();

  bool blocking() const;
  float currentTimeActive() const { return _currentTimeActive; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetBlocking(bool blocking);

  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canDebug = true;
  float _currentTimeActive = 0;
};

// Marks the inverted mask of the tutorial's cut-out; no behaviour of its own.
class FTUEInvertedMask : public engine::Component {};

}  // namespace burrow
