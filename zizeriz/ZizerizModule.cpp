#include "zizeriz/ZizerizModule.h"

#include "player/PlayerData.h"

namespace burrow {

ZizerizModuleUI* ZizerizModule::UI() const { return nullptr; }

void ZizerizModule::Init() {
  if (!_data) return;
  _currentModuleLevel = _data->GetCurrentLevelData();
}

float ZizerizModule::DwellersProductionPerHour() const {
  const PlayerData* player = PlayerData::Instance();
  if (!player || !_data) return 0;
  float rate = 0;
  for (const auto& dweller : _dwellersData) {
    if (dweller) rate += static_cast<float>(player->GetDwellerProductionPerHourByResource(*dweller, _data->Resource()));
  }
  return rate;
}

void ZizerizModule::LoadProductionSinceLastTime(float timeSinceLastProduction, bool fromBackground) {
  if (!_data) return;
  _currentModuleLevel = _data->GetCurrentLevelData();
  const float perHour = DwellersProductionPerHour() + static_cast<float>(_currentModuleLevel.productionPerHour);
  const float gain = perHour / 3600.0f * timeSinceLastProduction;
  const float stock = fromBackground ? gain : _data->CurrentProductionAmount + gain;
  const float cap = static_cast<float>(_currentModuleLevel.maxProductionAmount);
  _data->CurrentProductionAmount = stock >= cap ? cap : stock;
}

}  // namespace burrow
