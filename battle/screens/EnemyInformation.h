#pragma once

#include <optional>

#include "backend/records/EnemyData.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/ExplorerCards.h"

namespace burrow {

// One enemy's card in a pop-up: its picture or a raid opponent's look, its name and, on the
// result screens, what is left of its health.
class EnemyInformation : public engine::Component {
 public:
  static inline engine::Event<EnemyData&> OnSelect;

  engine::Ref<engine::ui::Image> _imgPic, _imgBackground;
  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::GameObject> _hpProgressBar;
  engine::Ref<engine::ui::Image> _imgFill;
  engine::Ref<engine::ui::Image> pvpBody, pvpHead, pvpHelm;
  bool _isSelectable = true;

  const std::optional<EnemyData>& Data() const { return _data; }
  void SetData(const EnemyData& data, std::optional<float> healthPercentRemaining = std::nullopt);
  void SetPic(engine::ui::SpriteRef pic);
  void Hide();
  void Select();

 private:
  std::optional<EnemyData> _data;
  ExplorerTeamUnitsPreviewEquipped::HeadPreview _headPreview;
  ExplorerTeamUnitsPreviewEquipped::EquipPreview _armorPreview;
};

}  // namespace burrow
