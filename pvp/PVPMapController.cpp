/*
 * Shows opponents as pins on a small map and moves the map content so that the chosen place comes
 * to its origin. InitOpponentsSpawnPoints stores the targets and places the pins;
 * ChangeSelectedPosition and ResetMapPosition then turn an index into a place, move the map by the
 * negated place and let RefreshPins decide which pins pulse. ResetMapPosition works from the
 * stored targets, so it needs an earlier placement to have anywhere to go but the origin.
 */
#include "pvp/PVPMapController.h"

#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Tween.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {

// The engine's approximate equality of positions.
bool SamePlace(engine::Vector2 a, engine::Vector2 b) {
  const float dx = a.x - b.x, dy = a.y - b.y;
  // Compared squared, which spares a root: places nearer than about 0.00001 count as one.
  return dx * dx + dy * dy < 9.99999944e-11f;
}

// Has to read the same field that InitOpponentsSpawnPoints writes, the anchored position with a
// RectTransform and the local one without, or RefreshPins could miss the chosen pin.
engine::Vector2 LocalPosition(const engine::GameObject& o) {
  if (const auto* rect = o.GetComponent<engine::ui::RectTransform>()) return rect->anchoredPosition();
  const engine::Vector3 p = o.transform().localPosition;
  return {p.x, p.y};
}

}  // namespace

// ---- the pin

void PvpMapPin::Restart() {
  _time = 0;
  _playing = true;
  Apply();
}

// Freezes the scale where it is; it is a Restart just before, zeroing the time, that makes it stop
// at scale 1.
void PvpMapPin::Pause() {
  _playing = false;
  Apply();
}

void PvpMapPin::Update() {
  if (!_playing) return;
  _time = std::fmod(_time + engine().deltaTime(), kPeriod);
  Apply();
}

void PvpMapPin::Apply() {
  // Half a sine wave per period: scale 1 at 0 s, 1.2 at 0.5 s and back to 1 at 1 s, so the wrap in
  // Update shows no jump.
  const float s = 1 + kPulse * std::sin(_time / kPeriod * 3.14159265f);
  transform().localScale = engine::Vector3{s, s, 1};
}

// ---- the map

PVPMapController* PVPMapController::Instance() {
  if (!_instance) {
    if (PVPMapController* found = engine::Engine::Current().FindObjectOfType<PVPMapController>()) {
      _instance = found->refAs<PVPMapController>();
    }
  }
  return _instance.get();
}

void PVPMapController::Awake() {
  if (!_instance) _instance = refAs<PVPMapController>();
}

void PVPMapController::OnDestroy() {
  if (_instance.get() == this) _instance = {};
}

engine::Vector2 PVPMapController::SpawnPoint(int index) const {
  if (index < 0 || index >= GetSpawnPointsCount()) {
    engine::Log::Error("PVPMapController: no spawn point " + std::to_string(index) + " of " +
                       std::to_string(GetSpawnPointsCount()));
    return {};
  }
  return _spawnPoints[static_cast<size_t>(index)];
}

void PVPMapController::MoveMap(engine::Vector2 to, bool glide) {
  // A glide still running would go on writing its own positions over the new move, so it ends
  // first.
  if (engine::ui::Tween* running = _move.get()) engine().DestroyImmediate(*running);
  _move = {};
  engine::GameObject* map = _mapGO.get();
  auto* rect = map ? map->GetComponent<engine::ui::RectTransform>() : nullptr;
  if (!rect) return;
  if (glide) {
    _move = engine::ui::Tween::AnchoredPosition(*rect, to, kMoveSeconds, engine::Ease::OutQuad).refAs<engine::ui::Tween>();
  } else {
    rect->set_anchoredPosition(to);
  }
}

void PVPMapController::RefreshPins(engine::Vector2 selected) {
  for (const auto& pin : _currentEnemiesPoints) {
    if (!pin) continue;
    PvpMapPin* pulse = pin->GetComponent<PvpMapPin>();
    if (!pulse) continue;
    pulse->Restart();
    // Every pin was restarted just above, so one paused here stands at time 0. Opponents that
    // share the chosen place pulse together.
    if (!SamePlace(LocalPosition(*pin), selected)) pulse->Pause();
  }
}

void PVPMapController::ResetMapPosition() {
  if (_currentEnemiesData.opponents.empty()) {
    MoveMap({}, false);
    return;
  }
  const engine::Vector2 first = SpawnPoint(_currentEnemiesData.opponents.front().playerMapPositionIndex);
  MoveMap({-first.x, -first.y}, false);
  RefreshPins(first);
}

void PVPMapController::ChangeSelectedPosition(int aPositionIndex) {
  const engine::Vector2 place = SpawnPoint(aPositionIndex);
  // A place at (30, -20) needs the content at (-30, 20) to land on the origin.
  MoveMap({-place.x, -place.y}, true);
  RefreshPins(place);
  if (playSound) {
    playSound(Sfx::GO_BATTLE);
  } else if (SoundFxManager* sound = SoundFxManager::Instance()) {
    sound->PlaySfx(Sfx::GO_BATTLE);
  }
}

void PVPMapController::InitOpponentsSpawnPoints(const pvp::PvpDailyTargets& targets) {
  ClearEnemyPoints();
  _currentEnemiesData = targets;
  engine::GameObject* map = _mapGO.get();
  if (!map || !_mapPinPrefab) return;
  for (const pvp::PvpPlayerData& opponent : targets.opponents) {
    if (opponent.IsDefeated()) continue;
    engine::GameObject& pin = _mapPinPrefab(*map);
    const engine::Vector2 place = SpawnPoint(opponent.playerMapPositionIndex);
    if (auto* rect = pin.GetComponent<engine::ui::RectTransform>()) {
      rect->set_anchoredPosition(place);
    } else {
      pin.transform().localPosition = engine::Vector3{place.x, place.y, 0};
    }
    _currentEnemiesPoints.push_back(pin.ref());
  }
}

void PVPMapController::ClearEnemyPoints() {
  for (const auto& pin : _currentEnemiesPoints) {
    if (engine::GameObject* o = pin.get()) engine().Destroy(*o);
  }
  _currentEnemiesPoints.clear();
}

}  // namespace burrow
