#pragma once

#include <string>

namespace burrow {

// The runtime state of one dweller.
struct UnitInfoData {
  std::string UID;
  bool IsOutsideZizeriz = false;  // away from the shelter
  std::string ModuleUID;          // the room slot it is placed in; empty while in none
};

}  // namespace burrow
