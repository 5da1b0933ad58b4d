// The repair workshop tutorial: where a stored step resumes, the construction's start and end,
// the dialogs the box refuses, the overlay buttons' requests, the room focus's waits and the end.

#include "workshops/repair/RepairWorkshopTutorialManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "workshops/repair/RepairPickerTestScene.h"
#include "world/story/DialogSystem.h"

namespace burrow {
namespace {

using Steps = RepairWorkshopTutorialManager::RepairWorkshopTutorialSteps;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using engine::ui::Button;

// Records what the manager asks of the game as short strings in `told`, in the order the events
// arrive. The callbacks that come with a request are kept, and a test plays the server's reply by
// calling them when it chooses.
class RepairTutorialTest : public testing::RepairScene {
 protected:
  RepairTutorialTest() {
    settings_->UID = "repair_workshop";
    settings_->Type = Types::REPAIR_WORKSHOP;
    room_.LoadSettings(settings_);
    room_.Column = 2;
    other_.LoadSettings(std::make_shared<ZizerizModuleSettingData>());
    // The player data's own handlers of the tutorial's requests make server calls: the test hears them instead.
    GameEvents::OnGrantRepairTutorialItem.Remove(player, &PlayerData::GrantRepairTutorialItem);
    GameEvents::OnStartItemRepair.Remove(player, &PlayerData::StartItemRepairs);
    GameEvents::OnSpeedUpRepairSlot.Remove(player, &PlayerData::SpeedUpRepairSlot);
    GameEvents::OnGrantRepairTutorialItem.Add(this, [this](std::function<void(std::string)> done) {
      told.push_back("grant");
      // Kept, not called: the manager goes on waiting until the test runs the callback, which
      // makes the time between request and reply testable.
      grantDone = std::move(done);
    });
    GameEvents::OnStartItemRepair.Add(this, [this](std::string id, int cost, int duration,
                                                   std::function<void(RepairWorkshopSlotData)> done) {
      told.push_back("start " + id + " " + std::to_string(cost) + " " + std::to_string(duration));
      startDone = std::move(done);
    });
    GameEvents::OnSpeedUpRepairSlot.Add(this, [this](std::string slot, std::string id, int price, GameEvents::Callback done) {
      told.push_back("speed up " + slot + " " + id + " " + std::to_string(price));
      speedUpDone = std::move(done);
    });
    GameEvents::OnTryRepairSelectedItem.Add(this, [this](std::string id) { told.push_back("try " + id); });
    GameEvents::OnRotateZizerizToColumn.Add(this, [this](int column) { told.push_back("rotate " + std::to_string(column)); });
    GameEvents::OnMoveCameraToZizerizModule.Add(this, [this](ZizerizModuleData&) { told.push_back("camera"); });
    GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData&) { told.push_back("select"); });
    PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Add(this, [this] { told.push_back("open workshop"); });
    RepairWorkshopTutorialManager::OnToggleRotationRepairWorkshopTutorial.Add(this, [this](bool free) {
      told.push_back(free ? "rotation free" : "rotation locked");
    });
    for (auto* moment : {&RepairWorkshopTutorialManager::OnBuildRepairWorkshopStart,
                         &RepairWorkshopTutorialManager::OnBuildRepairWorkshopFinish,
                         &RepairWorkshopTutorialManager::OnRequireSpeedUpRepairWorkshopTutorial}) {
      // `moment` is captured by value, since the loop variable is gone when the event is raised.
      // One handler serves the three events and tells them apart by this pointer;
      // OnResumeRepairWorkshopTutorial is not in the loop and would leave no entry.
      moment->Add(this, [this, moment](DialogShowResult& result) {
        told.push_back(moment == &RepairWorkshopTutorialManager::OnBuildRepairWorkshopStart    ? "dialog start"
                       : moment == &RepairWorkshopTutorialManager::OnBuildRepairWorkshopFinish ? "dialog finish"
                                                                                                : "dialog speed up");
        // Replies are taken from the front, one for a raise, and an empty list means Opened. With
        // answers = {Busy} the first request is refused and the repeated one opens, which is how
        // the retry is tested.
        if (!answers.empty()) {
          result = answers.front();
          answers.erase(answers.begin());
        } else {
          result = DialogShowResult::Opened;
        }
      });
    }
  }
  // The events are static and outlive the fixture, while the handlers hold `this`. One that stayed
  // would run on a destroyed object in a later test, so an event added in the constructor needs
  // its RemoveAll here too.
  ~RepairTutorialTest() override {
    GameEvents::OnTryRepairSelectedItem.RemoveAll(this);
    GameEvents::OnGrantRepairTutorialItem.RemoveAll(this);
    GameEvents::OnStartItemRepair.RemoveAll(this);
    GameEvents::OnSpeedUpRepairSlot.RemoveAll(this);
    GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
    GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
    GameEvents::OnSelectZizerizModule.RemoveAll(this);
    PopupRepairWorkshop::OnOpenRepairWorkshopPopup.RemoveAll(this);
    RepairWorkshopTutorialManager::OnToggleRotationRepairWorkshopTutorial.RemoveAll(this);
    RepairWorkshopTutorialManager::OnBuildRepairWorkshopStart.RemoveAll(this);
    RepairWorkshopTutorialManager::OnBuildRepairWorkshopFinish.RemoveAll(this);
    RepairWorkshopTutorialManager::OnRequireSpeedUpRepairWorkshopTutorial.RemoveAll(this);
    // One test's hook captures a local counter by reference, so it must not stay set beyond that
    // test.
    RepairWorkshopTutorialManager::speedUpSelectedRoom = nullptr;
  }

