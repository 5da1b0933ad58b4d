#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Canvas;
}  // namespace engine::ui

namespace burrow {

// The panel shown for the whole of building mode, with its cancel button. Anything else that
// takes the player's attention cancels the mode too.
class CancelBuildingMode : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> _btnCancel;  // set in the scene; its tap cancels

  // Hides the panel and ends building mode (raised even when no building mode runs).
  void Cancel();
  void FTUEDisable();
  void FTUEResetState();

  bool Shown() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowCanvas(bool shown);

  engine::Ref<engine::ui::Canvas> _canvas;
  bool _ftueState = false;
};

}  // namespace burrow
