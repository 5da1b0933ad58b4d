#pragma once

#include <string>
#include <vector>

namespace burrow {

// The title data delivered with the sign-in. Only the records read so far.
struct TitleData {
  // Revision of the server scripts that cloud-function calls name: -1 the live one.
  static inline int cloudscriptVersion = -1;

  // A price in one of several currencies; the first non-zero of HC and SC is the one that counts.
  struct MultiCurrencyCost {
    int HC = 0;
    int SC = 0;
    int FOOD = 0;
    std::string IAP;  // in-app product id
  };

  // The reward a lootbox gives to players of a level range.
  struct RewardPerLevel {
    std::vector<int> player_level;  // lowest and highest level, both included
    std::string reward;             // reward id
  };

  // One lootbox sold in the market.
  struct LootboxData {
    std::string id;
    std::string name;
    std::string image;  // picture id
    MultiCurrencyCost cost;
    std::vector<RewardPerLevel> boxReward;
  };

  struct GameData {
    int zizerizFoodInitialCapacity = 0;
    int zizerizMoneyInitialCapacity = 0;
    int zizerizGunpowderInitialCapacity = 0;
  };
};

}  // namespace burrow
