/*
 * Stages a fight from scene data: SetUp builds both sides switched off, announces their health and
 * runs them in, and DelayBeforeStartBattle switches them on. From then on the units' Health events
 * drive the outcome: each one sums its side again, and the first side at zero sets _endBattle,
 * after which both health bars stop updating. The vectors of units, controllers, healths and, for
 * enemies, fighting points are parallel: one index means one unit, so they have to grow together.
 * Only the explorers' run-in leads on to the start of the fight.
 */
#include "battle/showoff/BattleTester.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>

#include "battle/BaseEnemy.h"
#include "battle/EnemyAttackController.h"
#include "battle/UnitBody.h"
#include "battle/units/BattleUnitHUDs.h"
#include "core/AssetManager.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterAttackController.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CharactersVisualConfigurationManager.h"
#include "dwellers/CombatUnit.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

// Rounds up so that a side still alive is not shown as 0: 0.2 hit points left read as 1.
int Ceil(float sum) { return static_cast<int>(std::ceil(sum)); }

// Null entries add nothing, and an empty side sums to 0, which the health bars take as defeated.
float Sum(const std::vector<Health*>& side) {
  float sum = 0;
  for (const Health* h : side) {
    if (h) sum += h->CurrentHealth();
  }
  return sum;
}

// With fewer points than units, the surplus units get a default position instead of a read past
// the end: with three points, index 3 returns Vector3{}.
engine::Vector3 At(const std::vector<engine::Vector3>& points, size_t index) {
  return index < points.size() ? points[index] : engine::Vector3{};
}

// A template without an enemy of its own fights as a soldier.
BaseEnemy& EnemyOn(engine::GameObject& o) {
  if (auto* existing = o.GetComponent<BaseEnemy>()) return *existing;
  // The animator goes on first, so the new Enemy has one beside it from the start.
  if (!o.GetComponent<engine::Animator>()) o.AddComponent<engine::Animator>();
  return o.AddComponent<Enemy>();
}

IEnemyAttackController& ControllerOn(engine::GameObject& o, enemy::EnemyType kind) {
  // A controller that comes with the template wins; `kind` decides only when there is none.
  if (auto* existing = o.GetComponent<EnemyAttackController>()) return *existing;
  using T = enemy::EnemyType;
  switch (kind) {
    case T::DOG: return o.AddComponent<EnemyAttackControllerDog>();
    case T::TURRET_0: return o.AddComponent<EnemyAttackControllerTurret>();
    case T::TANK_0:
    case T::TANK_0_GE:
    case T::TANK_1:
    case T::VEHICLE:
    case T::PUMA: return o.AddComponent<EnemyAttackControllerTank>();
    case T::ASSAULT: return o.AddComponent<EnemyAttackControllerAssault>();
    // A kind without a case of its own gets the plain controller, so a new enemy type that fights
    // differently needs a case above.
    default: return o.AddComponent<EnemyAttackController>();
  }
}

// Uses the HUD the unit names, else the first one found among its children. A unit with neither is
// left alone.
void AimHud(BillboardBehavior* hud, engine::GameObject& o, const engine::Ref<engine::Camera>& camera) {
  if (!hud) hud = o.GetComponentInChildren<BillboardBehavior>();
  if (hud) hud->_camera = camera;
}

}  // namespace

// Pairs with the Remove in OnDestroy: the event is static and would otherwise keep calling a
// destroyed component.
void BattleTester::Awake() { GameEvents::OnErrorManagerShowError.Add(this, &BattleTester::FatalErrorShown); }

void BattleTester::Start() { StartCoroutine(SetUp()); }

void BattleTester::OnDestroy() {
  GameEvents::OnErrorManagerShowError.Remove(this, &BattleTester::FatalErrorShown);
  // The units may go first in the scene's unload: only the living hear the removal.
  for (const engine::Ref<Health>& ref : _followed) {
    // The Ref yields null once its Health is destroyed, which a raw pointer could not tell.
    if (Health* h = ref.get()) {
      h->OnTakeDamage.RemoveAll(this);
      h->OnDead.RemoveAll(this);
      h->OnRevive.RemoveAll(this);
    }
  }
}

