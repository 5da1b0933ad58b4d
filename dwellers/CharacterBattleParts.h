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

class PlayerData;

// A world HUD or text that keeps turning to a camera: the shelter's from the game's start,
// the battle's once a battle hands it over. Its forward follows the camera's rotation of
// `_back`, its up the camera's rotation of `_up`; this engine draws a world canvas from the
// side its forward points away from, so canvases set `_back` to (0, 0, 1).
class BillboardBehavior : public engine::Component {
 public:
  engine::Ref<engine::Camera> _camera;
  engine::Vector3 _up{0, 1, 0};
  engine::Vector3 _back{0, 0, -1};

  // None clears it: the object stops turning.
  void SetCamera(engine::Camera* aCamera);
  void StartGame(PlayerData& aPlayerData);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::ui::Canvas> _canvas;
  bool _canvasLooked = false;
  bool _drawsItself = false;
  // What the last turn was worked out from and what it wrote: from the same again it would
  // write the same, so it is skipped.
  struct Turn {
    engine::Quaternion camera, parent, local;
    engine::Vector3 back, up;
  };
  Turn _lastTurn{};
  bool _turned = false;
};

// What the battle asks of a unit's floating damage numbers, which are made in a layer above
// it: their camera, or their removal from the explorers.
class BattleDamageTexts : public engine::Component {
 public:
  virtual void SetBattleCamera(engine::Camera* aCamera) = 0;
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
