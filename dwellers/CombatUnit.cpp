/*
 * Resolves a blow from one unit to another, with the skills it sets off. Strike collects the ready
 * skills, rolls evasion and then a critical, applies the target's defence, runs the skills and
 * finally hands the damage to the target's Health. Skills set off by being hit or by time wait as
 * indexes in queues until the unit's next Strike. Splash damage bypasses Strike: the unit it lands
 * on passes it to its neighbours without any roll. Units share one random generator and one hit
 * log, so the order of calls affects both.
 */
#include "dwellers/CombatUnit.h"

#include <utility>

#include "dwellers/Health.h"
#include "dwellers/SkillsParticles.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "player/PlayerData.h"
#include "ui/services/SoundFxManager.h"

namespace burrow {

// The generator is created on the first call and shared by all units. A draw added, removed or
// moved anywhere in the fight shifts every later result of a seeded battle.
engine::Rng& CombatUnit::Random() {
  static engine::Rng random;
  return random;
}

namespace {
struct HitLogState {
  bool recording = false;
  std::vector<HitRecord> entries;
};
HitLogState& LogState() {
  static HitLogState state;
  return state;
}

// Covers the physical and the chemical critical alike; a splash is halved for both.
bool Critical(CConstants::DamageTypes kind) {
  return kind == CConstants::DamageTypes::CRITICAL || kind == CConstants::DamageTypes::CHEMICAL_CRITICAL;
}
}  // namespace

void HitLog::Start() {
  LogState().recording = true;
  LogState().entries.clear();
}
// The entries outlive Stop and can be read until the next Start clears them.
void HitLog::Stop() { LogState().recording = false; }
bool HitLog::Recording() { return LogState().recording; }
// This is the live list, not a copy. A later Add may move its records, so don't keep a reference
// to one across a hit.
const std::vector<HitRecord>& HitLog::Entries() { return LogState().entries; }
void HitLog::Add(HitRecord record) {
  if (LogState().recording) LogState().entries.push_back(std::move(record));
}

namespace damage {
// With a = 10, s = 10, v = 1 the divisor is 10 + 10 * (1 - 10/11) = 10.91, giving 1/12. A much
// stronger attacker makes the result negative, which no roll can meet, so nothing is evaded.
float EvasionChance(float a, float s, float v) { return 1 - a / (s + s * (1 - s / (s + v))); }
// With a = 10, boost = 1, t = 10 this is 1 - 10/11 = 1/11. It turns negative once t exceeds a +
// boost, and then no critical can occur.
float CriticalChance(float a, float boost, float t) { return 1 - t / (a + boost); }
float AfterDefence(float base, float a, float defence) {
  // `h` is the share taken away. Base 21 with a = 10 against defence 11 loses 1/11 and leaves
  // 19.09. With a = 30 the share is negative and the base is returned unchanged, so a weak defence
  // can't raise damage.
  const float h = 1 - a / defence;
  return h > 0 ? base - base * h : base;
}
}  // namespace damage

bool CombatUnit::AddStat(std::string_view aType, float aValue) {
  float* boost = nullptr;
  if (aType == "armor") boost = &_armorBoost;
  else if (aType == "chemicalArmor") boost = &_chemicalArmorBoost;
  else if (aType == "criticalChance") boost = &_criticalChanceBoost;
  else if (aType == "damage") boost = &_damageBoost;
  else if (aType == "chemicalDamage") boost = &_chemicalDamageBoost;
  else if (aType == "chemicalKnowledge") boost = &_chemicalKnowledge;
  else if (aType == "evasion") boost = &_evasionBoost;
  if (!boost) return false;
  *boost += aValue;
  return true;
}

// Skill and cooldown are pushed as a pair, and the same index joins them everywhere. The queues
// store that index too, so entries can't be removed or reordered on one side alone.
void CombatUnit::AddSkill(const catalog::Skill& aSkill) {
  if (aSkill.triggerType == "doHit") {
    _doDamageTriggerSkills.push_back(aSkill);
    _doDamageSkillsCooldowns.push_back(aSkill.cooldown);
  } else if (aSkill.triggerType == "receiveHit") {
    _receiveDamageTriggerSkills.push_back(aSkill);
    _receiveDamageSkillsCooldowns.push_back(aSkill.cooldown);
  } else if (aSkill.triggerType == "cooldown") {
    _onlyCooldownTriggerSkills.push_back(aSkill);
    _onlyCooldownSkillsCooldowns.push_back(aSkill.cooldown);
  }
}

void CombatUnit::RunSkillCooldowns(float aDeltaTime) {
  // These run on below zero: any value of zero or less means ready, and the skill stays ready
  // until a successful roll.
  for (float& c : _doDamageSkillsCooldowns) c -= aDeltaTime;
  for (float& c : _receiveDamageSkillsCooldowns) c -= aDeltaTime;
  for (size_t i = 0; i < _onlyCooldownSkillsCooldowns.size(); ++i) {
    float& c = _onlyCooldownSkillsCooldowns[i];
    c -= aDeltaTime;
    if (c > 0) continue;
    if (Random().Value() < _onlyCooldownTriggerSkills[i].chance) {
      _onlyCooldownSkillsIndexQueue.push_back(static_cast<int>(i));
    }
    // The cooldown restarts whether or not the roll succeeded, unlike for the other two triggers.
    // Overshoot is dropped: 0.1 left and a step of 0.3 restart at the full value. If no Strike
    // comes in between, an index can be queued twice and then runs twice.
    c = _onlyCooldownTriggerSkills[i].cooldown;
  }
}

void CombatUnit::QueueReceiveHitSkills() {
  for (size_t i = 0; i < _receiveDamageTriggerSkills.size(); ++i) {
    if (_receiveDamageSkillsCooldowns[i] > 0) continue;
    // A failed roll leaves the skill ready, so the next hit rolls again. A chance above 1 succeeds
    // at every roll.
    if (Random().Value() < _receiveDamageTriggerSkills[i].chance) {
      _receiveDamageSkillsIndexQueue.push_back(static_cast<int>(i));
      _receiveDamageSkillsCooldowns[i] = _receiveDamageTriggerSkills[i].cooldown;
    }
  }
}

platform::IAudioSource* CombatUnit::AudioSource() {
  if (!_audioSource) {
    platform::AudioSourceSettings settings;
    settings.name = gameObject().name();
    settings.spatialBlend = 1;  // heard from where the unit stands
    _audioSource = platform::Audio::Current().CreateSource(settings);
  }
  return _audioSource.get();
}

void CombatUnit::PlayShotFeedback(engine::ParticleSystem* aMuzzle, const std::string& aSfx,
                                  bool aSoundWithoutSettings) {
  if (aMuzzle) aMuzzle->Play();
  if (aSfx.empty()) return;
  const std::optional<bool> on =
      SoundFxManager::settingsSfx ? SoundFxManager::settingsSfx() : std::optional<bool>();
  // Without a settings hook, or when it gives no answer, `on` is empty and the caller's flag
  // decides; otherwise the player's setting wins.
  if (on ? !*on : !aSoundWithoutSettings) return;
  if (platform::IAudioSource* source = AudioSource()) {
    // The position is copied at each shot, since the unit may have moved since the source was made
    // or last used.
    source->set_position(transform().position());
    source->PlayOneShot(aSfx, 1);
  }
}

bool CombatUnit::Strike(CombatUnit* aTarget, Health* aTargetHealth, bool aChemical, bool aMotivated, float* aDealt) {
  engine::Rng& random = Random();
  // The list holds pointers into the skill vectors, so those vectors must not change until this
  // Strike has run its skills.
  _collected.clear();
  for (size_t i = 0; i < _doDamageTriggerSkills.size(); ++i) {
    if (_doDamageSkillsCooldowns[i] > 0) continue;
    if (random.Value() < _doDamageTriggerSkills[i].chance) {
      _collected.push_back(&_doDamageTriggerSkills[i]);
      _doDamageSkillsCooldowns[i] = _doDamageTriggerSkills[i].cooldown;
    }
  }
  for (int i : _receiveDamageSkillsIndexQueue) _collected.push_back(&_receiveDamageTriggerSkills[i]);
  for (int i : _onlyCooldownSkillsIndexQueue) _collected.push_back(&_onlyCooldownTriggerSkills[i]);
  _receiveDamageSkillsIndexQueue.clear();
  _onlyCooldownSkillsIndexQueue.clear();

  // The shortcut keeps this raw value, without boosts, defence or rolls.
  float damage = aChemical ? _chemicalDamage : _damage;
  DamageTypes kind = aChemical ? DamageTypes::CHEMICAL : DamageTypes::NORMAL;
  const PlayerData* player = PlayerData::Instance();
  const bool shortcut = !aTarget || (player && player->FTUEInProgress());
  if (!shortcut) {
    const CombatUnit& t = *aTarget;
    const float evasion = damage::EvasionChance(_skillPower, t._skillPower, t._evasionBoost);
    // The roll is drawn even when a collected skill already rules out evasion, which keeps the
    // sequence of draws the same in both cases.
    const float evadeRoll = random.Value();
    if (evadeRoll <= evasion && _collected.empty()) {
      damage = 0;
      kind = DamageTypes::EVADED;
    } else {
      const bool critical = random.Value() <= damage::CriticalChance(_skillPower, _criticalChanceBoost, t._skillPower);
      float base = 0;
      float defence = 0;
      if (aChemical) {
        base = _chemicalDamage + _chemicalDamageBoost;
        // With chemical damage 20, boost 1, knowledge 3 and factor 2 the base is 21 + 6 = 27.
        if (_chemicalKnowledge > 0 && _chemicalKnowledgeFactor > 0) base += _chemicalKnowledge * _chemicalKnowledgeFactor;
        defence = t._skillPower + t._chemicalArmorBoost;
        kind = critical ? DamageTypes::CHEMICAL_CRITICAL : DamageTypes::CHEMICAL;
      } else {
        base = _damage + _damageBoost;
        defence = t._skillPower + t._armorBoost;
        kind = critical ? DamageTypes::CRITICAL : DamageTypes::NORMAL;
      }
      // Doubling comes before the defence, but the defence takes a proportion, so the final damage
      // doubles too.
      if (critical) base *= 2;
      damage = damage::AfterDefence(base, _skillPower, defence);
      if (aMotivated) damage += _motivationalSpeechEffect * damage;
      // A skill may end the target's object; the list was built before any of them ran.
      for (const catalog::Skill* skill : _collected) DoHitSkill(*skill, *aTarget, damage, kind);
    }
  }
  // Set before the Health check, so the caller gets a value without a Health as well; an evaded
  // blow reports 0.
  if (aDealt) *aDealt = damage;
  if (!aTargetHealth) return false;
  // Skills have run by now and may have brought the target down. Such a blow is still passed to
  // TakeDamage but leaves no record.
  if (aTargetHealth->CurrentHealth() > 0) {
    HitLog::Add({gameObject().name(), aTargetHealth->gameObject().name(), kind, damage,
                 engine::Engine::Current().frameCount()});
  }
  aTargetHealth->TakeDamage(damage, kind);
  return aTargetHealth->CurrentHealth() <= 0;
}

void CombatUnit::DoHitSkill(const catalog::Skill& aSkill, CombatUnit& aTarget, float aDamage, DamageTypes aDamageType) {
  if (aSkill.type == "stun") {
    aTarget.ReceiveStunSkill(aSkill.duration + _chemicalKnowledge * aSkill.skillKnowledgeFactor);
  } else if (aSkill.type == "splashDamage") {
    aTarget.ReceiveSplashDamageSkill(
        (aSkill.effectPercentage * 100 + aSkill.skillKnowledgeFactor * _chemicalKnowledge) * aDamage / 100, aDamageType);
  } else if (aSkill.type == "heal") {
    std::vector<Health*> hurt;
    // The healer is left out of its own candidates, as are allies at full health.
    const Health* own = GetComponent<Health>();
    if (_aliveAllies) {
      for (Health* h : _aliveAllies()) {
        if (h && h != own && h->CurrentHealth() < h->MaxHealth()) hurt.push_back(h);
      }
    }
    HealOrRevive(hurt, _chemicalKnowledge * aSkill.skillKnowledgeFactor + static_cast<float>(aSkill.health), false);
  } else if (aSkill.type == "revive") {
    std::vector<Health*> dead;
    if (_deadAllies) {
      for (Health* h : _deadAllies()) {
        if (h) dead.push_back(h);
      }
    }
    HealOrRevive(dead, _chemicalKnowledge * aSkill.skillKnowledgeFactor + static_cast<float>(aSkill.health), true);
  }
}

void CombatUnit::HealOrRevive(const std::vector<Health*>& aCandidates, float aAmount, bool aRevive) {
  // Leaving here avoids indexing an empty list and also spends no random draw.
  if (aCandidates.empty()) return;
  Health* chosen = aCandidates[Random().Range(0, static_cast<int>(aCandidates.size()))];
  if (aRevive) {
    chosen->Revive(aAmount);
  } else {
    chosen->Heal(aAmount);
  }
  const CombatUnit* unit = chosen->GetComponent<CombatUnit>();
  CBattleUnitSkillsParticles* particles = unit ? unit->_skillsParticlesManager.get() : nullptr;
  if (!particles) particles = chosen->GetComponent<CBattleUnitSkillsParticles>();
  if (!particles) return;
  if (aRevive) {
    particles->ReviveFeedback();
  } else {
    particles->HealFeedback();
  }
}

void CombatUnit::FindSkillsParticles() {
  if (auto* particles = gameObject().GetComponentInChildren<CBattleUnitSkillsParticles>()) {
    _skillsParticlesManager = particles->refAs<CBattleUnitSkillsParticles>();
  }
}

void CombatUnit::ShowStunMarker(bool aShown) {
  if (CBattleUnitSkillsParticles* particles = _skillsParticlesManager.get()) particles->ChangeStunFeedback(aShown);
}

void CombatUnit::ReceiveStunSkill(float aSeconds) {
  // A new stun replaces the time left instead of adding to it: 1 second received with 3 remaining
  // leaves 1.
  _stunTimeLeft = aSeconds;
  ShowStunMarker(true);
}

void CombatUnit::ReceiveSplashDamageSkill(float aDamage, DamageTypes aDamageType) {
  if (CBattleUnitSkillsParticles* particles = _skillsParticlesManager.get()) particles->SplashDamageFeedback(aDamageType);
  const engine::Vector3 centre = transform().position() + engine::Vector3{0, 2, 0};
  engine::Physics::OverlapSphere(centre, _splashDamageRadio, _ownSideMask, _splashHits);
  for (engine::SphereCollider* collider : _splashHits) {
    engine::GameObject& other = collider->gameObject();
    if (&other == &gameObject()) continue;
    CombatUnit* neighbour = other.GetComponent<CombatUnit>();
    Health* health = other.GetComponent<Health>();
    if (!neighbour || !health) {
      if (!_warnedBareNeighbour) {
        _warnedBareNeighbour = true;
        engine::Log::Warning("Splash: '" + other.name() + "' is on a unit layer without a unit; skipped");
      }
      continue;
    }
    // A critical splash is halved and then skips both defence branches, so 22 becomes 11 for each
    // neighbour.
    float damage = Critical(aDamageType) ? aDamage * 0.5f : aDamage;
    if (aDamageType == DamageTypes::NORMAL) {
      // The attacking power here is that of the unit passing the splash on, not of the one that
      // struck it.
      damage = damage::AfterDefence(damage, _skillPower, neighbour->_skillPower + neighbour->_armorBoost);
    } else if (aDamageType == DamageTypes::CHEMICAL) {
      damage = damage::AfterDefence(damage, _skillPower, neighbour->_skillPower + neighbour->_chemicalArmorBoost);
    }
    if (health->CurrentHealth() > 0) {
      HitLog::Add({gameObject().name(), other.name(), aDamageType, damage, engine::Engine::Current().frameCount()});
    }
    health->TakeDamage(damage, aDamageType);
  }
}

}  // namespace burrow
