#pragma once

#include <memory>
#include <string>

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
};

}  // namespace burrow
