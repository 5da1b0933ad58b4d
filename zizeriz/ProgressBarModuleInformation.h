#pragma once

#include <string>

#include "backend/records/ZizerizModuleSettingData.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"

namespace burrow {

// One labelled bar of the selected-room panel: a room's capacity, production, support or
// training limit, with what the next level adds.
class ProgressBarModuleInformation : public engine::Component {
 public:
  // ---- set by the scene
  engine::Ref<engine::GameObject> _content;
  engine::Ref<engine::ui::Text> _txtTitle;
  engine::Ref<engine::ui::Text> _txtCurrentAmount;
  engine::Ref<engine::ui::Text> _txtUpgrade;
  engine::Ref<engine::ui::Image> _imgIcon;
  engine::Ref<engine::ui::Image> _imgProgressBarFill;

  // A total of 0 (a support room of no resource, an all-zero row) fills nothing.
  void LoadData(const std::string& title, int currentAmount, int totalAmount, int upgradeAmount,
                ZizerizModuleSettingData::ZizerizModuleTypes zizerizModuleType, engine::ui::SpriteRef icon);
  void Hide();
};

}  // namespace burrow
