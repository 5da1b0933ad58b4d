#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace burrow {

// A dweller character's behaviour inside its room. So far only the state it is in.
class CharacterZizerizAnimationController : public engine::Component {
 public:
  enum class CharacterZizerizState : int32_t {
    NONE = 0,
    IDLE = 1,
    WALKING = 2,
    RUNNING = 3,  // out to the door or in from it
    TRAINING = 4,
    COOKING = 5,
    ACCOUNTING = 6,
    SITTING = 7,
    GOING_TO_IDLE = 8,
    REPAIRING = 9,
    GUNPOWDER = 10,
  };

  CharacterZizerizState CurrentState() const { return _currentState; }
  void set_CurrentState(CharacterZizerizState state) { _currentState = state; }

 private:
  CharacterZizerizState _currentState = CharacterZizerizState::NONE;
};

}  // namespace burrow
