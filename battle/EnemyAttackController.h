#pragma once

#include <string>

#include "backend/records/ItemData.h"
#include "battle/BaseEnemy.h"
#include "dwellers/CombatUnit.h"
#include "engine/Animator.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace burrow {

class CharacterAnimatorManager;
class FieldOfView;
class Health;

// What the battle drives of every enemy, whatever its kind.
class IEnemyAttackController {
 public:
  virtual ~IEnemyAttackController() = default;
  virtual void Init(float aScaleValue) = 0;
  virtual void Enabled(bool aValue) = 0;
  virtual void Move() = 0;
  virtual void Idle() = 0;
  virtual void SetAnimatorManager(const CharacterAnimatorManager* aManager) = 0;
  virtual const CharacterAnimatorManager* GetAnimatorManager() const = 0;
};

// A soldier's controller and the base of the other kinds': it finds the nearest explorer,
// walks to it and attacks it in a loop on game time; each hit lands 0.15 s after its attack.
class EnemyAttackController : public CombatUnit, public IEnemyAttackController {
 public:
  static constexpr float kHitDelay = 0.15f;

  ItemData::DamageType _damageType = ItemData::DamageType::NONE;
  // While above 0 the enemy neither moves nor attacks.
  int _barbedWireCount = 0;
  bool _canRotateTowardsTarget = false;
  float _rotationSpeed = 10;  // radians per second
  bool _canDebug = true;
  engine::Animator* _anim = nullptr;

  static inline engine::Event<const EnemyData&> OnDead;
  static inline engine::Event<const EnemyData&> OnAttack;  // soldiers and dogs

  void Init(float aScaleValue) override;
  void Enabled(bool aValue) override;
  void Move() override;
  void Idle() override;
  void SetAnimatorManager(const CharacterAnimatorManager* aManager) override { _animatorManager = aManager; }
  const CharacterAnimatorManager* GetAnimatorManager() const override { return _animatorManager; }
  void ReceiveStunSkill(float aSeconds) override { CombatUnit::ReceiveStunSkill(aSeconds); }
  void FinishRevive() { _isReviving = false; }
  void DisableAnimatorAfterDying() {
    if (_anim) _anim->set_enabled(false);
  }

  bool IsDead() const { return _isDead; }
  bool IsAttacking() const { return _isAttacking; }
  engine::Transform* Target() const { return _target.get(); }
  float MoveSpeed() const;

  // Handlers.
  void TakeDamage(float aDamage, DamageTypes aDamageType);
  void Dead();
  void Revive(float aHealth);
  void TargetDetected(engine::Transform* aTarget);
  void StopDetection();
  void BattleEnd(bool aPlayerWonBattle);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  virtual void Attack();
  virtual void RotateTowardsTarget(float aDeltaTime);
  virtual void RotateForward();
  // The short set-up of the vehicles and dogs: no weapon, no skills.
  void InitPlain(float aScaleValue);
  void Subscribe(bool aTakeDamage, bool aRevive);
  void Play(const char* state);
  // Moves straight towards the target, never past it; false once in range.
  bool Approach(float aDeltaTime, bool aWalkAnimation);
  void StartAttacking();
  // Barbed wire or a stun keeps the unit from acting this frame (a stun runs down): it stops
  // attacking, standing idle when `aIdleAnimation`.
  bool HeldStill(float aDeltaTime, bool aIdleAnimation);
  engine::Routine AttackLoop();
  engine::Routine LandHit();
  void TurnTowards(engine::Transform& aTurned, engine::Vector3 aPoint, float aDeltaTime);
  float DistanceToTarget() const;

  BaseEnemy* _enemyBase = nullptr;
  FieldOfView* _fieldOfView = nullptr;
  Health* _health = nullptr;
  const CharacterAnimatorManager* _animatorManager = nullptr;
  engine::Quaternion _originalRotation{};
  bool _enabled = false;
  bool _isDead = false;
  bool _isReviving = false;
  bool _isAttacking = false;
  engine::RoutineHandle _attackLoop{};
  bool _firstAttack = false;
  bool _subscribed = false;
  bool _subscribedTakeDamage = false;
  bool _subscribedRevive = false;
  engine::Ref<engine::Transform> _target;
  // Kept when sight is lost: a hit in flight still lands on them.
  engine::Ref<Health> _targetHealth;
  engine::Ref<CombatUnit> _targetAttackController;
};

// Never runs its skill cooldowns down and walks without the walk animation.
class EnemyAttackControllerAssault : public EnemyAttackController {
 public:
  float _offsetForward = 5;
  engine::Vector3 _forward{};

 protected:
  void Update() override;
};

// Turns its whole object, so its sight turns with it.
class EnemyAttackControllerDog : public EnemyAttackController {
 public:
  void Init(float aScaleValue) override;

 protected:
  void RotateTowardsTarget(float aDeltaTime) override;
  void RotateForward() override;
};

// Drives to its target and aims its turret; no animations, skills or revives.
class EnemyAttackControllerTank : public EnemyAttackController {
 public:
  engine::Ref<engine::Transform> _turretRotator;
  engine::Ref<engine::ParticleSystem> _muzzle;
  std::string _attackSfx;  // clip
  float _offsetForward = 5;
  engine::Vector3 _forward{};

  void Init(float aScaleValue) override;

 protected:
  void Update() override;
  void Attack() override;
  void RotateTowardsTarget(float aDeltaTime) override;
  virtual bool Moves() const { return true; }
};

// A tank that never moves: out of range it only keeps turning.
class EnemyAttackControllerTurret : public EnemyAttackControllerTank {
 public:
  void Init(float aScaleValue) override;

 protected:
  bool Moves() const override { return false; }
};

}  // namespace burrow
