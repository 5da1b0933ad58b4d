#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// One tile of the upgrade sheet's list of what the next level unlocks.
class UnlockZizerizModuleSlot : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtUnlockType;
  engine::Ref<engine::ui::Image> _imgPreview;

  void LoadData(const std::string& name, const std::string& unlockType, const engine::Sprite& preview);
  void Hide();
};

}  // namespace burrow
