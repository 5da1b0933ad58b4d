/*
 * Runs the intro from the end of its battle to the unloading of its scene, as a chain of events,
 * timers and two dialogs. The end of the battle leads to the first dialog; Next starts the run
 * home, which schedules Bombing and Death; Death leads to the second dialog, and Next then unloads
 * the scene. The flags _unitsWaitingForGoingToZizeriz and _unitsDied tell ShowDialog and Next
 * which dialog is meant.
 */
#include "ui/ShowoffManager.h"

#include <limits>

#include "core/CConstants.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {
namespace {

// A null character or one without Health counts as dead.
bool Alive(const CharacterBase* character) {
  const Health* health = character ? character->GetComponent<Health>() : nullptr;
  return health && health->CurrentHealth() > 0;
}

}  // namespace

void ShowoffManager::Awake() {
  if (_dialogCanvas) _dialogCanvas->set_enabled(false);
  GameEvents::OnShowoffBattleEnds.Add(this, &ShowoffManager::ShowDialogToGoBackZizeriz);
}

void ShowoffManager::OnDestroy() { GameEvents::OnShowoffBattleEnds.Remove(this, &ShowoffManager::ShowDialogToGoBackZizeriz); }

// Keeps the dead as well, since Run sorts them out later; only the living have their health bars
// hidden.
void ShowoffManager::ShowDialogToGoBackZizeriz(std::vector<CharacterBase*>& characters) {
  _unitsWaitingForGoingToZizeriz = true;
  _characters.clear();
  for (CharacterBase* character : characters) {
    if (!character) continue;
    _characters.push_back(character->refAs<CharacterBase>());
    if (!Alive(character)) continue;
    if (auto* bar = character->GetComponent<HealthHUD>()) bar->Hide();
  }
  StartCoroutine(ShowDialogAfter(kDialogDelay));
}

engine::Routine ShowoffManager::ShowDialogAfter(float seconds) {
  co_await engine::WaitForSecondsRealtime{seconds};
  ShowDialog();
}

void ShowoffManager::CloseDialog() {
  PlaySceneSfx(Sfx::GENERIC_BUTTON);
  if (_dialogCanvas) _dialogCanvas->set_enabled(false);
  GameEvents::OnCloseDialogFromOutside.Invoke();
}

void ShowoffManager::Next() {
  CloseDialog();
  if (_unitsWaitingForGoingToZizeriz) {
    // Must be cleared here: ShowDialog tests this flag first and would otherwise repeat the first
    // dialog after the deaths.
    _unitsWaitingForGoingToZizeriz = false;
    StartCoroutine(Run());
    GameEvents::OnShowOffFirstDialogAccepted.Invoke();
    return;
  }
  // A second tap while the unload runs must not unload again.
  if (!_unitsDied || _unloaded) return;
  _unloaded = true;
  engine::Log::Info("The show off has finished");
  if (_mainCamera) _mainCamera->set_enabled(false);
  engine().UnloadScene(kSceneName);
  GameEvents::OnStartGameFromShowOff.Invoke();
  GameEvents::OnShowOffSecondDialogAccepted.Invoke();
}

engine::Routine ShowoffManager::Run() {
  co_await engine::WaitForSecondsRealtime{kRunDelay};
  _explorers.clear();
  for (const auto& character : _characters) {
    // Tested again because a unit may have gone or died since the list was made.
    if (!character || !Alive(character.get())) continue;
    _explorers.push_back(character);
    if (auto* attack = character->GetComponent<CharacterAttackController>()) attack->Run();
  }
  // From here Update moves the explorers, until Death clears the flag.
  _battleEnds = true;
  _amountExplorersAlive = static_cast<int>(_explorers.size());
  Invoke("Bombing", [this] { Bombing(); }, _timeToShowExplosions);
  Invoke("Death", [this] { Death(); }, _timeToShowExplosions + _firstExplosion);
}

void ShowoffManager::Update() {
  if (!_battleEnds) return;
  const float step = _speedBackToZizeriz * engine().deltaTime();
  for (const auto& explorer : _explorers) {
    if (!explorer) continue;
    engine::Transform& t = explorer->transform();
    const engine::Vector3 from = t.position();
    const engine::Vector3 to = _zizerizReturnPoint;
    const engine::Vector3 delta = to - from;
    const float distance = delta.magnitude();
    if (distance > 0) t.set_rotation(engine::Quaternion::LookRotation(delta));
    // The first case also covers a distance of zero, so the division is never by zero. With a step
    // of 0.2 and 5 to go, the unit moves by 0.04 of the way.
    t.set_position(distance <= step ? to : from + delta * (step / distance));
  }
}

void ShowoffManager::Bombing() {
  if (_planeExplosions) _planeExplosions->SetActive(true);
  // A scene may give the bombing no sound.
  if (_explosionSFX == Sfx::NONE) return;
  // The delays count from the start of the bombing, so the first sound falls together with Death.
  for (float delay : {_firstExplosion, _secondExplosion, _thirdExplosion}) {
    Invoke("Explosion", [this] { PlaySceneSfx(_explosionSFX); }, delay);
  }
}

void ShowoffManager::Death() {
  _battleEnds = false;
  for (const auto& explorer : _explorers) {
    Health* health = explorer ? explorer->GetComponent<Health>() : nullptr;
    if (health) health->TakeDamage(std::numeric_limits<float>::max(), CConstants::DamageTypes::NORMAL);
  }
  // The object is passed as a parameter because the coroutine keeps its parameters, while captures
  // would end with the temporary lambda.
  StartCoroutine([](ShowoffManager* self) -> engine::Routine {
    co_await engine::WaitForSecondsRealtime{kDeathDelay};
    self->_unitsDied = true;
    self->ShowDialog();
  }(this));
}

void ShowoffManager::ShowDialog() {
  if (_unitsWaitingForGoingToZizeriz) {
    engine::Log::Info("General is telling you go back to Zizeriz");
    GameEvents::OnShowoffGoBackToZizeriz.Invoke();
  } else if (_unitsDied) {
    engine::Log::Info("Enemy is telling you that they captured a lot of allies and destroy you");
    GameEvents::OnShowoffExplorersDied.Invoke();
  }
  if (_dialogCanvas) _dialogCanvas->set_enabled(true);
}

}  // namespace burrow
