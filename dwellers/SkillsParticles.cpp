/*
 * Switches a unit's stun marker and spawns short-lived effects under a container. Awake ties the
 * marker to the Health on the same object, whose death event hides it, and OnDestroy unties it
 * again. The feedback calls go through Make, which creates one effect, places it and schedules its
 * removal.
 */
#include "dwellers/SkillsParticles.h"

#include "dwellers/Health.h"
#include "engine/Engine.h"

namespace burrow {

void CBattleUnitSkillsParticles::Awake() {
  if (Health* h = GetComponent<Health>()) {
    _health = h->refAs<Health>();
    h->OnDead.Add(this, &CBattleUnitSkillsParticles::Dead);
  }
}

void CBattleUnitSkillsParticles::OnDestroy() {
  // Health may already be gone here, and then there is nothing to unsubscribe from.
  if (Health* h = _health.get()) h->OnDead.Remove(this, &CBattleUnitSkillsParticles::Dead);
}

void CBattleUnitSkillsParticles::ChangeStunFeedback(bool on) {
  if (engine::GameObject* marker = _stunFeedback.get()) marker->SetActive(on);
}

bool CBattleUnitSkillsParticles::StunShown() const {
  const engine::GameObject* marker = _stunFeedback.get();
  return marker && marker->activeSelf();
}

void CBattleUnitSkillsParticles::Dead() { ChangeStunFeedback(false); }

engine::GameObject* CBattleUnitSkillsParticles::Make(const std::string& aTemplate) {
  if (aTemplate.empty()) return nullptr;
  engine::GameObject* effect = engine().Instantiate(aTemplate);
  if (!effect) return nullptr;
  engine::Transform* container = _skillParticleContainer ? _skillParticleContainer.get() : &transform();
  effect->SetParent(&container->gameObject());
  effect->transform().localPosition = {};
  effect->transform().localRotation = engine::Quaternion{};
  // Removal is scheduled at creation, so callers may ignore the returned pointer and must not keep
  // it past _feedbackLifetime.
  engine().Destroy(*effect, _feedbackLifetime);
  return effect;
}

void CBattleUnitSkillsParticles::SplashDamageFeedback(CConstants::DamageTypes aKind) {
  using K = CConstants::DamageTypes;
  switch (aKind) {
    case K::NORMAL:
    case K::CRITICAL: Make(_splashPDamagePrefab); break;
    case K::CHEMICAL:
    case K::CHEMICAL_CRITICAL: Make(_splashCDamagePrefab); break;
    case K::EVADED: break;
  }
}

void CBattleUnitSkillsParticles::HealFeedback() {
  // Make leaves the effect at the container's origin; setting the world position puts it at the
  // unit even when the container is offset.
  if (engine::GameObject* effect = Make(_healPrefab)) effect->transform().set_position(transform().position());
}

void CBattleUnitSkillsParticles::ReviveFeedback() { HealFeedback(); }

}  // namespace burrow
