#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

// The hand that points at the supplies workshop room, on its own canvas.
class PopupPowerupTutorial : public Singleton<PopupPowerupTutorial> {
 public:
  // ---- set in the scene
  engine::Ref<engine::GameObject> _pointModuleHand;

  // Shows or hides the canvas and the hand together.
  void PointModuleHand(bool enabled);
  bool HandShown() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
};

}  // namespace burrow
