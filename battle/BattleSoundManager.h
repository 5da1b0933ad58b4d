#pragma once

#include <memory>
#include <string>
#include <vector>

#include "backend/records/EnemyData.h"
#include "engine/Object.h"
#include "platform/Audio.h"

namespace burrow {

class BaseEnemy;
class CharacterBase;
struct UnitInfoData;

// The battle's sound effects, each a one-shot on one source: the start (with tanks or
// without), the fight's first moment, one clip in mid-fight, deaths by kind and the dog's bite.
class BattleSoundManager : public engine::Component {
 public:
  std::shared_ptr<platform::IAudioSource> _audioSource;  // made on wake when not set
  std::vector<std::string> _battleStarts;
  std::vector<std::string> _battleStartsWithTank;
  std::vector<std::string> _battleInits;
  std::vector<std::string> _battleMiddleSounds;
  float _timeToPlayASoundDuringBattle = 10;
  std::vector<std::string> _unitsDeadSFXs;
  std::string _vehicleExplosionSFXs;
  std::string _dogSFX;

  // Called by the battle's controller during its set-up, under the loading screen.
  void Init(const std::vector<CharacterBase*>& units, const std::vector<BaseEnemy*>& enemies);
  // The end of a battle: also the show-off controller's end, which it hands over.
  void BattleEnd(bool won);

  bool PlayedSoundDuringBattle() const { return _playedSoundDuringBattle; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void BattleStart(int seconds);
  void UnitDead(const UnitInfoData& unit);
  void EnemyDead(const EnemyData& definition);
  void EnemyAttack(const EnemyData& definition);
  void Play(const std::string& clip);
  void PlayRandom(const std::vector<std::string>& clips);

  std::vector<CharacterBase*> _units;
  std::vector<BaseEnemy*> _enemies;
  float _currentDuration = 0;
  bool _battleStarted = false;
  bool _playedSoundDuringBattle = false;
};

}  // namespace burrow
