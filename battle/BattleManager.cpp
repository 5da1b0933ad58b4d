/*
 * Runs one battle from building both sides to unloading its scene. Start creates the units
 * switched off; when loading has finished, two coroutines run them to their places, and the
 * explorers' one goes on to switch them on and announce the start. Health events then lead to
 * recounts, and the first side at zero, or the time running out, reports the end once. Closing the
 * win popup or going back starts the way out. Units, health, controllers and slots lie in parallel
 * lists, and _setUp and _endBattle decide which events still count.
 */
#include "battle/BattleManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/ItemData.h"
#include "backend/records/ProfileRecordsState.h"
#include "backend/records/UnitInfoData.h"
#include "battle/BaseEnemy.h"
#include "battle/BattleScenery.h"
#include "battle/BattleSoundManager.h"
#include "battle/EnemyAttackController.h"
#include "battle/UnitBody.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterAttackController.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterBattleParts.h"
#include "dwellers/CombatUnit.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/RenderSettings.h"
#include "engine/SaveFile.h"
#include "items/PlayerItemsManager.h"
#include "player/GameSceneManagers.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/services/MyAnalytics.h"

namespace burrow {

namespace {

// Rounds up so that a side with 0.3 hit points left shows 1, and 0 appears only once the sum has
// really run out.
int Ceil(float sum) { return static_cast<int>(std::ceil(sum)); }

float Sum(const std::vector<Health*>& side) {
  float sum = 0;
  for (const Health* h : side) {
    if (h) sum += h->CurrentHealth();
  }
  return sum;
}

// Free battle places of one kind, first free first.
std::vector<int> FreeIndices(size_t n) {
  std::vector<int> free(n);
  for (size_t i = 0; i < n; ++i) free[i] = static_cast<int>(i);
  return free;
}

// Hands out places in order and then -1: with two places, three units get 0, 1 and -1. At turns
// that -1 into the origin, so too many units do not fail, they share one spot.
int TakeFirst(std::vector<int>& free) {
  if (free.empty()) return -1;
  const int index = free.front();
  free.erase(free.begin());
  return index;
}

// An index outside the list gives the zero vector. The start and end points of a run are separate
// lists read with one index, so they need the same length and order.
engine::Vector3 At(const std::vector<engine::Vector3>& points, int index) {
  if (index < 0 || static_cast<size_t>(index) >= points.size()) return {};
  return points[static_cast<size_t>(index)];
}

// A controller already on the template wins over the kind. Otherwise the kind picks one, and kinds
// not named here get the plain controller.
IEnemyAttackController& EnemyController(engine::GameObject& o, enemy::EnemyType kind) {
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
    default: return o.AddComponent<EnemyAttackController>();
  }
}

// Turns each rarity into its enum name and keeps the order and the amounts; equal rarities are not
// merged.
Blueprints AnalyticsBlueprints(const profile::Blueprints& amounts) {
  Blueprints out;
  for (const profile::BlueprintCurrency& c : amounts.blueprintCurrencies) {
    out.blueprintCurrencies.push_back({engine::json::EnumName(c.rarity), c.amount});
  }
  return out;
}

// Null when the player, its scene managers or a selected point is missing, so callers need one
// check instead of three.
PointLocationData* CurrentPoint() {
  PlayerData* player = PlayerData::Instance();
  GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
  return managers ? managers->CurrentLocalPoint() : nullptr;
}

}  // namespace

// Used for templates that bring no enemy component. The groups differ from those in
// EnemyController: grenadiers and projectile units stand at long range but get the plain attack
// controller.
EnemySpawnPointType BattleManager::SpawnPointTypeOf(enemy::EnemyType kind) {
  using T = enemy::EnemyType;
  switch (kind) {
    case T::DOG: return EnemySpawnPointType::DOG;
    case T::TURRET_0: return EnemySpawnPointType::TURRET;
    case T::TANK_0:
    case T::TANK_0_GE:
    case T::TANK_1:
    case T::VEHICLE:
    case T::PUMA: return EnemySpawnPointType::TANK;
    case T::ASSAULT:
    case T::GRENADIER:
    case T::PROJECTILE: return EnemySpawnPointType::LONG_RANGE;
    default: return EnemySpawnPointType::MELEE;
  }
}

void BattleManager::Awake() {
  if (instance_ && instance_.get() != this) {
    // The flag makes Start and OnDestroy return early, so the second object neither builds a
    // battle nor undoes what the first one holds.
    _duplicate = true;
    engine().Destroy(gameObject());
    return;
  }
  instance_ = refAs<BattleManager>();
  if (!_audioSource) {
    platform::AudioSourceSettings settings;
    settings.name = gameObject().name();
    settings.loop = true;
    settings.outputGroup = "Music";
    _audioSource = platform::Audio::Current().CreateSource(settings);
  }
  // Read before StartMusic can mute the source, otherwise switching the music back on would
  // restore a volume of 0.
  _originalVolume = _audioSource->volume();
  GameEvents::OnChangeMusicState.Add(this, &BattleManager::MusicSettingsChanged);
  GameEvents::OnDestroyExplorersItems.Add(this, &BattleManager::DestroyExplorersItems);
  InventoryEvents::OnSendItemFromLootableToBackpack.Add(this, &BattleManager::AddToBackpackFromLoot);
  GameEvents::OnLoadingBattleHasFinished.Add(this, &BattleManager::LoadingBattleFinished);
  GameEvents::OnBattleTimesUp.Add(this, &BattleManager::BattleTimesUp);
  GameEvents::OnBattleWinPopupWasClosed.Add(this, &BattleManager::WinPopupWasClosed);
  GameEvents::OnBackFromBattleFromInventory.Add(this, &BattleManager::BackFromBattleFromInventory);
  GameEvents::OnGameWasSentToBackground.Add(this, &BattleManager::PauseBattle);
  GameEvents::OnResumeFromBackground.Add(this, &BattleManager::UnpauseBattle);
}

