#pragma once

#include <memory>

#include "engine/Object.h"

namespace burrow {

struct ZizerizModuleData;

// The squad's HUD over the barracks. So far it only takes its room's slot.
class BarracksSquadHUD : public engine::Component {
 public:
  void Init(std::shared_ptr<ZizerizModuleData> moduleData) { _moduleData = std::move(moduleData); }
  const std::shared_ptr<ZizerizModuleData>& ModuleData() const { return _moduleData; }

 private:
  std::shared_ptr<ZizerizModuleData> _moduleData;
};

}  // namespace burrow