void BattleTester::Update() {
  // The staged battle runs at normal speed, but game time stopped by the background or by
  // the fatal-error screen stays stopped.
  if (engine().applicationPaused() || _fatalErrorShown) return;
  // Set on each frame, so a time scale changed elsewhere during the battle lasts only until the
  // next Update. That is why the stopped cases have to return first.
  engine().set_timeScale(1);
}

// ---- set-up

engine::Routine BattleTester::SetUp() {
  // Without a camera nothing is built and no event goes out: RunInStarted and BattleStarted stay
  // false.
  if (!_camera) {
    engine::Log::Error("Battle Camera wasn't assigned");
    co_return;
  }
  // The same seed as the point battles', so one squad against one set of enemies fights the
  // same fight.
  const uint32_t seed = BattleManager::Seed
                            ? *BattleManager::Seed
                            : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Seeding has to come before the steps below. The music pick already takes a number from the
  // shared generator, so moving it or adding another draw shifts the rolls that follow.
  engine::SharedRandom().InitState(seed);
  CombatUnit::Random().InitState(seed);
  if (CharactersVisualConfigurationManager* looks = _charactersVisualConfigurationManager.get()) looks->Init();
  LoadBackgroundMusic();
  LoadEnvironment();
  CreateEnemies();
  // The initial sum goes out before the first current one, so a health bar knows its full length
  // before it is told how much is left.
  OnEnemyInitialHealth.Invoke(Ceil(_enemyHealth));
  CreateExplorers();
  OnExplorerTeamInitialHealth.Invoke(Ceil(_explorerTeamHealth));
  // These first updates can already decide the battle: with no enemies the sum is 0 and WinCheck
  // starts here. Enemies come first, so with both sides empty it is the enemies' branch that runs.
  UpdateEnemyHealthBar();
  UpdatePlayerHealthBar();
  if (_isShowoff) {
    // The fight's start and end are tutorial steps: they count once the start-up has put
    // the tutorial at its step.
    for (;;) {
      // Looked up again on each frame, since the instance can appear or go while this waits. With
      // no player there is nothing to wait for, and the loop ends.
      const PlayerData* player = PlayerData::Instance();
      if (!player || player->GameWasInitialized()) break;
      co_await engine::NextFrame{};
    }
    co_await engine::WaitForSecondsRealtime{kShowoffPause};
  }
  _runInStarted = true;
  // The two run-ins go side by side over the same duration. Neither waits for the other.
  StartCoroutine(RunInExplorers());
  StartCoroutine(RunInEnemies());
  GameEvents::OnBattleWillStart.Invoke(kBattleTime);
}

void BattleTester::LoadBackgroundMusic() {
  if (_battleMusics.empty() || !_audioSource) return;
  // The upper bound has to be exclusive, as the result is used as an index: three tracks give 0 to
  // 2.
  const int pick = engine::SharedRandom().Range(0, static_cast<int>(_battleMusics.size()));
  _audioSource->Play(_battleMusics[static_cast<size_t>(pick)]);
}

void BattleTester::LoadEnvironment() {
  if (_environmentPrefab.empty()) return;
  engine::GameObject* environment = engine().Instantiate(_environmentPrefab);
  if (!environment) return;
  if (_environmentContainer) environment->SetParent(&_environmentContainer->gameObject());
  _environment = environment->ref();
}

std::shared_ptr<const EnemyData> BattleTester::GetEnemyData(const std::string& uid, const std::string& faction) const {
  if (AssetManager* assets = AssetManager::Instance()) {
    // The asset collection is asked by uid alone. Faction counts only in the scene's list below,
    // where the enum is compared as text, so the entry has to spell it as EnumToString does.
    if (std::shared_ptr<const EnemyData> found = assets->GetEnemyData(uid)) return found;
  }
  for (const EnemyData& data : _enemiesDataConfig) {
    if (data.UID == uid && engine::json::EnumToString(data.Faction) == faction) {
      // A copy with its own lifetime, so the result stays valid if the scene's list changes.
      return std::make_shared<const EnemyData>(data);
    }
  }
  return nullptr;
}