void BattleManager::OnDestroy() {
  if (_duplicate) return;
  GameEvents::OnChangeMusicState.Remove(this, &BattleManager::MusicSettingsChanged);
  GameEvents::OnDestroyExplorersItems.Remove(this, &BattleManager::DestroyExplorersItems);
  InventoryEvents::OnSendItemFromLootableToBackpack.Remove(this, &BattleManager::AddToBackpackFromLoot);
  // Fog is put back only if SetUp got as far as saving it; after an early return there is nothing
  // to restore.
  if (_previousFog) {
    engine::RenderSettings::fog = _previousFog->on;
    engine::RenderSettings::fogStartDistance = _previousFog->start;
    engine::RenderSettings::fogEndDistance = _previousFog->end;
  }
  _audioSource.reset();
  GameEvents::OnLoadingBattleHasFinished.Remove(this, &BattleManager::LoadingBattleFinished);
  GameEvents::OnBattleTimesUp.Remove(this, &BattleManager::BattleTimesUp);
  GameEvents::OnBattleWinPopupWasClosed.Remove(this, &BattleManager::WinPopupWasClosed);
  GameEvents::OnBackFromBattleFromInventory.Remove(this, &BattleManager::BackFromBattleFromInventory);
  GameEvents::OnGameWasSentToBackground.Remove(this, &BattleManager::PauseBattle);
  GameEvents::OnResumeFromBackground.Remove(this, &BattleManager::UnpauseBattle);
  // The units may go first in the scene's unload: only the living hear the removal.
  for (const engine::Ref<Health>& ref : _followed) {
    if (Health* h = ref.get()) {
      h->OnTakeDamage.RemoveAll(this);
      h->OnRevive.RemoveAll(this);
      h->OnDead.RemoveAll(this);
    }
  }
  // Cleared only by its holder, so a newer instance would not lose its place.
  if (instance_.get() == this) instance_ = nullptr;
}

void BattleManager::Start() {
  if (_duplicate) return;
  SetUp();
}

// Builds the battle in a fixed order. The early returns leave _setUp false, and with it the
// recounts, the time-up and the run-in do nothing.
void BattleManager::SetUp() {
  if (!_camera) {
    engine::Log::Error("Battle Camera wasn't assigned");
    return;
  }
  PlayerData* player = PlayerData::Instance();
  if (!player) {
    engine::Log::Error("BattleManager - Player data wasn't found");
    return;
  }
  // A given Seed makes the fight repeatable; without one the clock's ticks are used, cut to 32
  // bits.
  const uint32_t seed =
      Seed ? *Seed : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  // Both generators must be seeded before StartMusic and the creation of units, since the music
  // pick already draws from the shared one.
  engine::SharedRandom().InitState(seed);
  CombatUnit::Random().InitState(seed);
  player->CameraBattle = _camera;
  StartMusic();
  // The map keeps ownership of this point. The shared pointer made from it below has an empty
  // deleter, so the record must live at least as long as this object.
  PointLocationData* point = CurrentPoint();
  if (!point) {
    engine::Log::Error("BattleManager - there is no point to fight at");
    return;
  }
  // Shared with the map's record, so the result screens read what the end request drew.
  _currentLocalPointData = std::shared_ptr<PointLocationData>(point, [](PointLocationData*) {});
  if (!point->EnvironmentPrefab.empty()) {
    if (engine::GameObject* environment = engine().Instantiate(point->EnvironmentPrefab)) {
      if (_environmentContainer) environment->SetParent(&_environmentContainer->gameObject());
      _environment = environment->ref();
      const std::string* loot = nullptr;
      switch (point->LootType) {
        case PointLocationData::BattleLootType::SMALL: loot = &_lootSmall; break;
        case PointLocationData::BattleLootType::MEDIUM: loot = &_lootMedium; break;
        case PointLocationData::BattleLootType::BIG: loot = &_lootBig; break;
        case PointLocationData::BattleLootType::NONE: break;
      }
      // The loot model needs three things: a size with a template name, an environment that could
      // be created, and a BattleEnvironment on it to hold the model. If one is missing, the battle
      // goes on without it.
      if (loot && !loot->empty()) {
        if (BattleEnvironment* scenery = environment->GetComponent<BattleEnvironment>()) {
          if (engine::GameObject* model = engine().Instantiate(*loot)) {
            scenery->SetLootModel(model);
            _lootModel = model->ref();
          }
        }
      }
    }
  }
  // Set before the recounts below, which would otherwise return without sending a sum or noticing
  // an empty side.
  _setUp = true;
  CreateEnemies();
  // The initial sums go out before the first recount because the HUD divides by them.
  OnEnemyInitialHealth.Invoke(Ceil(_enemyHealth));
  CreateExplorers();
  OnExplorerTeamInitialHealth.Invoke(Ceil(_explorerTeamHealth));
  // Both sides exist by now, so an empty one is judged correctly: no enemies against living
  // explorers is a win at once, and with neither side alive it is a loss. If this call ends the
  // battle, the next one returns without sending the team's sum.
  RecountEnemies();
  RecountExplorerTeam();
  // Saved before the next lines overwrite the settings, so that OnDestroy can give the fog back.
  _previousFog = Fog{engine::RenderSettings::fog, engine::RenderSettings::fogStartDistance,
                     engine::RenderSettings::fogEndDistance};
  engine::RenderSettings::fog = true;
  engine::RenderSettings::fogStartDistance = _fogStartDistance;
  engine::RenderSettings::fogEndDistance = _fogEndDistance;
  if (BattleSoundManager* sound = _soundManager.get()) sound->Init(_characters, _enemies);
  // Comes last, when the units are in place. It announces the duration without starting the clock;
  // that waits for OnBattleStart.
  GameEvents::OnBattleWillStart.Invoke(point->BattleTime);
}

