#pragma once

#include <memory>
#include <string>
#include <vector>

#include "dwellers/UnitInfoData.h"
#include "engine/Object.h"
#include "zizeriz/ZizerizModuleData.h"

namespace burrow {

class ZizerizModuleUI;

// The scene object of one room slot: shows its kind's model at its level, holds its
// dwellers' characters, produces while the game runs, and raises the collection, build and
// move events the shelter model sends to the server. It calls no server itself.
class ZizerizModule : public engine::Component {
 public:
  // The slot record, shared with the shelter model and the screens.
  const std::shared_ptr<ZizerizModuleData>& Data() const { return _data; }
  ZizerizModuleUI* UI() const;

  // Set-up, once, after the shelter has loaded the slot and rebuilt its dwellers list.
  void Init();
  // Production of `timeSinceLastProduction` seconds away: added to the stock at start-up,
  // replacing it on the return from the background; capped at the level's maximum.
  void LoadProductionSinceLastTime(float timeSinceLastProduction, bool fromBackground);

  // ---- set by the scene
  std::shared_ptr<ZizerizModuleData> _data;

  // ---- run time
  // The slot's current level row, refreshed at set-up, completion, upgrades and catch-up.
  ZizerizModuleData::Level _currentModuleLevel;
  // The dwellers of this room in arrival order; production is computed over them.
  std::vector<std::shared_ptr<UnitInfoData>> _dwellersData;

 private:
  // Units per hour the room's dwellers add for its resource.
  float DwellersProductionPerHour() const;
};

}  // namespace burrow
