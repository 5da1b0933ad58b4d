#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class CanvasGroup;
}

namespace burrow {

// The full-screen fade over every change of view: it darkens, holds, and clears again,
// swallowing touches meanwhile. Its group is on its own object.
class FadeScreenTransitions : public Singleton<FadeScreenTransitions> {
 public:
  // Seconds of game time, set in the scene.
  float _durationFadeIn = 0.25f;
  float _durationFadeOut = 0.35f;
  float _delayToStartFadeOut = 0.1f;

  // Starts the fade from clear; one running is stopped first.
  void FadeIn();

  bool isFading() const { return isFading_; }
  float alpha() const;
  bool blocksTouches() const;

  // A fade under `root`: a full-screen black image on a canvas above the screens.
  static FadeScreenTransitions& Build(engine::GameObject& root);

 protected:
  void Awake() override;

 private:
  engine::Routine Fade();
  void Set(float alpha, bool blocks);

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool isFading_ = false;
  engine::RoutineHandle fadeRoutine_{};
};

}  // namespace burrow
