#include "dwellers/Health.h"

#include <algorithm>
#include <cmath>

namespace burrow {

void Health::SetInitialHealth(float current, float max) {
  _currentHealth = current;
  _maxHealth = max;
  OnHealthChanged.Invoke(_currentHealth, _maxHealth);
}

void Health::TakeDamage(float damage, CConstants::DamageTypes kind) {
  if (_currentHealth <= 0) return;
  _currentHealth = std::clamp(std::floor(_currentHealth - damage), 0.0f, _maxHealth);
  OnTakeDamage.Invoke(damage, kind);
  if (_currentHealth <= 0) {
    OnDead.Invoke();
  } else {
    OnHealthChanged.Invoke(_currentHealth, _maxHealth);
  }
}

void Health::Heal(float amount) {
  _currentHealth = std::min(_maxHealth, _currentHealth + amount);
  OnHealthChanged.Invoke(_currentHealth, _maxHealth);
}

}  // namespace burrow
