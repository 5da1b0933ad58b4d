// The prices of a room read the game data and the exchange rate the player data holds, so
// they are defined here, above the player data, rather than with the record.
#include "backend/records/ZizerizModuleData.h"

#include <cmath>
#include <string>

#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {

namespace {

// Cost per unit times the started units of `seconds`; 0 (logged) without a unit time.
int TimePrice(float seconds, int unitTime, int costPerUnit) {
  if (unitTime <= 0) {
    engine::Log::Error("The game data's speed-up unit time is not above 0");
    return 0;
  }
  const float units = std::ceil(seconds / static_cast<float>(unitTime));
  return static_cast<int>(static_cast<float>(costPerUnit) * units);
}

}  // namespace

int ZizerizModuleData::GetSpeedUpBuildingCost() const {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return 0;
  const auto& game = player->GameData;
  if (RemainingBuildingTime <= static_cast<float>(game.speedUpFreeTime)) return 0;
  return TimePrice(RemainingBuildingTime, game.speedUpUnitTime, game.speedUpCostPerUnitTime);
}

int ZizerizModuleSettingData::GetInstantUpgradeCostForNextLevel(int currentLevel) const {
  const PlayerData* player = PlayerData::Instance();
  if (currentLevel < 1 || currentLevel - 1 >= static_cast<int>(Levels.size()) || !player) {
    engine::Log::Info("Can't get instant updgrade cost for: " + UID + ", current level " +
                      std::to_string(currentLevel) + " is out of bound");
    return -1;
  }
  const ZizerizModuleLevel& row = Levels[static_cast<size_t>(currentLevel) - 1];
  int totalSC = 0;
  int currencyPart = 0;
  player->GetConversionBetweenHCAndSC(row.upgradeCostSC, totalSC, currencyPart);
  const auto& game = player->GameData;
  return currencyPart + TimePrice(static_cast<float>(row.upgradeTime), game.speedUpUnitTime, game.speedUpCostPerUnitTime);
}

}  // namespace burrow
