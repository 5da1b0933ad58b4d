#include "player/PlayerData.h"

namespace burrow {

bool PlayerData::IsResourceLimitReached(ZizerizModuleSettingData::ZizerizModuleResources resource,
                                        float newAmount) const {
  using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
  switch (resource) {
    case Resources::FOOD:
      return MaxFoodCapacity < Food + newAmount;
    case Resources::MONEY:
      return MaxMoneyCapacity < static_cast<float>(Money) + newAmount;
    case Resources::GUNPOWDER:
      return MaxGunpowderCapacity < Gunpowder + newAmount;
    default:
      return false;
  }
}

}  // namespace burrow
