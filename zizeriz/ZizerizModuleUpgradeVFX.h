#pragma once

#include "engine/Object.h"
#include "engine/Ref.h"

namespace burrow {

// The effect a room model shows after an upgrade.
class ZizerizModuleUpgradeVFX : public engine::Component {
 public:
  static constexpr float kShowSeconds = 5.0f;

  // ---- set by the scene
  engine::Ref<engine::GameObject> _vfxs;

  // Shows the effect and hides it again after kShowSeconds of game time.
  void ShowVFX();

 protected:
  void Awake() override;
};

}  // namespace burrow
