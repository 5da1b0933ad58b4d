/*
 * Runs one explorer's fight: Init turns unit data, training rows, weapon and outfit into combat
 * numbers and subscribes to health, sight and battle-end events. The sight events set or clear the
 * target, and Update then walks towards it, settles into range and calls Attack at the weapon's
 * interval. Death, revival, stun and the battle's end are flags or timers that Update checks
 * before anything else. Awake must have found FieldOfView and Health before Init, and
 * Enabled(true) must follow before Update acts.
 */
#include "dwellers/CharacterAttackController.h"

#include <algorithm>
#include <cmath>

#include "core/GameEvents.h"
#include "dwellers/CharacterAnimatorManager.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterModelBase.h"
#include "dwellers/FieldOfView.h"
#include "dwellers/Health.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

// Clamps the index into the table: -1 gives the first row and 40 gives the last. An empty table
// gives a default row, so callers need no check of their own.
DwellerTrainingSettingsData::TrainingSetting RowOrLast(const std::vector<DwellerTrainingSettingsData::TrainingSetting>& rows,
                                                       int index) {
  if (rows.empty()) return {};
  return rows[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(rows.size()) - 1))];
}
}  // namespace

// A missing component ends the setup early and leaves its pointer null, which later makes Init
// return without doing anything.
void CharacterAttackController::Awake() {
  FindSkillsParticles();
  _fieldOfView = GetComponent<FieldOfView>();
  if (!_fieldOfView) {
    engine::Log::Error("ERROR: Character Attack Controller without <i>FieldOfView</i> component assigned!");
    return;
  }
  _health = GetComponent<Health>();
  if (!_health) {
    engine::Log::Error("ERROR: Character Attack Controller without <i>Health</i> component assigned!");
    return;
  }
  _ownSideMask = engine::LayerMask::GetMask({"PlayerBattleUnit"});
  AudioSource();
}

void CharacterAttackController::Start() {
  // Fills in the animator only if neither the scene nor Init has supplied one.
  if (!_anim && _characterBase && _characterBase->Animator()) {
    _anim = _characterBase->Animator();
    Play("Idle");
  }
}

void CharacterAttackController::OnDestroy() {
  // Init sets this flag just before its first subscription, so without it there is nothing to
  // remove.
  if (!_subscribed) return;
  if (_health) {
    _health->OnTakeDamage.Remove(this, &CharacterAttackController::TakeDamage);
    _health->OnDead.Remove(this, &CharacterAttackController::Dead);
    _health->OnRevive.Remove(this, &CharacterAttackController::Revive);
  }
  if (_fieldOfView) {
    _fieldOfView->OnDetectNewTarget.Remove(this, &CharacterAttackController::TargetDetected);
    _fieldOfView->OnStopDetecting.Remove(this, &CharacterAttackController::StopDetection);
  }
  GameEvents::BattleEnd.Remove(this, &CharacterAttackController::BattleEnd);
}

// The character's unit wins; the one handed over serves when there is no character or it has no
// unit yet. May return null.
const UnitInfoData* CharacterAttackController::Unit() const {
  if (_characterBase && _characterBase->UnitInfo()) return _characterBase->UnitInfo().get();
  return _unitInfo.get();
}
// A character's answer is final: if it carries no weapon the explorer is unarmed, even with
// _weapon set. ClothItem follows the same rule.
const std::optional<ItemData>& CharacterAttackController::WeaponItem() const {
  return _characterBase ? _characterBase->Weapon() : _weapon;
}
const std::optional<ItemData>& CharacterAttackController::ClothItem() const {
  return _characterBase ? _characterBase->Cloth() : _cloth;
}

CharacterModelBase* CharacterAttackController::ModelRig() const {
  if (_characterBase) return _characterBase->ModelBase();
  return _modelBase.get();
}

// The transform that gets rotated: the character's model if there is one, otherwise the whole
// object. Movement in Update goes to the object itself in both cases.
engine::Transform& CharacterAttackController::Rig() const {
  if (_characterBase && _characterBase->Model()) return _characterBase->Model()->transform();
  return transform();
}

