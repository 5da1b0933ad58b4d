#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/EnemyData.h"
#include "backend/records/EnemyTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "backend/records/UnitInfoData.h"
#include "battle/BattleManager.h"
#include "core/CConstants.h"
#include "core/ErrorManager.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/Audio.h"

namespace engine {
class Camera;
}

namespace burrow {

class BaseEnemy;
class CharacterAnimatorManager;
class CharacterAttackController;
class CharacterBase;
class CharactersVisualConfigurationManager;
class Health;
class IEnemyAttackController;

// A staged battle: a squad and enemies set in its scene, run in to their places and left to
// fight, with nothing sent to the server. With `_isShowoff` it is a new player's intro and
// hands over to the story when the enemies are down; without, a bench for squads and enemies.
class BattleTester : public engine::Component {
 public:
  struct UnitBattleTesting {
    std::shared_ptr<UnitInfoData> Data;
    std::optional<ItemData> Weapon;
    std::optional<ItemData> Cloth;
  };
  struct EnemyBattleTesting {
    titledata::LocalPointEnemy Data;
    std::optional<ItemData> Weapon;
  };
  using EnemyPrefab = BattleManager::EnemyPrefab;

  // The battle time announced to the HUD; this battle never runs out of it.
  static constexpr int kBattleTime = 180;
  // The intro's pause before the run-in, real time.
  static constexpr float kShowoffPause = 2.0f;

  // Sums of hit points, ceiled.
  static inline engine::Event<int> OnUpdateExplorerTeamHealth;
  static inline engine::Event<int> OnUpdateEnemiesHealth;
  static inline engine::Event<bool> OnBattleEnd;
  static inline engine::Event<int> OnExplorerTeamInitialHealth;
  static inline engine::Event<int> OnEnemyInitialHealth;

  // Set in the scene.
  engine::Ref<engine::Camera> _camera;
  float _delayBeforeBattleStart = 0;
  std::string _explorerPrefab;  // empty: a bare unit
  float _explorerScale = 1;
  float _explorerRotation = 0;
  engine::Ref<engine::Transform> _explorersContainer;
  std::vector<engine::Vector3> _explorerTeamStartRunningSpawnPoints;
  std::vector<engine::Vector3> _explorerTeamSpawnPoints;
  float _startRunningDuration = 0;
  std::vector<EnemyPrefab> _enemyPrefabs;
  float _enemyScale = 1;
  float _enemyRotation = 0;
  engine::Ref<engine::Transform> _enemiesContainer;
  std::vector<engine::Vector3> _enemyStartRunningSpawnPoints;
  std::vector<engine::Vector3> _enemySpawnPoints;
  std::vector<engine::Vector3> _enemyFixedSpawnPoints;
  const CharacterAnimatorManager* _animatorManager = nullptr;
  std::string _environmentPrefab;
  engine::Ref<engine::Transform> _environmentContainer;
  std::vector<std::string> _battleMusics;
  std::shared_ptr<platform::IAudioSource> _audioSource;
  std::vector<EnemyData> _enemiesDataConfig;
  bool _isShowoff = false;
  bool _isScaled = false;
  engine::Ref<CharactersVisualConfigurationManager> _charactersVisualConfigurationManager;
  std::vector<UnitBattleTesting> _units;
  std::vector<EnemyBattleTesting> _enemiesOnBattle;

  // The asset collection's definition of `uid`, else the first of `_enemiesDataConfig` with
  // that id and faction; null when neither has one.
  std::shared_ptr<const EnemyData> GetEnemyData(const std::string& uid, const std::string& faction) const;
  BaseEnemy* CreateEnemyBasedOnData(const EnemyData& data, const titledata::LocalPointEnemy& localPointEnemyData,
                                    const std::optional<ItemData>& weapon);
  // The template of that kind, else the first; empty without templates.
  std::string GetPrefabBasedOnEnemyType(enemy::EnemyType type) const;
  void GetExplorerTeamCharacters(std::vector<CharacterBase*>& characters);
  CharacterBase* CreateCharacter(const std::shared_ptr<UnitInfoData>& data, const std::optional<ItemData>& weapon,
                                 const std::optional<ItemData>& cloth);
  void EnableUnits(bool enable);
  void UpdatePlayerHealthBar();
  void UpdateEnemyHealthBar();
  void UpdateExplorersCurrentHealthInfo();
  void LoadBackgroundMusic();
  void LoadEnvironment();
  // Nothing calls these two: the staged battle neither runs out of time nor waits for a
  // loading screen.
  void BattleTimesUp();
  void LoadingBattleFinished();

  const std::vector<CharacterBase*>& Characters() const { return _characters; }
  const std::vector<BaseEnemy*>& Enemies() const { return _enemies; }
  float ExplorerTeamHealth() const { return _explorerTeamHealth; }
  float EnemyHealth() const { return _enemyHealth; }
  bool RunInStarted() const { return _runInStarted; }
  bool BattleStarted() const { return _battleStarted; }
  bool BattleDecided() const { return _endBattle; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine SetUp();
  void CreateEnemies();
  void CreateExplorers();
  engine::Routine RunInExplorers();
  engine::Routine RunInEnemies();
  engine::Routine DelayBeforeStartBattle();
  engine::Routine WinCheck();
  void Follow(Health& health, bool explorer);
  void FatalErrorShown(ErrorManager::GameException) { _fatalErrorShown = true; }

  void CharacterTakeDamage(float, CConstants::DamageTypes) { UpdatePlayerHealthBar(); }
  void CharacterDead() { UpdatePlayerHealthBar(); }
  void CharacterRevive(float) { UpdatePlayerHealthBar(); }
  void EnemyTakeDamage(float, CConstants::DamageTypes) { UpdateEnemyHealthBar(); }
  void EnemyDead() { UpdateEnemyHealthBar(); }
  void EnemyRevive(float) { UpdateEnemyHealthBar(); }

  std::vector<CharacterBase*> _characters;
  std::vector<CharacterAttackController*> _characterControllers;
  std::vector<Health*> _charactersHealth;
  std::vector<BaseEnemy*> _enemies;
  std::vector<IEnemyAttackController*> _enemyControllers;
  std::vector<Health*> _enemiesHealth;
  // Where each enemy stands to fight, by its entry; none for those that do not run in.
  std::vector<std::optional<engine::Vector3>> _enemyFightingPoints;
  // Every Health followed, to stop following when this goes.
  std::vector<engine::Ref<Health>> _followed;
  engine::Ref<engine::GameObject> _environment;
  float _explorerTeamHealth = 0;
  float _enemyHealth = 0;
  bool _endBattle = false;
  bool _battleEndWasCalled = false;
  bool _runInStarted = false;
  bool _battleStarted = false;
  bool _fatalErrorShown = false;
};

}  // namespace burrow
