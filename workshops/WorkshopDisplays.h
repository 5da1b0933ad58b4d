#pragma once

#include <cstdint>
#include <string>

#include "backend/records/Powerup.h"
#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Object.h"
#include "workshops/PowerupManager.h"

namespace burrow {

// The power-up tile over the supplies workshop: remembers what it shows.
class PowerupDisplay_Queued : public engine::Component {
 public:
  void Setup(const Powerup& powerup, const PowerupCrafting& crafting) {
    _powerupId = powerup.id;
    _readyTimestamp = crafting.readyTimestamp;
  }
  // Shows the same power-up with the same end time.
  bool IsSamePowerup(const Powerup& powerup, const PowerupCrafting& crafting) const {
    return _powerupId == powerup.id && _readyTimestamp == crafting.readyTimestamp;
  }

 private:
  std::string _powerupId;
  int64_t _readyTimestamp = 0;
};

// The crafting badge over the weapon and outfit workshops.
class CraftingModuleDisplayer : public engine::Component {
 public:
  void Show(ZizerizModuleSettingData::ZizerizModuleTypes type, bool isReady) {
    _type = type;
    _isReady = isReady;
    gameObject().SetActive(true);
  }
  void Hide() { gameObject().SetActive(false); }
  ZizerizModuleSettingData::ZizerizModuleTypes Type() const { return _type; }
  bool IsReady() const { return _isReady; }

 private:
  ZizerizModuleSettingData::ZizerizModuleTypes _type = ZizerizModuleSettingData::ZizerizModuleTypes::NONE;
  bool _isReady = false;
};

}  // namespace burrow