CharacterAttackController::TrainingRow CharacterAttackController::Row(int aIndex) const {
  // The player's table is read only while _fighterTable is empty, so a table handed over takes
  // precedence even with player data running.
  if (const PlayerData* player = PlayerData::Instance(); player && _fighterTable.empty()) {
    return RowOrLast(player->TrainingSettings.ServerSettings, aIndex);
  }
  return RowOrLast(_fighterTable, aIndex);
}

bool CharacterAttackController::MeleeWeapon() const {
  return _currentWeapon && (_currentWeapon->TypeWeapon == ItemData::WeaponType::KNIFE ||
                            _currentWeapon->TypeWeapon == ItemData::WeaponType::BLADE);
}

void CharacterAttackController::Play(const char* state) {
  _playedState = state;
  if (_anim) _anim->Play(state);
}

// Order matters here: base numbers come first, the weapon then overrides some of them, and the
// scale is applied to the final attack radius. Without a unit nothing is subscribed and the
// explorer stays inert.
void CharacterAttackController::Init(float aScaleValue, bool aCheckTrainingLevel) {
  if (!_health || !_fieldOfView) return;
  const UnitInfoData* unit = Unit();
  if (!unit) {
    engine::Log::Error("CharacterAttackController: Init without a dweller");
    return;
  }
  const UnitData& data = unit->BaseData;
  _subscribed = true;
  _health->OnTakeDamage.Add(this, &CharacterAttackController::TakeDamage);
  if (!_anim && _characterBase) _anim = _characterBase->Animator();
  _speed = data.BattleSpeedMovement;
  _radiusDetection = data.InitialRadiusDetection;
  _radiusAttack = data.InitialRadiusAttack;
  if (aCheckTrainingLevel) {
    // The row after the current level's: index = level.
    const TrainingRow row = Row(unit->TrainingLevel);
    _damage = static_cast<float>(row.newInitialDPS);
    _skillPower = row.skillPower;
  } else {
    _damage = static_cast<float>(data.InitialDamage);
    _skillPower = data.initialSkillPower;
  }
  // Only a weapon brings chemical damage, so an unarmed explorer has none.
  _chemicalDamage = 0;
  // Milliseconds to seconds: 1500 becomes an interval of 1.5 seconds between attacks, so a larger
  // value means slower attacks.
  _fireRate = static_cast<float>(data.InitialFireRate) / 1000;
  // A copy, so MeleeWeapon and the numbers below keep describing this weapon until Init runs
  // again.
  _currentWeapon = WeaponItem();
  if (_currentWeapon) {
    SetAnimatorBasedOnWeaponEquiped();
    _radiusAttack = _currentWeapon->RadiusAttack;
    _fireRate = static_cast<float>(_currentWeapon->FireRate) / 1000;
    // Replaces the training row's damage instead of adding to it; the skill power from the row
    // stays.
    _damage = static_cast<float>(_currentWeapon->Damage);
    _chemicalDamage = static_cast<float>(_currentWeapon->ChemicalDamage);
    _chemicalKnowledgeFactor = _currentWeapon->ChemicalKnowledgeFactor;
    for (const ItemData::Stat& stat : _currentWeapon->Stats) AddStat(stat.type, static_cast<float>(stat.value));
    for (const catalog::Skill& skill : _currentWeapon->Skills) AddSkill(skill);
  }
  // Brings ranges into the scene's units: a radius of 3 at scale 10 reaches 30. Update scales the
  // walking speed by the same factor.
  _radiusAttack *= aScaleValue;
  _fieldOfView->set_Radius(_radiusDetection * aScaleValue);
  _fieldOfView->OnDetectNewTarget.Add(this, &CharacterAttackController::TargetDetected);
  _fieldOfView->OnStopDetecting.Add(this, &CharacterAttackController::StopDetection);
  _scaleValue = aScaleValue;

  // Health from the current level's row: index = level - 1.
  float max = aCheckTrainingLevel ? static_cast<float>(Row(unit->TrainingLevel - 1).newInitialMaxHealth)
                                  : static_cast<float>(data.InitialHealth);
  float current = static_cast<float>(unit->Health);
  if (const std::optional<ItemData>& cloth = ClothItem()) {
    // Defense raises both values, so the outfit adds real health and not just headroom: 250 of 300
    // with a defense of 20 becomes 270 of 320.
    max += cloth->Defense;
    current += cloth->Defense;
    for (const ItemData::Stat& stat : cloth->Stats) AddStat(stat.type, static_cast<float>(stat.value));
  }
  _health->SetInitialHealth(current, max);
  _health->OnDead.Add(this, &CharacterAttackController::Dead);
  _health->OnRevive.Add(this, &CharacterAttackController::Revive);
  Play("Idle");
  GameEvents::BattleEnd.Add(this, &CharacterAttackController::BattleEnd);
  // StopDetection turns the rig back to this once the target is lost.
  _originalRotation = Rig().rotation();
}

