#pragma once

#include <string>

namespace burrow {

// One battle point of a location. So far what the server operations read and reset.
struct PointLocationData {
  std::string UID;
  int BattleCost = 0;  // food a battle here costs
  bool WasCompleted = false;
  // The location that winning here unlocks; empty when none.
  std::string GlobalLocationUnlockedAfterWonBattle{};
};

}  // namespace burrow