void BattleManager::CreateEnemies() {
  const PointLocationData& point = *_currentLocalPointData;
  std::vector<int> melee = FreeIndices(_enemyMeleeTeamSpawnPoints.size());
  std::vector<int> longRange = FreeIndices(_enemyLongRangeTeamSpawnPoints.size());
  std::vector<int> tank = FreeIndices(_enemyTankTeamSpawnPoints.size());
  size_t fixed = 0;
  const float factor = _isScaled ? 10.0f : 1.0f;
  // Definitions and values are paired by index, so the longer list's surplus is ignored: five
  // definitions with four values make four enemies.
  const size_t n = std::min(point.EnemiesData.size(), point.Enemies.size());
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  for (size_t i = 0; i < n; ++i) {
    const EnemyData& definition = point.EnemiesData[i];
    const titledata::LocalPointEnemy& values = point.Enemies[i];
    // The first prefab is the fallback for a kind that has no entry; with no prefabs at all the
    // name stays empty.
    std::string objectTemplate = _enemyPrefabs.empty() ? "" : _enemyPrefabs.front().objectTemplate;
    for (const EnemyPrefab& prefab : _enemyPrefabs) {
      if (prefab.kind == definition.Type) {
        objectTemplate = prefab.objectTemplate;
        break;
      }
    }
    // The index in the name keeps two enemies with the same uid apart, such as "x 0" and "x 1".
    engine::GameObject& o =
        BattleUnitBody(engine(), objectTemplate, values.uid + " " + std::to_string(i), _enemiesContainer.get(), false);
    Health& health = *o.GetComponent<Health>();
    if (!o.GetComponent<engine::Animator>()) o.AddComponent<engine::Animator>();
    BaseEnemy* enemy = o.GetComponent<BaseEnemy>();
    if (!enemy) {
      // A template without an enemy of its own: a plain one, in its kind's spawn group.
      enemy = &o.AddComponent<BaseEnemy>();
      enemy->_spawnPointType = static_cast<BaseEnemy::SpawnPointTypeEnum>(SpawnPointTypeOf(definition.Type));
    }
    // The record's data goes in before the model and the equipment, and the weapon fallback below
    // comes after them because it fills only what equipping left empty.
    enemy->set_Type(definition.Type);
    enemy->SetData(definition, values, PlayerData::Instance());
    enemy->SetModel(definition);
    enemy->EquipBasedOnData();
    if (!enemy->WeaponEquipped && items && !values.weapon.empty()) {
      // Kinds that dress nothing (dogs, turrets, vehicles) still carry their record's weapon:
      // their attacks read it.
      if (const ItemData* weapon = items->GetItemDataFromCatalog(values.weapon)) enemy->WeaponEquipped = *weapon;
    }
    if (BillboardBehavior* hud = o.GetComponentInChildren<BillboardBehavior>()) hud->_camera = _camera;
    // A record scale of 0 or less counts as 1. With _enemyScale at 2, a record value of 1.5 gives
    // 3 and a value of 0 gives 2.
    const float s = _enemyScale * (values.scale > 0 ? values.scale : 1.0f);
    o.transform().localScale = {s, s, s};
    o.transform().localRotation = engine::Quaternion::Euler(1, _enemyRotation, 1);
    EnemySlot slot;
    slot.kind = static_cast<EnemySpawnPointType>(enemy->SpawnPointType());
    slot.moves = definition.shouldMoveAtBattleStart;
    if (slot.moves) {
      switch (slot.kind) {
        case EnemySpawnPointType::LONG_RANGE:
          slot.spawnPointIndex = TakeFirst(longRange);
          // The unit begins at the start of its run. RunInEnemies later uses the same index in the
          // matching list of spawn points as the goal.
          o.transform().localPosition = At(_enemyLongRangeTeamStartRunningSpawnPoints, slot.spawnPointIndex);
          break;
        case EnemySpawnPointType::TANK:
          slot.spawnPointIndex = TakeFirst(tank);
          o.transform().localPosition = At(_enemyTankTeamStartRunningSpawnPoints, slot.spawnPointIndex);
          break;
        case EnemySpawnPointType::MELEE:
        case EnemySpawnPointType::DOG:
          // Dogs take places from the melee list, so a melee unit, a dog and another melee unit
          // get 0, 1 and 2.
          slot.spawnPointIndex = TakeFirst(melee);
          o.transform().localPosition = At(_enemyMeleeTeamStartRunningSpawnPoints, slot.spawnPointIndex);
          break;
        case EnemySpawnPointType::TURRET: break;  // stays at the container's origin
      }
      enemy->set_SpawnPointIndex(slot.spawnPointIndex);
    } else {
      // Counts only the enemies that stand still, so they fill the fixed points from 0 wherever
      // they come in the record.
      o.transform().localPosition = At(_enemyFixedSpawnPoints, static_cast<int>(fixed++));
    }
    enemy->Init();
    // Enemy and controller stay off until StartDelay, so nobody fights while the others are still
    // running in.
    enemy->Enabled(false);
    // Created after the weapon is settled, since the attacks read WeaponEquipped.
    IEnemyAttackController& controller = EnemyController(o, definition.Type);
    controller.SetAnimatorManager(_animatorManager);
    controller.Init(factor);
    controller.Enabled(false);
    health.OnTakeDamage.Add(this, &BattleManager::EnemyHit);
    health.OnRevive.Add(this, &BattleManager::EnemyRevive);
    health.OnDead.Add(this, &BattleManager::EnemyDead);
    // Enemies add their maximum here, while explorers add their current hit points.
    _enemyHealth += health.MaxHealth();
    // Kept as a checked reference for OnDestroy, when the units may already be gone. The four
    // lists after it must grow together, since one index finds an enemy's health, controller and
    // slot.
    _followed.push_back(health.refAs<Health>());
    _enemiesHealth.push_back(&health);
    _enemies.push_back(enemy);
    _enemyControllers.push_back(&controller);
    _enemySlots.push_back(slot);
  }
}

