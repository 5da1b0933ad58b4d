#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/records/EnemyData.h"
#include "backend/records/EnemyTypes.h"
#include "backend/records/ItemData.h"
#include "backend/records/TitleDataRecordsWorld.h"
#include "core/CConstants.h"
#include "engine/Effects.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "platform/Audio.h"

namespace engine {
class Animator;
}

namespace burrow {

class BillboardBehavior;
class CharacterModelBase;
class Health;
class PlayerData;

// An enemy of the battle scene: its definition and its point record, the model it is shown
// with and its equipment, its Health and its death. The battle creates it from the template
// of its kind, then SetData, SetModel, EquipBasedOnData, Init and Enabled(false).
class BaseEnemy : public engine::Component {
 public:
  using EnemyType = enemy::EnemyType;
  using EnemyFaction = enemy::EnemyFaction;
  using DamageTypes = CConstants::DamageTypes;
  // Which group of spawn points the battle places the enemy at.
  enum class SpawnPointTypeEnum : int32_t { MELEE = 0, LONG_RANGE = 1, DOG = 2, TANK = 3, TURRET = 4 };
  // The outfit a PvP member wears when the catalog lacks its armour.
  static constexpr const char* kEmptyArmorId = "US_armor_empty_1_A";

  // Set in the template.
  EnemyType _type = EnemyType::NONE;
  engine::Ref<engine::Transform> _modelContainer;  // where the model rig is made; the object itself when unset
  engine::Ref<BillboardBehavior> _battleHUD;
  engine::Ref<engine::GameObject> _blobShadow;
  SpawnPointTypeEnum _spawnPointType = SpawnPointTypeEnum::MELEE;

  // Set by SetData (arenas may set them directly).
  EnemyData Data;
  titledata::LocalPointEnemy LocalPointEnemyData;
  PlayerData* _playerData = nullptr;  // none in the show-off battle
  std::optional<ItemData> WeaponEquipped;
  // The transform that turns towards the target: the model rig once made.
  engine::Ref<engine::Transform> Model;

  EnemyType Type() const { return _type; }
  void set_Type(EnemyType value) { _type = value; }
  Health* GetHealth() const;
  CharacterModelBase* ModelBase() const;
  engine::Animator* Animator() const { return _anim; }
  BillboardBehavior* BattleHUD() const;
  SpawnPointTypeEnum SpawnPointType() const { return _spawnPointType; }
  int SpawnPointIndex() const { return _spawnPointIndex; }
  void set_SpawnPointIndex(int value) { _spawnPointIndex = value; }
  bool IsDead() const { return _isDead; }
  bool IsEnabled() const { return _enabled; }
  const std::shared_ptr<platform::IAudioSource>& AudioSource() const { return _audioSource; }

  // Stores the definition, a copy of the record and the player data; hit points = hp.
  virtual void SetData(const EnemyData& aData, const titledata::LocalPointEnemy& aRecord, PlayerData* aPlayerData);
  virtual void Init() {}
  virtual void Enabled(bool /*aValue*/) {}
  virtual void SetModel(const EnemyData& /*aData*/) {}
  virtual void EquipBasedOnData() {}
  virtual void EquipBasedOnDataTesting(const std::optional<ItemData>& /*aWeapon*/) {}
  // The whole maximum as one NORMAL hit (the stimulant still applies).
  virtual void Kill();
  void ActivateBlobShadow(bool aValue);

  // Handlers.
  virtual void Dead() {}
  virtual void Revive(float /*aHealth*/) {}
  void TakeDamage(float /*aDamage*/, DamageTypes /*aDamageType*/) {}

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Finds Health and the audio source; false (logged) when one is missing.
  bool FindParts();
  // A soldier's or dog's wake: also builds the model of a definition set in the template.
  void WakeWithModel();
  void SetHitPoints();
  // Adds Dead and, as asked, Revive, TakeDamage and the battle's end.
  void Subscribe(bool aRevive, bool aTakeDamage, bool aBattleEnd);
  // The catalog's template of an item id; none without an item model or template.
  static std::optional<ItemData> CatalogItem(const std::string& aId);

  Health* _health = nullptr;
  std::shared_ptr<platform::IAudioSource> _audioSource;
  engine::Ref<CharacterModelBase> _modelBase;
  engine::Animator* _anim = nullptr;
  std::string _sfxDeath;
  bool _isDead = false;
  bool _enabled = true;
  int _spawnPointIndex = 0;

 private:
  bool _subscribed = false;
  bool _subscribedRevive = false;
  bool _subscribedTakeDamage = false;
  bool _subscribedBattleEnd = false;
  virtual void BattleEnd(bool /*aPlayerWonBattle*/) {}
  void OnRevived(float aHealth) { Revive(aHealth); }
  void OnDied() { Dead(); }
  void OnBattleEnd(bool aPlayerWonBattle) { BattleEnd(aPlayerWonBattle); }
};

// A soldier: a model rig from its definition, dressed and armed from its record (or as a
// PvP member from the member's items).
class Enemy : public BaseEnemy {
 public:
  void Init() override;
  void Enabled(bool aValue) override { _enabled = aValue; }
  void SetModel(const EnemyData& aData) override;
  void EquipBasedOnData() override;
  void EquipBasedOnDataTesting(const std::optional<ItemData>& aWeapon) override;
  void Dead() override;
  void Revive(float aHealth) override;
  bool BattleHasEnded() const { return _battleEnd; }

 protected:
  void Awake() override { WakeWithModel(); }

 private:
  void BattleEnd(bool aPlayerWonBattle) override;
  void ShowWeapon(std::optional<ItemData> aWeapon);
  void EquipRecordParts();
  bool _battleEnd = false;
};

// A dog: its look comes with its template.
class EnemyDog : public BaseEnemy {
 public:
  void Init() override;
  void Enabled(bool aValue) override { _enabled = aValue; }
  void Dead() override;
  void Revive(float aHealth) override;

 protected:
  void Awake() override { WakeWithModel(); }

 private:
  bool _battleEnd = false;
};

// A turret: explodes and hides its model when destroyed; never revived.
class EnemyTurret : public BaseEnemy {
 public:
  engine::Ref<engine::GameObject> _turretModel;
  engine::Ref<engine::ParticleSystem> _explosionDeadVFX;

  void Init() override;
  void Enabled(bool aValue) override { _enabled = aValue; }
  void Dead() override;
};

// A vehicle (tanks, APCs): explodes and leaves its wreck when destroyed; never revived.
class EnemyVehicle : public BaseEnemy {
 public:
  engine::Ref<engine::GameObject> _vehicleModel;
  engine::Ref<engine::GameObject> _vehicleDestroyedModel;
  engine::Ref<engine::ParticleSystem> _explosionDeadVFX;

  void Init() override;
  void Enabled(bool aValue) override { _enabled = aValue; }
  void Dead() override;
};

}  // namespace burrow
