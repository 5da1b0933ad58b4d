#pragma once

#include <string>

#include "dwellers/CharacterAttackController.h"
#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// A world HUD that keeps facing the battle camera.
class BillboardBehavior : public engine::Component {
 public:
  engine::Ref<engine::Camera> _camera;

 protected:
  void LateUpdate() override {
    engine::Camera* camera = _camera.get();
    if (!camera) return;
    if (!_canvasLooked) {
      _canvasLooked = true;
      if (auto* canvas = GetComponent<engine::ui::Canvas>()) _canvas = canvas->refAs<engine::ui::Canvas>();
      _drawsItself = GetComponent<engine::ui::Graphic>() != nullptr;
    }
    // A canvas that shows nothing is turned in the frame it shows something again, before
    // it is drawn.
    if (_canvas && (!_canvas->enabled() || (!_drawsItself && !AnyChildShown()))) return;
    transform().set_rotation(camera->transform().rotation());
  }

 private:
  bool AnyChildShown() const {
    for (const engine::GameObject* child : gameObject().children()) {
      if (child->activeSelf()) return true;
    }
    return false;
  }

  engine::Ref<engine::ui::Canvas> _canvas;
  bool _canvasLooked = false;
  bool _drawsItself = false;
};

// A character's health bar in battle.
class HealthHUD : public engine::Component {
 public:
  void Hide() { gameObject().SetActive(false); }
};

}  // namespace burrow
