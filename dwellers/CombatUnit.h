#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/CatalogSkill.h"
#include "core/CConstants.h"
#include "engine/Effects.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/Physics.h"
#include "engine/Ref.h"
#include "platform/Audio.h"

namespace burrow {

class CBattleUnitSkillsParticles;
class Health;

// One hit that reached a unit's Health, as a battle's record and tests read it.
struct HitRecord {
  std::string attacker;  // object names
  std::string target;
  CConstants::DamageTypes kind = CConstants::DamageTypes::NORMAL;
  float damage = 0;
  int64_t frame = 0;
  friend bool operator==(const HitRecord&, const HitRecord&) = default;
};

// The hits of the running battle, kept only while recording.
struct HitLog {
  static void Start();
  static void Stop();
  static bool Recording();
  static const std::vector<HitRecord>& Entries();
  static void Add(HitRecord record);
};

// The combat stats and skills that both sides carry and the damage model that reads them on
// attacker and target alike. Explorers and enemies derive their controllers from it.
class CombatUnit : public engine::Component {
 public:
  using DamageTypes = CConstants::DamageTypes;

  // The fight's own generator, apart from the game's shared one, so that the rest of the
  // game drawing meanwhile leaves a seeded battle as it was. The battle seeds it at set-up.
  static engine::Rng& Random();

  // Boosts start at 1; stats add to that.
  float _skillPower = 1;
  float _evasionBoost = 1;
  float _armorBoost = 1;
  float _chemicalArmorBoost = 1;
  float _criticalChanceBoost = 1;
  float _damageBoost = 1;
  float _chemicalDamageBoost = 1;
  float _chemicalKnowledge = 1;
  float _damage = 0;
  float _chemicalDamage = 0;
  float _chemicalKnowledgeFactor = 0;
  float _fireRate = 0;
  float _radiusAttack = 0;
  float _radiusDetection = 0;
  float _splashDamageRadio = 8.6f;
  float _stunTimeLeft = 0;
  float _scaleValue = 1;

  std::vector<catalog::Skill> _doDamageTriggerSkills;
  std::vector<float> _doDamageSkillsCooldowns;
  std::vector<catalog::Skill> _receiveDamageTriggerSkills;
  std::vector<float> _receiveDamageSkillsCooldowns;
  std::vector<int> _receiveDamageSkillsIndexQueue;
  std::vector<catalog::Skill> _onlyCooldownTriggerSkills;
  std::vector<float> _onlyCooldownSkillsCooldowns;
  std::vector<int> _onlyCooldownSkillsIndexQueue;

  // The fraction added to every hit of this unit (explorers only; enemies have none).
  float MotivationalSpeechEffect() const { return _motivationalSpeechEffect; }
  void set_MotivationalSpeechEffect(float value) { _motivationalSpeechEffect = value; }

  // The battle tells the units who is on their side: the living and the fallen, for the
  // heal and revive skills.
  std::function<std::vector<Health*>()> _aliveAllies;
  std::function<std::vector<Health*>()> _deadAllies;

  virtual void ReceiveStunSkill(float aSeconds);
  // Spreads to this unit's own side around it (not to itself).
  virtual void ReceiveSplashDamageSkill(float aDamage, DamageTypes aDamageType);

  // One of the seven stat ids adds its value to its boost; false for any other type.
  bool AddStat(std::string_view aType, float aValue);
  // Filed under its trigger type with a full cooldown; other trigger types are dropped.
  void AddSkill(const catalog::Skill& aSkill);

 protected:
  // The layer mask of this unit's own side, where a splash it receives spreads.
  int _ownSideMask = 0;

  // Lowers every cooldown by `aDeltaTime`; a cooldown-only skill that runs out rolls its
  // chance and starts again.
  void RunSkillCooldowns(float aDeltaTime);
  // On being hit: the receive-hit skills that are ready roll their chance.
  void QueueReceiveHitSkills();
  // The whole hit on `target` (its controller may be missing), ending in its Health.
  // Returns true when the target is down afterwards.
  // `aDealt`, when given, receives the damage handed to the Health.
  bool Strike(CombatUnit* aTarget, Health* aTargetHealth, bool aChemical, bool aMotivated, float* aDealt = nullptr);
  // The unit's skill feedback, when it carries one; the controllers find it when they wake.
  void FindSkillsParticles();
  void ShowStunMarker(bool aShown);
  // A shot's feedback: the muzzle particles when there are any, and the sound once on this
  // unit's own source while the player's effects are on. `aSoundWithoutSettings`: whether
  // it sounds in a scene without a settings pop-up.
  void PlayShotFeedback(engine::ParticleSystem* aMuzzle, const std::string& aSfx, bool aSoundWithoutSettings);
  // The unit's own source, made on first use when the unit has none.
  platform::IAudioSource* AudioSource();

  std::shared_ptr<platform::IAudioSource> _audioSource;
  engine::Ref<CBattleUnitSkillsParticles> _skillsParticlesManager;

 private:
  void DoHitSkill(const catalog::Skill& aSkill, CombatUnit& aTarget, float aDamage, DamageTypes aDamageType);
  static void HealOrRevive(const std::vector<Health*>& aCandidates, float aAmount, bool aRevive);

  float _motivationalSpeechEffect = 0;
  std::vector<const catalog::Skill*> _collected;
  std::vector<engine::SphereCollider*> _splashHits;
  bool _warnedBareNeighbour = false;
};

// Both ends of a [0, 1] draw count; evasion is drawn first, then the critical roll.
namespace damage {
float EvasionChance(float aAttackerSkillPower, float aTargetSkillPower, float aTargetEvasionBoost);
float CriticalChance(float aAttackerSkillPower, float aAttackerCriticalBoost, float aTargetSkillPower);
// The damage left after a defence of `aDefence` against an attacker's skill power.
float AfterDefence(float aBase, float aAttackerSkillPower, float aDefence);
}  // namespace damage

}  // namespace burrow
