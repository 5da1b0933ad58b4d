#pragma once

#include "core/Singleton.h"

namespace burrow {

// Turns the shelter between its four faces. For now only the lock the tutorials hold while
// they point at a room; the turns themselves come with the shelter's rotation.
class WorldRotator : public Singleton<WorldRotator> {
 public:
  // True forbids every turn of the shelter (by swipe and on request); false allows them again.
  void LockRotation(bool rotationLocked) { rotationLocked_ = rotationLocked; }
  bool RotationLocked() const { return rotationLocked_; }

 private:
  bool rotationLocked_ = false;
};

}  // namespace burrow
