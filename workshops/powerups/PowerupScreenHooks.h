#pragma once

#include <functional>

#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Object.h"

namespace engine::ui {
class Canvas;
}

namespace burrow {

struct ZizerizModuleData;

// What the power-up screens and their tutorial use of the shelter above them. The game scene
// connects them; unset, the shelter has no rooms and screens open without animation.
struct PowerupScreenHooks {
  // The shelter's first room of a kind; null when none is built.
  static inline std::function<ZizerizModuleData*(ZizerizModuleSettingData::ZizerizModuleTypes)> roomOfType;
  // The room panel's supplies-workshop opener; null when the panel has none.
  static inline std::function<engine::GameObject*()> suppliesOpener;
  // The scale-in opening of a screen's content.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> openAnimated;

  static ZizerizModuleData* Room(ZizerizModuleSettingData::ZizerizModuleTypes type) {
    return roomOfType ? roomOfType(type) : nullptr;
  }
};

}  // namespace burrow