  // Makes an overlay object and a button on a second object, with no parent set between them:
  // `overlay` receives the first, the return value is the second. Hiding the overlay therefore
  // does not hide the button, and tests can click buttons whose overlay is not shown.
  engine::Ref<Button> Overlay(const std::string& name, engine::Ref<engine::GameObject>& overlay) {
    engine::GameObject& o = engine.CreateObject(name);
    overlay = o.ref();
    return engine.CreateObject(name + " button").AddComponent<Button>().refAs<Button>();
  }
  // The scene's tutorial object with its five overlays, started from a stored step; then the
  // game's initialisation.
  void Start(Steps stored, const std::string& weapon = "") {
    PlayerProfile::repairWorkshopData.repairWorkshopTutorialState = static_cast<int>(stored);
    PlayerProfile::repairWorkshopData.repairItemInstanceId = weapon;
    engine::GameObject& o = engine.CreateObject("RepairWorkshopTutorialManager");
    // Inactive while it is put together: the manager is switched on below with its five overlays
    // and buttons already assigned.
    o.SetActive(false);
    tutorial = &o.AddComponent<RepairWorkshopTutorialManager>();
    tutorial->speedUpWorkshopConstructionBtn = Overlay("speedup", tutorial->zizerizModuleSelectionUIOverride_speedup);
    tutorial->repairWorkshopTutorialBtn = Overlay("open", tutorial->zizerizModuleSelectionUIOverride_openWorkshop);
    tutorial->addItemButtonTutorialBtn = Overlay("slot", tutorial->popupRepairWorkshopOverride_selectSlot);
    tutorial->repairNormallyButtonTutorialBtn = Overlay("start", tutorial->popupSelectRepairItemOverride_startRepair);
    tutorial->dummySpeedUpBtn = Overlay("repair speedup", tutorial->repairWorkshopPopupUIOverride_speedup);
    // Taken because the manager goes away at the end of the tutorial: `ref` then turns false,
    // where the raw `tutorial` pointer would dangle.
    ref = tutorial->refAs<RepairWorkshopTutorialManager>();
    o.SetActive(true);
    engine.Step(0.016);
    GameEvents::OnInitialized.Invoke();
  }
  // Real time passes (the room focus waits on it), in frames.
  void Wait(double seconds) { engine.StepFrames(static_cast<int>(seconds / 0.02) + 1, 0.02); }
  // Lists the visible overlays in the table's order, not in the order they appeared. A destroyed
  // manager gives an empty list too, so an empty result does not show that the manager still
  // exists.
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    if (!ref) return shown;
    const std::pair<const char*, const engine::Ref<engine::GameObject>*> overlays[] = {
        {"speedup", &ref->zizerizModuleSelectionUIOverride_speedup},
        {"open", &ref->zizerizModuleSelectionUIOverride_openWorkshop},
        {"slot", &ref->popupRepairWorkshopOverride_selectSlot},
        {"start", &ref->popupSelectRepairItemOverride_startRepair},
        {"repair speedup", &ref->repairWorkshopPopupUIOverride_speedup}};
    for (const auto& [name, overlay] : overlays) {
      if (*overlay && (*overlay)->activeSelf()) shown.push_back(name);
    }
    return shown;
  }
  // Reads COMPLETE once the manager is gone, the same as a live manager that is complete; `ref`
  // tells the two apart.
  Steps Step() const { return ref ? ref->CurrentTutorialStep() : Steps::COMPLETE; }

  std::shared_ptr<ZizerizModuleSettingData> settings_ = std::make_shared<ZizerizModuleSettingData>();
  ZizerizModuleData other_;
  RepairWorkshopTutorialManager* tutorial = nullptr;
  engine::Ref<RepairWorkshopTutorialManager> ref;
  std::vector<std::string> told;
  std::vector<DialogShowResult> answers;
  std::function<void(std::string)> grantDone;
  std::function<void(RepairWorkshopSlotData)> startDone;
  GameEvents::Callback speedUpDone;
  // What the manager logged.
  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const auto& entry : log.entries()) {
      if (entry.text.starts_with("RepairWorkshopTutorialManager: ")) said.push_back(entry.text);
    }
    return said;
  }
  engine::LogCapture log;
};

