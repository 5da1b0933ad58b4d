#pragma once

#include <cstdint>

#include "backend/records/TitleDataRecordsStore.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

// One lootbox of the store panel: its name, picture and price; bought from its information
// pop-up.
class SlotMarketLootbox : public engine::Component {
 public:
  static constexpr const char* freeCost = "FREE";

  engine::Ref<engine::ui::Text> _txtName;
  engine::Ref<engine::ui::Text> _txtCost;
  engine::Ref<engine::ui::Image> _imgCostCurrency;
  engine::Ref<engine::ui::Image> _imgLootbox;
  engine::Ref<engine::ui::Button> _btnView;

  void Setup(const titledata::LootboxData& data);
  const titledata::LootboxData& Data() const { return data; }
  void HandleViewButtonClicked();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  titledata::LootboxData data;
  uint64_t _viewListener = 0;
};

}  // namespace burrow
