#include "workshops/repair/RepairStatus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/signin/MyProfile.h"
#include "core/signin/PlayerProfile.h"
#include "core/signin/TitleData.h"
#include "items/PlayerItemsManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {

namespace {
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
  if (part) part->gameObject().SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

const RepairWorkshopSlotData* SlotOf(const std::string& instanceId) {
  for (const auto& slot : PlayerProfile::repairWorkshopData.slotDatas) {
    if (!instanceId.empty() && slot.playerItemInstanceId == instanceId) return &slot;
  }
  return nullptr;
}

// "1h 05m", "4m 10s", "12s".
std::string Duration(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  const int64_t h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
  char text[32];
  if (h > 0) {
    std::snprintf(text, sizeof text, "%lldh %02lldm", static_cast<long long>(h), static_cast<long long>(m));
  } else if (m > 0) {
    std::snprintf(text, sizeof text, "%lldm %02llds", static_cast<long long>(m), static_cast<long long>(s));
  } else {
    std::snprintf(text, sizeof text, "%llds", static_cast<long long>(s));
  }
  return text;
}
}  // namespace

void RepairStatus::Setup(Callback adSpeedUp, Callback hardCurrencySpeedUp, Callback claim) {
  _adSpeedUp = std::move(adSpeedUp);
  _hardCurrencySpeedUp = std::move(hardCurrencySpeedUp);
  _claim = std::move(claim);
  const int64_t minutes = TitleData::gameData.repairSpeedUpWatchAdReductionMs / 60000;
  if (_txtAdReduction) _txtAdReduction->text = "-" + std::to_string(minutes) + " min";
}

void RepairStatus::SetItem(const ItemData& item, const std::string& instanceId, bool isRepairing) {
  _item = item;
  _instanceId = instanceId;
  _repairing = isRepairing;
  _available = true;
  Refresh();
}

void RepairStatus::Teardown() {
  _available = false;
  _repairing = false;
  SetShown(_progressBlock, false);
  SetShown(_idle, false);
}

void RepairStatus::Update() {
  if (_available && _repairing) Refresh();
}

void RepairStatus::Refresh() {
  const RepairWorkshopSlotData* slot = _repairing ? SlotOf(_instanceId) : nullptr;
  SetShown(_idle, !slot);
  SetShown(_progressBlock, slot != nullptr);
  if (!slot) return;
  const int64_t left = (slot->expirationTimestamp - MyProfile::ServerNow()) / 1000;
  const bool ready = left <= 0;
  int cost = 0;
  int duration = 0;
  const PlayerItemsManager* items = PlayerItemsManager::Instance();
  const int durability = items ? items->GetPlayerItemByInstanceId(_instanceId).durability : 0;
  PopupRepairWorkshop::GetItemRepairCosts(static_cast<int>(_item.Rarity), durability, cost, duration);
  if (_imgProgress) {
    _imgProgress->set_fillAmount(duration > 0 ? std::clamp(1 - static_cast<float>(left) / duration, 0.0f, 1.0f) : 1);
  }
  if (_txtRemaining) _txtRemaining->text = ready ? "READY" : Duration(left);
  if (_txtSpeedUpPrice) {
    const float total = static_cast<float>(duration);
    _txtSpeedUpPrice->text = std::to_string(PopupRepairWorkshop::GetSpeedUpCost(
        RepairSlotController::CalculateModdedRemainingRepairTime(total, total - static_cast<float>(left))));
  }
  SetShown(_btnClaim, ready);
  SetShown(_btnAdSpeedUp, !ready);
  SetShown(_btnHardCurrencySpeedUp, !ready);
}

}  // namespace burrow
