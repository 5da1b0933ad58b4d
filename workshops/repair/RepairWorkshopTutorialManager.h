#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backend/records/ProfileRecordsWorkshops.h"
#include "core/Singleton.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "world/story/RepairTutorialDialogs.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

namespace burrow {

struct ZizerizModuleData;

// The repair workshop's guided first use: from the start of the room's construction it leads
// the player through the speed-up, the free broken weapon, the workshop, a slot, the free
// repair and its free speed-up. The step is the server's (read at start, never written here);
// each step's overlay carries a button of its own laid over the real control.
class RepairWorkshopTutorialManager : public Singleton<RepairWorkshopTutorialManager> {
 public:
  enum class RepairWorkshopTutorialSteps : int32_t {
    INACTIVE = 0,
    BUILD_WORKSHOP_START = 10,
    BUILD_WORKSHOP_SPEEDUP = 11,
    BUILD_WORKSHOP_COMPLETE = 20,
    RECIEVE_ITEMS = 30,
    GO_TO_REPAIR_WORKSHOP = 40,
    SELECT_IDLE_REPAIR_SLOT = 50,
    START_REPAIRS_ON_ITEM = 60,
    SPEED_UP_REPAIRS = 70,
    COMPLETE = 80,
  };
  using Steps = RepairWorkshopTutorialSteps;
  static const char* StepName(Steps step);

  // The dialog box's three moments (and one nobody raises); it answers whether it showed one.
  static inline engine::Event<DialogShowResult&>& OnBuildRepairWorkshopStart =
      RepairTutorialDialogEvents::OnBuildRepairWorkshopStart;
  static inline engine::Event<DialogShowResult&>& OnBuildRepairWorkshopFinish =
      RepairTutorialDialogEvents::OnBuildRepairWorkshopFinish;
  static inline engine::Event<DialogShowResult&>& OnResumeRepairWorkshopTutorial =
      RepairTutorialDialogEvents::OnResumeRepairWorkshopTutorial;
  static inline engine::Event<DialogShowResult&>& OnRequireSpeedUpRepairWorkshopTutorial =
      RepairTutorialDialogEvents::OnRequireSpeedUpRepairWorkshopTutorial;
  // True: the shelter may rotate; false: rotation is locked.
  static inline engine::Event<bool> OnToggleRotationRepairWorkshopTutorial;

  // The selected room panel's speed-up (the panel sits above); false when no panel is there.
  static inline std::function<bool()> speedUpSelectedRoom;

  // ---- set in the scene: the overlays and their buttons
  engine::Ref<engine::GameObject> zizerizModuleSelectionUIOverride_speedup;
  engine::Ref<engine::GameObject> zizerizModuleSelectionUIOverride_openWorkshop;
  engine::Ref<engine::GameObject> popupRepairWorkshopOverride_selectSlot;
  engine::Ref<engine::GameObject> popupSelectRepairItemOverride_startRepair;
  engine::Ref<engine::GameObject> repairWorkshopPopupUIOverride_speedup;
  engine::Ref<engine::ui::Button> speedUpWorkshopConstructionBtn;
  engine::Ref<engine::ui::Button> repairWorkshopTutorialBtn;
  engine::Ref<engine::ui::Button> addItemButtonTutorialBtn;
  engine::Ref<engine::ui::Button> repairNormallyButtonTutorialBtn;
  engine::Ref<engine::ui::Button> dummySpeedUpBtn;

  Steps CurrentTutorialStep() const { return currentTutorialStep; }
  const std::string& RepairTutorialItemInstanceId() const { return repairTutorialItemInstanceId; }
  const std::string& RepairTutorialSlotId() const { return repairTutorailSlotId; }
  bool IsSetUp() const { return setUp_; }

  // ---- handlers
  void ResumeTutorial();
  void OnModuleStartBuilding(ZizerizModuleData& room);
  void OnModuleBuilt(ZizerizModuleData& room);
  void OnModuleBuiltWithCost(ZizerizModuleData& room, int cost);
  void OnDialogClosed(std::string moment);
  void OnRecivedBrokenItem(std::string itemInstanceId);
  void StartItemRepairsMiddlemanCallback(RepairWorkshopSlotData slot);
  void SpeedUpRepairSlotMiddlemanCallback();

  // ---- the overlay buttons
  void SpeedUpWorkshopConstruction();
  void OpenRepairWorkshop();
  void AddItemToIdleSlot();
  void StartFreeRepair();
  void SpeedUpRepairs();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Setup();
  void Teardown();
  void GoTo(Steps step);
  void CheckTutorialStep();
  // Asks the box for a moment the step waits on; a refusal must not leave the step waiting.
  void AskDialog(engine::Event<DialogShowResult&>& moment, const char* id);
  void FocusWorkshop(std::function<void()> onComplete);
  engine::Routine FocusModule(std::function<void()> onComplete);
  void OnViewChangedAfterBuilt();
  // What a close of the moment's dialog does.
  void AfterDialog(const std::string& moment);
  void ShowOverlay(const engine::Ref<engine::GameObject>& overlay, bool shown);
  // The speed-up overlay's button waits until the repair's slot is known.
  void RefreshSpeedUpButton();
  std::string SlotOfTutorialItem();

  Steps currentTutorialStep = Steps::INACTIVE;
  std::string repairTutorialItemInstanceId;
  std::string repairTutorailSlotId;
  bool setUp_ = false;
  bool resumeSubscribed_ = false;
  bool waitingViewChange_ = false;
  // A moment the busy box must be asked for again when it closes.
  engine::Event<DialogShowResult&>* retryMoment_ = nullptr;
  const char* retryId_ = nullptr;
  std::vector<std::pair<engine::Ref<engine::ui::Button>, uint64_t>> listeners_;
};

}  // namespace burrow
