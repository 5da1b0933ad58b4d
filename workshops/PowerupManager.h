#pragma once

#include <cstdint>
#include <string>

#include "backend/records/Powerup.h"
#include "core/Singleton.h"

namespace burrow {

// A power-up in production: its kind's id and when it is done (server ms).
struct PowerupCrafting {
  std::string ID;
  int64_t readyTimestamp = 0;
};

// The supplies workshop's power-ups. So far only what the room canvas reads: it never reports
// itself initialised, so nothing is crafting.
class PowerupManager : public Singleton<PowerupManager> {
 public:
  bool Initialized() const { return false; }
  // The power-up being crafted, or null.
  const PowerupCrafting* GetCurrentCraftingPowerup() const { return nullptr; }
  Powerup GetPowerup(const std::string& id) const {
    Powerup powerup;
    powerup.id = id;
    return powerup;
  }
};

}  // namespace burrow