void BattleManager::CreateExplorers() {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  // Without a squad the team stays empty, and the recounts in SetUp then decide the battle as
  // lost.
  if (!squad) return;
  std::vector<int> melee = FreeIndices(_explorerMeleeTeamSpawnPoints.size());
  std::vector<int> longRange = FreeIndices(_explorerLongRangeTeamSpawnPoints.size());
  const float factor = _isScaled ? 10.0f : 1.0f;
  for (const std::shared_ptr<UnitInfoData>& dweller : squad->AllUnits()) {
    if (!dweller) {
      engine::Log::Error("BattleManager - Dweller data not found");
      break;
    }
    if (dweller->IsSquadTeamMemberDead) continue;
    // One worn item is enough for the notice after the battle, so the search stops once the flag
    // is set.
    if (!_willBeBrokenItemsAfterBattle) CheckDurability(*dweller);
    CharacterBase* character = CreateExplorer(dweller);
    engine::GameObject& o = character->gameObject();
    ExplorerSlot slot;
    const std::optional<ItemData>& weapon = character->Weapon();
    // Read after CreateExplorer has equipped the unit. Someone without a weapon counts as melee.
    slot.longRange = weapon && weapon->Range == ItemData::AttackRange::LONG_RANGE;
    slot.spawnPointIndex = TakeFirst(slot.longRange ? longRange : melee);
    character->set_SpawnPointIndex(slot.spawnPointIndex);
    o.transform().localPosition = At(
        slot.longRange ? _explorerLongRangeTeamStartRunningSpawnPoints : _explorerMeleeTeamStartRunningSpawnPoints,
        slot.spawnPointIndex);
    auto& controller = *o.GetComponent<CharacterAttackController>();
    controller.set_AnimatorManager(_animatorManager);
    controller.Init(factor, true);
    controller.Enabled(false);
    Health& health = *character->health();
    // Taken from the record after equipping, so the record's numbers are the ones the fight begins
    // with.
    health.SetInitialHealth(static_cast<float>(dweller->Health), static_cast<float>(dweller->MaxHealth));
    health.OnTakeDamage.Add(this, &BattleManager::CharacterHit);
    health.OnRevive.Add(this, &BattleManager::CharacterRevive);
    health.OnDead.Add(this, &BattleManager::CharacterDead);
    // Current rather than maximum: a member who arrives with 40 of 100 adds 40, so the team's bar
    // starts full and shows the losses of this battle.
    _explorerTeamHealth += health.CurrentHealth();
    _followed.push_back(health.refAs<Health>());
    _charactersHealth.push_back(&health);
    _characters.push_back(character);
    _characterControllers.push_back(&controller);
    _characterSlots.push_back(slot);
  }
}

// Makes the body for squad members and ambush helpers alike. It gives no position, sets no hit
// points, subscribes to nothing and does not initialise the attack controller; the callers do
// that, since the two cases differ.
CharacterBase* BattleManager::CreateExplorer(const std::shared_ptr<UnitInfoData>& dweller) {
  engine::GameObject& o = BattleUnitBody(engine(), _explorerPrefab, dweller->UID, _explorersContainer.get(), true);
  CharacterBase* character = o.GetComponent<CharacterBase>();
  if (!character) character = &o.AddComponent<CharacterBase>();
  // The battle flag is set before Init, so that Init can already see it.
  character->set_IsOnBattle(true);
  character->Init(dweller);
  // Prefers the character's own billboard and otherwise searches the children; a body with neither
  // goes without.
  BillboardBehavior* hud = character->BattleHUD();
  if (!hud) hud = o.GetComponentInChildren<BillboardBehavior>();
  if (hud) hud->_camera = _camera;
  o.transform().localScale = {_explorerScale, _explorerScale, _explorerScale};
  o.transform().localRotation = engine::Quaternion::Euler(1, _explorerRotation, 1);
  character->set_Name(dweller->BaseData.Name);
  character->ShowHPBattleHUD();
  character->EquipBasedOnData();
  auto* controller = o.GetComponent<CharacterAttackController>();
  if (!controller) controller = &o.AddComponent<CharacterAttackController>();
  controller->_characterBase = character;
  // Damage numbers show over the enemies only.
  if (auto* damageTexts = o.GetComponentInChildren<BattleDamageTexts>()) engine().Destroy(*damageTexts);
  return character;
}

// Adds a helper from the roster while the battle exists and returns null if the id is unknown. The
// helper is switched on at once and gets no place here, so the caller has to position it.
CharacterBase* BattleManager::CreateAmbushDweller(const titledata::AmbushPowerupDweller& aAmbushDwellerData,
                                                  const std::string& aParatrooperID) {
  const DwellersManager* roster = DwellersManager::Instance();
  std::shared_ptr<UnitInfoData> dweller = roster ? roster->GetDwellerDataByUID(aParatrooperID) : nullptr;
  if (!dweller) {
    engine::Log::Error("BattleManager - ambush dweller '" + aParatrooperID + "' not found");
    return nullptr;
  }
  dweller->_isAmbushSupport = true;
  dweller->InBattle = true;
  // Made bare: its items are catalog templates, not items the player owns to be looked up.
  dweller->WeaponEquippedUID.clear();
  dweller->ClothEquippedUID.clear();
  CharacterBase* character = CreateExplorer(dweller);
  // The ids go back into the record only after the body is made, and from here on they name
  // catalog entries rather than owned items.
  dweller->WeaponEquippedUID = aAmbushDwellerData.weaponId;
  dweller->ClothEquippedUID = aAmbushDwellerData.armorId;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const ItemData* weapon = items ? items->GetItemDataFromCatalog(aAmbushDwellerData.weaponId) : nullptr;
  const ItemData* cloth = items ? items->GetItemDataFromCatalog(aAmbushDwellerData.armorId) : nullptr;
  // A weapon or outfit that the catalog does not know leaves that slot empty instead of stopping
  // the creation.
  character->EquipWeapon(weapon ? std::optional<ItemData>(*weapon) : std::nullopt);
  character->EquipCloth(cloth ? std::optional<ItemData>(*cloth) : std::nullopt);
  auto& controller = *character->gameObject().GetComponent<CharacterAttackController>();
  controller.set_AnimatorManager(_animatorManager);
  controller.Init(_isScaled ? 10.0f : 1.0f, true);
  controller.Enabled(true);
  const PlayerData* player = PlayerData::Instance();
  float max = player ? static_cast<float>(player->GetCurrentTrainingSettingsData(*dweller).newInitialMaxHealth) : 0;
  // A negative health in the record means full; 0 stays 0.
  float current = dweller->Health >= 0 ? static_cast<float>(dweller->Health) : max;
  if (!dweller->ClothEquippedUID.empty()) {
    if (cloth) {
      max += cloth->Defense;
      // An outfit raises the maximum and also fills the helper up: 60 of 100 with a defence of 20
      // becomes 120 of 120.
      current = max;
    } else {
      engine::Log::Error("LoadInfoData - Dweller: '" + dweller->UID + "'. There isn't any Cloth item for config");
    }
  }
  Health& health = *character->health();
  health.SetInitialHealth(current, max);
  health.OnTakeDamage.Add(this, &BattleManager::CharacterHit);
  health.OnRevive.Add(this, &BattleManager::CharacterRevive);
  health.OnDead.Add(this, &BattleManager::CharacterDead);
  _explorerTeamHealth += health.CurrentHealth();
  _followed.push_back(health.refAs<Health>());
  // Only the health list grows, so the helper counts when the side is summed but is absent from
  // _characters, the run-in and the lists of living and dead. Its entry has to stay behind the
  // squad's, or the shared indices would shift.
  _charactersHealth.push_back(&health);
  return character;
}

