#pragma once

#include <string>

#include "backend/records/ItemData.h"
#include "engine/Ref.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/ItemInfoPopup.h"
#include "workshops/repair/RepairSlotController.h"

namespace burrow {

// The repair progress block of the details pop-up: progress, the two speed-ups and the
// claim once the repair is done; the idle display otherwise.
class RepairStatus : public ItemRepairBlock {
 public:
  engine::Ref<engine::GameObject> _idle;
  engine::Ref<engine::GameObject> _progressBlock;
  engine::Ref<engine::ui::Image> _imgProgress;
  engine::Ref<engine::ui::Text> _txtRemaining;
  engine::Ref<engine::ui::Text> _txtAdReduction;
  engine::Ref<engine::ui::Text> _txtSpeedUpPrice;
  engine::Ref<engine::ui::Button> _btnAdSpeedUp, _btnHardCurrencySpeedUp, _btnClaim;

  void Setup(Callback adSpeedUp, Callback hardCurrencySpeedUp, Callback claim) override;
  void SetItem(const ItemData& item, const std::string& instanceId, bool isRepairing) override;
  void Teardown() override;

  void AdSpeedUp() { if (_adSpeedUp) _adSpeedUp(); }
  void HardCurrencySpeedUp() { if (_hardCurrencySpeedUp) _hardCurrencySpeedUp(); }
  void ClaimRepaired() { if (_claim) _claim(); }

  bool Available() const { return _available; }
  bool Repairing() const { return _repairing; }

 protected:
  void Update() override;

 private:
  void Refresh();

  Callback _adSpeedUp, _hardCurrencySpeedUp, _claim;
  ItemData _item;
  std::string _instanceId;
  bool _repairing = false;
  bool _available = false;
};

}  // namespace burrow
