/*
 * Picks a weapon's animation controller by scanning the scene's table in order, with the
 * bare-handed controller as the fallback.
 */
#include "dwellers/CharacterAnimatorManager.h"

namespace burrow {

CharacterAnimatorManager::Controller CharacterAnimatorManager::GetAnimator(ItemData::WeaponType type) const {
  for (const AnimatorBasedOnWeapon& entry : _animators) {
    if (entry.Type == type) return entry.Controller;
  }
  return _animatorNoWeapon;
}

}  // namespace burrow