using Told = std::vector<std::string>;

// Covers a player who finished the tutorial earlier: construction events, a dialog close and two
// buttons have no effect. The manager is still alive afterwards, as `ref` can be used, whereas
// finishing the tutorial during play destroys it.
TEST_F(RepairTutorialTest, AStoredCompleteTutorialStaysInertForTheScene) {
  Start(Steps::COMPLETE, "w0");
  GameEvents::OnZizerizModuleStartBuildingDone.Invoke(room_);
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(room_, 5);
  DialogSystem::OnClose.Invoke("FINISH_BUILDING_REPAIR_WORKSHOP");
  ref->dummySpeedUpBtn->Click();
  ref->repairWorkshopTutorialBtn->Click();
  // 51 frames of 0.02 s, 1.02 s in all: longer than the room focus takes, so a focus started by
  // mistake would show up in `told`.
  Wait(1);
  EXPECT_FALSE(ref->IsSetUp());
  EXPECT_EQ(Step(), Steps::COMPLETE);
  EXPECT_EQ(Shown(), Told{});
  EXPECT_EQ(told, Told{});
  EXPECT_EQ(Said(), Told{});
}

TEST_F(RepairTutorialTest, AnInactiveTutorialWaitsForTheWorkshopsConstructionOnly) {
  Start(Steps::INACTIVE);
  EXPECT_EQ(Said(), (Told{"RepairWorkshopTutorialManager: Set up Repair Workshop tutorial. Will listen for "
                                "Module built events to start it",
                                "RepairWorkshopTutorialManager: Current Tutorial Step gotten from playfab: INACTIVE"}));
  GameEvents::OnZizerizModuleStartBuildingDone.Invoke(other_);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(other_);
  Wait(1);
  EXPECT_EQ(Step(), Steps::INACTIVE);
  EXPECT_EQ(told, Told{});

  // The workshop's construction: the rotation locks and the start dialog is asked for; its close
  // focuses the room (turn, camera, panel) and shows the construction speed-up.
  room_.IsBuilding = true;
  GameEvents::OnZizerizModuleStartBuildingDone.Invoke(room_);
  EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_START);
  EXPECT_EQ(told, (Told{"rotation locked", "dialog start"}));
  told.clear();
  DialogSystem::OnClose.Invoke("START_BUILDING_REPAIR_WORKSHOP");
  EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_SPEEDUP);
  EXPECT_EQ(told, Told{"rotate 2"});
  engine.StepFrames(28, 0.02);  // 0.56 s: past the turn, still before the camera
  EXPECT_EQ(told, Told{"rotate 2"});
  // Six more frames bring the total to 0.68 s, so the camera moves between 0.56 s and 0.68 s after
  // the close. The rotation is locked a second time just before it.
  Wait(0.1);
  EXPECT_EQ(told, (Told{"rotate 2", "rotation locked", "camera"}));
  EXPECT_EQ(Shown(), Told{});
  // By 0.80 s the room is selected and the overlay is up. The check above found no overlay
  // although the camera had already moved, so the overlay comes after the camera.
  Wait(0.1);
  EXPECT_EQ(told, (Told{"rotate 2", "rotation locked", "camera", "select"}));
  EXPECT_EQ(Shown(), Told{"speedup"});
}

