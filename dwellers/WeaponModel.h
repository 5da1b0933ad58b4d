#pragma once

#include <string>

#include "engine/Effects.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The visual of a weapon a rig holds: the particles of each shot and its sound.
class WeaponModel : public engine::Component {
 public:
  // Set in the template; either may be missing.
  engine::Ref<engine::ParticleSystem> _muzzle;
  std::string _sfx;  // clip

  engine::ParticleSystem* Muzzle() const { return _muzzle.get(); }
  const std::string& Sfx() const { return _sfx; }
};

}  // namespace burrow
