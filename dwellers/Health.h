#pragma once

#include "core/CConstants.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace burrow {

// The hit points of a character, in the shelter and in battle.
class Health : public engine::Component {
 public:
  engine::Event<> OnDead;
  engine::Event<float> OnRevive;  // the hit points it came back with
  engine::Event<float, CConstants::DamageTypes> OnTakeDamage;
  engine::Event<float, float> OnHealthChanged;  // (current, maximum)

  float CurrentHealth() const { return _currentHealth; }
  void set_CurrentHealth(float value) { _currentHealth = value; }
  float MaxHealth() const { return _maxHealth; }
  void set_MaxHealth(float value) { _maxHealth = value; }

  void SetInitialHealth(float current, float max);
  // Ignored once at 0; the hit points drop by the whole damage, floored and kept within
  // [0, maximum]; the unit dies at 0.
  void TakeDamage(float damage, CConstants::DamageTypes kind);
  // Adds hit points up to the maximum.
  void Heal(float amount);

 private:
  float _currentHealth = 0;
  float _maxHealth = 0;
};

}  // namespace burrow
