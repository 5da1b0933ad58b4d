/*
 * Runs a guided tutorial as a state machine: GoTo stores a step and CheckTutorialStep at once does
 * its entry work, such as showing an overlay, asking for a dialog or sending a request. Room
 * events, dialog closes, replies and overlay buttons then call GoTo for the next step. Start reads
 * the stored step, and an interrupted run waits for OnInitialized before ResumeTutorial picks
 * where to continue. The weapon id must be known before the later steps, which use it in their
 * requests and to find its slot. The last step unsubscribes and destroys the object.
 */
#include "workshops/repair/RepairWorkshopTutorialManager.h"

#include <string>
#include <utility>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/signin/PlayerProfile.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "player/PlayerData.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "world/story/DialogSystem.h"

namespace burrow {

namespace {

using Steps = RepairWorkshopTutorialManager::RepairWorkshopTutorialSteps;
constexpr auto kRepairWorkshop = ZizerizModuleSettingData::ZizerizModuleTypes::REPAIR_WORKSHOP;
const std::string kPrefix = "RepairWorkshopTutorialManager: ";
// Matched against the name that a dialog's close passes in. With a different spelling the close
// would be ignored and the step would wait on.
constexpr const char* kStartMoment = "START_BUILDING_REPAIR_WORKSHOP";
constexpr const char* kFinishMoment = "FINISH_BUILDING_REPAIR_WORKSHOP";
constexpr const char* kSpeedUpMoment = "SPEED_UP_REPAIR_TUTORIAL";

// The settings are checked before the type is asked for, so a room without settings counts as some
// other room.
bool IsRepairWorkshop(const ZizerizModuleData& room) { return room.SettingsData() && room.Type() == kRepairWorkshop; }

void Say(const std::string& line) { engine::Log::Info(kPrefix + line); }

// The events take the room as mutable; the workshop's query hands it out read-only.
ZizerizModuleData* WorkshopRoom() { return const_cast<ZizerizModuleData*>(PopupRepairWorkshop::WorkshopModuleData()); }

}  // namespace

const char* RepairWorkshopTutorialManager::StepName(Steps step) {
  switch (step) {
    case Steps::INACTIVE: return "INACTIVE";
    case Steps::BUILD_WORKSHOP_START: return "BUILD_WORKSHOP_START";
    case Steps::BUILD_WORKSHOP_SPEEDUP: return "BUILD_WORKSHOP_SPEEDUP";
    case Steps::BUILD_WORKSHOP_COMPLETE: return "BUILD_WORKSHOP_COMPLETE";
    case Steps::RECIEVE_ITEMS: return "RECIEVE_ITEMS";
    case Steps::GO_TO_REPAIR_WORKSHOP: return "GO_TO_REPAIR_WORKSHOP";
    case Steps::SELECT_IDLE_REPAIR_SLOT: return "SELECT_IDLE_REPAIR_SLOT";
    case Steps::START_REPAIRS_ON_ITEM: return "START_REPAIRS_ON_ITEM";
    case Steps::SPEED_UP_REPAIRS: return "SPEED_UP_REPAIRS";
    case Steps::COMPLETE: return "COMPLETE";
  }
  // Reached when the stored number, cast to a step in Start, matches no enumerator.
  return "UNKNOWN";
}

// ---- life

void RepairWorkshopTutorialManager::Start() {
  // Hidden before the early return below, so a finished tutorial leaves no overlay standing
  // either.
  for (auto* overlay : {&zizerizModuleSelectionUIOverride_speedup, &zizerizModuleSelectionUIOverride_openWorkshop,
                        &popupRepairWorkshopOverride_selectSlot, &popupSelectRepairItemOverride_startRepair,
                        &repairWorkshopPopupUIOverride_speedup}) {
    ShowOverlay(*overlay, false);
  }
  currentTutorialStep = static_cast<Steps>(PlayerProfile::repairWorkshopData.repairWorkshopTutorialState);
  if (currentTutorialStep == Steps::COMPLETE) return;
  Setup();
  Say(std::string("Current Tutorial Step gotten from playfab: ") + StepName(currentTutorialStep));
  // A player at INACTIVE (0) has nothing to resume and only waits for the construction event; from
  // 10 up the tutorial was interrupted.
  if (currentTutorialStep < Steps::BUILD_WORKSHOP_START) return;
  resumeSubscribed_ = true;
  GameEvents::OnInitialized.Add(this, &RepairWorkshopTutorialManager::ResumeTutorial);
}

void RepairWorkshopTutorialManager::OnDestroy() { Teardown(); }

void RepairWorkshopTutorialManager::Setup() {
  setUp_ = true;
  Say("Set up Repair Workshop tutorial. Will listen for Module built events to start it");
  GameEvents::OnZizerizModuleStartBuildingDone.Add(this, &RepairWorkshopTutorialManager::OnModuleStartBuilding);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, &RepairWorkshopTutorialManager::OnModuleBuilt);
  GameEvents::OnZizerizModuleInstantUpgrade.Add(this, &RepairWorkshopTutorialManager::OnModuleBuiltWithCost);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Add(this, &RepairWorkshopTutorialManager::OnModuleBuiltWithCost);
  DialogSystem::OnClose.Add(this, &RepairWorkshopTutorialManager::OnDialogClosed);
  const std::pair<engine::Ref<engine::ui::Button>*, void (RepairWorkshopTutorialManager::*)()> buttons[] = {
      {&speedUpWorkshopConstructionBtn, &RepairWorkshopTutorialManager::SpeedUpWorkshopConstruction},
      {&repairWorkshopTutorialBtn, &RepairWorkshopTutorialManager::OpenRepairWorkshop},
      {&addItemButtonTutorialBtn, &RepairWorkshopTutorialManager::AddItemToIdleSlot},
      {&repairNormallyButtonTutorialBtn, &RepairWorkshopTutorialManager::StartFreeRepair},
      {&dummySpeedUpBtn, &RepairWorkshopTutorialManager::SpeedUpRepairs},
  };
  // Listeners and reply callbacks hold this checked reference instead of a bare this, because they
  // may be called after the manager is gone.
  const engine::Ref<RepairWorkshopTutorialManager> self = refAs<RepairWorkshopTutorialManager>();
  for (const auto& [button, press] : buttons) {
    if (!*button) continue;
    const uint64_t id = (*button)->onClick.AddListener([self, press = press] {
      if (self) (self.get()->*press)();
    });
    // The id is kept with its button so that Teardown removes only this listener and leaves others
    // on the same button alone.
    listeners_.emplace_back(*button, id);
  }
}

