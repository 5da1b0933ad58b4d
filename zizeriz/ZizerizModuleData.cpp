// The prices of a room read the game data and the exchange rate the player data holds, so
// they are defined here, above the player data, rather than with the record.
#include "backend/records/ZizerizModuleData.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "core/SpeedUpPrice.h"
#include "engine/Log.h"
#include "player/PlayerData.h"

namespace burrow {

int ZizerizModuleData::GetSpeedUpBuildingCost() const {
  const PlayerData* player = PlayerData::Instance();
  if (!player) return 0;
  const auto& game = player->GameData;
  return SpeedUpPrice(RemainingBuildingTime, game.speedUpFreeTime, game.speedUpUnitTime, game.speedUpCostPerUnitTime);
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
  // An instant upgrade prices its whole time: no free time. The sum stays within 32 bits as
  // the time's price does.
  const int64_t total = int64_t{currencyPart} + SpeedUpPrice(static_cast<float>(row.upgradeTime), 0,
                                                             game.speedUpUnitTime, game.speedUpCostPerUnitTime);
  return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int32_t>::max()));
}

}  // namespace burrow