std::string BattleTester::GetPrefabBasedOnEnemyType(enemy::EnemyType type) const {
  for (const EnemyPrefab& prefab : _enemyPrefabs) {
    if (prefab.kind == type) return prefab.objectTemplate;
  }
  return _enemyPrefabs.empty() ? std::string() : _enemyPrefabs.front().objectTemplate;
}

BaseEnemy* BattleTester::CreateEnemyBasedOnData(const EnemyData& data,
                                                const titledata::LocalPointEnemy& localPointEnemyData,
                                                const std::optional<ItemData>& weapon) {
  // The enemy is not in _enemies yet, so the size is its index to be: the first one is named uid
  // plus " 0". Skipped entries use up no number.
  engine::GameObject& o =
      BattleUnitBody(engine(), GetPrefabBasedOnEnemyType(data.Type),
                     localPointEnemyData.uid + " " + std::to_string(_enemies.size()), _enemiesContainer.get(), false);
  BaseEnemy& enemy = EnemyOn(o);
  enemy.set_Type(data.Type);
  enemy.SetData(data, localPointEnemyData, nullptr);
  enemy.SetModel(data);
  enemy.EquipBasedOnDataTesting(weapon);
  // A bare enemy shows no weapon, but it still fights with it.
  if (!enemy.WeaponEquipped) enemy.WeaponEquipped = weapon;
  return &enemy;
}

void BattleTester::CreateEnemies() {
  const float factor = _isScaled ? 10.0f : 1.0f;
  // Fixed enemies count their points separately, while runners use the entry's index. For runner,
  // turret, runner, the runners take points 0 and 2 of their lists and the turret takes fixed
  // point 0.
  size_t fixed = 0;
  for (size_t i = 0; i < _enemiesOnBattle.size(); ++i) {
    const EnemyBattleTesting& entry = _enemiesOnBattle[i];
    const std::shared_ptr<const EnemyData> definition = GetEnemyData(entry.Data.uid, entry.Data.faction);
    // Leaves before anything is pushed, which keeps the parallel vectors in step.
    if (!definition) {
      engine::Log::Error("<b>BattleTester</b> - no enemy definition '" + entry.Data.uid + "' of faction '" +
                         entry.Data.faction + "': it stays out of the battle");
      continue;
    }
    BaseEnemy* enemy = CreateEnemyBasedOnData(*definition, entry.Data, entry.Weapon);
    engine::GameObject& o = enemy->gameObject();
    AimHud(enemy->BattleHUD(), o, _camera);
    if (auto* damageTexts = o.GetComponentInChildren<BattleDamageResponse>()) {
      if (_isShowoff) {
        engine().Destroy(*damageTexts);
      } else {
        damageTexts->SetBattleCamera(_camera.get());
      }
    }
    // A scale of 0 or less counts as not set. With _enemyScale 2, an entry of 1.5 gives 3 and an
    // entry of 0 gives 2.
    const float s = _enemyScale * (entry.Data.scale > 0 ? entry.Data.scale : 1.0f);
    o.transform().localScale = {s, s, s};
    o.transform().localRotation = engine::Quaternion::Euler(1, _enemyRotation, 1);
    // A runner starts off its place and stores where it will fight. One that does not run stands
    // in its place already and stores nullopt, which RunInEnemies reads as "leave it alone".
    if (definition->shouldMoveAtBattleStart) {
      o.transform().localPosition = At(_enemyStartRunningSpawnPoints, i);
      _enemyFightingPoints.push_back(At(_enemySpawnPoints, i));
    } else {
      o.transform().localPosition = At(_enemyFixedSpawnPoints, fixed++);
      _enemyFightingPoints.push_back(std::nullopt);
    }
    enemy->Init();
    // Initialised but switched off, like its controller below, so it cannot act until
    // EnableUnits(true).
    enemy->Enabled(false);
    IEnemyAttackController& controller = ControllerOn(o, definition->Type);
    controller.SetAnimatorManager(_animatorManager);
    controller.Init(factor);
    controller.Enabled(false);
    Health* health = enemy->GetHealth();
    Follow(*health, false);
    // Read after Init, from the Health the enemy actually got. This sum becomes the initial value
    // announced in SetUp.
    _enemyHealth += health->MaxHealth();
    _enemies.push_back(enemy);
    _enemyControllers.push_back(&controller);
    _enemiesHealth.push_back(health);
  }
}