void CharacterAttackController::SetAnimatorBasedOnWeaponEquiped() {
  if (!_anim || !_animatorManager) return;
  const std::optional<ItemData>& weapon = WeaponItem();
  _anim->SetController(weapon ? _animatorManager->GetAnimator(weapon->TypeWeapon) : _animatorManager->NoWeapon());
}

void CharacterAttackController::Enabled(bool aValue) {
  _enabled = aValue;
  if (_fieldOfView) _fieldOfView->set_enabled(aValue);
  // A dead explorer keeps its death animation when it is switched off.
  if (!aValue && !_isDead) Play("Idle");
}

void CharacterAttackController::ReceiveStunSkill(float aSeconds) { CombatUnit::ReceiveStunSkill(aSeconds); }

void CharacterAttackController::TakeDamage(float /*aDamage*/, DamageTypes /*aDamageType*/) { QueueReceiveHitSkills(); }

void CharacterAttackController::Dead() {
  // Keeps one death from being announced twice; Revive clears the flag, so a later death counts
  // again.
  if (_isDead) return;
  _isDead = true;
  const UnitInfoData* unit = Unit();
  const std::string uid = unit ? unit->UID : std::string();
  engine::Log::Info("<color=blue>Unit '" + uid + "' has died</color> - CharacterAttackController");
  // Not every controller need have this parameter, so it is checked before being set.
  if (_anim && _anim->HasParameter("IsDead")) _anim->SetBool("IsDead", true);
  if (unit) OnDead.Invoke(*unit);
}

void CharacterAttackController::Revive(float /*aHealth*/) {
  if (!_isDead) return;
  // Holds Update back until FinishRevive runs one second later, so the explorer neither moves nor
  // attacks in the meantime.
  _isReviving = true;
  _isAttacking = false;
  _isDead = false;
  const UnitInfoData* unit = Unit();
  engine::Log::Info("<color=blue>Unit '" + (unit ? unit->UID : std::string()) +
                    "' has been revived</color> - CharacterAttackController");
  if (_anim) {
    _anim->SetTrigger("Revive");
    if (_anim->HasParameter("IsDead")) _anim->SetBool("IsDead", false);
  }
  Invoke("FinishRevive", [this] { FinishRevive(); }, 1.0f);
}

void CharacterAttackController::TargetDetected(engine::Transform* aTarget) {
  // Reporting the current target again changes nothing, so an attack under way is not interrupted.
  if (_isDead || _battleHasEnded || !aTarget || aTarget == _target.get()) return;
  _target = aTarget->ref();
  engine::GameObject& target = aTarget->gameObject();
  Health* health = target.GetComponent<Health>();
  // A target may lack Health or a CombatUnit; the reference is then emptied so that it can't still
  // point at the previous target's.
  _targetHealth = health ? health->refAs<Health>() : engine::Ref<Health>();
  CombatUnit* controller = target.GetComponent<CombatUnit>();
  _targetAttackController = controller ? controller->refAs<CombatUnit>() : engine::Ref<CombatUnit>();
  if (_canRotateTowardsTarget) RotateTowardsTarget(engine().deltaTime());
  // A new target within reach keeps the attacking state, so the explorer goes on without the
  // settling frame in Update. One out of reach clears it and starts the walk.
  if (engine::Vector3::Distance(transform().position(), aTarget->position()) > _radiusAttack) _isAttacking = false;
  if (_enabled && !_isAttacking) Play("Walk");
}

void CharacterAttackController::StopDetection() {
  if (_isDead || _battleHasEnded) return;
  _target.reset();
  _targetHealth.reset();
  _targetAttackController.reset();
  if (!_isAttacking) Play("Idle");
  _isAttacking = false;
  // Drops the rest of the current interval, so the next target doesn't inherit the wait.
  _remainingTimeToAttack = 0;
  if (_canRotateTowardsTarget) Rig().set_rotation(_originalRotation);
}

