#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "battle/powerups/PowerUpsBattle.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "workshops/powerups/PowerupCrafting.h"
#include "workshops/powerups/PowerupController.h"

namespace burrow {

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

  static inline engine::Event<> OnPowerupManagerInitialized;
  // Every handler has run before the caller of the reply that replaced the record goes on.
  static inline engine::Event<PlayerPowerupsData> OnPlayerPowerupsUpdated;
  static inline engine::Event<PowerupCrafting> OnCraftStart;  // never raised
  static inline engine::Event<PowerupCrafting> OnCraftingUpdated;
  static inline engine::Event<PowerupCrafting> OnCraftComplete;
  static inline engine::Event<int> OnMaxEquipSlotsUpdated;
  static inline engine::Event<> OnUnlockedPowerupsUpdated;

  bool Initialized() const { return false; }
  // The power-up being crafted, or null.
  const PowerupCrafting* GetCurrentCraftingPowerup() const { return nullptr; }
  // The definition with that id; one with only the id (and an error line) when none has it.
  Powerup GetPowerup(const std::string& id) const;
  // The catalogue of the title data's rows, made on first use.
  const PowerupController& Catalogue() const;

  // One per loadout entry in loadout order: the entry's kind at the player's level of it.
  std::vector<Powerup> GetEquippedPowerups() const override;
  // Spends the first loadout entry of the kind on the server without holding the caller; the
  // entry leaves the loadout and `onSpent` runs only when the server booked it. A failure is
  // fatal. False when the loadout holds none of the kind.
  bool SpendPowerup(Powerup::PowerupType type, std::function<void()> onSpent = {}) override;

 private:
  mutable std::optional<PowerupController> catalogue_;

 protected:
  // The battle's buttons use this manager's loadout while it lives.
  void Awake() override { IPowerupLoadout::Current = this; }
  void OnDestroy() override {
    if (IPowerupLoadout::Current == this) IPowerupLoadout::Current = nullptr;
  }
};

}  // namespace burrow
