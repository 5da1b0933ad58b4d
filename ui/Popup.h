#pragma once

#include "core/Singleton.h"
#include "engine/Ease.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"

namespace burrow {

// The plainest closable pop-up: hidden when it wakes, closed by its close control.
class Popup : public engine::Component {
 public:
  engine::Ref<engine::ui::Canvas> _canvas;

  void Close();

 protected:
  void Awake() override;
};

// Opens pop-ups with a short scale-in of their content.
class PopupAnimator : public Singleton<PopupAnimator> {
 public:
  float _initialScale = 0.5f;
  float _animationDuration = 0.25f;
  engine::Ease _ease = engine::Ease::OutBack;

  // Enables `canvas` and grows `content` from `_initialScale` to full size.
  void AnimateScalePopup(engine::ui::Canvas& canvas, engine::Transform& content);
  // The scene's animator grows the pop-up in; without one it just shows.
  static void OpenAnimated(engine::ui::Canvas& canvas, engine::Transform& content);

 private:
  engine::Routine ScaleUp(engine::Ref<engine::GameObject> content);
};

}  // namespace burrow