void CharacterAttackController::BattleEnd(bool /*aPlayerWonBattle*/) {
  _battleHasEnded = true;
  _enabled = false;
  if (_fieldOfView) _fieldOfView->set_enabled(false);
  _target.reset();
  _targetHealth.reset();
  _targetAttackController.reset();
  _isAttacking = false;
  // Only the living return to idle; the fallen keep their pose.
  if (_health && _health->CurrentHealth() > 0) Play("Idle");
}

void CharacterAttackController::RotateTowardsTarget(float aDeltaTime) {
  engine::Transform* target = _target.get();
  if (!target) return;
  engine::Transform& rig = Rig();
  const engine::Vector3 to = target->position() - rig.position();
  // Turns by at most the rotation speed times the frame's time, so a large angle takes several
  // frames. The final zero forbids any change in the vector's length.
  const engine::Vector3 turned = engine::Vector3::RotateTowards(rig.forward(), to, _rotationSpeed * aDeltaTime, 0);
  rig.set_rotation(engine::Quaternion::LookRotation(turned));
}

void CharacterAttackController::Update() {
  if (_battleHasEnded || (_characterBase && !_anim) || !_enabled || _isDead || _isReviving) return;
  const float dt = engine().deltaTime();
  // The stun returns before the cooldowns and the attack timer are touched, so both freeze and
  // resume where they stopped. The frame that uses up the stun still does nothing else.
  if (_stunTimeLeft > 0) {
    _isAttacking = false;
    Play("Idle");
    _stunTimeLeft -= dt;
    if (_stunTimeLeft <= 0) ShowStunMarker(false);
    return;
  }
  RunSkillCooldowns(dt);
  // Runs before the target check, so the interval keeps elapsing while there is no target.
  if (_remainingTimeToAttack > 0) _remainingTimeToAttack = std::clamp(_remainingTimeToAttack - dt, 0.0f, _fireRate);
  engine::Transform* target = _target.get();
  if (!target) return;
  if (_canRotateTowardsTarget) RotateTowardsTarget(dt);
  const engine::Vector3 here = transform().position();
  const engine::Vector3 there = target->position();
  const float distance = engine::Vector3::Distance(here, there);
  if (distance > _radiusAttack) {
    const float step = dt * _speed * _scaleValue;
    // The last step lands on the target's position instead of passing it. The explorer stops as
    // soon as a step brings it within the radius, so it can end up a little inside.
    transform().set_position(step >= distance ? there : here + (there - here) / distance * step);
    return;
  }
  // The first frame in range only switches from walking to idle; the earliest attack comes in the
  // next one.
  if (!_isAttacking) {
    _isAttacking = true;
    Play("Idle");
    return;
  }
  if (_remainingTimeToAttack > 0) return;
  // Happens once in the explorer's life, as the flag is never cleared: a ranged or unarmed fighter
  // waits a full interval before its first attack, while a knife or blade strikes right away.
  if (!_firstAttack) {
    _firstAttack = true;
    if (!MeleeWeapon()) {
      _remainingTimeToAttack = _fireRate;
      Play("Idle");
      return;
    }
  }
  Attack();
}

void CharacterAttackController::Attack() {
  if (_battleHasEnded || !enabled() || _isDead || !_target.get()) return;
  // Set before the strike, so the next interval counts from this attack.
  _remainingTimeToAttack = _fireRate;
  Play("Attack");
  if (const CharacterModelBase* rig = ModelRig()) {
    if (const WeaponModel* weapon = rig->WeaponModel()) PlayShotFeedback(weapon->Muzzle(), weapon->Sfx(), true);
  }
  if (_canDebug) {
    const UnitInfoData* unit = Unit();
    engine::Log::Info("<color=yellow> Character <i>'" + (unit ? unit->UID : std::string()) + "'</i> Attacks</color>");
  }
  const bool down = Strike(_targetAttackController.get(), _targetHealth.get(), _chemicalDamage > 0, true);
  // Forgetting a downed target leaves Update with nothing to do until sight reports another. The
  // attacking state is kept for that next target.
  if (down) {
    _target.reset();
    _targetHealth.reset();
    _targetAttackController.reset();
  }
}

}  // namespace burrow
