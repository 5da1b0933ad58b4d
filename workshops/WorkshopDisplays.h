/*
 * A badge component that appears and disappears by switching its own game object, and keeps the
 * workshop type and ready state handed over by the last show.
 */
#pragma once

#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Object.h"

namespace burrow {

// The crafting badge over the weapon and outfit workshops.
class CraftingModuleDisplayer : public engine::Component {
 public:
  void Show(ZizerizModuleSettingData::ZizerizModuleTypes type, bool isReady) {
    // Both values are stored before the object is activated, so code run by the activation reads
    // the new ones.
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
