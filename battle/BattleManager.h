#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/EnemyTypes.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "core/CConstants.h"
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
class BattleSoundManager;
class CharacterBase;
class Health;
class IEnemyAttackController;
class CharacterAttackController;
class CharacterAnimatorManager;
struct ItemData;
struct UnitInfoData;

// Where an enemy stands before and after the run-in.
enum class EnemySpawnPointType { MELEE = 0, LONG_RANGE = 1, DOG = 2, TANK = 3, TURRET = 4 };

// The controller of one automatic battle: builds the point's enemies and the living squad,
// runs them in, decides the end once and takes the player back.
class BattleManager : public engine::Component {
 public:
  // The first two battles complete these tutorial steps themselves, in a scene that loads only
  // as a battle starts: the game declares them once, at start.
  static void DeclareTutorialAnswers();
  struct EnemyPrefab {
    enemy::EnemyType kind = enemy::EnemyType::NONE;
    std::string objectTemplate;  // empty: a bare unit
  };

  static BattleManager* Instance() { return instance_.get(); }

  // Sums of hit points, ceiled.
  static inline engine::Event<int> OnEnemyInitialHealth;
  static inline engine::Event<int> OnExplorerTeamInitialHealth;
  static inline engine::Event<int> OnUpdateEnemiesHealth;
  static inline engine::Event<int> OnUpdateExplorerTeamHealth;
  static inline engine::Event<bool> OnBattleEnd;

  // The shared generator's seed at every set-up; none draws one from the clock. Tests and
  // benches set it so that one squad at one point fights the same battle.
  static inline std::optional<uint32_t> Seed;
  // The screen fade of the way back; the game scene sets it.
  static inline std::function<void()> FadeIn;

  // Set by the scene.
  engine::Ref<engine::Camera> _camera;
  float _fogStartDistance = 15;
  float _fogEndDistance = 50;
  float _delayBeforeBattleStart = 0;
  std::string _explorerPrefab;
  float _explorerScale = 1;
  float _explorerRotation = 0;
  engine::Ref<engine::Transform> _explorersContainer;
  std::vector<engine::Vector3> _explorerMeleeTeamSpawnPoints;
  std::vector<engine::Vector3> _explorerLongRangeTeamSpawnPoints;
  std::vector<engine::Vector3> _explorerMeleeTeamStartRunningSpawnPoints;
  std::vector<engine::Vector3> _explorerLongRangeTeamStartRunningSpawnPoints;
  float _startRunningDuration = 0;
  std::vector<EnemyPrefab> _enemyPrefabs;
  float _enemyScale = 1;
  float _enemyRotation = 0;
  engine::Ref<engine::Transform> _enemiesContainer;
  std::vector<engine::Vector3> _enemyMeleeTeamSpawnPoints;
  std::vector<engine::Vector3> _enemyLongRangeTeamSpawnPoints;
  std::vector<engine::Vector3> _enemyTankTeamSpawnPoints;
  std::vector<engine::Vector3> _enemyMeleeTeamStartRunningSpawnPoints;
  std::vector<engine::Vector3> _enemyLongRangeTeamStartRunningSpawnPoints;
  std::vector<engine::Vector3> _enemyTankTeamStartRunningSpawnPoints;
  std::vector<engine::Vector3> _enemyFixedSpawnPoints;
  const CharacterAnimatorManager* _animatorManager = nullptr;
  engine::Ref<engine::Transform> _environmentContainer;
  std::vector<engine::Vector3> _waypointsScape;
  std::vector<std::string> _battleMusics;
  std::shared_ptr<platform::IAudioSource> _audioSource;  // the music; made on wake when not set
  engine::Ref<BattleSoundManager> _soundManager;
  bool _isScaled = false;
  std::string _lootSmall;
  std::string _lootMedium;
  std::string _lootBig;

  std::vector<CharacterBase*> GetDwellersAlive() const;
  std::vector<CharacterBase*> GetDeadDwellers() const;
  std::vector<BaseEnemy*> GetEnemiesAlive() const;
  std::vector<BaseEnemy*> GetDeadEnemies() const;
  int GetExplorersPower() const;
  // A paratrooper of the power-up: the roster's ambush dweller `aParatrooperID` with the
  // record's weapon and armour, fighting at once, its hit points counted with the team. The
  // caller places it. None (with an error) when the roster has no such dweller.
  CharacterBase* CreateAmbushDweller(const titledata::AmbushPowerupDweller& aAmbushDwellerData,
                                     const std::string& aParatrooperID);
  void Back();

