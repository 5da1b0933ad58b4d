#pragma once

#include <memory>

#include "backend/records/SlotData.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

class MarketManager;
class PlayerData;

// One room kind for sale on the market's buildings panel.
class SlotMarketBuilding : public engine::Component {
 public:
  // Called by the market right after it made the slot and gave it its record.
  void Initialized(PlayerData* playerData, MarketManager* marketManager);
  void SetData(std::shared_ptr<SlotMarketData> data) { _data = std::move(data); }
  const std::shared_ptr<SlotMarketData>& Data() const { return _data; }

  engine::Ref<engine::GameObject> Pivot;  // where the mission guide's pointer goes

 private:
  std::shared_ptr<SlotMarketData> _data;
  PlayerData* _playerData = nullptr;
  MarketManager* _marketManager = nullptr;
};

}  // namespace burrow
