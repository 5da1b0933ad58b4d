#pragma once

#include "core/Singleton.h"
#include "core/signin/TitleData.h"
#include "zizeriz/ZizerizModuleSettingData.h"

namespace burrow {

// The local model of the player's state in the game scene. So far the currencies, the
// resource capacities and the game data.
class PlayerData : public Singleton<PlayerData> {
 public:
  // Set once the player has equipped a first assault weapon after the tutorial.
  static constexpr const char* FirstAssaultEquipmentKey = "VARNOCK_FIRST_ASSAULT_EQUIPMENT";

  int Money = 0;  // soft currency
  int HardCurrency = 0;
  float Food = 0;
  float Gunpowder = 0;

  float MaxFoodCapacity = 0;
  float MaxMoneyCapacity = 0;
  float MaxGunpowderCapacity = 0;

  TitleData::GameData GameData;

  // True when adding `newAmount` to the stock of food, soft currency or gunpowder would
  // exceed its maximum; false for every other resource.
  bool IsResourceLimitReached(ZizerizModuleSettingData::ZizerizModuleResources resource, float newAmount) const;
};

}  // namespace burrow