  const std::vector<CharacterBase*>& Characters() const { return _characters; }
  const std::vector<Health*>& CharactersHealth() const { return _charactersHealth; }
  const std::vector<BaseEnemy*>& Enemies() const { return _enemies; }
  const std::vector<Health*>& EnemiesHealth() const { return _enemiesHealth; }
  const std::vector<engine::Vector3>& WaypointsScape() const { return _waypointsScape; }
  const PointLocationData* CurrentLocalPointData() const { return _currentLocalPointData.get(); }
  bool IsScaled() const { return _isScaled; }
  bool BattleEnded() const { return _endBattle; }
  bool WonBattle() const { return _wonBattle; }
  bool BattleStarted() const { return _battleStarted; }
  bool WillBeBrokenItemsAfterBattle() const { return _willBeBrokenItemsAfterBattle; }
  int ThereWasDeadDwellers() const { return _thereWasDeadDwellers; }
  // The environment instance under the container; none when the point has no scenery.
  engine::GameObject* Environment() const { return _environment.get(); }
  // The loot crate model handed to the scenery; none for a point without loot.
  engine::GameObject* LootModel() const { return _lootModel.get(); }
  // The spawn group of a kind, for an enemy whose template brings none of its own.
  static EnemySpawnPointType SpawnPointTypeOf(enemy::EnemyType kind);

  // Recounts; also the handlers of the units' Health events.
  void RecountEnemies();
  void RecountExplorerTeam();
  void BattleTimesUp();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct ExplorerSlot {
    bool longRange = false;
    int spawnPointIndex = -1;
  };
  struct EnemySlot {
    EnemySpawnPointType kind = EnemySpawnPointType::MELEE;
    int spawnPointIndex = -1;
    bool moves = true;
  };

  void SetUp();
  void CreateEnemies();
  void CreateExplorers();
  CharacterBase* CreateExplorer(const std::shared_ptr<UnitInfoData>& dweller);
  void CheckDurability(const UnitInfoData& dweller);
  void EnableUnits(bool aValue);
  void ReportEnd(bool won);
  void TrackEnd(bool won);
  void ApplyTutorialStep();
  void StartWayBack();

  void LoadingBattleFinished();
  void WinPopupWasClosed();
  // Takes the items worn out in this battle off its characters.
  void DestroyExplorersItems(std::map<std::string, std::vector<ItemData*>>& destroyed);
  void BackFromBattleFromInventory() { StartWayBack(); }
  void AddToBackpackFromLoot(std::string itemInstanceId, std::string characterId, std::string lootId);
  void PauseBattle() { _isPaused = true; }
  void UnpauseBattle(int64_t) { _isPaused = false; }
  void MusicSettingsChanged(bool on);
  void StartMusic();
  void CharacterHit(float, CConstants::DamageTypes) { RecountExplorerTeam(); }
  void CharacterRevive(float) { RecountExplorerTeam(); }
  void CharacterDead();
  void EnemyHit(float, CConstants::DamageTypes) { RecountEnemies(); }
  void EnemyRevive(float) { RecountEnemies(); }
  void EnemyDead();

  engine::Routine RunInExplorers();
  engine::Routine RunInEnemies();
  engine::Routine StartDelay();
  engine::Routine CountDeadDwellers();
  engine::Routine WayBack();

  static inline engine::Ref<BattleManager> instance_;

  std::shared_ptr<PointLocationData> _currentLocalPointData;
  std::vector<CharacterBase*> _characters;
  std::vector<CharacterAttackController*> _characterControllers;
  std::vector<ExplorerSlot> _characterSlots;
  std::vector<Health*> _charactersHealth;
  std::vector<BaseEnemy*> _enemies;
  std::vector<IEnemyAttackController*> _enemyControllers;
  std::vector<EnemySlot> _enemySlots;
  std::vector<Health*> _enemiesHealth;
  // Every Health this controller follows, to stop following at the end.
  std::vector<engine::Ref<Health>> _followed;
  engine::Ref<engine::GameObject> _environment;
  engine::Ref<engine::GameObject> _lootModel;
  float _explorerTeamHealth = 0;
  float _enemyHealth = 0;
  bool _endBattle = false;
  bool _wonBattle = false;
  bool _battleEndWasCalled = false;
  bool _battleStarted = false;
  bool _setUp = false;
  bool _leaving = false;
  // Items moved from the field's loot into a backpack this battle; none before the first.
  std::optional<std::vector<std::string>> _itemsFromLoot;
  int _amountOfChecks = 0;  // leaving a won battle refused for its untaken loot
  int _thereWasDeadDwellers = 0;
  bool _willBeBrokenItemsAfterBattle = false;
  bool _isPaused = false;
  float _battleCurrentTime = 0;
  bool _battleStartedSaved = false;
  bool _firstThirdSaved = false;
  bool _secondThirdSaved = false;
  bool _duplicate = false;
  float _originalVolume = 1;
  // The fog the scene found, given back when it goes.
  struct Fog {
    bool on = false;
    float start = 0, end = 0;
  };
  std::optional<Fog> _previousFog;
};

}  // namespace burrow
