/*
 * Keeps feedback objects up by counting the effects that hold them, and hides them when the unit
 * dies. Start looks for the nearest Health, from the component's own object upwards, and
 * subscribes Dead to it. OnDestroy unsubscribes through the kept reference, which may hold nothing
 * by then.
 */
#include "battle/units/PowerUpParticles.h"

#include "dwellers/Health.h"

namespace burrow {

void PowerUpFeedback::Change(bool on) {
  if (on) {
    // An off without a matching on leaves the count at -1. Restarting from 0 makes this on count
    // as 1, so the next off hides the object.
    if (count < 0) count = 0;
    ++count;
    if (engine::GameObject* o = object.get()) o->SetActive(true);
  } else {
    --count;
    if (count <= 0) Hide();
  }
}

bool PowerUpFeedback::Shown() const {
  const engine::GameObject* o = object.get();
  return o && o->activeSelf();
}

void PowerUpFeedback::Hide() {
  if (engine::GameObject* o = object.get()) o->SetActive(false);
}

namespace {
// The unit's Health sits on the unit, this component anywhere under it.
Health* UnitHealth(engine::Transform* from) {
  for (engine::Transform* t = from; t; t = t->parent()) {
    if (Health* h = t->gameObject().GetComponent<Health>()) return h;
  }
  return nullptr;
}
}  // namespace

void CCharacterPowerUpParticles::Start() {
  if (Health* h = UnitHealth(&transform())) {
    _health = h->refAs<Health>();
    h->OnDead.Add(this, &CCharacterPowerUpParticles::Dead);
  }
}

void CCharacterPowerUpParticles::OnDestroy() {
  if (Health* h = _health.get()) h->OnDead.Remove(this, &CCharacterPowerUpParticles::Dead);
}

void CCharacterPowerUpParticles::Dead() {
  _motivationalSpeech.Hide();
  _stimulant.Hide();
  _heal.Hide();
}

void CEnemyPowerUpParticles::Start() {
  if (Health* h = UnitHealth(&transform())) {
    _health = h->refAs<Health>();
    h->OnDead.Add(this, &CEnemyPowerUpParticles::Dead);
  }
}

void CEnemyPowerUpParticles::OnDestroy() {
  if (Health* h = _health.get()) h->OnDead.Remove(this, &CEnemyPowerUpParticles::Dead);
}

}  // namespace burrow