TEST_F(RepairTutorialTest, TheConstructionSpeedUpPressesThePanelsSpeedUpOrLogsItsAbsence) {
  Start(Steps::INACTIVE);
  ref->speedUpWorkshopConstructionBtn->Click();
  EXPECT_TRUE(log.Contains("RepairWorkshopTutorialManager: Cant find ZizerizModuleSelectionUI", engine::LogLevel::Error));
  int pressed = 0;
  RepairWorkshopTutorialManager::speedUpSelectedRoom = [&pressed] { return ++pressed > 0; };
  log.Clear();
  ref->speedUpWorkshopConstructionBtn->Click();
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(Said(), Told{});
  // The press alone leaves the step as it is; it is the room's upgrade events that move the
  // tutorial on.
  EXPECT_EQ(Step(), Steps::INACTIVE);
}

// The resume: where each stored step and state of the room and weapon lead.
TEST_F(RepairTutorialTest, TheResumeChoosesTheStepFromTheRoomTheWeaponAndItsRepair) {
  struct Case {
    const char* name;
    Steps stored;
    bool building;
    const char* weapon;
    int64_t repairLeftMs;  // 0: no slot holds it; negative: over
    Steps step;
    Told told;
    Told shown;
  };
  // The rows show which condition wins. A room under construction comes before a stored later step
  // and a weapon; without a weapon the grant is asked for again; a weapon in no slot leads back to
  // the workshop; 90'000 ms left resumes at the speed-up. A repair that ended 1000 ms ago keeps
  // the step but asks for nothing and shows nothing.
  const Case cases[] = {
      {"building", Steps::START_REPAIRS_ON_ITEM, true, "w0", 0, Steps::BUILD_WORKSHOP_SPEEDUP,
       {"rotate 2", "rotation locked", "camera", "select"}, {"speedup"}},
      {"no weapon yet", Steps::BUILD_WORKSHOP_COMPLETE, false, "", 0, Steps::RECIEVE_ITEMS, {"grant"}, {}},
      {"slot to choose", Steps::SELECT_IDLE_REPAIR_SLOT, false, "w0", 0, Steps::GO_TO_REPAIR_WORKSHOP,
       {"rotate 2", "rotation locked", "camera", "select"}, {"open"}},
      {"repair running", Steps::START_REPAIRS_ON_ITEM, false, "w0", 90'000, Steps::SPEED_UP_REPAIRS,
       {"open workshop", "dialog speed up"}, {"repair speedup"}},
      {"repair over", Steps::SPEED_UP_REPAIRS, false, "w0", -1000, Steps::SPEED_UP_REPAIRS, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One scene serves the five rows, so weapon, slots, room state and `told` are set anew for
    // each; a running repair from the fourth row must not reach the fifth.
    OwnGuns({1});
    IdleSlots({"repair_slot_1", "repair_slot_2"});
    if (c.repairLeftMs != 0) Repairing("repair_slot_2", "w0", c.repairLeftMs);
    workshop->RefreshPopup();
    room_.IsBuilding = c.building;
    told.clear();
    Start(c.stored, c.weapon);
    Wait(1);
    EXPECT_EQ(Step(), c.step);
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(Shown(), c.shown);
    if (c.step == Steps::SPEED_UP_REPAIRS && !c.shown.empty()) {
      // The slot is known from the workshop: the free speed-up goes at once.
      EXPECT_TRUE(ref->dummySpeedUpBtn->interactable);
      ref->dummySpeedUpBtn->Click();
      EXPECT_EQ(told.back(), "speed up repair_slot_2 w0 0");
    }
    // Destroyed at once, or this manager would answer the next row's events together with the new
    // one.
    engine.DestroyImmediate(ref->gameObject());
    GameEvents::OnInitialized.Invoke();  // a second initialisation resumes nothing
    // The click above added one entry in the running-repair row: 2 told by the resume plus 1 makes
    // 3. In the other rows the count must be unchanged.
    EXPECT_EQ(told.size(), c.told.size() + (c.shown == Told{"repair speedup"} ? 1 : 0));
  }
}

// The finish comes while the player looks elsewhere: the overlay goes, but the dialog is held back
// until the view changes to the shelter.
TEST_F(RepairTutorialTest, AConstructionFinishedAwayFromTheShelterWaitsForTheNextViewChange) {
  room_.IsBuilding = true;
  Start(Steps::BUILD_WORKSHOP_SPEEDUP);
  Wait(1);
  ASSERT_EQ(Shown(), Told{"speedup"});
  told.clear();
  // The overlay is hidden at once while the step stays, since the finish dialog is not asked for
  // in another view. The room's IsBuilding is still true here: the event, not the flag, marks the
  // end.
  GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(room_, 12);
  EXPECT_EQ(Shown(), Told{});
  EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_SPEEDUP);
  EXPECT_EQ(told, Told{});
  player->TransitionToZizerizView(false);  // the view changes: the finish dialog
  EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_COMPLETE);
  EXPECT_EQ(told, Told{"dialog finish"});
  player->TransitionToZizerizView(false);  // once only
  EXPECT_EQ(told, Told{"dialog finish"});
  // In the shelter, an upgrade of the room before the end goes back to the finish.
  DialogSystem::OnClose.Invoke("FINISH_BUILDING_REPAIR_WORKSHOP");
  ASSERT_EQ(Step(), Steps::RECIEVE_ITEMS);
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(room_);
  EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_COMPLETE);
}

