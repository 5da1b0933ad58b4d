#pragma once

#include <functional>
#include <vector>

#include "backend/records/PvpPlayerRecords.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "ui/services/Sfx.h"

namespace engine::ui {
class Tween;
}

namespace burrow {

// A pin's looping pulse: it plays on the chosen opponent's pin and stands still at its start
// on the others.
class PvpMapPin : public engine::Component {
 public:
  static constexpr float kPeriod = 1.0f;  // s
  static constexpr float kPulse = 0.2f;   // the scale's swing above 1

  void Restart();
  void Pause();
  bool Playing() const { return _playing; }

 protected:
  void Update() override;

 private:
  void Apply();
  float _time = 0;
  bool _playing = false;
};

// The PvP screen's small map: a pin on each undefeated opponent's place, and the map moved so
// that the chosen one sits at its centre.
class PVPMapController : public engine::Component {
 public:
  static constexpr float kMoveSeconds = 0.5f;

  // The scene's map: the one held while it lives, else the first found (then held).
  static PVPMapController* Instance();

  // Set in the scene: a new pin under the map content (it carries a PvpMapPin), the map content
  // that moves, and the places on it that opponents' map positions index.
  std::function<engine::GameObject&(engine::GameObject& parent)> _mapPinPrefab;
  engine::Ref<engine::GameObject> _mapGO;
  std::vector<engine::Vector2> _spawnPoints;
  // Unset: the scene's sound manager plays it.
  std::function<void(Sfx)> playSound;

  // The targets placed last and their pins.
  pvp::PvpDailyTargets _currentEnemiesData;
  std::vector<engine::Ref<engine::GameObject>> _currentEnemiesPoints;

  // On an opening, before the new targets: a jump to the first opponent placed last time, or
  // to the origin when none was.
  void ResetMapPosition();
  // A glide to the place, its pin pulsing, and the call to battle.
  void ChangeSelectedPosition(int aPositionIndex);
  void InitOpponentsSpawnPoints(const pvp::PvpDailyTargets& targets);
  void ClearEnemyPoints();
  int GetSpawnPointsCount() const { return static_cast<int>(_spawnPoints.size()); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The place's local position; the origin, with an error, for an index off the list.
  engine::Vector2 SpawnPoint(int index) const;
  void MoveMap(engine::Vector2 to, bool glide);
  void RefreshPins(engine::Vector2 selected);

  static inline engine::Ref<PVPMapController> _instance;
  engine::Ref<engine::ui::Tween> _move;
};

}  // namespace burrow