void RepairWorkshopTutorialManager::Teardown() {
  if (resumeSubscribed_) GameEvents::OnInitialized.Remove(this, &RepairWorkshopTutorialManager::ResumeTutorial);
  resumeSubscribed_ = false;
  if (waitingViewChange_) GameEvents::OnChangeGameView.Remove(this, &RepairWorkshopTutorialManager::OnViewChangedAfterBuilt);
  waitingViewChange_ = false;
  // Teardown runs twice on a finished tutorial, from the COMPLETE step and again from OnDestroy;
  // this flag makes the second run do nothing.
  if (!setUp_) return;
  setUp_ = false;
  GameEvents::OnZizerizModuleStartBuildingDone.Remove(this, &RepairWorkshopTutorialManager::OnModuleStartBuilding);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Remove(this, &RepairWorkshopTutorialManager::OnModuleBuilt);
  GameEvents::OnZizerizModuleInstantUpgrade.Remove(this, &RepairWorkshopTutorialManager::OnModuleBuiltWithCost);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Remove(this, &RepairWorkshopTutorialManager::OnModuleBuiltWithCost);
  DialogSystem::OnClose.Remove(this, &RepairWorkshopTutorialManager::OnDialogClosed);
  for (auto& [button, id] : listeners_) {
    if (button) button->onClick.RemoveListener(id);
  }
  listeners_.clear();
}

void RepairWorkshopTutorialManager::ShowOverlay(const engine::Ref<engine::GameObject>& overlay, bool shown) {
  if (overlay) overlay->SetActive(shown);
}

// ---- steps

