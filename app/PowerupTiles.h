#pragma once

#include <string>

#include "engine/Object.h"
#include "workshops/powerups/PowerupDisplays.h"

namespace burrow {

// The power-up tiles as the screens draw them: a hexagon behind the kind's icon, the kind's
// name under it, and the whole tile a button. Each is built whole before it wakes.
PowerupDisplay& StoredPowerupTile(engine::GameObject& parent, const std::string& name);
PowerupDisplay_Produce& ProducePowerupTile(engine::GameObject& parent, const std::string& name);
// The uncovering overlay and the time left over the lower part.
PowerupDisplay_Queued& QueuedPowerupTile(engine::GameObject& parent, const std::string& name);
PowerupDisplay_Equipped& EquippedPowerupTile(engine::GameObject& parent, const std::string& name);
// The level in a corner badge.
PowerupDisplay_Upgrade& UpgradePowerupTile(engine::GameObject& parent, const std::string& name);

}  // namespace burrow
