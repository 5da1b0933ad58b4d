#pragma once

#include <vector>

#include "core/CConstants.h"
#include "engine/Effects.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace burrow {

class Health;

// A unit's hit and death particles, following its Health.
class VFXCharacter : public engine::Component {
 public:
  // A hit's particles play this long after it, in game time.
  static constexpr float kHitDelay = 0.25f;

  std::vector<engine::Ref<engine::ParticleSystem>> _VFXsDamage;  // one of them per hit
  engine::Ref<engine::ParticleSystem> _VFXDeath;

  void TakeDamage(float aDamage, CConstants::DamageTypes aKind);
  void Dead();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayHitLater();
  engine::Ref<Health> _health;
};

}  // namespace burrow
