#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The waiting indicator: covers the screen and takes the input while server operations
// that the player waits for run.
class SpinnerController : public engine::Component {
 public:
  float _rotationSpeed = 360;  // degrees per second of the icon
  engine::Ref<engine::ui::Image> _loadingIcon;
  engine::Ref<engine::ui::Canvas> _canvas;
  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
  bool _canDebug = false;

  void StartWaiting();
  void EndWaiting();

  // True while the spinner is up and takes the touches meant for the screens behind it.
  bool BlocksInput() const;
  int waitingCount() const { return waiting_; }

  // The scene's indicator: the first to wake (again after it is gone); null without one.
  static SpinnerController* Current() { return current_.get(); }
  // Whether the scene's indicator is up. Whatever holds still behind it reads this one
  // count, so nothing moves while the spinner shows.
  static bool Waiting() { return Current() && Current()->waiting_ > 0; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Show(bool shown);

  // Overlapping operations each start and end the wait; the last end hides the spinner.
  int waiting_ = 0;

  static inline engine::Ref<SpinnerController> current_;
};

}  // namespace burrow
