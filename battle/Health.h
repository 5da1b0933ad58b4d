#pragma once

#include <algorithm>

namespace burrow {

// The hit points of a battle unit.
class Health {
 public:
  float _currentHealth = 0;
  float _maxHealth = 0;

  // Adds hit points up to the maximum.
  void Heal(float amount) { _currentHealth = std::min(_maxHealth, _currentHealth + amount); }
};

}  // namespace burrow
