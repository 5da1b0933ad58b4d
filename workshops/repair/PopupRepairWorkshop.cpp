#include "workshops/repair/PopupRepairWorkshop.h"

#include "core/SpeedUpPrice.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"

namespace burrow {

std::string PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(const std::string& instanceId) {
  if (instanceId.empty()) return "";
  for (const auto& slot : PlayerProfile::repairWorkshopData.slotDatas) {
    if (slot.playerItemInstanceId == instanceId) return slot.slotId;
  }
  return "";
}

void PopupRepairWorkshop::GetItemRepairCosts(int rarity, int durability, int& cost, int& duration) {
  cost = 0;
  duration = 0;
  const int missing = 5 - durability;
  for (const auto& row : TitleData::gameData.repairWorkshop.repairCosts) {
    if (row.rarity != rarity) continue;
    cost = missing * row.cost;
    duration = missing * row.duration;
    return;
  }
}

int PopupRepairWorkshop::GetSpeedUpCost(float remainingSeconds) {
  const auto& game = TitleData::gameData;
  return SpeedUpPrice(remainingSeconds, game.speedUpFreeTime, game.speedUpUnitTime, game.speedUpCostPerUnitTime);
}

}  // namespace burrow
