#pragma once

#include <cstdint>

#include "engine/Object.h"

namespace burrow {

// Flies resource icons to their counters. So far only the counters an icon can fly to.
class ResourceAnimationsManager : public engine::Component {
 public:
  enum class TypePivotAnimationDestination : int32_t {
    NONE = 0,
    GAME_HUD_FOOD = 1,
    GAME_HUD_SC = 2,
    GAME_HUD_HC = 3,
    GAME_HUD_ENERGY = 4,
    BACKPACK_FOOD = 5,
    BACKPACK_SC = 6,
    BACKPACK_HC = 7,
    GAME_HUD_DWELLERS = 8,
    GAME_HUD_GUNPOWDER = 9,
  };
};

}  // namespace burrow