// More than a getter: each call builds new units in the scene, and clearing the list does not
// remove earlier ones. Entries without a dweller are skipped, so an index in the result counts
// built units, not entries.
void BattleTester::GetExplorerTeamCharacters(std::vector<CharacterBase*>& characters) {
  characters.clear();
  for (const UnitBattleTesting& entry : _units) {
    if (!entry.Data) {
      engine::Log::Error("<b>BattleTester</b> - a squad entry has no dweller");
      continue;
    }
    characters.push_back(CreateCharacter(entry.Data, entry.Weapon, entry.Cloth));
  }
}

CharacterBase* BattleTester::CreateCharacter(const std::shared_ptr<UnitInfoData>& data,
                                             const std::optional<ItemData>& weapon,
                                             const std::optional<ItemData>& cloth) {
  engine::GameObject& o =
      BattleUnitBody(engine(), _explorerPrefab, data->BaseData.Name, _explorersContainer.get(), true);
  CharacterBase* character = o.GetComponent<CharacterBase>();
  if (!character) character = &o.AddComponent<CharacterBase>();
  character->Init(data);
  // Copies: the entries stay as the scene set them.
  character->EquipCloth(cloth ? std::optional<ItemData>(*cloth) : std::nullopt);
  character->EquipWeapon(weapon ? std::optional<ItemData>(*weapon) : std::nullopt);
  auto* controller = o.GetComponent<CharacterAttackController>();
  // CreateExplorers dereferences this component without a check, so each character has to leave
  // here with one.
  if (!controller) controller = &o.AddComponent<CharacterAttackController>();
  controller->_characterBase = character;
  return character;
}

void BattleTester::CreateExplorers() {
  _explorerTeamHealth = 0;
  GetExplorerTeamCharacters(_characters);
  const float factor = _isScaled ? 10.0f : 1.0f;
  for (size_t j = 0; j < _characters.size(); ++j) {
    CharacterBase* character = _characters[j];
    engine::GameObject& o = character->gameObject();
    AimHud(character->BattleHUD(), o, _camera);
    // This battle shows no damage texts over its explorers.
    if (auto* damageTexts = o.GetComponentInChildren<BattleDamageResponse>()) {
      damageTexts->SetBattleCamera(_camera.get());
      engine().Destroy(*damageTexts);
    }
    character->set_IsOnBattle(true);
    o.transform().localScale = {_explorerScale, _explorerScale, _explorerScale};
    o.transform().localRotation = engine::Quaternion::Euler(1, _explorerRotation, 1);
    o.transform().localPosition = At(_explorerTeamStartRunningSpawnPoints, j);
    UnitInfoData& dweller = *character->UnitInfo();
    o.set_name(dweller.BaseData.Name);
    character->set_Name(dweller.BaseData.Name);
    character->ShowHPBattleHUD();
    auto& controller = *o.GetComponent<CharacterAttackController>();
    controller.set_AnimatorManager(_animatorManager);
    controller.Init(factor, false);
    controller.Enabled(false);
    // Full health is InitialHealth plus the cloth's Defense: 100 and 20 give 120. The casts for
    // the dweller's record drop a fraction, while the Health component receives the float.
    float value = static_cast<float>(dweller.BaseData.InitialHealth);
    if (const std::optional<ItemData>& cloth = character->Cloth()) value += cloth->Defense;
    dweller.Health = static_cast<int>(value);
    dweller.MaxHealth = static_cast<int>(value);
    Health& health = *character->health();
    // Current and maximum start equal, so each explorer enters at full health. It comes before the
    // sum below, which reads CurrentHealth.
    health.SetInitialHealth(value, value);
    Follow(health, true);
    _explorerTeamHealth += health.CurrentHealth();
    _charactersHealth.push_back(&health);
    _characterControllers.push_back(&controller);
  }
}

