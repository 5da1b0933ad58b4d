#pragma once

#include "core/CConstants.h"
#include "engine/Event.h"
#include "engine/Object.h"

namespace burrow {

// The hit points of a character, in the shelter and in battle. Hit points are whole after
// every change but the initial set-up.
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
  // The fraction of every incoming hit that is taken away before it lands.
  float StimulantEffect() const { return _stimulantEffect; }
  void set_StimulantEffect(float value) { _stimulantEffect = value; }

  // Taken as given: no flooring, no clamping.
  void SetInitialHealth(float current, float max);
  // Ignored once at 0. Otherwise the hit less the stimulant's share comes off, floored and
  // kept within [0, maximum]; a killing hit raises OnDead instead of OnHealthChanged.
  void TakeDamage(float damage, CConstants::DamageTypes kind);
  // Adds hit points up to the maximum; a unit at 0 comes back without OnRevive.
  void Heal(float amount);
  // Sets the hit points (floored, within [0, maximum]) and raises OnRevive only.
  void Revive(float amount);
  void Dead() { OnDead.Invoke(); }

 private:
  float _currentHealth = 0;
  float _maxHealth = 0;
  float _stimulantEffect = 0;
};

}  // namespace burrow