void RepairWorkshopTutorialManager::GoTo(Steps step) {
  // Stored before the entry work, which depends on it: a dialog that does not open calls
  // AfterDialog within this same call, and FocusModule notes the step it was started for.
  currentTutorialStep = step;
  CheckTutorialStep();
}

void RepairWorkshopTutorialManager::CheckTutorialStep() {
  switch (currentTutorialStep) {
    case Steps::INACTIVE:
      Say("Repair workshop inactive.");
      break;
    case Steps::BUILD_WORKSHOP_START:
      Say("Repair Workshop has begun building. TUTORIAL START!");
      // Rotation stays locked from here until the COMPLETE step invokes this with true.
      OnToggleRotationRepairWorkshopTutorial.Invoke(false);
      AskDialog(OnBuildRepairWorkshopStart, kStartMoment);
      break;
    case Steps::BUILD_WORKSHOP_SPEEDUP:
      Say("Repair Workshop building should be sped up.");
      FocusWorkshop([this] { ShowOverlay(zizerizModuleSelectionUIOverride_speedup, true); });
      break;
    case Steps::BUILD_WORKSHOP_COMPLETE:
      Say("Repair workshop has just been built!");
      // OnModuleBuilt has hidden this already, but while it waits for a view change the step is
      // still BUILD_WORKSHOP_SPEEDUP, and a FocusModule under way may show the overlay again.
      ShowOverlay(zizerizModuleSelectionUIOverride_speedup, false);
      AskDialog(OnBuildRepairWorkshopFinish, kFinishMoment);
      break;
    case Steps::RECIEVE_ITEMS: {
      Say("Player will recieve broken item and gold for repair tutorial");
      const engine::Ref<RepairWorkshopTutorialManager> self = refAs<RepairWorkshopTutorialManager>();
      // The step ends only through this reply: OnRecivedBrokenItem stores the weapon's id and
      // moves on.
      GameEvents::OnGrantRepairTutorialItem.Invoke([self](std::string itemInstanceId) {
        if (self) self->OnRecivedBrokenItem(std::move(itemInstanceId));
      });
      break;
    }
    case Steps::GO_TO_REPAIR_WORKSHOP:
      Say("Player must select the repair workshop module");
      FocusWorkshop([this] { ShowOverlay(zizerizModuleSelectionUIOverride_openWorkshop, true); });
      break;
    case Steps::SELECT_IDLE_REPAIR_SLOT:
      Say("Player must select an idle repair slot.");
      ShowOverlay(popupRepairWorkshopOverride_selectSlot, true);
      break;
    case Steps::START_REPAIRS_ON_ITEM:
      Say("Player must start repairs on a specific item");
      ShowOverlay(popupSelectRepairItemOverride_startRepair, true);
      break;
    case Steps::SPEED_UP_REPAIRS: {
      Say("Player must press the Speed Up Repairs button");
      // Nothing waits on this dialog's close: the overlay shows either way.
      DialogShowResult ignored = DialogShowResult::Unknown;
      OnRequireSpeedUpRepairWorkshopTutorial.Invoke(ignored);
      ShowOverlay(repairWorkshopPopupUIOverride_speedup, true);
      RefreshSpeedUpButton();
      break;
    }
    case Steps::COMPLETE:
      Say("Repair workshop tutorial is complete!");
      OnToggleRotationRepairWorkshopTutorial.Invoke(true);
      // Unsubscribes before the destroy, so no event calls into an object on its way out. Callers
      // must do nothing with the manager after moving to COMPLETE.
      Teardown();
      engine().Destroy(gameObject());
      break;
  }
}

void RepairWorkshopTutorialManager::AskDialog(engine::Event<DialogShowResult&>& moment, const char* id) {
  // If nobody listens to the moment, the result stays Unknown and the step goes on instead of
  // waiting for a close.
  DialogShowResult result = DialogShowResult::Unknown;
  moment.Invoke(result);
  switch (result) {
    case DialogShowResult::Opened:
      break;
    case DialogShowResult::Busy:
      // Another dialog is up: asked again when it closes.
      retryMoment_ = &moment;
      retryId_ = id;
      break;
    case DialogShowResult::Unknown:
    case DialogShowResult::Spent:
      // No close will come: the step goes on as if it had closed.
      Say(std::string("dialog ") + id + " not shown; the step goes on");
      AfterDialog(id);
      break;
  }
}

