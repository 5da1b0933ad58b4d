/*
 * Turns battle events into one-shot sound effects on a single audio source. Awake makes the source
 * if none was set and joins the events, Init plays the opening clip, and the handlers pass clip
 * names down to Play, which is where the effects setting is obeyed. BattleStart and BattleEnd
 * switch the timer in Update that brings the mid-fight clip.
 */
#include "battle/BattleSoundManager.h"

#include "battle/BaseEnemy.h"
#include "battle/BattleManager.h"
#include "battle/EnemyAttackController.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterAttackController.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

namespace {
using T = enemy::EnemyType;

// Narrower than the explosion group in EnemyDead: VEHICLE and TURRET_0 blow up but don't call for
// the tank opening.
bool IsTank(T kind) { return kind == T::TANK_0 || kind == T::TANK_0_GE || kind == T::PUMA || kind == T::TANK_1; }

// Clip picks are the scene's own business: they draw from the shared generator, never from
// the fight's, so a sound never changes a seeded battle.
int Pick(size_t count) { return engine::SharedRandom().Range(0, static_cast<int>(count)); }
}  // namespace

void BattleSoundManager::Awake() {
  if (!_audioSource) {
    platform::AudioSourceSettings settings;
    settings.name = gameObject().name();
    settings.outputGroup = "Sfx";
    _audioSource = platform::Audio::Current().CreateSource(settings);
  }
  GameEvents::OnBattleStart.Add(this, &BattleSoundManager::BattleStart);
  CharacterAttackController::OnDead.Add(this, &BattleSoundManager::UnitDead);
  EnemyAttackController::OnDead.Add(this, &BattleSoundManager::EnemyDead);
  EnemyAttackController::OnAttack.Add(this, &BattleSoundManager::EnemyAttack);
  BattleManager::OnBattleEnd.Add(this, &BattleSoundManager::BattleEnd);
}

void BattleSoundManager::OnDestroy() {
  GameEvents::OnBattleStart.Remove(this, &BattleSoundManager::BattleStart);
  CharacterAttackController::OnDead.Remove(this, &BattleSoundManager::UnitDead);
  EnemyAttackController::OnDead.Remove(this, &BattleSoundManager::EnemyDead);
  EnemyAttackController::OnAttack.Remove(this, &BattleSoundManager::EnemyAttack);
  BattleManager::OnBattleEnd.Remove(this, &BattleSoundManager::BattleEnd);
  _audioSource.reset();
}

void BattleSoundManager::Play(const std::string& clip) {
  if (clip.empty() || !_audioSource) return;
  // Without the settings pop-up every clip plays.
  if (SoundFxManager::settingsSfx) {
    // Asked at every clip, so a change of the setting takes effect with the next one; an empty
    // answer lets the clip play.
    if (const std::optional<bool> on = SoundFxManager::settingsSfx(); on && !*on) return;
  }
  _audioSource->PlayOneShot(clip, 1);
}

void BattleSoundManager::PlayRandom(const std::vector<std::string>& clips) {
  if (!clips.empty()) Play(clips[static_cast<size_t>(Pick(clips.size()))]);
}

void BattleSoundManager::Init(const std::vector<CharacterBase*>& units, const std::vector<BaseEnemy*>& enemies) {
  _units = units;
  _enemies = enemies;
  // Drawn before the tanks are looked for, so the shared generator gives up this number even when
  // the tank list is played; -1 stands for an empty list.
  const int start = _battleStarts.empty() ? -1 : Pick(_battleStarts.size());
  bool tanks = false;
  // Null entries are skipped.
  for (const BaseEnemy* e : enemies) tanks = tanks || (e && IsTank(e->Data.Type));
  if (tanks) {
    PlayRandom(_battleStartsWithTank);
  } else if (start >= 0) {
    Play(_battleStarts[static_cast<size_t>(start)]);
  }
}

void BattleSoundManager::BattleStart(int) {
  PlayRandom(_battleInits);
  _battleStarted = true;
}

void BattleSoundManager::Update() {
  if (!_battleStarted || _playedSoundDuringBattle) return;
  _currentDuration += engine().deltaTime();
  if (_currentDuration < _timeToPlayASoundDuringBattle) return;
  // Set before playing and whether or not a clip sounds, so an empty list or effects switched off
  // still uses up the one chance.
  _playedSoundDuringBattle = true;
  PlayRandom(_battleMiddleSounds);
}

// Stops the count in Update; the time already counted stays.
void BattleSoundManager::BattleEnd(bool) { _battleStarted = false; }

void BattleSoundManager::UnitDead(const UnitInfoData&) { PlayRandom(_unitsDeadSFXs); }

void BattleSoundManager::EnemyDead(const EnemyData& definition) {
  // A dog dies without a clip; its one sound comes from EnemyAttack.
  switch (definition.Type) {
    case T::DOG: break;
    case T::VEHICLE:
    case T::TANK_0:
    case T::TURRET_0:
    case T::TANK_0_GE:
    case T::PUMA:
    case T::TANK_1: Play(_vehicleExplosionSFXs); break;
    case T::NONE:
    case T::MELEE:
    case T::ASSAULT:
    case T::PROJECTILE:
    case T::GRENADIER: PlayRandom(_unitsDeadSFXs); break;
  }
}

void BattleSoundManager::EnemyAttack(const EnemyData& definition) {
  if (definition.Type == T::DOG) Play(_dogSFX);
}

}  // namespace burrow