// Looks for a worn item whose durability is exactly 1 and raises the flag that WinPopupWasClosed
// reads. An empty instanceId means that the item was not found. The flag is not lowered again
// here.
void BattleManager::CheckDurability(const UnitInfoData& dweller) {
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  if (!items) return;
  for (const std::string* uid : {&dweller.ClothEquippedUID, &dweller.WeaponEquippedUID}) {
    if (uid->empty()) continue;
    const profile::PlayerItem owned = items->GetPlayerItemByInstanceId(*uid);
    if (!owned.instanceId.empty() && owned.durability == 1) {
      _willBeBrokenItemsAfterBattle = true;
      return;
    }
  }
}

// Enemies are switched together with their controllers; for explorers only the controllers are
// switched.
void BattleManager::EnableUnits(bool aValue) {
  for (size_t i = 0; i < _enemies.size(); ++i) {
    _enemies[i]->Enabled(aValue);
    _enemyControllers[i]->Enabled(aValue);
  }
  for (CharacterAttackController* controller : _characterControllers) controller->Enabled(aValue);
}

// ---- the end

void BattleManager::RecountEnemies() {
  // After the end, or before set-up is complete, a health event sends no sum and decides nothing.
  if (_endBattle || !_setUp) return;
  const float sum = Sum(_enemiesHealth);
  OnUpdateEnemiesHealth.Invoke(Ceil(sum));
  if (sum > 0) return;
  EnableUnits(false);
  // Decided before anyone hears of it, so that a listener's hit reports nothing more.
  _endBattle = true;
  // The explorers must have hit points left to win: if the last units of both sides are at 0
  // together, it is a loss.
  _wonBattle = Sum(_charactersHealth) > 0;
  ReportEnd(_wonBattle);
}

void BattleManager::RecountExplorerTeam() {
  if (_endBattle || !_setUp) return;
  const float sum = Sum(_charactersHealth);
  OnUpdateExplorerTeamHealth.Invoke(Ceil(sum));
  // The exact sum decides, not the rounded one sent out: 0.4 shows as 1 and the fight goes on. A
  // defeat here does not switch the units off; the other two ends do.
  if (sum > 0) return;
  _endBattle = true;
  _wonBattle = false;
  ReportEnd(false);
}

// Running out of time is a loss however many hit points either side has left.
void BattleManager::BattleTimesUp() {
  if (_endBattle || !_setUp) return;
  _endBattle = true;
  _wonBattle = false;
  EnableUnits(false);
  ReportEnd(false);
}

void BattleManager::CharacterDead() {
  // The recount runs first, so listeners to the death event find the outcome already settled.
  // EnemyDead keeps the same order.
  RecountExplorerTeam();
  GameEvents::UnitDiesOnBattle.Invoke();
}

void BattleManager::EnemyDead() {
  RecountEnemies();
  GameEvents::UnitDiesOnBattle.Invoke();
}

void BattleManager::ReportEnd(bool won) {
  // Second guard besides _endBattle: saving, analytics and the end events must happen once per
  // battle.
  if (_battleEndWasCalled) return;
  // The squad's units destroyed with the whole game decide nothing: the battle was cut off.
  if (engine::Engine::Current().shuttingDown()) return;
  _battleEndWasCalled = true;
  const PointLocationData& point = *_currentLocalPointData;
  // The power is stored for won battles only; after a loss the value of an earlier win stays.
  if (won) {
    engine::PlayerPrefs::SetInt(PlayerData::ExplorersPowerAfterBattleKey, GetExplorersPower());
    engine::PlayerPrefs::Save();
  }
  // The result is saved and tracked before the listeners are told, so what they change cannot
  // alter it.
  engine::SaveFile::SetString("lastBattleID", point.UID);
  engine::SaveFile::SetBool("lastBattleResult", won);
  engine::SaveFile::Save();
  TrackEnd(won);
  OnBattleEnd.Invoke(won);
  GameEvents::BattleEnd.Invoke(won);
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress()) {
    // The two tutorial battles complete a step whether they were won or lost. Clearing
    // _battleStarted then stops the milestone clock in Update.
    if (point.UID == "local_point_0_0" || point.UID == "local_point_0_1") ApplyTutorialStep();
    _battleStarted = false;
  }
  StartCoroutine(CountDeadDwellers());
}

