#pragma once

#include <memory>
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
    if (_canvas && (!_canvas->enabled() || (!_drawsItself && !gameObject().anyChildActiveSelf()))) return;
    transform().set_rotation(camera->transform().rotation());
  }

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _canvasLooked = false;
  bool _drawsItself = false;
};

class CharacterBase;
class Health;
struct UnitInfoData;

// An explorer's health bar: hidden at full health, switched off with its canvas at death.
// Outside battle it follows the dweller's stored hit points.
class HealthHUD : public engine::Component {
 public:
  engine::Ref<engine::GameObject> _progressBar;
  engine::Ref<engine::ui::Text> _txtCurrentValue;  // optional
  engine::Ref<engine::ui::Image> _imgFillBar;
  engine::Ref<Health> _health;  // found up the parents when not set
  engine::Ref<CharacterBase> _characterBase;  // likewise

  void HealthChanged(float health, float maxHealth);
  void Dead();
  void Revive(float health);
  // For good: the bar no longer follows anything. Without a bar the HUD's own object goes.
  void Hide();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  std::shared_ptr<UnitInfoData> _dwellerData;
  bool _wasHidden = false;
  bool _subscribed = false;
};

}  // namespace burrow