// ---- resume

void RepairWorkshopTutorialManager::ResumeTutorial() {
  GameEvents::OnInitialized.Remove(this, &RepairWorkshopTutorialManager::ResumeTutorial);
  resumeSubscribed_ = false;
  Say("Resuming interrupted Repair Workshop Tutorial");
  const ZizerizModuleData* room = PopupRepairWorkshop::WorkshopModuleData();
  const auto stored = static_cast<Steps>(PlayerProfile::repairWorkshopData.repairWorkshopTutorialState);
  Steps next;
  // A room still under construction decides first, whatever step was stored.
  if (room && room->IsBuilding) {
    next = Steps::BUILD_WORKSHOP_SPEEDUP;
  } else {
    repairTutorialItemInstanceId = PlayerProfile::repairWorkshopData.repairItemInstanceId;
    if (repairTutorialItemInstanceId.empty()) {
      // No weapon id in the profile means none was granted yet, so it is requested now.
      next = Steps::RECIEVE_ITEMS;
    } else if (stored < Steps::START_REPAIRS_ON_ITEM) {
      // Slot and item selection take place in popups, which are not open after a restart. A stored
      // SELECT_IDLE_REPAIR_SLOT (50) therefore goes back to 40, where the player opens the
      // workshop again.
      next = Steps::GO_TO_REPAIR_WORKSHOP;
    } else if (PopupRepairWorkshop::GetRemainingRepairTime(repairTutorialItemInstanceId) > 0) {
      next = Steps::SPEED_UP_REPAIRS;
      // In an uninterrupted run OpenRepairWorkshop has opened this popup; here it must be opened
      // before GoTo lays the speed-up overlay over it.
      PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke();
    } else {
      return;
    }
  }
  GoTo(next);
}

// ---- the room

void RepairWorkshopTutorialManager::OnModuleStartBuilding(ZizerizModuleData& room) {
  // The event is raised for other rooms too.
  if (!IsRepairWorkshop(room)) return;
  Say("Start build Repair Workshop!");
  if (currentTutorialStep != Steps::COMPLETE) GoTo(Steps::BUILD_WORKSHOP_START);
}

void RepairWorkshopTutorialManager::OnModuleBuilt(ZizerizModuleData& room) {
  if (!IsRepairWorkshop(room)) return;
  Say("Built Repair Workshop!");
  ShowOverlay(zizerizModuleSelectionUIOverride_speedup, false);
  if (currentTutorialStep == Steps::COMPLETE) return;
  const PlayerData* player = PlayerData::Instance();
  // On the room screen the tutorial goes on at once. Elsewhere it waits for the next view change,
  // since its next steps focus a room there.
  if (player && player->CurrentScreen() == ScreenType::ZIZERIZ) {
    GoTo(Steps::BUILD_WORKSHOP_COMPLETE);
    return;
  }
  // A second completion event during the wait must not subscribe again, or the finish step would
  // run twice.
  if (waitingViewChange_) return;
  waitingViewChange_ = true;
  GameEvents::OnChangeGameView.Add(this, &RepairWorkshopTutorialManager::OnViewChangedAfterBuilt);
}

// Instant and sped-up construction end the same way as a regular one; the price plays no part.
void RepairWorkshopTutorialManager::OnModuleBuiltWithCost(ZizerizModuleData& room, int) { OnModuleBuilt(room); }

void RepairWorkshopTutorialManager::OnViewChangedAfterBuilt() {
  GameEvents::OnChangeGameView.Remove(this, &RepairWorkshopTutorialManager::OnViewChangedAfterBuilt);
  waitingViewChange_ = false;
  GoTo(Steps::BUILD_WORKSHOP_COMPLETE);
}

// ---- dialogs and replies

