#pragma once

#include <vector>

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Canvas.h"
#include "ui/services/Sfx.h"

namespace burrow {

class CharacterBase;

// The intro's story after its battle: a general orders the explorers home, they run, planes
// bomb them, the enemy gloats, and the intro scene goes to start the real game.
class ShowoffManager : public engine::Component {
 public:
  static constexpr const char* kSceneName = "showoff";

  float _speedBackToZizeriz = 2;
  engine::Vector3 _zizerizReturnPoint{};
  engine::Ref<engine::GameObject> _planeExplosions;
  float _timeToShowExplosions = 1.5f;
  Sfx _explosionSFX = Sfx::NONE;
  float _firstExplosion = 0.2f;
  float _secondExplosion = 0.5f;
  float _thirdExplosion = 0.8f;
  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<engine::ui::Canvas> _dialogCanvas;

  // Real-time waits: after the battle, before the run, after the deaths.
  static constexpr float kDialogDelay = 3.0f;
  static constexpr float kRunDelay = 1.0f;
  static constexpr float kDeathDelay = 2.0f;

  void ShowDialogToGoBackZizeriz(std::vector<CharacterBase*>& characters);
  // The dialog's continue button.
  void Next();

  bool BattleEnds() const { return _battleEnds; }
  int AmountExplorersAlive() const { return _amountExplorersAlive; }
  const std::vector<engine::Ref<CharacterBase>>& Explorers() const { return _explorers; }
  bool UnitsWaitingForGoingToZizeriz() const { return _unitsWaitingForGoingToZizeriz; }
  bool UnitsDied() const { return _unitsDied; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowDialogAfter(float seconds);
  engine::Routine Run();
  void Bombing();
  void Death();
  void ShowDialog();
  void CloseDialog();

  bool _battleEnds = false;
  int _amountExplorersAlive = 0;
  std::vector<engine::Ref<CharacterBase>> _explorers;
  std::vector<engine::Ref<CharacterBase>> _characters;
  bool _unitsWaitingForGoingToZizeriz = false;
  bool _unitsDied = false;
  bool _unloaded = false;
};

}  // namespace burrow
