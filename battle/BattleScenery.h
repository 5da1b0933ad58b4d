#pragma once

#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "platform/Audio.h"

namespace burrow {

// A helicopter crossing the battlefield from waypoint to waypoint at random intervals until
// the battle ends; a flight under way completes.
class Helicopter : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> _waypoints;
  engine::Ref<engine::Transform> _helices;
  float _helicesSpeed = 720;      // degrees a second
  float _speedMovement = 6;       // world units a second
  float _timeToAppearAgain = 8;   // seconds, give or take

  bool IsMoving() const { return _isMoving; }
  int CurrentIndex() const { return _currentIndex; }
  const engine::Transform* Waypoint() const { return _waypoint.get(); }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BattleEnd(bool) { _battleEnded = true; }
  engine::Routine Appear();

  bool _battleEnded = false;
  bool _isMoving = false;
  engine::Ref<engine::Transform> _waypoint;
  int _currentIndex = 0;
};

// A point's scenery: holds the loot crate model in its container.
class BattleEnvironment : public engine::Component {
 public:
  engine::Ref<engine::Transform> _lootContainer;

  void SetLootModel(engine::GameObject* lootModel);
};

// The result animations' sound: their sources sound only with the effects setting on.
class BattleResultAnimation : public engine::Component {
 public:
  std::vector<std::shared_ptr<platform::IAudioSource>> _audioSources;

 protected:
  void Start() override;
};

// Swallows touches on the battle's screen under its HUD until the battle ends.
class BattleUIBlocker : public engine::Component {
 public:
  engine::Ref<engine::ui::Image> _imgBackground;
  bool _canDebug = true;

  bool Blocking() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void BattleEnd(bool);

  engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
};

}  // namespace burrow
