#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/ProfileRecordsWorkshops.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/Singleton.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "items/inventory/ItemInfoPopup.h"
#include "platform/RewardedVideo.h"
#include "workshops/repair/RepairSlotController.h"

namespace engine::ui {
class Button;
class Canvas;
class Text;
}  // namespace engine::ui

namespace burrow {

class PopupSelectRepairItem;

// What the repair screens use of the layers above them. The game scene connects them; unset,
// no workshop is built, no advert is ever ready and screens open without animation.
struct RepairScreenHooks {
  using AdCallback = std::function<void(platform::ShowResult)>;
  // The rewarded-advert service; the callback hears how the advert ended, never when none is ready.
  static inline std::function<void(AdCallback)> showRewardedAd;
  // The scale-in opening of a screen's content.
  static inline std::function<void(engine::ui::Canvas&, engine::Transform&)> openAnimated;
};

// The repair workshop: one slot widget per configured slot, built on the first opening or
// query. It holds no authority: every change is a server request through the game events,
// whose reply replaces the profile's repair record, from which the slots are read again. It
// also answers the other screens' questions about an item's repair, open or closed.
class PopupRepairWorkshop : public Singleton<PopupRepairWorkshop> {
 public:
  using RepairSlotState = RepairSlotController::RepairSlotState;
  // Makes a new slot widget under the container.
  using SlotTemplate = std::function<RepairSlotController&(engine::GameObject& container)>;

  static inline engine::Event<> OnOpenRepairWorkshopPopup;
  static inline engine::Event<> OnCloseRepairWorkshopPopup;
  // A dweller starts and stops repairing; the rooms' waypoints managers hold the events.
  static inline engine::Event<UnitInfoData&>& OnCharacterStartRepairing =
      ZizerizModuleWaypointsManager::OnCharacterStartRepairing;
  static inline engine::Event<UnitInfoData&>& OnCharacterStopRepairing =
      ZizerizModuleWaypointsManager::OnCharacterStopRepairing;
  // A repair was asked for while no slot is idle.
  static inline engine::Event<> OnRepairWorkshopFull;
  // A repair started on the server: item instance id.
  static inline engine::Event<std::string>& OnStartRepairingItem = RepairEvents::OnStartRepairingItem;

  // The built repair workshop's room, which the shelter above knows; unset: none is built.
  static inline std::function<const ZizerizModuleData*()> findWorkshopRoom;

  // ---- set in the scene
  SlotTemplate slotTemplate;
  engine::Ref<engine::GameObject> slotContainer;
  // Puts a slot widget at a display position (0 first).
  std::function<void(RepairSlotController& slot, int position)> placeSlot;
  engine::Ref<engine::ui::Text> titleText;
  engine::Ref<PopupSelectRepairItem> selectRepairItemPopup;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Canvas> canvas;
  engine::Ref<engine::GameObject> content;

  // ---- rules
  // (5 − durability) times the cost and the duration of the rarity's first repair row.
  static void GetItemRepairCosts(int rarity, int durability, int& cost, int& duration);
  // The hard currency to finish a remaining time.
  static int GetSpeedUpCost(float remainingSeconds);
  // What is left of a repair of `totalSeconds` ending at `expirationMs` (server clock), once
  // the workshop's dwellers shorten it. Counted to the millisecond, as the server prices it.
  static float RemainingRepairTime(float totalSeconds, int64_t expirationMs);

  // ---- queries: each builds the slots first; without a workshop screen in the scene they
  // answer "nothing to repair"
  static bool HasSlotForRepair();
  static bool HasItemInRepairSlot();
  static const ZizerizModuleData* WorkshopModuleData() { return findWorkshopRoom ? findWorkshopRoom() : nullptr; }
  // The slot that holds the item, "" when none.
  static std::string GetRepairSlotIdFromItemInstance(const std::string& instanceId);
  static void GetWorkshopState(bool& hasItemReadyForClaim, bool& hasItemRepairInProgress);
  // Seconds left for the item; 0 when no slot holds it.
  static float GetRemainingRepairTime(const std::string& instanceId);
  // Refreshes the slots, then the state of the one holding the item; IDLE when none does.
  static RepairSlotState GetRepairSlotStateFromItemInstanceId(const std::string& instanceId);

  // ---- commands
  void OpenPopup();
  void ClosePopup();
  // The close control: asks every listener to close.
  void CloseButtonPressed() { OnCloseRepairWorkshopPopup.Invoke(); }
  void RefreshPopup();
  void TryRepairSelectedItem(std::string playerItemInstanceId);
  // A start request's success: the slot the server chose.
  void StartItemRepairs(RepairWorkshopSlotData repairWorkshopSlotData);
  void OpenSelectRepairItemPopup(RepairSlotController& slot);
  void PurchasePremiumSlot(RepairSlotController& slot);
  void SpeedUpRepairWatchAd(RepairSlotController& slot);
  void SpeedUpRepairsWithHC(RepairSlotController& slot);

  // ---- for watchers and tests
  bool IsOpen() const;
  bool IsInit() const { return isInit; }
  const std::vector<engine::Ref<RepairSlotController>>& SlotControllers() const { return slotControllers; }
  // The shown slots in display order.
  std::vector<RepairSlotController*> ShownSlots() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void InitPopup();
  void EnsureInit();
  void PlaceAndFill();
  void RefreshDwellersRepairing();
  void OnDwellerMoved(std::string dwellerUID, std::string originModuleUID, std::string destinationModuleUID);
  void OnOpenMarket(MarketFocusType type);
  void OnResumeFromBackground(int64_t serverTime);
  RepairSlotController* SlotOf(const std::string& instanceId) const;
  bool AnyRepairRunningOrReady() const;

  std::vector<engine::Ref<RepairSlotController>> slotControllers;
  // Each slot's display position; -1 while hidden.
  std::vector<int> positions_;
  bool isInit = false;
};

}  // namespace burrow