// A dialog the box refuses: spent or unknown goes on at once, a busy box is asked again at the
// next close, for both moments the steps wait on.
TEST_F(RepairTutorialTest, ARefusedDialogDoesNotLeaveTheStepWaiting) {
  struct Case {
    DialogShowResult reply;
    Steps after;  // before any close
  };
  // After Spent or Unknown no dialog opens, so there is no close to wait for and the next step is
  // taken at once. Busy can pass, so the step waits.
  const Case cases[] = {{DialogShowResult::Spent, Steps::BUILD_WORKSHOP_SPEEDUP},
                        {DialogShowResult::Unknown, Steps::BUILD_WORKSHOP_SPEEDUP},
                        {DialogShowResult::Busy, Steps::BUILD_WORKSHOP_START}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.reply));
    // In the shelter view the finish dialog is asked for as soon as construction ends; from
    // another view it would wait for a view change and the checks below would fail.
    player->TransitionToZizerizView(false);
    Start(Steps::INACTIVE);
    answers = {c.reply};
    GameEvents::OnZizerizModuleStartBuildingDone.Invoke(room_);
    EXPECT_EQ(Step(), c.after);
    if (c.reply == DialogShowResult::Busy) {
      told.clear();
      // The id does not matter for the retry, as the close of another dialog is enough to ask
      // again. The step itself goes on after the start dialog's own close.
      DialogSystem::OnClose.Invoke("SOME_OTHER_DIALOG");  // the busy box frees: asked again
      EXPECT_EQ(told, Told{"dialog start"});
      EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_START);
      DialogSystem::OnClose.Invoke("START_BUILDING_REPAIR_WORKSHOP");
      EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_SPEEDUP);
    }
    answers = {c.reply};
    GameEvents::OnZizerizModuleInstantUpgrade.Invoke(room_, 3);
    if (c.reply == DialogShowResult::Busy) {
      EXPECT_EQ(Step(), Steps::BUILD_WORKSHOP_COMPLETE);
      DialogSystem::OnClose.Invoke("");  // a story dialog's close
      DialogSystem::OnClose.Invoke("FINISH_BUILDING_REPAIR_WORKSHOP");
    }
    EXPECT_EQ(Step(), Steps::RECIEVE_ITEMS);
    EXPECT_EQ(told.back(), "grant");
    Wait(1);  // the room focus of the passed speed-up step shows nothing
    EXPECT_EQ(Shown(), Told{});
    engine.DestroyImmediate(ref->gameObject());
  }
}