// Gathers the analytics record. Each missing manager leaves its share at 0 or empty, so the battle
// is reported even then.
void BattleManager::TrackEnd(bool won) {
  PlayerData* player = PlayerData::Instance();
  PointLocationData& point = *_currentLocalPointData;
  GameSceneManagers* managers = player ? player->SceneManagers() : nullptr;
  const GlobalLocationData* location = managers ? managers->SelectedGlobalLocation() : nullptr;
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  int food = 0, sc = 0, hc = 0, gunpowder = 0;
  profile::Blueprints blueprints;
  if (player) player->GetResourceBattleRewards(point, food, sc, hc, gunpowder, blueprints);
  std::string rewardItems;
  int weapons = 0, cloths = 0;
  if (!point.LootsData.empty()) {
    const LootDataStruct& loot = point.LootsData.front();
    // The names inside a lootbox are left out of the list, but its weapons and outfits are still
    // added up below.
    if (!point.lootbox) {
      for (size_t i = 0; i < loot.items.size(); ++i) rewardItems += (i ? "," : "") + loot.items[i];
    }
    const PlayerItemsManager* items = PlayerItemsManager::Instance();
    // Stops at the shorter list and adds the itemsDurability values, not one per item: two weapons
    // with 3 and 5 give 8.
    for (size_t i = 0; items && i < loot.items.size() && i < loot.itemsDurability.size(); ++i) {
      const ItemData* item = items->GetItemDataFromCatalog(loot.items[i]);
      if (!item) continue;
      if (item->Type == ItemData::ItemType::WEAPON) weapons += loot.itemsDurability[i];
      if (item->Type == ItemData::ItemType::EQUIPMENT) cloths += loot.itemsDurability[i];
    }
  }
  MyAnalytics::TrackEndBattle(std::to_string(engine::PlayerPrefs::GetInt(PlayerData::BattleIdKey, 0)), won,
                              location ? location->UID : "", point.UID,
                              squad ? squad->GetBattleUnitsSurvivorsAmount() : 0, sc, food, hc, gunpowder,
                              rewardItems, weapons, cloths, GetExplorersPower(),
                              static_cast<int>(point.CharactersUIDReward.size()), point.id_invasion,
                              point.id_battle_invasion, AnalyticsBlueprints(blueprints));
}

void BattleManager::DeclareTutorialAnswers() {
  // Only the address matters: it is unique and stays the same between calls, so it serves as the
  // owner's key.
  static const char kOwner = 0;
  // Withdrawing first means a repeated call replaces the earlier answers instead of adding them
  // twice.
  TutorialState::WithdrawAnswers(&kOwner);
  for (FTUEStep step : {FTUEStep::FIRST_BATTLE_STARTED, FTUEStep::FIRST_BATTLE_FIRST_THIRD,
                        FTUEStep::FIRST_BATTLE_SECOND_THIRD, FTUEStep::FIRST_BATTLE_FINISHED,
                        FTUEStep::SECOND_BATTLE_FINISHED}) {
    TutorialState::AddAnswer(&kOwner, step, "BattleManager (the first two battles)");
  }
}

void BattleManager::ApplyTutorialStep() {
  const PlayerData* player = PlayerData::Instance();
  const FTUEStep current = player ? player->GetCurrentFTUEStep() : FTUEStep::NONE;
  engine::Log::Info(std::string("<b>FTUE</b> Action applied, current step: <i><color=green>") + FTUEStepName(current) +
                    "</color></i>");
  // The event carries no step, so callers must raise it once per milestone and in the right order.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
}

engine::Routine BattleManager::CountDeadDwellers() {
  // Waits until the frame is over, so that work done by the end's listeners in this frame is
  // included in the count.
  co_await engine::WaitForEndOfFrame{};
  int dead = 0;
  for (const CharacterBase* c : _characters) {
    // Reads the unit's record, not the battle's health component. Helpers are not in _characters
    // and so are not counted.
    if (c->UnitInfo() && c->UnitInfo()->Health == 0) ++dead;
  }
  _thereWasDeadDwellers = dead;
}

// ---- music

void BattleManager::StartMusic() {
  if (!_audioSource) return;
  if (engine::PlayerPrefs::GetInt(PlayerData::SettingsMusicKey, PlayerData::SettingsDefault) != 1) {
    // With the setting off, the track still plays at volume 0, so switching the music on in
    // mid-battle needs only a new volume.
    _audioSource->set_volume(0);
  }
  if (_battleMusics.empty()) return;
  // The scene's own pick, off the fight's generator.
  const int pick = engine::SharedRandom().Range(0, static_cast<int>(_battleMusics.size()));
  _audioSource->Play(_battleMusics[static_cast<size_t>(pick)]);
}

void BattleManager::MusicSettingsChanged(bool on) {
  if (_audioSource) _audioSource->set_volume(on ? _originalVolume : 0);
}

// ---- the first battle's milestones

void BattleManager::Update() {
  const PlayerData* player = PlayerData::Instance();
  // The clock runs only in the tutorial, once StartDelay has begun the battle and while it is not
  // paused.
  if (!_battleStarted || !player || !player->FTUEInProgress() || _isPaused) return;
  _battleCurrentTime += engine().deltaTime();
  if (!_currentLocalPointData || _currentLocalPointData->UID != "local_point_0_0") return;
  const std::string time = std::to_string(_battleCurrentTime);
  // The chain passes one milestone per frame and keeps their order. If a long frame jumps to 3.5
  // seconds, the first comes now, the second in the next frame and the third in the one after.
  if (_battleCurrentTime >= 1 && !_battleStartedSaved) {
    _battleStartedSaved = true;
    engine::Log::Info("<b>BattleManager</b> -> <color=green>FIRST_BATTLE_STARTED</color> - current battle time: " +
                      time);
  } else if (_battleCurrentTime >= 2 && !_firstThirdSaved) {
    _firstThirdSaved = true;
    engine::Log::Info("<b>BattleManager</b> -> <color=green>FIRST_BATTLE_FIRST_THIRD</color> - current battle time: " +
                      time);
  } else if (_battleCurrentTime >= 3 && !_secondThirdSaved) {
    _secondThirdSaved = true;
    engine::Log::Info("<b>BattleManager</b> -> <color=green>FIRST_BATTLE_SECOND_THIRD</color> - current battle time: " +
                      time);
  } else {
    return;
  }
  ApplyTutorialStep();
}

