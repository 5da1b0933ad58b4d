#pragma once

#include <cstdint>
#include <string>

#include "backend/records/ProfileRecordsWorkshops.h"

namespace burrow {

// One timed entry: a power-up in production or a research step, ending on the server clock.
class PowerupCrafting {
 public:
  std::string ID;  // the definition's id
  int64_t EndTimestamp = 0;  // server ms

  PowerupCrafting() = default;
  explicit PowerupCrafting(const PlayerPowerupData& data) : ID(data.id), EndTimestamp(data.readyTimestamp) {}

  PlayerPowerupData GetPlayerPowerupData() const { return {ID, EndTimestamp}; }
  // Seconds, with fractions, from the server clock to the end; never below 0.
  float RemainingSeconds() const;
};

}  // namespace burrow