// The buttons in turn, from the weapon's grant to the end; the free speed-up waits for the slot.
TEST_F(RepairTutorialTest, TheOverlayButtonsLeadFromTheGrantToTheEnd) {
  OwnGuns({1});
  player->TransitionToZizerizView(false);
  player->CurrentZizerizColumn = 2;  // the room's face is in view: no turn
  Start(Steps::BUILD_WORKSHOP_COMPLETE);
  ASSERT_EQ(Step(), Steps::RECIEVE_ITEMS);
  told.clear();
  grantDone("");  // nothing granted (the server names no item): no repair of "" later
  EXPECT_EQ(Step(), Steps::RECIEVE_ITEMS);
  grantDone("w0");
  EXPECT_EQ(Step(), Steps::GO_TO_REPAIR_WORKSHOP);
  // Eight frames, 0.16 s, are enough for the camera here. With a turn to make it takes more than
  // 0.56 s, as the construction test shows.
  Wait(0.15);
  EXPECT_EQ(told, (Told{"rotation locked", "camera"}));
  Wait(0.1);
  EXPECT_EQ(Shown(), Told{"open"});
  told.clear();

  ref->repairWorkshopTutorialBtn->Click();
  EXPECT_EQ(Step(), Steps::SELECT_IDLE_REPAIR_SLOT);
  EXPECT_EQ(Shown(), Told{"slot"});
  ref->addItemButtonTutorialBtn->Click();
  EXPECT_EQ(Step(), Steps::START_REPAIRS_ON_ITEM);
  EXPECT_EQ(Shown(), Told{"start"});
  ref->repairNormallyButtonTutorialBtn->Click();
  // Rare at durability 1: four times the row's 60 s, free; the step moves on before the reply.
  EXPECT_EQ(Step(), Steps::SPEED_UP_REPAIRS);
  EXPECT_EQ(Shown(), Told{"repair speedup"});
  // The whole chain from three clicks: opening, trying the granted weapon, starting its repair at
  // cost 0 for 4 * 60 = 240 s, and the dialog asked for on entering the speed-up step.
  EXPECT_EQ(told, (Told{"open workshop", "try w0", "start w0 0 240", "dialog speed up"}));

  // Before the reply no slot is known: the button is off and a press sends nothing.
  EXPECT_FALSE(ref->dummySpeedUpBtn->interactable);
  // Forced on to reach the handler: it has to check the slot itself and not rely on the button
  // being off.
  ref->dummySpeedUpBtn->interactable = true;
  ref->dummySpeedUpBtn->Click();
  EXPECT_EQ(told.back(), "dialog speed up");
  EXPECT_EQ(Step(), Steps::SPEED_UP_REPAIRS);

  // The server's reply in three parts: slot, item and end time in milliseconds, so 240 s become
  // 240'000 added to the server's present time.
  startDone({"repair_slot_1", "w0", MyProfile::ServerNow() + 240'000});
  EXPECT_EQ(ref->RepairTutorialSlotId(), "repair_slot_1");
  EXPECT_TRUE(ref->dummySpeedUpBtn->interactable);
  ref->dummySpeedUpBtn->Click();
  EXPECT_EQ(told.back(), "speed up repair_slot_1 w0 0");
  EXPECT_EQ(Said().back(), "RepairWorkshopTutorialManager: Speed up repairs on item w0 in slot repair_slot_1 for $0");
  told.clear();
  // The tutorial ends when the speed-up is confirmed, not when the button is pressed; the rotation
  // locked during the room focus is released then.
  speedUpDone();
  EXPECT_EQ(told, Told{"rotation free"});
  EXPECT_EQ(Said().back(), "RepairWorkshopTutorialManager: Repair workshop tutorial is complete!");
  engine.Step(0.016);
  EXPECT_FALSE(ref);  // gone with its subscriptions
  GameEvents::OnZizerizModuleStartBuildingDone.Invoke(room_);
  EXPECT_EQ(told, Told{"rotation free"});
}

// The dialog box's four moments, each its own dialog.
TEST(RepairTutorialDialogs, EachMomentShowsItsDialog) {
  // RepairTutorialTest is not used here, because its own handlers would also write the result and
  // hide what the dialog box answers.
  testing::CloudTestBed bed;
  DialogSystem& box = bed.engine.CreateObject("DialogSystem").AddComponent<DialogSystem>();
  const std::pair<engine::Event<DialogShowResult&>*, const char*> moments[] = {
      {&RepairWorkshopTutorialManager::OnBuildRepairWorkshopStart, "START_BUILDING_REPAIR_WORKSHOP"},
      {&RepairWorkshopTutorialManager::OnBuildRepairWorkshopFinish, "FINISH_BUILDING_REPAIR_WORKSHOP"},
      {&RepairWorkshopTutorialManager::OnResumeRepairWorkshopTutorial, "RESUME_REPAIR_WORKSHOP_TUTORIAL"},
      {&RepairWorkshopTutorialManager::OnRequireSpeedUpRepairWorkshopTutorial, "SPEED_UP_REPAIR_TUTORIAL"},
  };
  for (const auto& [moment, id] : moments) {
    DialogObjectData dialog;
    dialog.id = id;
    dialog.parts = {"a line"};
    dialog.maxUses = 1;
    box._dialogs.push_back(dialog);
  }
  box.LoadDialogsState();
  for (const auto& [moment, id] : moments) {
    SCOPED_TRACE(id);
    DialogShowResult result = DialogShowResult::Unknown;
    moment->Invoke(result);
    EXPECT_EQ(result, DialogShowResult::Opened);
    EXPECT_EQ(box.VisibleDialogID(), id);
    // Closed before the second request, or the box would still be occupied and the reply could be
    // Busy instead of Spent.
    box.CloseDialog();
    moment->Invoke(result);
    EXPECT_EQ(result, DialogShowResult::Spent);
  }
  // The game's dialog list has the four.
  const DialogsData data = DialogSystem::LoadDialogs(std::string(BURROW_DATA_DIR) + "/world/dialogs.json");
  for (const auto& [moment, id] : moments) {
    // `id = id` makes a copy for the lambda, as structured bindings cannot be captured directly
    // before C++20. An entry without any lines counts as missing, and `<< id` names the one that
    // failed.
    EXPECT_TRUE(std::any_of(data.dialogs.begin(), data.dialogs.end(), [id = id](const DialogObjectData& d) {
      return d.id == id && !d.parts.empty();
    })) << id;
  }
}

}  // namespace
}  // namespace burrow
