/*
 * Applies damage, healing and revival to the hit points and reports each through events, with
 * Settle rounding and bounding the result.
 */
#include "dwellers/Health.h"

#include <algorithm>
#include <cmath>

namespace burrow {

namespace {
// The inner max keeps the upper bound from dropping below 0, since std::clamp requires ordered
// bounds.
float Settle(float value, float max) { return std::floor(std::clamp(value, 0.0f, std::max(0.0f, max))); }
}  // namespace

void Health::SetInitialHealth(float current, float max) {
  _currentHealth = current;
  _maxHealth = max;
  OnHealthChanged.Invoke(_currentHealth, _maxHealth);
}

void Health::TakeDamage(float damage, CConstants::DamageTypes kind) {
  if (_currentHealth <= 0) return;
  // A hit of 10 at an effect of 0.25 takes 7.5, so 20 hit points settle at 12 while OnTakeDamage
  // reports 7.5.
  const float taken = damage - _stimulantEffect * damage;
  _currentHealth = Settle(_currentHealth - taken, _maxHealth);
  OnTakeDamage.Invoke(taken, kind);
  if (_currentHealth <= 0) {
    Dead();
  } else {
    OnHealthChanged.Invoke(_currentHealth, _maxHealth);
  }
}

void Health::Heal(float amount) {
  _currentHealth = Settle(_currentHealth + amount, _maxHealth);
  OnHealthChanged.Invoke(_currentHealth, _maxHealth);
}

void Health::Revive(float amount) {
  _currentHealth = Settle(amount, _maxHealth);
  OnRevive.Invoke(_currentHealth);
}

}  // namespace burrow
