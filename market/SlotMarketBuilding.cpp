#include "market/SlotMarketBuilding.h"

namespace burrow {

void SlotMarketBuilding::Initialized(PlayerData* playerData, MarketManager* marketManager) {
  _playerData = playerData;
  _marketManager = marketManager;
}

}  // namespace burrow