// Damage, death and revival lead to the same step, a new sum of the whole side, so the amounts the
// events carry are not needed and no running total can drift.
void BattleTester::Follow(Health& health, bool explorer) {
  if (explorer) {
    health.OnTakeDamage.Add(this, &BattleTester::CharacterTakeDamage);
    health.OnDead.Add(this, &BattleTester::CharacterDead);
    health.OnRevive.Add(this, &BattleTester::CharacterRevive);
  } else {
    health.OnTakeDamage.Add(this, &BattleTester::EnemyTakeDamage);
    health.OnDead.Add(this, &BattleTester::EnemyDead);
    health.OnRevive.Add(this, &BattleTester::EnemyRevive);
  }
  // Remembered so that OnDestroy can detach the handlers. A Health subscribed to elsewhere would
  // be missed there.
  _followed.push_back(health.refAs<Health>());
}

// ---- run-in and start

void BattleTester::LoadingBattleFinished() {
  StartCoroutine(RunInExplorers());
  StartCoroutine(RunInEnemies());
}

engine::Routine BattleTester::RunInExplorers() {
  const float d = _startRunningDuration;
  std::vector<engine::Vector3> from;
  for (size_t j = 0; j < _characters.size(); ++j) {
    // The start is taken once. Interpolating from the current position instead would turn the even
    // run into one that slows down near the goal.
    from.push_back(_characters[j]->transform().localPosition);
    _characterControllers[j]->Run();
  }
  float elapsed = 0;
  while (elapsed < d) {
    elapsed += engine().deltaTime();
    // Capped at 1, so a long last frame does not carry the unit past its place. With d = 2 and
    // frames of 0.75 the values are 0.375, 0.75 and 1.
    const float f = std::min(1.0f, elapsed / d);
    for (size_t j = 0; j < _characters.size(); ++j) {
      _characters[j]->transform().localPosition = engine::Vector3::Lerp(from[j], At(_explorerTeamSpawnPoints, j), f);
    }
    if (elapsed >= d) {
      for (CharacterAttackController* c : _characterControllers) c->Idle();
    }
    co_await engine::NextFrame{};
  }
  // With no duration the loop above is skipped, which also avoids dividing by zero, and the squad
  // is put straight into place.
  if (d <= 0) {
    for (size_t j = 0; j < _characters.size(); ++j) {
      _characters[j]->transform().localPosition = At(_explorerTeamSpawnPoints, j);
      _characterControllers[j]->Idle();
    }
  }
  // The one step that leads to the fight, reached after both the timed and the immediate run-in.
  StartCoroutine(DelayBeforeStartBattle());
}

engine::Routine BattleTester::RunInEnemies() {
  const float d = _startRunningDuration;
  std::vector<engine::Vector3> from;
  for (size_t i = 0; i < _enemies.size(); ++i) {
    from.push_back(_enemies[i]->transform().localPosition);
    // Only enemies with a fighting point play the run; the others keep their pose and position.
    if (_enemyFightingPoints[i]) _enemyControllers[i]->Move();
  }
  float elapsed = 0;
  for (bool arrived = false; !arrived;) {
    elapsed += engine().deltaTime();
    // With no duration the factor is 1 and `arrived` turns true in the first pass, so the runners
    // are placed without waiting a frame.
    const float f = d > 0 ? std::min(1.0f, elapsed / d) : 1.0f;
    arrived = elapsed >= d;
    for (size_t i = 0; i < _enemies.size(); ++i) {
      if (!_enemyFightingPoints[i]) continue;
      _enemies[i]->transform().localPosition = engine::Vector3::Lerp(from[i], *_enemyFightingPoints[i], f);
      if (arrived) _enemyControllers[i]->Idle();
    }
    if (!arrived) co_await engine::NextFrame{};
  }
}

