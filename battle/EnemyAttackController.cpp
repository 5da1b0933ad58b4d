/*
 * Runs an enemy's fight: the field of view names a target, Update turns and walks towards it, and
 * within range a coroutine attacks at the fire interval, with damage landing after a short delay.
 * Awake finds the components, then an Init method copies the enemy's data and subscribes the
 * handlers, and Enabled switches the acting on and off. The flags _isAttacking, _isDead and
 * _enabled are the shared state by which handlers, Update and the running coroutines stop one
 * another. Dogs, tanks and turrets replace parts of the set-up, turning or shooting while sharing
 * the loop and the delayed hit.
 */
#include "battle/EnemyAttackController.h"

#include <algorithm>
#include <sstream>

#include "core/GameEvents.h"
#include "dwellers/CharacterAnimatorManager.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"

namespace burrow {

// On a missing component it logs and leaves its pointer null, which makes the Init methods return
// before they subscribe.
void EnemyAttackController::Awake() {
  FindSkillsParticles();
  _enemyBase = GetComponent<BaseEnemy>();
  if (!_enemyBase) {
    engine::Log::Error("Enemy component wasn't found");
    return;
  }
  _fieldOfView = GetComponent<FieldOfView>();
  if (!_fieldOfView) {
    engine::Log::Error("ERROR: Character Attack Controller without <i>FieldOfView</i> component assigned!");
    return;
  }
  _health = _enemyBase->GetHealth();
  _audioSource = _enemyBase->AudioSource();
  _ownSideMask = engine::LayerMask::GetMask({"EnemyUnit"});
}

// Undoes just what Subscribe added, by the flags it stored; a controller that never got through
// Init has nothing to remove.
void EnemyAttackController::OnDestroy() {
  if (!_subscribed) return;
  if (_health) {
    if (_subscribedTakeDamage) _health->OnTakeDamage.Remove(this, &EnemyAttackController::TakeDamage);
    _health->OnDead.Remove(this, &EnemyAttackController::Dead);
    if (_subscribedRevive) _health->OnRevive.Remove(this, &EnemyAttackController::Revive);
  }
  if (_fieldOfView) {
    _fieldOfView->OnDetectNewTarget.Remove(this, &EnemyAttackController::TargetDetected);
    _fieldOfView->OnStopDetecting.Remove(this, &EnemyAttackController::StopDetection);
  }
  GameEvents::BattleEnd.Remove(this, &EnemyAttackController::BattleEnd);
}

float EnemyAttackController::MoveSpeed() const { return _enemyBase ? _enemyBase->LocalPointEnemyData.moveSpeed : 0; }

void EnemyAttackController::Play(const char* state) {
  if (_anim) _anim->Play(state);
}

// Needs _fieldOfView set, as the Init methods check first. The two flags leave out handlers a kind
// doesn't use: dogs skip TakeDamage, tanks and turrets skip Revive as well.
void EnemyAttackController::Subscribe(bool aTakeDamage, bool aRevive) {
  _subscribed = true;
  _subscribedTakeDamage = aTakeDamage;
  _subscribedRevive = aRevive;
  if (_health) {
    if (aTakeDamage) _health->OnTakeDamage.Add(this, &EnemyAttackController::TakeDamage);
    _health->OnDead.Add(this, &EnemyAttackController::Dead);
    if (aRevive) _health->OnRevive.Add(this, &EnemyAttackController::Revive);
  }
  _fieldOfView->OnDetectNewTarget.Add(this, &EnemyAttackController::TargetDetected);
  _fieldOfView->OnStopDetecting.Add(this, &EnemyAttackController::StopDetection);
  GameEvents::BattleEnd.Add(this, &EnemyAttackController::BattleEnd);
}

// Set-up for enemies with an animator and perhaps a weapon. Unarmed values come first and a weapon
// then overrides range, interval and damage, so scaling must wait until after that or a weapon's
// range would go unscaled.
void EnemyAttackController::Init(float aScaleValue) {
  if (!_enemyBase || !_fieldOfView) return;
  const titledata::LocalPointEnemy& p = _enemyBase->LocalPointEnemyData;
  if (!_anim) _anim = GetComponent<engine::Animator>();
  const std::optional<ItemData>& weapon = _enemyBase->WeaponEquipped;
  if (weapon && _anim && _animatorManager) _anim->SetController(_animatorManager->GetAnimator(weapon->TypeWeapon));
  _radiusAttack = p.radiusAttack;
  _radiusDetection = p.radiusDetection;
  _fireRate = p.unarmedFireRate / 1000;
  _damage = p.dps;
  _skillPower = p.skillPower > 0 ? p.skillPower : 1;
  if (weapon) {
    _radiusAttack = weapon->RadiusAttack;
    // Milliseconds to seconds. With dps 12 and FireRate 500 the interval is 0.5 s and a hit does
    // 6, so two hits a second keep the 12.
    _fireRate = static_cast<float>(weapon->FireRate) / 1000;
    // Damage per second times the interval.
    _damage = p.dps * static_cast<float>(weapon->FireRate) / 1000;
    _damageType = weapon->TypeDamage;
    _chemicalDamage = static_cast<float>(weapon->ChemicalDamage);
    _chemicalKnowledgeFactor = weapon->ChemicalKnowledgeFactor;
  }
  _radiusAttack *= aScaleValue;
  for (const titledata::EnemyStat& stat : p.stats) AddStat(stat.type, stat.value);
  for (const catalog::Skill& skill : p.skills) AddSkill(skill);
  _fieldOfView->set_Radius(_radiusDetection * aScaleValue);
  Subscribe(true, true);
  _scaleValue = aScaleValue;
  Play("Idle");
  if (engine::Transform* rig = _enemyBase->Model.get()) _originalRotation = rig->rotation();
}

// Set-up shared by dogs, tanks and turrets: a weapon changes nothing here, and subscribing is left
// to the caller. It checks no pointers, so callers must do so first.
void EnemyAttackController::InitPlain(float aScaleValue) {
  const titledata::LocalPointEnemy& p = _enemyBase->LocalPointEnemyData;
  _radiusAttack = p.radiusAttack * aScaleValue;
  _radiusDetection = p.radiusDetection;
  _damage = p.dps;
  _skillPower = p.skillPower > 0 ? p.skillPower : 1;
  _fireRate = p.unarmedFireRate / 1000;
  for (const titledata::EnemyStat& stat : p.stats) AddStat(stat.type, stat.value);
  _fieldOfView->set_Radius(_radiusDetection * aScaleValue);
  _scaleValue = aScaleValue;
}

void EnemyAttackController::Enabled(bool aValue) {
  if (_isDead) return;
  _enabled = aValue;
  if (_fieldOfView) _fieldOfView->set_enabled(aValue);
  if (!aValue) Play("Idle");
}

void EnemyAttackController::Move() {
  if (!_isDead) Play("Walk");
}
void EnemyAttackController::Idle() {
  if (!_isDead) Play("Idle");
}

void EnemyAttackController::TakeDamage(float /*aDamage*/, DamageTypes /*aDamageType*/) { QueueReceiveHitSkills(); }

void EnemyAttackController::Dead() {
  if (_isDead) return;
  // Set before OnDead is raised, so a handler that leads back here finds the enemy dead and the
  // event isn't raised twice for one death.
  _isDead = true;
  const EnemyData& data = _enemyBase->Data;
  engine::Log::Info("EnemyAttackController '" + data.UID + "' deads");
  OnDead.Invoke(data);
  if (_anim && _anim->HasParameter("IsDead")) _anim->SetBool("IsDead", true);
}

void EnemyAttackController::Revive(float /*aHealth*/) {
  if (!_isDead) return;
  _isDead = false;
  _isAttacking = false;
  _isReviving = true;
  engine::Log::Info("EnemyAttackController '" + _enemyBase->Data.UID + "' revives");
  if (_anim) {
    _anim->SetTrigger("Revive");
    if (_anim->HasParameter("IsDead")) _anim->SetBool("IsDead", false);
  }
  Invoke("FinishRevive", [this] { FinishRevive(); }, 1.0f);
}

float EnemyAttackController::DistanceToTarget() const {
  const engine::Transform* target = _target.get();
  return target ? engine::Vector3::Distance(transform().position(), target->position()) : 0;
}

void EnemyAttackController::TargetDetected(engine::Transform* aTarget) {
  if (_isDead || !aTarget || aTarget == _target.get()) return;
  _target = aTarget->ref();
  engine::GameObject& target = aTarget->gameObject();
  Health* health = target.GetComponent<Health>();
  _targetHealth = health ? health->refAs<Health>() : engine::Ref<Health>();
  CombatUnit* controller = target.GetComponent<CombatUnit>();
  _targetAttackController = controller ? controller->refAs<CombatUnit>() : engine::Ref<CombatUnit>();
  if (_canRotateTowardsTarget) RotateTowardsTarget(engine().deltaTime());
  // Ends an attack on the former target when the new one is out of range, so Update walks again;
  // in range, the running loop carries on against the new one.
  if (DistanceToTarget() > _radiusAttack) _isAttacking = false;
  if (_enabled && !_isAttacking) Play("Walk");
}

void EnemyAttackController::StopDetection() {
  if (_isDead) return;
  _target.reset();  // Health and controller stay for the hits in flight
  if (!_isAttacking) Play("Idle");
  _isAttacking = false;
  if (_canRotateTowardsTarget) RotateForward();
}

void EnemyAttackController::BattleEnd(bool /*aPlayerWonBattle*/) {
  // The field of view keeps running; nothing moves or attacks any more.
  _enabled = false;
  // Health and controller are kept, so a hit already waiting in LandHit still reaches Strike.
  _target.reset();
  _isAttacking = false;
  if (!_isDead) Play("Idle");
}

void EnemyAttackController::TurnTowards(engine::Transform& aTurned, engine::Vector3 aPoint, float aDeltaTime) {
  const engine::Vector3 to = aPoint - aTurned.position();
  const engine::Vector3 turned = engine::Vector3::RotateTowards(aTurned.forward(), to, _rotationSpeed * aDeltaTime, 0);
  aTurned.set_rotation(engine::Quaternion::LookRotation(turned));
}

void EnemyAttackController::RotateTowardsTarget(float aDeltaTime) {
  engine::Transform* target = _target.get();
  engine::Transform* rig = _enemyBase ? _enemyBase->Model.get() : nullptr;
  if (target && rig) TurnTowards(*rig, target->position(), aDeltaTime);
}

void EnemyAttackController::RotateForward() {
  if (engine::Transform* rig = _enemyBase ? _enemyBase->Model.get() : nullptr) rig->set_rotation(_originalRotation);
}

// Takes one step and returns true while the target is beyond _radiusAttack; false means in range
// and unmoved, the caller's cue to attack. Callers must have checked _target. At distance 10,
// radius 3, speed 4, scale 1 and 0.25 s, the step is 1 and 9 remain.
bool EnemyAttackController::Approach(float aDeltaTime, bool aWalkAnimation) {
  const engine::Vector3 here = transform().position();
  const engine::Vector3 there = _target->position();
  const float distance = engine::Vector3::Distance(here, there);
  if (distance <= _radiusAttack) return false;
  if (aWalkAnimation) Play("Walk");
  const float step = aDeltaTime * MoveSpeed() * _scaleValue;
  transform().set_position(step >= distance ? there : here + (there - here) / distance * step);
  return true;
}

void EnemyAttackController::StartAttacking() {
  _isAttacking = true;
  // One loop per controller: after a hold shorter than the interval, the loop still waiting
  // it out goes on at its own pace instead of a second one beside it.
  if (_attackLoop && engine().IsRoutineRunning(_attackLoop.id)) return;
  _attackLoop = StartCoroutine(AttackLoop());
}

// Tells Update to skip the frame while wire or a stun holds the enemy. Clearing _isAttacking lets
// the attack loop end at its next wake-up, unless the hold is over and StartAttacking has set the
// flag again by then.
bool EnemyAttackController::HeldStill(float aDeltaTime, bool aIdleAnimation) {
  if (_barbedWireCount <= 0 && _stunTimeLeft <= 0) return false;
  _isAttacking = false;
  if (aIdleAnimation) Play("Idle");
  // Barbed wire holds for as long as it lasts; a stun runs down meanwhile.
  if (_barbedWireCount <= 0) {
    // The stun counts down when no wire holds, so with both the stun's time starts to run after
    // the wire is gone. The frame on which it reaches zero is still a held one.
    _stunTimeLeft -= aDeltaTime;
    if (_stunTimeLeft <= 0) ShowStunMarker(false);
  }
  return true;
}

void EnemyAttackController::Update() {
  if (!_anim || !_enabled || _isDead || _isReviving || !_target.get()) return;
  const float dt = engine().deltaTime();
  if (HeldStill(dt, true)) return;
  RunSkillCooldowns(dt);
  RotateTowardsTarget(dt);
  if (!_isAttacking && !Approach(dt, true)) StartAttacking();
}

// Repeats attack and wait until _isAttacking falls or the enemy dies. While disabled it polls once
// a frame rather than ending, so it resumes when enabled again.
engine::Routine EnemyAttackController::AttackLoop() {
  while (_isAttacking && !_isDead) {
    if (!_enabled) {
      co_await engine::NextFrame{};
      continue;
    }
    // The very first pass is a pause for ranged and unarmed enemies: they idle for one interval
    // before attacking. Knives, blades and armed dogs strike at once. The flag isn't cleared here,
    // so a loop started later attacks without that wait.
    if (_firstAttack) {
      Attack();
    } else {
      _firstAttack = true;
      const std::optional<ItemData>& weapon = _enemyBase->WeaponEquipped;
      const bool melee = weapon && (weapon->TypeWeapon == ItemData::WeaponType::KNIFE ||
                                    weapon->TypeWeapon == ItemData::WeaponType::BLADE);
      const bool dogWithWeapon = _enemyBase->Type() == enemy::EnemyType::DOG && weapon;
      if (melee || dogWithWeapon) {
        Attack();
      } else {
        Play("Idle");
      }
    }
    co_await engine::WaitForSeconds{_fireRate};
  }
}

void EnemyAttackController::Attack() {
  // LandHit can drop a downed target without clearing _isAttacking, so the loop may arrive here
  // with none.
  if (!_enabled || _isDead || !_target.get()) return;
  Play("Attack");
  if (const CharacterModelBase* rig = _enemyBase->ModelBase()) {
    // Soldiers and dogs sound only where a settings pop-up lets them.
    if (const WeaponModel* weapon = rig->WeaponModel()) PlayShotFeedback(weapon->Muzzle(), weapon->Sfx(), false);
  }
  OnAttack.Invoke(_enemyBase->Data);
  StartCoroutine(LandHit());
}

engine::Routine EnemyAttackController::LandHit() {
  co_await engine::WaitForSeconds{kHitDelay};
  // Whatever target is remembered now, not the one attacked.
  Health* health = _targetHealth.get();
  if (!health) co_return;
  float dealt = 0;
  const bool down =
      Strike(_targetAttackController.get(), health, _damageType == ItemData::DamageType::CHEMICAL, false, &dealt);
  std::ostringstream text;
  text << "Enemy '" << _enemyBase->Data.UID << "' generate damage: " << dealt << ", to '" << health->gameObject().name()
       << "'";
  engine::Log::Info(text.str());
  // Dropping all three makes later hits in flight end at the check above and leaves Update idle
  // until a new target is detected.
  if (down) {
    _target.reset();
    _targetHealth.reset();
    _targetAttackController.reset();
  }
}

// ---- assault soldiers

void EnemyAttackControllerAssault::Update() {
  if (!_anim || !_enabled || _isDead || _isReviving || !_target.get()) return;
  const float dt = engine().deltaTime();
  if (HeldStill(dt, true)) return;
  // No cooldowns: as the enemy was built.
  RotateTowardsTarget(dt);
  if (!_isAttacking && !Approach(dt, false)) StartAttacking();
}

// ---- dogs

void EnemyAttackControllerDog::Init(float aScaleValue) {
  if (!_enemyBase || !_fieldOfView) return;
  InitPlain(aScaleValue);
  if (!_anim) _anim = GetComponent<engine::Animator>();
  Subscribe(false, true);
  Play("Idle");
  // The dog turns its whole body rather than the rig, so the pose to return to is the transform's
  // own.
  _originalRotation = transform().rotation();
}

void EnemyAttackControllerDog::RotateTowardsTarget(float aDeltaTime) {
  if (engine::Transform* target = _target.get()) TurnTowards(transform(), target->position(), aDeltaTime);
}

void EnemyAttackControllerDog::RotateForward() { transform().set_rotation(_originalRotation); }

// ---- tanks and turrets

void EnemyAttackControllerTank::Init(float aScaleValue) {
  // Fetches no animator, and so the tank's Update, unlike the base one, doesn't ask for one; with
  // no Revive handler it has no reviving state to wait for either.
  if (!_enemyBase || !_fieldOfView) return;
  InitPlain(aScaleValue);
  Subscribe(false, false);
  if (engine::Transform* rig = _enemyBase->Model.get()) _originalRotation = rig->rotation();
}

void EnemyAttackControllerTurret::Init(float aScaleValue) {
  if (!_enemyBase || !_fieldOfView) return;
  InitPlain(aScaleValue);
  Subscribe(false, false);
}

void EnemyAttackControllerTank::Update() {
  if (!_enabled || _isDead || !_target.get()) return;
  const float dt = engine().deltaTime();
  if (HeldStill(dt, false)) return;
  RotateTowardsTarget(dt);
  if (_isAttacking) return;
  // Range is tested before Moves(), so a kind that stays put still fires at what comes near.
  if (DistanceToTarget() <= _radiusAttack) {
    StartAttacking();
  } else if (Moves()) {
    Approach(dt, false);
  }
}

void EnemyAttackControllerTank::Attack() {
  if (!_enabled || _isDead || !_target.get()) return;
  PlayShotFeedback(_muzzle.get(), _attackSfx, true);
  StartCoroutine(LandHit());
}

void EnemyAttackControllerTank::RotateTowardsTarget(float aDeltaTime) {
  engine::Transform* target = _target.get();
  engine::Transform* turret = _turretRotator.get();
  if (!target || !turret) return;
  // Horizontal aim only.
  engine::Vector3 aim = target->position();
  // Raised or lowered to the turret's own height: with the turret at y 2 and the target at y 0 the
  // aim point is at y 2, so the turret doesn't pitch.
  aim.y = turret->position().y;
  TurnTowards(*turret, aim, aDeltaTime);
}

}  // namespace burrow
