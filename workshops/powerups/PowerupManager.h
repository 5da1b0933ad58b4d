#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "core/Singleton.h"

namespace burrow {

// A power-up in production: its kind's id and when it is done (server ms).
struct PowerupCrafting {
  std::string ID;
  int64_t readyTimestamp = 0;
};

// The power-up definitions of the title data.
class PowerupController {
 public:
  // The definition with that id; one with only the id when the table has none.
  Powerup GetPowerup(const std::string& id) const;
  // The definition of the kind at the level; none (type NONE) when the table has none.
  Powerup GetPowerup(Powerup::PowerupType type, int level) const;
};

// The player's power-ups: the loadout and the stock, as the profile keeps them.
class PowerupStorage {
 public:
  int MaxEquipCapacity() const;
  std::vector<PlayerPowerupData> GetEquippedPowerupsData() const;
  std::vector<PlayerPowerupData> GetStoredPowerupsData() const;
  // The player's level of the kind; 0 while it is locked.
  int LevelOf(Powerup::PowerupType type) const;
  // Takes the first loadout entry equal to `entry` off the profile's loadout.
  void RemoveEquipped(const PlayerPowerupData& entry);
};

// The supplies workshop's power-ups: the loadout a battle uses and spending from it.
class PowerupManager : public Singleton<PowerupManager>, public IPowerupLoadout {
 public:
  PowerupStorage _storageController;
  PowerupController _powerupController;

  bool Initialized() const { return false; }
  // The power-up being crafted, or null.
  const PowerupCrafting* GetCurrentCraftingPowerup() const { return nullptr; }
  Powerup GetPowerup(const std::string& id) const { return _powerupController.GetPowerup(id); }

  // One per loadout entry in loadout order: the entry's kind at the player's level of it.
  std::vector<Powerup> GetEquippedPowerups() const override;
  // Spends the first loadout entry of the kind on the server without holding the caller; the
  // entry leaves the loadout and `onSpent` runs only when the server booked it. A failure is
  // fatal. False when the loadout holds none of the kind.
  bool SpendPowerup(Powerup::PowerupType type, std::function<void()> onSpent = {}) override;

 protected:
  // The battle's buttons use this manager's loadout while it lives.
  void Awake() override { IPowerupLoadout::Current = this; }
  void OnDestroy() override {
    if (IPowerupLoadout::Current == this) IPowerupLoadout::Current = nullptr;
  }
};

}  // namespace burrow
