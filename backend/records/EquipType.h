#pragma once

#include <cstdint>

namespace burrow {

// The equipment slot an item goes into.
enum class EquipType : int32_t {
  None = -1,
  Weapon = 0,
  Cloth = 1,
  Utility = 2,
};

}  // namespace burrow
