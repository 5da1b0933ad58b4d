#pragma once

// Small parts a dweller's character carries besides CharacterBase.

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The health regeneration's part of a character: on in the shelter, off in battle.
class UnitHealthRecovery : public engine::Component {
 public:
  bool _canDebug = false;
  engine::Ref<engine::GameObject> _vfx;  // the healing effect
};

// Marks a dweller's character object; holds nothing.
class CharacterData : public engine::Component {};

}  // namespace burrow
