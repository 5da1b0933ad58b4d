#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "backend/records/TitleDataRecordsGame.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace burrow {

class InventoryItem;

// The advert speed-up's text, "-5 min", from the game data's reduction.
std::string RepairAdReductionText();

// One slot of the repair workshop: locked, on sale, idle, repairing or ready to claim. It runs
// its repair's countdown on game time and its speed-up price with it; its buttons call the
// workshop's handlers, except the claim, which it requests itself.
class RepairSlotController : public engine::Component {
 public:
  enum class RepairSlotState : int32_t { ACTIVE = 0, IDLE = 1, UNAVAILABLE = 2, READY = 3 };
  using HandleButtonPressed = std::function<void(RepairSlotController&)>;
  using HandleCallbackSuccess = std::function<void()>;

  // ---- set in the scene
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<engine::GameObject> inactiveGroup;
  engine::Ref<engine::ui::Text> detailsText;
  engine::Ref<engine::ui::Button> addItemButton;
  engine::Ref<engine::ui::Button> buyButton;
  engine::Ref<engine::ui::Text> buyPriceText;
  engine::Ref<engine::GameObject> lockedBackground, unlockedBackground, premiumBackground;
  engine::Ref<engine::GameObject> activeGroup;
  engine::Ref<InventoryItem> itemWidget;
  engine::Ref<engine::ui::Button> speedUpAdButton;
  engine::Ref<engine::ui::Text> speedUpAdText;
  engine::Ref<engine::ui::Button> speedUpGoldButton;
  engine::Ref<engine::ui::Text> speedUpGoldText;
  engine::Ref<engine::GameObject> readyMarker;
  engine::Ref<engine::ui::Button> claimButton;
  engine::Ref<engine::GameObject> progressBar;
  engine::Ref<engine::ui::Image> progressFill;
  engine::Ref<engine::ui::Text> progressText;

  // (1 − the reduction for the dwellers in the repair workshop) × total − elapsed.
  static float CalculateModdedRemainingRepairTime(float totalRepairDuration, float currentRepairElapsedTime);

  void Init(const titledata::RepairWorkshop_SlotSetting& setting);
  void SubscribeToSlotEvents(HandleButtonPressed onIdleSlotSelected, HandleButtonPressed onPremiumSlotPurchaseButtonPressed,
                             HandleButtonPressed onSpeedUpAdButtonPressed, HandleButtonPressed onSpeedUpGoldButtonPressed,
                             HandleCallbackSuccess claimItemCallback);
  void SetupRepairInfo(const std::string& playerItemInstanceId, int64_t expirationTime);
  void SetRepairItem(const std::string& playerItemInstanceId, int64_t expirationTime);
  void ChangeState(RepairSlotState targetState);

  // ---- the buttons
  void AddItemPressed();
  void BuyPressed();
  void SpeedUpAdPressed();
  void SpeedUpGoldPressed();
  void ClaimPressed();

  const std::string& SlotId() const { return slotId; }
  bool IsPremiumSlot() const { return isPremiumSlot; }
  int PremiumSlotUnlockPrice() const { return unlockPrice; }
  int UnlockLevelReq() const { return unlockLevelReq; }
  RepairSlotState State() const { return state; }
  void set_State(RepairSlotState value) { state = value; }
  const std::string& PlayerItemInstanceId() const { return playerItemInstanceId; }
  float TotalRepairDuration() const { return totalRepairDuration; }
  float CurrentRepairElapsedTime() const { return currentRepairElapsedTime; }
  int64_t ExpirationTime() const { return expirationTime; }
  // What the countdown shows: seconds left after the dwellers' share.
  float RemainingTime() const { return CalculateModdedRemainingRepairTime(totalRepairDuration, currentRepairElapsedTime); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnClaimRepairedItemSuccess();
  void ShowProgress(float remaining);

  std::string slotId;
  int unlockLevelReq = 0;
  bool isPremiumSlot = false;
  int unlockPrice = 0;
  // A new widget is none of the four, so its first Init shows UNAVAILABLE.
  RepairSlotState state = static_cast<RepairSlotState>(-1);
  std::string playerItemInstanceId;
  int64_t expirationTime = 0;
  float totalRepairDuration = 0;
  float currentRepairElapsedTime = 0;
  HandleButtonPressed OnIdleSlotSelected, OnPremiumSlotPurchaseButtonPressed, OnSpeedUpAdButtonPressed,
      OnSpeedUpGoldButtonPressed;
  HandleCallbackSuccess ClaimItemCallback;
};

}  // namespace burrow
