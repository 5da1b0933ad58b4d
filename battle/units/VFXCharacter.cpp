/*
 * Plays a unit's particles in answer to the events of the Health on the same object. Awake
 * subscribes and OnDestroy unsubscribes. A hit starts a coroutine that waits before it picks an
 * effect, while death plays its effect at once.
 */
#include "battle/units/VFXCharacter.h"

#include "dwellers/Health.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace burrow {

void VFXCharacter::Awake() {
  Health* health = GetComponent<Health>();
  if (!health) {
    engine::Log::Error("Character " + gameObject().name() + " doesn't have Health component assigned");
    // Nothing is subscribed and _health stays empty, so OnDestroy has nothing to undo.
    return;
  }
  _health = health->refAs<Health>();
  health->OnTakeDamage.Add(this, &VFXCharacter::TakeDamage);
  health->OnDead.Add(this, &VFXCharacter::Dead);
}

void VFXCharacter::OnDestroy() {
  if (Health* health = _health.get()) {
    health->OnTakeDamage.Remove(this, &VFXCharacter::TakeDamage);
    health->OnDead.Remove(this, &VFXCharacter::Dead);
  }
}

void VFXCharacter::TakeDamage(float /*aDamage*/, CConstants::DamageTypes aKind) {
  if (aKind == CConstants::DamageTypes::EVADED) return;
  StartCoroutine(PlayHitLater());
}

engine::Routine VFXCharacter::PlayHitLater() {
  co_await engine::WaitForSeconds{kHitDelay};
  // Checked before the draw, because an empty list has no index to pick.
  if (_VFXsDamage.empty()) co_return;
  // The shared generator, not the fight's: how a hit looks never changes how the fight goes.
  const int pick = engine::SharedRandom().Range(0, static_cast<int>(_VFXsDamage.size()));
  if (engine::ParticleSystem* vfx = _VFXsDamage[static_cast<size_t>(pick)].get()) vfx->Play();
}

void VFXCharacter::Dead() {
  if (engine::ParticleSystem* vfx = _VFXDeath.get()) vfx->Play();
}

}  // namespace burrow