// ---- run-in and start

void BattleManager::LoadingBattleFinished() {
  if (!_setUp) return;
  // Both run-ins go side by side for the same duration, but only the explorers' one leads on to
  // the start.
  StartCoroutine(RunInExplorers());
  StartCoroutine(RunInEnemies());
}

engine::Routine BattleManager::RunInExplorers() {
  const float d = _startRunningDuration;
  std::vector<engine::Vector3> from;
  for (size_t i = 0; i < _characters.size(); ++i) {
    // The starting points are kept because each frame interpolates from them; using the current
    // position would change the speed of the run.
    from.push_back(_characters[i]->transform().localPosition);
    _characterControllers[i]->Run();
  }
  float t = 0;
  while (t < d) {
    t += engine().deltaTime();
    // Capped at 1 so that a long last frame ends exactly on the goal. With a duration of 1 second
    // and frames of 0.25, the values are 0.25, 0.5, 0.75 and 1.
    const float f = std::min(1.0f, t / d);
    for (size_t i = 0; i < _characters.size(); ++i) {
      const ExplorerSlot& slot = _characterSlots[i];
      const engine::Vector3 to =
          At(slot.longRange ? _explorerLongRangeTeamSpawnPoints : _explorerMeleeTeamSpawnPoints, slot.spawnPointIndex);
      _characters[i]->transform().localPosition = engine::Vector3::Lerp(from[i], to, f);
    }
    // Idle begins in the frame of arrival; the coroutine then waits one more frame before the
    // delay starts.
    if (t >= d) {
      for (CharacterAttackController* c : _characterControllers) c->Idle();
    }
    co_await engine::NextFrame{};
  }
  // With no duration the loop above does not run at all, so the explorers are put straight on
  // their places.
  if (d <= 0) {
    for (size_t i = 0; i < _characters.size(); ++i) {
      const ExplorerSlot& slot = _characterSlots[i];
      _characters[i]->transform().localPosition =
          At(slot.longRange ? _explorerLongRangeTeamSpawnPoints : _explorerMeleeTeamSpawnPoints, slot.spawnPointIndex);
      _characterControllers[i]->Idle();
    }
  }
  StartCoroutine(StartDelay());
}

engine::Routine BattleManager::RunInEnemies() {
  const float d = _startRunningDuration;
  std::vector<engine::Vector3> from;
  for (size_t i = 0; i < _enemies.size(); ++i) {
    from.push_back(_enemies[i]->transform().localPosition);
    if (_enemySlots[i].moves) _enemyControllers[i]->Move();
  }
  float t = 0;
  bool arrived = false;
  while (!arrived) {
    t += engine().deltaTime();
    // A duration of 0 gives 1 without dividing, and the check below then ends the loop in its
    // first pass with no frame waited.
    const float f = d > 0 ? std::min(1.0f, t / d) : 1.0f;
    for (size_t i = 0; i < _enemies.size(); ++i) {
      const EnemySlot& slot = _enemySlots[i];
      if (!slot.moves) continue;
      const std::vector<engine::Vector3>* to = nullptr;
      switch (slot.kind) {
        case EnemySpawnPointType::MELEE:
        case EnemySpawnPointType::DOG: to = &_enemyMeleeTeamSpawnPoints; break;
        case EnemySpawnPointType::LONG_RANGE: to = &_enemyLongRangeTeamSpawnPoints; break;
        case EnemySpawnPointType::TANK: to = &_enemyTankTeamSpawnPoints; break;
        // A turret has no list of goals, so it stays where it was created even when marked as
        // moving.
        case EnemySpawnPointType::TURRET: break;
      }
      if (to) _enemies[i]->transform().localPosition = engine::Vector3::Lerp(from[i], At(*to, slot.spawnPointIndex), f);
    }
    arrived = t >= d;
    if (arrived) {
      for (size_t i = 0; i < _enemies.size(); ++i) {
        if (_enemySlots[i].moves) _enemyControllers[i]->Idle();
      }
    } else {
      co_await engine::NextFrame{};
    }
  }
}

engine::Routine BattleManager::StartDelay() {
  // No delay means no wait at all, so the battle starts in the same frame.
  if (_delayBeforeBattleStart > 0) co_await engine::WaitForSeconds{_delayBeforeBattleStart};
  // A battle decided at set-up still starts, its units enabled: one side has no one to fight.
  EnableUnits(true);
  _battleStarted = true;
  // Raised after the units are switched on; it passes the duration in seconds, and the HUD's
  // countdown begins with it.
  GameEvents::OnBattleStart.Invoke(_currentLocalPointData->BattleTime);
}

// ---- after the end

void BattleManager::DestroyExplorersItems(std::map<std::string, std::vector<ItemData*>>& destroyed) {
  // The map is keyed by the dweller's UID; characters without a record or without an entry keep
  // what they wear.
  for (size_t i = 0; i < _characters.size(); ++i) {
    CharacterBase* character = _characters[i];
    const UnitInfoData* dweller = character ? character->UnitInfo().get() : nullptr;
    const auto found = dweller ? destroyed.find(dweller->UID) : destroyed.end();
    if (found == destroyed.end()) continue;
    Health* health = i < _charactersHealth.size() ? _charactersHealth[i] : character->health();
    auto* controller = character->gameObject().GetComponent<CharacterAttackController>();
    for (const ItemData* item : found->second) {
      if (!item) continue;
      if (item->Type == ItemData::ItemType::WEAPON) {
        character->TakeOffWeapon();
        // Only a unit that still has hit points gets the animations of its new, unarmed state.
        if (controller && health && health->CurrentHealth() > 0) controller->SetAnimatorBasedOnWeaponEquiped();
      } else if (item->Type == ItemData::ItemType::EQUIPMENT) {
        character->TakeOffCloth();
        // The outfit's defence leaves the fighter's hit points.
        if (health) health->SetInitialHealth(static_cast<float>(dweller->Health), static_cast<float>(dweller->MaxHealth));
      }
    }
    // Dresses a survivor again from its record once the destroyed items are off.
    if (health && health->CurrentHealth() > 0) character->EquipBasedOnData();
  }
}