void RepairWorkshopTutorialManager::OnDialogClosed(std::string moment) {
  if (retryMoment_) {
    // The pending request is cleared before it is asked again, because AskDialog may find the box
    // busy once more and store it anew.
    engine::Event<DialogShowResult&>& retry = *std::exchange(retryMoment_, nullptr);
    AskDialog(retry, std::exchange(retryId_, nullptr));
    // This close only freed the box for the pending moment, so its own name is not passed on.
    return;
  }
  AfterDialog(moment);
}

void RepairWorkshopTutorialManager::AfterDialog(const std::string& moment) {  // Each close moves on only the step that asked for it: a late close must not step back.
  if (moment == kStartMoment) {
    if (currentTutorialStep == Steps::BUILD_WORKSHOP_START) GoTo(Steps::BUILD_WORKSHOP_SPEEDUP);
  } else if (moment == kFinishMoment) {
    if (currentTutorialStep == Steps::BUILD_WORKSHOP_COMPLETE) GoTo(Steps::RECIEVE_ITEMS);
  } else if (moment == kSpeedUpMoment) {
    ShowOverlay(repairWorkshopPopupUIOverride_speedup, true);
    RefreshSpeedUpButton();
  }
}

void RepairWorkshopTutorialManager::OnRecivedBrokenItem(std::string itemInstanceId) {
  // A reply that names no weapon granted nothing: the later requests would name none either.
  if (itemInstanceId.empty()) {
    engine::Log::Error(kPrefix + "the server granted no repair tutorial item; the tutorial waits");
    return;
  }
  // Must be set before the step changes: the slot, repair and speed-up requests all send this id.
  repairTutorialItemInstanceId = std::move(itemInstanceId);
  GoTo(Steps::GO_TO_REPAIR_WORKSHOP);
}

void RepairWorkshopTutorialManager::StartItemRepairsMiddlemanCallback(RepairWorkshopSlotData slot) {
  // Copied out first, since the slot is moved away on the next line.
  repairTutorailSlotId = slot.slotId;
  if (PopupRepairWorkshop* workshop = PopupRepairWorkshop::Instance()) workshop->StartItemRepairs(std::move(slot));
  RefreshSpeedUpButton();
}

void RepairWorkshopTutorialManager::SpeedUpRepairSlotMiddlemanCallback() {
  ShowOverlay(repairWorkshopPopupUIOverride_speedup, false);
  if (PopupRepairWorkshop* workshop = PopupRepairWorkshop::Instance()) workshop->RefreshPopup();
  // Comes last because it destroys the manager.
  GoTo(Steps::COMPLETE);
}

// ---- the overlay buttons

void RepairWorkshopTutorialManager::SpeedUpWorkshopConstruction() {
  // The step does not change here. The speed-up raises OnZizerizModuleSpeedUpUpgrade, and
  // OnModuleBuilt moves the tutorial on.
  if (!speedUpSelectedRoom || !speedUpSelectedRoom()) engine::Log::Error(kPrefix + "Cant find ZizerizModuleSelectionUI");
}

void RepairWorkshopTutorialManager::OpenRepairWorkshop() {
  PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke();
  ShowOverlay(zizerizModuleSelectionUIOverride_openWorkshop, false);
  GoTo(Steps::SELECT_IDLE_REPAIR_SLOT);
}

void RepairWorkshopTutorialManager::AddItemToIdleSlot() {
  GameEvents::OnTryRepairSelectedItem.Invoke(repairTutorialItemInstanceId);
  ShowOverlay(popupRepairWorkshopOverride_selectSlot, false);
  GoTo(Steps::START_REPAIRS_ON_ITEM);
}

void RepairWorkshopTutorialManager::StartFreeRepair() {
  int cost = 0, duration = 0;
  if (const auto data = PlayerItemsManager::Instance()
                            ? PlayerItemsManager::Instance()->GetItemDataByInstanceId(repairTutorialItemInstanceId)
                            : std::nullopt) {
    // Only the duration is used; the request below sends a price of 0. Durability 1 out of 5 means
    // four missing points, so a row of 60 s per point gives 240 s. If the weapon is not found, the
    // duration stays 0.
    PopupRepairWorkshop::GetItemRepairCosts(static_cast<int>(data->Rarity), 1, cost, duration);
  }
  const engine::Ref<RepairWorkshopTutorialManager> self = refAs<RepairWorkshopTutorialManager>();
  GameEvents::OnStartItemRepair.Invoke(repairTutorialItemInstanceId, 0, duration, [self](RepairWorkshopSlotData slot) {
    if (self) self->StartItemRepairsMiddlemanCallback(std::move(slot));
  });
  ShowOverlay(popupSelectRepairItemOverride_startRepair, false);
  // The reply may arrive before or after this step begins. Both paths refresh the speed-up button,
  // so it becomes pressable as soon as the slot is known.
  GoTo(Steps::SPEED_UP_REPAIRS);
}

