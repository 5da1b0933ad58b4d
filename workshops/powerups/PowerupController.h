#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/Powerup.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "backend/records/TitleDataRecordsStore.h"
#include "workshops/powerups/PowerupDefinitions.h"

namespace burrow {

class IBackendService;

// The power-up catalogue: the title data's rows as typed definitions, and the player's levels.
class PowerupController {
 public:
  PowerupController() = default;
  PowerupController(std::shared_ptr<IBackendService> service, const std::vector<Powerup>& rows,
                    std::vector<PlayerPowerupUnlockData> unlocks,
                    std::vector<titledata::PowerupUnlocks> unlockProgression);
  // The definitions point back at their catalogue.
  PowerupController(const PowerupController&) = delete;
  PowerupController& operator=(const PowerupController&) = delete;

  // The typed definition of a row; null for NONE and, with an error line, for an unknown kind.
  std::unique_ptr<PowerupDefinition> CreatePowerup(const Powerup& row) const;

  const PowerupDefinition* FindPowerup(const std::string& id) const;
  const PowerupDefinition* FindPowerup(Powerup::PowerupType type, int level) const;
  bool ContainsPowerup(const std::string& id) const { return FindPowerup(id) != nullptr; }
  bool ContainsPowerup(Powerup::PowerupType type, int level) const { return FindPowerup(type, level) != nullptr; }

  // Null with an error line when no definition has the id (a stale record must not break
  // the screens or the battle).
  const PowerupDefinition* GetPowerup(const std::string& id) const;
  // Null with the warning "Powerup of type <kind> and level <level> not found!".
  const PowerupDefinition* GetPowerup(Powerup::PowerupType type, int level) const;
  // NONE with an error line for an unknown id.
  Powerup::PowerupType GetPowerupType(const std::string& powerupId) const;

  // The level of the kind's first record; 0 while it is locked.
  int GetPlayerPowerupLevel(Powerup::PowerupType type) const;
  // The definition at the player's level, or at level 1 for a locked kind.
  const PowerupDefinition* GetPlayerPowerup_IncluedLocked(Powerup::PowerupType type, bool& isUnlocked) const;
  // A stored or equipped record's kind at the player's level now; null (error) when locked.
  const PowerupDefinition* GetPlayerPowerup(const PlayerPowerupData& data) const;
  std::vector<Powerup::PowerupType> GetUnlockedPowerupsTypes() const;
  const std::vector<PlayerPowerupUnlockData>& UnlockedPowerups() const { return _unlockedPowerups; }

  static std::string GetPowerupName(Powerup::PowerupType type);
  // The kinds in the order the workshop and the lab list them.
  static std::array<Powerup::PowerupType, 9> PowerupTypes();

  void AddUnlockedPowerups(const std::vector<PlayerPowerupUnlockData>& newPowerups);
  // Grants at level 1 every kind of the rows up to the workshop level that has no record
  // yet, and writes the records to the profile. Never lowers nor removes a record.
  void UpdatePlayerUnlockProgression(int currentLevel);
  void UpdatePlayerPowerups(std::vector<PlayerPowerupUnlockData> unlockedPowerups);

 private:
  std::vector<std::unique_ptr<PowerupDefinition>> _powerups;  // one slot per row, empty for NONE
  std::vector<PlayerPowerupUnlockData> _unlockedPowerups;
  std::shared_ptr<IBackendService> _backendService;
  std::vector<titledata::PowerupUnlocks> _unlockPowerupProgression;
};

}  // namespace burrow
