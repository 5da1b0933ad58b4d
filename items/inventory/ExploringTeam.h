#pragma once

// The squad as a travelling party: declared for the scene and its assets, read by no one yet.

#include <string>
#include <vector>

#include "engine/Object.h"

namespace burrow {

// What a squad carries home.
struct ExplorerTeamBackpackData {
  std::vector<std::string> Items;  // item ids
  int Capacity = 0;
  int SoftCurrency = 0;
  int HardCurrency = 0;
  int Food = 0;
};

// A squad on its way: who travels, where to, how long each leg takes and what it costs.
struct ExploringTeamData {
  std::vector<std::string> ExplorersUID;
  std::vector<std::string> LocationsUID;
  std::vector<float> TravelTimes;  // s per leg
  std::vector<int> EnergyCosts;    // per leg
  ExplorerTeamBackpackData DeadBackpack;  // left where the squad fell
};

// The squad's object in the scene; holds nothing.
class ExploringTeam : public engine::Component {};

}  // namespace burrow
