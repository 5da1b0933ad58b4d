/*
 * Moves the background helicopter, seats loot models, switches result sounds and holds back
 * touches during a battle. The helicopter's control passes between two methods: Appear waits out a
 * random pause, picks the target and sets _isMoving, then Update flies there and starts Appear
 * again. BattleEnd reaches the helicopter and the blocker through GameEvents, which both join in
 * Awake and leave in OnDestroy.
 */
#include "battle/BattleScenery.h"

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

// ---- helicopter

void Helicopter::Awake() { GameEvents::BattleEnd.Add(this, &Helicopter::BattleEnd); }

void Helicopter::OnDestroy() { GameEvents::BattleEnd.Remove(this, &Helicopter::BattleEnd); }

void Helicopter::Start() { StartCoroutine(Appear()); }

engine::Routine Helicopter::Appear() {
  if (_waypoints.empty()) co_return;
  // Moves on before the first flight too, so index 0 serves as the starting place: with two
  // waypoints the first target is 1, then 0. With one, 1 wraps back to 0.
  _currentIndex += 1;
  if (_currentIndex >= static_cast<int>(_waypoints.size())) _currentIndex = 0;
  // Scenery draws from the shared generator, never from the fight's.
  co_await engine::WaitForSeconds{engine::SharedRandom().Range(_timeToAppearAgain - 2, _timeToAppearAgain + 5)};
  // Tested after the pause, so an end during it cancels the flight; Update doesn't look at
  // _battleEnded, which lets a flight under way finish.
  if (_battleEnded) co_return;
  _waypoint = _waypoints[static_cast<size_t>(_currentIndex)];
  transform().localRotation = transform().localRotation * engine::Quaternion::Euler(0, 180, 0);
  _isMoving = true;
}

void Helicopter::Update() {
  if (!_isMoving) return;
  const engine::Transform* target = _waypoint.get();
  if (!target) {
    _isMoving = false;
    return;
  }
  const float dt = engine().deltaTime();
  const engine::Vector3 from = transform().position();
  const engine::Vector3 to = target->position();
  const engine::Vector3 way = to - from;
  const float distance = way.magnitude();
  const float step = _speedMovement * dt;
  // Lands on the target when the step would pass it, which also avoids dividing by a zero
  // distance.
  transform().set_position(distance <= step || distance <= 0 ? to : from + way * (step / distance));
  if (engine::Transform* helices = _helices.get()) {
    helices->localRotation = helices->localRotation * engine::Quaternion::Euler(0, _helicesSpeed * dt, 0);
  }
  if (engine::Vector3::Distance(transform().position(), to) < 0.1f) {
    _isMoving = false;
    StartCoroutine(Appear());
  }
}

// ---- scenery

void BattleEnvironment::SetLootModel(engine::GameObject* lootModel) {
  engine::Transform* container = _lootContainer.get();
  if (!lootModel || !container) return;
  lootModel->SetParent(&container->gameObject());
  engine::Transform& t = lootModel->transform();
  t.localPosition = {0, 0, 0};
  t.localScale = {1, 1, 1};
  t.localRotation = engine::Quaternion{};
}

void BattleResultAnimation::Start() {
  // Only the settings pop-up switches them; without it they keep their state.
  if (!SoundFxManager::settingsSfx) return;
  const std::optional<bool> on = SoundFxManager::settingsSfx();
  // No answer from the setting leaves the sources as they are.
  if (!on) return;
  for (const auto& source : _audioSources) {
    if (source) source->set_enabled(*on);
  }
}

// ---- blocker

void BattleUIBlocker::Awake() {
  auto* group = GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
  _canvasGroup = group->refAs<engine::ui::CanvasGroup>();
  group->set_enabled(true);
  // Nearly transparent rather than disabled, because Blocking() needs the image enabled.
  if (engine::ui::Image* image = _imgBackground.get(); image && !_canDebug) image->color.a = 0.01f;
  GameEvents::BattleEnd.Add(this, &BattleUIBlocker::BattleEnd);
}

void BattleUIBlocker::OnDestroy() { GameEvents::BattleEnd.Remove(this, &BattleUIBlocker::BattleEnd); }

void BattleUIBlocker::BattleEnd(bool) {
  if (engine::ui::CanvasGroup* group = _canvasGroup.get()) group->set_enabled(false);
  if (engine::ui::Image* image = _imgBackground.get()) image->set_enabled(false);
}

bool BattleUIBlocker::Blocking() const {
  const engine::ui::Image* image = _imgBackground.get();
  return image && image->enabled() && image->raycastTarget;
}

}  // namespace burrow
