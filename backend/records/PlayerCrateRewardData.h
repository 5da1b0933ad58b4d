#pragma once

#include <string>

namespace burrow {

// What an opened crate or lootbox gave, as the cloud functions send it.
struct PlayerCrateRewardData {
  std::string type;  // crate kind
  int hc = 0;
  int sc = 0;
  int food = 0;
  int gunpowder = 0;
};

}  // namespace burrow
