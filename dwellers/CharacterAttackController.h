#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/DwellerTrainingSettingsData.h"
#include "backend/records/ItemData.h"
#include "backend/records/UnitInfoData.h"
#include "dwellers/CombatUnit.h"
#include "engine/Animator.h"
#include "engine/Event.h"
#include "engine/LayerMask.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace burrow {

class CharacterAnimatorManager;
class CharacterBase;
class CharacterModelBase;
class FieldOfView;
class Health;

// An explorer in battle: its stats from the dweller's unit data, fighter-training row,
// weapon and outfit, and how it picks, approaches and attacks its target. Shelter
// characters keep it switched off.
class CharacterAttackController : public CombatUnit {
 public:
  using TrainingRow = DwellerTrainingSettingsData::TrainingSetting;

  // Set in the editor.
  CharacterBase* _characterBase = nullptr;
  bool _canRotateTowardsTarget = false;
  float _rotationSpeed = 10;  // radians per second
  bool _canDebug = false;
  engine::Animator* _anim = nullptr;

  // Without a character (arenas, the show-off battle's stand-ins) the battle hands these
  // over before Init.
  std::shared_ptr<UnitInfoData> _unitInfo;
  std::optional<ItemData> _weapon;
  std::optional<ItemData> _cloth;
  engine::Ref<CharacterModelBase> _modelBase;
  // The fighter table when no player data runs.
  std::vector<TrainingRow> _fighterTable;

  const CharacterAnimatorManager* AnimatorManager() const { return _animatorManager; }
  void set_AnimatorManager(const CharacterAnimatorManager* manager) { _animatorManager = manager; }

  // An explorer has died.
  static inline engine::Event<const UnitInfoData&> OnDead;

  void Init(float aScaleValue, bool aCheckTrainingLevel);
  void Enabled(bool aValue);
  void Run() { Play("Walk"); }
  void Idle() { Play("Idle"); }
  void SetAnimatorBasedOnWeaponEquiped();
  void ReceiveStunSkill(float aSeconds) override;
  void FinishRevive() { _isReviving = false; }
  void DisableAnimatorAfterDying() {
    if (_anim) _anim->set_enabled(false);
  }

  // The animation state last asked for, also without an animator.
  const std::string& PlayedState() const { return _playedState; }
  bool IsDead() const { return _isDead; }
  bool IsReviving() const { return _isReviving; }
  bool IsAttacking() const { return _isAttacking; }
  engine::Transform* Target() const { return _target.get(); }
  float RemainingTimeToAttack() const { return _remainingTimeToAttack; }
  float Speed() const { return _speed; }

  // Handlers.
  void TakeDamage(float aDamage, DamageTypes aDamageType);
  void Dead();
  void Revive(float aHealth);
  void TargetDetected(engine::Transform* aTarget);
  void StopDetection();
  void BattleEnd(bool aPlayerWonBattle);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Attack();
  void Play(const char* state);
  void RotateTowardsTarget(float aDeltaTime);
  engine::Transform& Rig() const;
  CharacterModelBase* ModelRig() const;
  const UnitInfoData* Unit() const;
  const std::optional<ItemData>& WeaponItem() const;
  const std::optional<ItemData>& ClothItem() const;
  TrainingRow Row(int aIndex) const;
  bool MeleeWeapon() const;

  FieldOfView* _fieldOfView = nullptr;
  Health* _health = nullptr;
  const CharacterAnimatorManager* _animatorManager = nullptr;
  std::optional<ItemData> _currentWeapon;
  engine::Quaternion _originalRotation{};
  float _speed = 0;
  bool _enabled = false;
  bool _isDead = false;
  bool _isReviving = false;
  bool _isAttacking = false;
  bool _battleHasEnded = false;
  bool _firstAttack = false;
  bool _subscribed = false;
  engine::Ref<engine::Transform> _target;
  engine::Ref<Health> _targetHealth;
  engine::Ref<CombatUnit> _targetAttackController;
  float _remainingTimeToAttack = 0;
  std::string _playedState;
};

}  // namespace burrow
