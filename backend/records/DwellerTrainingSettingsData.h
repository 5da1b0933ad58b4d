#pragma once

#include <string>
#include <vector>

namespace burrow {

// The training tables, one row per level (row 0 is level 1); filled by the player data.
struct DwellerTrainingSettingsData {
  struct TrainingSetting {
    std::string uid;
    int duration = 0;  // s
    int rushCost = 0;
    int newInitialMaxHealth = 0;
    int newInitialDPS = 0;
    float skillPower = 0;
    int power = 0;
  };
  struct AccountSetting {
    std::string uid;
    int duration = 0;
    int rushCost = 0;
    int moneyGenerationPerHour = 0;
  };
  struct FoodSetting {
    std::string uid;
    int duration = 0;
    int rushCost = 0;
    int foodGenerationPerHour = 0;
  };
  struct GunpowderSetting {
    std::string uid;
    int duration = 0;
    int rushCost = 0;
    int gunpowderGenerationPerHour = 0;
  };

  std::vector<TrainingSetting> ServerSettings;
  std::vector<AccountSetting> ServerAccountSettings;
  std::vector<FoodSetting> ServerFoodSettings;
  std::vector<GunpowderSetting> ServerGunpowderSettings;
};

}  // namespace burrow
