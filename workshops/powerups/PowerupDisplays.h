#pragma once

#include <cstdint>
#include <string>

#include "backend/records/Powerup.h"
#include "engine/Object.h"
#include "workshops/powerups/PowerupManager.h"

namespace burrow {

// The power-up tile over the supplies workshop: remembers what it shows.
class PowerupDisplay_Queued : public engine::Component {
 public:
  void Setup(const Powerup& powerup, const PowerupCrafting& crafting) {
    _powerupId = powerup.id;
    _readyTimestamp = crafting.EndTimestamp;
  }
  // Shows the same power-up with the same end time.
  bool IsSamePowerup(const Powerup& powerup, const PowerupCrafting& crafting) const {
    return _powerupId == powerup.id && _readyTimestamp == crafting.EndTimestamp;
  }

 private:
  std::string _powerupId;
  int64_t _readyTimestamp = 0;
};

}  // namespace burrow
