#pragma once

#include <string>

#include "engine/Camera.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// A character's attacks in battle. Shelter characters keep it switched off.
class CharacterAttackController : public engine::Component {
 public:
  // The explorer walks on.
  void Run() { _playedState = "Walk"; }
  // The animation state last asked for; the fight itself comes with the battle.
  const std::string& PlayedState() const { return _playedState; }

 private:
  std::string _playedState;
};

// A world HUD that keeps facing the battle camera.
class BillboardBehavior : public engine::Component {
 public:
  engine::Ref<engine::Camera> _camera;

 protected:
  void LateUpdate() override {
    if (engine::Camera* camera = _camera.get()) transform().set_rotation(camera->transform().rotation());
  }
};

// A character's health bar in battle.
class HealthHUD : public engine::Component {
 public:
  void Hide() { gameObject().SetActive(false); }
};

}  // namespace burrow