std::string RepairWorkshopTutorialManager::SlotOfTutorialItem() {
  // Looked up until a slot is found, then remembered. After a resume no start reply has filled it
  // in, so the lookup is what finds it.
  if (repairTutorailSlotId.empty()) {
    repairTutorailSlotId = PopupRepairWorkshop::GetRepairSlotIdFromItemInstance(repairTutorialItemInstanceId);
  }
  return repairTutorailSlotId;
}

void RepairWorkshopTutorialManager::RefreshSpeedUpButton() {
  if (dummySpeedUpBtn) dummySpeedUpBtn->interactable = !SlotOfTutorialItem().empty();
}

void RepairWorkshopTutorialManager::SpeedUpRepairs() {
  const std::string slotId = SlotOfTutorialItem();
  // Before the start's reply no slot holds the weapon; an empty slot id is a fatal refusal.
  if (slotId.empty()) {
    engine::Log::Warning(kPrefix + "the repair's slot is not known yet; the speed-up waits");
    RefreshSpeedUpButton();
    return;
  }
  Say("Speed up repairs on item " + repairTutorialItemInstanceId + " in slot " + slotId + " for $0");
  const engine::Ref<RepairWorkshopTutorialManager> self = refAs<RepairWorkshopTutorialManager>();
  // The price is 0, and the tutorial completes only when the reply arrives, not on the press.
  GameEvents::OnSpeedUpRepairSlot.Invoke(slotId, repairTutorialItemInstanceId, 0, [self] {
    if (self) self->SpeedUpRepairSlotMiddlemanCallback();
  });
}

// ---- the room focus

void RepairWorkshopTutorialManager::FocusWorkshop(std::function<void()> onComplete) {
  StartCoroutine(FocusModule(std::move(onComplete)));
}

// The callback is taken by value so that the coroutine's frame owns it across the waits; a
// reference could outlive what it points to.
engine::Routine RepairWorkshopTutorialManager::FocusModule(std::function<void()> onComplete) {
  const Steps focusedFor = currentTutorialStep;
  // The room may have gone (a scene change), or the step moved on while waiting (the room
  // finished meanwhile): an overlay of a past step would stand over the wrong screen.
  const auto stillWanted = [this, focusedFor] { return currentTutorialStep == focusedFor && WorkshopRoom(); };
  ZizerizModuleData* room = WorkshopRoom();
  if (!room) {
    engine::Log::Error(kPrefix + "no repair workshop room to focus");
    co_return;
  }
  const PlayerData* player = PlayerData::Instance();
  // Rotates only when the player is on another column, or when there is no player to ask. Focusing
  // then takes 0.5 + 0.1 + 0.1 = 0.7 s instead of 0.2 s.
  if (!player || player->CurrentZizerizColumn != room->Column) {
    GameEvents::OnRotateZizerizToColumn.Invoke(room->Column);
    co_await engine::WaitForSecondsRealtime{0.5f};
  }
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (!stillWanted()) co_return;
  OnToggleRotationRepairWorkshopTutorial.Invoke(false);
  // The room is fetched again after each wait, because the pointer taken at the top may no longer
  // be valid.
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*WorkshopRoom());
  co_await engine::WaitForSecondsRealtime{0.1f};
  if (!stillWanted()) co_return;
  GameEvents::OnSelectZizerizModule.Invoke(*WorkshopRoom());
  // The overlay appears only now, with the camera moved and the room selected; any early return
  // above leaves it hidden.
  if (onComplete) onComplete();
}

}  // namespace burrow