engine::Routine BattleTester::DelayBeforeStartBattle() {
  // Game time, unlike the intro's pause: while the time scale is 0 this delay does not advance.
  if (_delayBeforeBattleStart > 0) co_await engine::WaitForSeconds{_delayBeforeBattleStart};
  // Units are switched on before the events, so listeners to the start find them able to fight.
  EnableUnits(true);
  _battleStarted = true;
  GameEvents::OnBattleStart.Invoke(kBattleTime);
  if (_isShowoff) GameEvents::OnShowoffBattleStarts.Invoke();
  // The stream writes a scale of 1 as "1", where std::to_string would write "1.000000".
  std::ostringstream scale;
  scale << engine().timeScale();
  engine::Log::Info("<b>DelayBeforeStartBattle</b> -> Time.timeScale: " + scale.str());
}

void BattleTester::EnableUnits(bool enable) {
  engine::Log::Info(std::string("<b>EnableUnits</b>: ") + (enable ? "True" : "False"));
  for (size_t i = 0; i < _enemies.size(); ++i) {
    _enemies[i]->Enabled(enable);
    _enemyControllers[i]->Enabled(enable);
  }
  // Explorers are switched through their controllers alone, enemies through both the unit and its
  // controller.
  for (CharacterAttackController* controller : _characterControllers) controller->Enabled(enable);
}

// ---- health and the end

void BattleTester::UpdatePlayerHealthBar() {
  if (_endBattle) return;
  const float sum = Sum(_charactersHealth);
  OnUpdateExplorerTeamHealth.Invoke(Ceil(sum));
  if (sum > 0) return;
  // Set before the listeners are called, so a health change they cause returns at the top instead
  // of ending the battle again.
  _endBattle = true;
  // The dwellers' records are brought up to date first, so a listener to OnBattleEnd reads the
  // final health.
  UpdateExplorersCurrentHealthInfo();
  if (_battleEndWasCalled) return;
  _battleEndWasCalled = true;
  OnBattleEnd.Invoke(false);
}

void BattleTester::UpdateEnemyHealthBar() {
  if (_endBattle) return;
  const float sum = Sum(_enemiesHealth);
  OnUpdateEnemiesHealth.Invoke(Ceil(sum));
  if (sum > 0) return;
  StartCoroutine(WinCheck());
  // From here UpdatePlayerHealthBar returns early, so a squad that falls during WinCheck's wait
  // sends no result of its own.
  _endBattle = true;
  if (_isShowoff) {
    // Listeners get a copy, so what they do to the list leaves _characters and its parallel
    // vectors intact.
    std::vector<CharacterBase*> explorers = _characters;
    GameEvents::OnShowoffBattleEnds.Invoke(explorers);
  }
}

// The result is read after a second, not when the last enemy falls. If the last explorer dies half
// a second later, for example to damage still on its way, the sum is 0 and the battle counts as
// lost.
engine::Routine BattleTester::WinCheck() {
  co_await engine::WaitForSeconds{1.0f};
  OnBattleEnd.Invoke(Sum(_charactersHealth) > 0);
}

void BattleTester::UpdateExplorersCurrentHealthInfo() {
  for (size_t j = 0; j < _characters.size(); ++j) {
    if (const std::shared_ptr<UnitInfoData>& dweller = _characters[j]->UnitInfo()) {
      // Rounded up, so an explorer with 0.4 hit points left is recorded with 1 and not as dead.
      dweller->Health = Ceil(_charactersHealth[j]->CurrentHealth());
    }
  }
}

void BattleTester::BattleTimesUp() {
  EnableUnits(false);
  _endBattle = true;
  UpdateExplorersCurrentHealthInfo();
  if (_battleEndWasCalled) return;
  _battleEndWasCalled = true;
  OnBattleEnd.Invoke(false);
}

}  // namespace burrow
