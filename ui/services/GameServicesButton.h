#pragma once

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// The settings' game-services button: signs in or out and shows which by its colour.
class GameServicesButton : public engine::Component {
 public:
  engine::Ref<engine::ui::Graphic> buttonBackground;
  engine::Color connectedColor{0.25f, 0.7f, 0.3f, 1};
  engine::Color disconnectedColor{0.55f, 0.55f, 0.55f, 1};

  void UpdateInfo(bool connected);
  // The button's action: out when signed in, in otherwise; nothing without a manager.
  void OnClickGameServices();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace burrow