void BattleManager::WinPopupWasClosed() {
  const int all = static_cast<int>(_characters.size());
  // The notice is for partial losses: with four explorers it comes for one to three dead, not for
  // none and not for all four.
  if (_thereWasDeadDwellers >= 1 && _thereWasDeadDwellers < all) GameEvents::OnNotifyDeadDwellersOnBattle.Invoke();
  if (_willBeBrokenItemsAfterBattle) GameEvents::OnItemWasBrokenAfterBattle.Invoke();
  // The tutorial's event loot is taken on the field: its loot inventory's close leaves.
  const PlayerData* player = PlayerData::Instance();
  if (player && player->FTUEInProgress() && TutorialState::CurrentStep() == FTUEStep::SELECT_EVENT_LOOT) return;
  StartWayBack();
}

void BattleManager::Back() {
  // A won battle with loot still on the field is left on the second press.
  const PointLocationData* point = _currentLocalPointData.get();
  // Amounts are compared, not names: with three items in the loot and two taken, one is left. No
  // list yet means that nothing was taken.
  const bool lootLeft = point && !point->LootsData.empty() && !point->LootsData.front().items.empty() &&
                        (!_itemsFromLoot || _itemsFromLoot->size() < point->LootsData.front().items.size());
  // The first press warns and raises the counter, so the next one leaves even if the loot is still
  // there.
  if (_wonBattle && _amountOfChecks == 0 && lootLeft) {
    GameEvents::OnLootIncompleteWarningFromBattleBack.Invoke();
    ++_amountOfChecks;
    return;
  }
  StartWayBack();
}

void BattleManager::AddToBackpackFromLoot(std::string itemInstanceId, std::string /*characterId*/,
                                          std::string /*lootId*/) {
  // Created before the lookup, so the list exists even when the item turns out to be unknown.
  if (!_itemsFromLoot) _itemsFromLoot.emplace();
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const std::optional<ItemData> item = items ? items->GetItemDataByInstanceId(itemInstanceId) : std::nullopt;
  if (!item) {
    engine::Log::Error("Couldn't add a null item data to loot");
    return;
  }
  // Duplicates are kept on purpose of the count: Back compares the size of this list with the
  // loot's.
  _itemsFromLoot->push_back(item->ID);
}

void BattleManager::StartWayBack() {
  // The popup, the back button and the inventory can all lead here; the flag lets a single
  // coroutine run, so the scene is not unloaded twice.
  if (_leaving) return;
  _leaving = true;
  StartCoroutine(WayBack());
}

engine::Routine BattleManager::WayBack() {
  co_await engine::WaitForEndOfFrame{};
  // The map's present selection comes first, and the point stored at set-up is the fallback.
  PointLocationData* point = CurrentPoint();
  if (!point) point = _currentLocalPointData.get();
  if (point) GameEvents::BackFromBattle.Invoke(*point, _wonBattle);
  // Gives the listeners of BackFromBattle a full frame before the scene goes away.
  co_await engine::NextFrame{};
  co_await engine::WaitForEndOfFrame{};
  // The camera belongs to the scene being unloaded, so the player must let go of it first.
  if (PlayerData* player = PlayerData::Instance()) player->CameraBattle = nullptr;
  if (FadeIn) FadeIn();
  // Stays the last statement, because this object is part of what gets unloaded.
  engine().UnloadScene(point ? point->SceneRelated : std::string("BattleMode"));
}

// ---- services

namespace {
// The units whose health (the list beside them) is above 0, or at most 0.
template <class Unit>
std::vector<Unit*> ByLife(const std::vector<Unit*>& units, const std::vector<Health*>& health, bool alive) {
  // Index i must mean the same unit in both lists. The health list may be longer, as it is after
  // an ambush; its extra entries are not read.
  std::vector<Unit*> picked;
  for (size_t i = 0; i < units.size(); ++i) {
    if ((health[i]->CurrentHealth() > 0) == alive) picked.push_back(units[i]);
  }
  return picked;
}
}  // namespace

// Helpers from an ambush are missing here and among the dead, since only their health is listed.
std::vector<CharacterBase*> BattleManager::GetDwellersAlive() const {
  return ByLife(_characters, _charactersHealth, true);
}
std::vector<CharacterBase*> BattleManager::GetDeadDwellers() const {
  return ByLife(_characters, _charactersHealth, false);
}
std::vector<BaseEnemy*> BattleManager::GetEnemiesAlive() const { return ByLife(_enemies, _enemiesHealth, true); }
std::vector<BaseEnemy*> BattleManager::GetDeadEnemies() const { return ByLife(_enemies, _enemiesHealth, false); }

int BattleManager::GetExplorersPower() const {
  const SquadTeamUnitsManager* squad = SquadTeamUnitsManager::Instance();
  const DwellersManager* roster = DwellersManager::Instance();
  // Without the squad or the roster the power is 0, and that value is then saved or tracked like
  // any other.
  if (!squad || !roster) return 0;
  int power = 0;
  for (const std::shared_ptr<UnitInfoData>& member : squad->AllUnits()) {
    if (!member) continue;
    engine::Log::Info("Explorer power of '" + member->UID + "'");
    // Adds up the whole squad from the roster's characters, the fallen included. A member without
    // a character adds nothing.
    if (CharacterBase* c = roster->GetCharacterBasedOnUID(member->UID)) power += c->GetCurrentPower();
  }
  return power;
}

}  // namespace burrow
