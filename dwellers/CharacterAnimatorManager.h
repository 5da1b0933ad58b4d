#pragma once

#include <memory>
#include <vector>

#include "backend/records/ItemData.h"
#include "core/Singleton.h"
#include "engine/Animator.h"

namespace burrow {

// The battle's animation controllers, one per weapon type.
class CharacterAnimatorManager : public Singleton<CharacterAnimatorManager> {
 public:
  using Controller = std::shared_ptr<const engine::AnimatorController>;
  struct AnimatorBasedOnWeapon {
    ItemData::WeaponType Type = ItemData::WeaponType::NONE;
    std::shared_ptr<const engine::AnimatorController> Controller;
  };

  // Set in the scene.
  std::vector<AnimatorBasedOnWeapon> _animators;
  Controller _animatorNoWeapon;

  // The first entry's controller for that type; a type without an entry holds no weapon we
  // know how to animate, so it gets the bare-handed one.
  Controller GetAnimator(ItemData::WeaponType type) const;
  Controller NoWeapon() const { return _animatorNoWeapon; }
};

}  // namespace burrow
