/*
 * Drives the camera controller through whole engine frames on a manual clock: touches come from a
 * script, the game's static events are raised by hand, and the checks read the camera, the
 * controller's accessors and the captured log. The fixture builds a fresh scene for each test and
 * leaves it in the shelter view with the camera at kShelterCamera. Shelter tests mostly measure
 * how far a scripted drag lifts the camera, where exactly zero means the scroll was held.
 * World-view tests first raise OnChangeGameView and then read the drag or move target. Tests that
 * add handlers to static events remove them before they end.
 */
#include "ui/CameraController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Light.h"
#include "engine/Log.h"
#include "engine/VirtualCamera.h"
#include "engine/ui/Graphic.h"
#include "items/inventory/InventoryManager.h"
#include "market/MarketManager.h"
#include "pvp/PVPTutorialManager.h"
#include "pvp/PvpLeaderboardUI.h"
#include "pvp/PvpPillageReportUI.h"
#include "ui/FTUEManager.h"
#include "ui/SpinnerController.h"
#include "ui/SwipeController.h"
#include "workshops/crafting/CraftingUI.h"
#include "workshops/powerups/PopupPowerupLab.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/powerups/PowerupTutorialManager.h"
#include "workshops/powerups/PowerupZizerizUI.h"
#include "world/story/DialogSystem.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/missions/MissionsManager.h"
#include "zizeriz/UpgradeModulesPanel.h"
#include "zizeriz/ZizerizManager.h"

namespace burrow {
namespace {

using engine::Vector3;
using Screen = PlayerData::ScreenType;

// Sixty steps make one second of game time, and the frame counts in the tests rest on that: 12
// frames are 0.2 s, 27 are 0.45 s and 31 are just over half a second.
constexpr double kFrame = 1.0 / 60;
// The height 5 lies inside the scroll range of 0 to 7 set in the fixture, with only 2 units left
// to rise. Tests that need a longer rise first drag to the bottom or place the camera lower.
const Vector3 kShelterCamera{0, 5, -20};
// The height 50 is also what location moves are expected to keep, whatever height the location's
// own pivot has.
const Vector3 kWorldCamera{0, 50, 0};

// Builds a separate record that shares only the UID with one of the shelter's rooms, so a move
// that works shows the room was found by UID and not by identity. The events take the record by
// reference, so callers keep it in a local variable.
ZizerizModuleData Room(const std::string& uid) {
  ZizerizModuleData room;
  room.UID = uid;
  return room;
}

// A game scene with the player data on the shelter screen, the touch interpreter fed by a
// script, a shelter of two faces, and the controller on its own object at the origin (so the
// world-view drag plane is the ground, y = 0) driving the main camera.
class CameraControllerTest : public ::testing::Test {
 protected:
  CameraControllerTest() {
    engine_.input().SetSource(script_);
    player_ = &engine_.CreateObject("PlayerData").AddComponent<PlayerData>();
    player_->SetFTUEWasCompleted(true);  // closing the inventory then saves without the spinner
    // Raised only after the player data exists, because this event is what puts it on the shelter
    // screen, and camera moves do not run on other screens.
    GameEvents::OnZizerizView.Invoke();
    engine_.CreateObject("Input").AddComponent<SwipeController>();
    shelter_ = &engine_.CreateObject("ZizerizManager").AddComponent<ZizerizManager>();
    // Sixteen rooms, eight to a face, which fits the controller's default of eight rooms per
    // column. Row numbers start again on the second face: zizeriz_module_1_6 is entry 8 + 6 = 14
    // of the list and belongs to row 6.
    for (int face = 0; face < 2; ++face) {
      for (int row = 0; row < 8; ++row) {
        auto module = std::make_shared<ZizerizModuleData>();
        module->UID = "zizeriz_module_" + std::to_string(face) + "_" + std::to_string(row);
        shelter_->_zizerizModulesData.push_back(module);
      }
    }
    world_ = &engine_.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    spinner_ = &engine_.CreateObject("Spinner").AddComponent<SpinnerController>();

    engine::GameObject& cam = engine_.CreateObject("Main Camera");
    cam.transform().localPosition = kShelterCamera;
    cam.transform().localRotation = engine::Quaternion::Euler(10, 20, 0);  // waking resets it
    camera_ = &cam.AddComponent<engine::Camera>();
    camera_->isMainCamera = true;
    // The zoom test expects 44 back after zooming out, so the value must differ from the 30 it
    // sees while zoomed in and from the world view's 60.
    camera_->fieldOfView = 44;
    // An aspect of 9/16. With the world view's half height of 32 units the screen shows 64 units
    // by 36, so 30 pixels are one unit along both axes; the drag tests count on this.
    camera_->SetPixelSize(1080, 1920);
    shelterLight_ = &engine_.CreateObject("Shelter Light").AddComponent<engine::Light>();
    worldLight_ = &engine_.CreateObject("World Light").AddComponent<engine::Light>();
    zoomIn_ = &engine_.CreateObject("Zoom In").AddComponent<engine::ui::Image>();
    zoomOut_ = &engine_.CreateObject("Zoom Out").AddComponent<engine::ui::Image>();
    rig_ = &engine_.CreateObject("Virtual Camera").AddComponent<engine::VirtualCamera>();
    engine::GameObject& rigTarget = engine_.CreateObject("Camera Target");
    engine::GameObject& dragPivot = engine_.CreateObject("Drag Pivot");

    engine::GameObject& o = engine_.CreateObject("CameraController");
    // The object stays inactive while the component is added and its fields are filled, so waking,
    // which reads them, waits for SetActive(true) below. Filling them on an active object would
    // let it wake with no rig, lights or pivots.
    o.SetActive(false);
    controller_ = &o.AddComponent<CameraController>();
    CameraController& c = *controller_;
    // Half a unit for each pixel dragged: a 10-pixel step is 5 units, and a 20-pixel step is 10,
    // more than the whole range of 7, so the target then sits at one end of it.
    c._speedVertical = 0.5f;
    c._minY = 0;
    c._maxY = 7;
    c._zizerizViewLight = shelterLight_->refAs<engine::Light>();
    c._globalViewLight = worldLight_->refAs<engine::Light>();
    c._imgZoomIn = zoomIn_->refAs<engine::ui::Image>();
    c._imgZoomOut = zoomOut_->refAs<engine::ui::Image>();
    c._zizerizViewCameraPosition = kShelterCamera;
    // Row r stands at height 7 - r: row 0 at 7, row 2 at 5, row 6 at 1 and row 7 at 0. The row and
    // tutorial tests take their expected heights from here.
    for (int row = 0; row < 8; ++row) {
      engine::GameObject& pivot = engine_.CreateObject("Row " + std::to_string(row));
      pivot.transform().localPosition = {0, 7.0f - static_cast<float>(row), 0};  // top row first
      c._zizerizModuleSelectionPivots.push_back(pivot.ref());
    }
    c._virtualCameraRegular = rig_->refAs<engine::VirtualCamera>();
    c._cameraRegularTarget = rigTarget.ref();
    c._globalViewCameraPosition = kWorldCamera;
    c._globalViewCameraRotation = {90, 0, 0};  // looking down, +z up the screen
    // The two tutorial positions differ from each other and from kWorldCamera in x and z, so a
    // target read back tells which of them a step used.
    c._globalViewFirstGlobalLocationCameraPosition = {3, 50, 4};
    c._globalViewFirstEventGlobalLocationCameraPosition = {-6, 50, 2};
    c._globalViewCameraSize = 60;
    c._speedGlobalView = 5;
    c._minGlobalViewDistanceTolerance = 0.05f;
    c._pivotCameraTransform = dragPivot.ref();
    // The rectangle runs from -10 to 10 in x and from -8 to 8 in z, the latter under the Y names.
    // The unequal halves make a mix-up of the axes show in the clamped values.
    c._globalViewMinX = -10;
    c._globalViewMaxX = 10;
    c._globalViewMinY = -8;
    c._globalViewMaxY = 8;
    o.SetActive(true);
    engine_.Step(kFrame);
  }

  Vector3 cam() const { return camera_->transform().position(); }
  void Frames(int n) { engine_.StepFrames(n, kFrame); }
  // Steps until the scripted touches are used up and no further. Whatever a gesture leaves
  // running, such as a glide, needs Frames or FinishMove afterwards.
  void Run() {
    while (script_->pending() > 0) engine_.Step(kFrame);
  }
  // A finger put down and moved `pixels` down the screen in 20-pixel frames, then lifted;
  // then the scroll runs its course. Returns how far the camera rose.
  float DragDown(float pixels) {
    // Negative pixels drag up the screen and give a negative result when the camera sinks. Screen
    // y falls as the finger goes down, so DragDown(200) runs from 1000 to 800, while
    // DragDown(-4000) ends at 5000, beyond the screen's height.
    const float before = cam().y;
    const float dir = pixels < 0 ? -1.0f : 1.0f;
    float y = 1000;
    script_->Down({540, y});
    // The last step takes only what is left, so the finger travels exactly the asked distance: 50
    // pixels become steps of 20, 20 and 10. Zero gives no move at all, only a press and a lift.
    for (float left = pixels * dir; left > 0; left -= 20) {
      y -= dir * std::min(20.0f, left);
      script_->MoveTo({540, y});
    }
    script_->Up();
    Run();
    // More than six and a half seconds, so the glide is over before the height is read and callers
    // may compare a held scroll with exactly 0.
    Frames(400);
    return cam().y - before;
  }
  // Adds a location to those already there and returns the shared record, not a copy, so a test
  // can still change its pivot later. The manager's list keeps it alive, and further calls append
  // to that list without dropping it.
  GlobalLocationData& Location(const std::string& uid, Vector3 pivot) {
    auto location = std::make_shared<GlobalLocationData>();
    location->UID = uid;
    location->GlobalViewCameraPivot = pivot;
    auto all = world_->GlobalLocations();
    all.push_back(location);
    world_->SetLocations(std::move(all));
    return *location;
  }
  // Runs frames until the automatic move ends (at most five seconds).
  void FinishMove() {
    // The bound of 300 keeps a move that never ends from hanging the test; the checks on the flag
    // or the position that follow then fail instead. With no move running, not a single frame is
    // stepped.
    for (int i = 0; i < 300 && controller_->automaticMovement(); ++i) Frames(1);
  }

  // Declared before the engine, so it is built first and destroyed last and is there for lines
  // written while the scene is set up or torn down.
  engine::LogCapture log_;
  engine::Engine engine_{std::make_shared<engine::ManualClock>()};
  std::shared_ptr<engine::ScriptedTouches> script_ = std::make_shared<engine::ScriptedTouches>();
  // Plain pointers to components that live in the engine's scene. Some tests destroy the player
  // data or the spinner, and the pointer must not be used from then on.
  PlayerData* player_ = nullptr;
  ZizerizManager* shelter_ = nullptr;
  GlobalLocationsManager* world_ = nullptr;
  engine::Camera* camera_ = nullptr;
  engine::Light* shelterLight_ = nullptr;
  engine::Light* worldLight_ = nullptr;
  engine::ui::Image* zoomIn_ = nullptr;
  engine::ui::Image* zoomOut_ = nullptr;
  engine::VirtualCamera* rig_ = nullptr;
  CameraController* controller_ = nullptr;
  SpinnerController* spinner_ = nullptr;
};

// The camera was built turned by (10, 20, 0), so the identity rotation proves that waking
// straightened it, while its position is kept as the original and as the first target. The rig
// gets its look-at target even though it ends up switched off.
TEST_F(CameraControllerTest, WakingTakesTheMainCameraStraightensItAndParksTheRig) {
  EXPECT_EQ(controller_->controlledCamera(), camera_);
  EXPECT_EQ(camera_->transform().rotation(), engine::Quaternion::identity());
  EXPECT_EQ(controller_->originalPosition(), kShelterCamera);
  EXPECT_EQ(controller_->targetPosition(), kShelterCamera);
  EXPECT_FALSE(rig_->enabled());
  ASSERT_TRUE(rig_->lookAt);
  EXPECT_EQ(rig_->lookAt->name(), "Camera Target");
  EXPECT_FALSE(controller_->worldView());
}

TEST_F(CameraControllerTest, ADragScrollsTheShelterWithinItsRangeAndAPopupHoldsIt) {
  // The finger going down lifts the camera, never above the top of the range.
  const float up = DragDown(200);
  // From 5 the target is clamped to 7, a gap of 2, and the glide ends once the gap is within the
  // default tolerance of 1.5. The camera therefore rises by at least 0.5, and the threshold of 0.4
  // used throughout sits just below that.
  EXPECT_GT(up, 0.4f);
  EXPECT_LE(cam().y, 7.0f);
  EXPECT_FALSE(controller_->isScrolling());
  EXPECT_EQ(cam().x, kShelterCamera.x);
  EXPECT_EQ(cam().z, kShelterCamera.z);
  DragDown(2000);
  EXPECT_LE(cam().y, 7.0f);
  // Up the screen it sinks, never below the bottom.
  EXPECT_LT(DragDown(-300), -0.4f);
  DragDown(-4000);
  DragDown(-4000);
  EXPECT_GE(cam().y, 0.0f);
  // The target is 0, but the glide stops within 1.5 of it, so the camera is only asked to be under
  // 2 and not at the bottom itself.
  EXPECT_LT(cam().y, 2.0f);

  // A held scroll leaves the height untouched to the last bit, hence the exact comparison. The
  // same drag after the close event shows that the hold came from the pop-up and not from the
  // camera's position.
  GameEvents::OnOpenSettings.Invoke();
  EXPECT_EQ(DragDown(200), 0.0f);
  GameEvents::OnCloseSettings.Invoke();
  EXPECT_GT(DragDown(200), 0.4f);
}

// Each suspension, set by its open event and cleared by its close event: the same drag does
// not move the shelter while it holds and does again once it is cleared.
TEST_F(CameraControllerTest, EverySuspensionHoldsTheScrollUntilItsCloseEvent) {
  std::vector<PlayerItem> items;
  PointLocationData point;
  // One row pairs one way of opening with one way of closing, so a flag that several events clear
  // has several rows: the info pop-up, for instance, ends by its own close event and also when the
  // room selection closes.
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<void()> close;
    const char* line;  // with debugging on; null: none
  };
  CameraController& c = *controller_;
  // The rows share one controller and run in turn, so a row whose close event failed to clear its
  // flag would also hold the scroll in the rows after it. SCOPED_TRACE names the row, and the
  // first failing name is the one to look at.
  const std::vector<Case> cases = {
      {"info", [] { GameEvents::OnZizerizInfoOptionSelected.Invoke(); },
       [] { GameEvents::OnZizerizInformationOptionClosed.Invoke(); }, "zizeriz info/upgrade popup opened"},
      {"upgrade", [] { GameEvents::OnZizerizUpgradeOptionSelected.Invoke(); },
       [] { GameEvents::OnZizerizUpgradeOptionClosed.Invoke(); }, "zizeriz info/upgrade popup opened"},
      {"selection closed", [] { GameEvents::OnZizerizInfoOptionSelected.Invoke(); },
       [] { GameEvents::OnCloseZizerizModuleSelection.Invoke(); }, "zizeriz info/upgrade popup opened"},
      {"claim loot", [] { GameEvents::OnIncompleteLootFromWonBattle.Invoke(); },
       [] { GameEvents::OnOpenIncompleteLoot.Invoke(); }, "Claim loot popup opened"},
      {"market", [] { GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType{}); },
       [] { GameEvents::OnCloseMarket.Invoke(); }, "Market popup opened"},
      {"market from outside", [] { GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType{}); },
       [] { GameEvents::OnCloseMarketFromOutside.Invoke(); }, "Market popup opened"},
      // Closing a crate opened from the market closes the market too.
      {"market by crate", [] { GameEvents::OnOpenMarket.Invoke(MarketManager::MarketFocusType{}); },
       [] { GameEvents::OnCloseOpenCratePopup.Invoke(); }, "Market popup opened"},
      {"crate", [&items] { GameEvents::OnCrateWasOpenedByPlayer.Invoke(PlayerCrateRewardData{}, items); },
       [] { GameEvents::OnCloseOpenCratePopup.Invoke(); }, "Open crate popup opened"},
      // Two opens and one close leave nothing open: no nesting count.
      {"settings twice", [] { GameEvents::OnOpenSettings.Invoke(); GameEvents::OnOpenSettings.Invoke(); },
       [] { GameEvents::OnCloseSettings.Invoke(); }, "Settings popup opened"},
      {"lab", [] { PopupPowerupLab::OnOpenSuppliesLabPopup.Invoke(); },
       [] { PopupPowerupLab::OnCloseSupliesLabPopup.Invoke(); }, nullptr},
      {"supplies", [] { PowerupZizerizUI::OnOpenSuppliesWorkshopPopup.Invoke(); },
       [] { PowerupZizerizUI::OnCloseSupliesWorkshopPopup.Invoke(); }, nullptr},
      {"weapons", [] { CraftingUI::OnOpenWeaponCraftingUI.Invoke(); }, [] { CraftingUI::OnCloseCraftingUI.Invoke(); },
       nullptr},
      {"armor", [] { CraftingUI::OnOpenArmorCraftingUI.Invoke(); }, [] { CraftingUI::OnCloseCraftingUI.Invoke(); },
       nullptr},
      {"leaderboard", [] { PvpLeaderboardUI::OnToggleLeaderboard.Invoke(true); },
       [] { PvpLeaderboardUI::OnToggleLeaderboard.Invoke(false); }, nullptr},
      {"pillage", [] { PvpPillageReportUI::OnTogglePillageReport.Invoke(true); },
       [] { PvpPillageReportUI::OnTogglePillageReport.Invoke(false); }, nullptr},
      {"training warning", [] { GameEvents::OnOpenTrainingWarningMovementPopup.Invoke(); },
       [] { GameEvents::OnCloseTrainingWarningMovementPopup.Invoke(); }, "Training warning popup opened"},
      {"new event", [] { GameEvents::OnOpenNewEventPopup.Invoke(); }, [] { GameEvents::OnCloseNewEventPopup.Invoke(); },
       "New Event popup opened"},
      {"equipment warning", [] { GameEvents::OnOpenExplorersEquipmentWarningPopup.Invoke(); },
       [] { GameEvents::OnCloseExplorersEquipmentWarningPopup.Invoke(); }, "Explorers equipment warning popup opened"},
      {"location selection", [] { GameEvents::OnOpenGlobalLocationSelectionPopup.Invoke(); },
       [] { GameEvents::OnCloseGlobalLocationSelectionPopup.Invoke(); }, "Global location selection popup opened"},
      {"error", [] { GameEvents::OnShowErrorMessagePopup.Invoke(); },
       [] { GameEvents::OnCloseErrorMessagePopup.Invoke(); }, "Error message popup opened"},
      {"spinner", [] { GameEvents::OnStartWaiting.Invoke(); }, [] { GameEvents::OnEndWaiting.Invoke(); },
       "Spinner loading opened"},
      {"missions intro", [] { MissionsManager::OnFirstTimeStarted.Invoke(); },
       [] { MissionsManager::OnFirstTimeFinished.Invoke(); }, nullptr},
      {"tutorial step", [&c] { c.FTUEDisable(); }, [] { GameEvents::OnFTUEStepWasCompleted.Invoke(); }, nullptr},
      {"tutorial done", [&c] { c.FTUEDisable(); }, [] { FTUEManager::OnCompleted.Invoke(); }, nullptr},
      {"repair", [] { PopupRepairWorkshop::OnOpenRepairWorkshopPopup.Invoke(); },
       [] { PopupRepairWorkshop::OnCloseRepairWorkshopPopup.Invoke(); }, nullptr},
      {"dialog", [] { DialogSystem::OnOpen.Invoke(); }, [] { DialogSystem::OnClose.Invoke("any"); }, nullptr},
      {"inventory", [] { InventoryManager::OnOpen.Invoke(); }, [this] {
         InventoryManager::OnClose.Invoke();
         // Sixteen frames are 0.267 s, just past the quarter second. With fifteen or fewer the
         // next drag could begin while scrolling is still blocked.
         Frames(16);  // the scroll comes back a quarter second later
       },
       nullptr},
      {"help", [] { GameEvents::HelpMessageOpened.Invoke(); }, [] { GameEvents::HelpMessageClosed.Invoke(); }, nullptr},
      {"upgrade list", [] { UpgradeModulesPanel::OnUpgradeModulesPanelToggled.Invoke(true); },
       [] { UpgradeModulesPanel::OnUpgradeModulesPanelToggled.Invoke(false); }, nullptr},
      {"powerup tutorial", [] { PowerupTutorialManager::OnPowerupTutorialStart.Invoke(true); },
       [] { PowerupTutorialManager::OnPowerupTutorialStart.Invoke(false); }, nullptr},
  };
  c._canDebug = true;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    DragDown(-4000);  // back to the bottom, room to rise
    // Cleared after the drag back to the bottom, so the log holds only what is written from this
    // row's opening on and lines of earlier rows cannot satisfy the checks.
    log_.Clear();
    k.open();
    EXPECT_EQ(DragDown(200), 0.0f);
    if (k.line) {
      EXPECT_TRUE(log_.Contains(k.line));
    } else {
      // A flag without a line writes none of the others either.
      EXPECT_FALSE(log_.Contains("opened"));
      EXPECT_FALSE(log_.Contains("Spinner"));
    }
    // The held drag left the camera at the bottom, so the drag after closing has room for the full
    // rise.
    k.close();
    EXPECT_GT(DragDown(200), 0.4f);
  }
}

// The spinner opens first and the settings second, yet the settings write the line: the order is
// the controller's own and not that of opening. A frame writes one line at most, so the spinner's
// appears only after the settings close.
TEST_F(CameraControllerTest, TheFirstSuspensionInOrderWritesItsLineAndOnlyWithDebugging) {
  GameEvents::OnStartWaiting.Invoke();
  GameEvents::OnOpenSettings.Invoke();
  Frames(2);
  EXPECT_FALSE(log_.Contains("popup opened"));  // debugging off
  controller_->_canDebug = true;
  // One frame is enough, since the line is written by the frame that finds the suspension and not
  // by the event that opened it. Switching debugging on late therefore still shows it.
  Frames(1);
  EXPECT_TRUE(log_.Contains("Settings popup opened"));
  EXPECT_FALSE(log_.Contains("Spinner loading opened"));
  GameEvents::OnCloseSettings.Invoke();
  Frames(1);
  EXPECT_TRUE(log_.Contains("Spinner loading opened"));
}

// The camera reads the spinner's count, not a flag of its own: while any wait is open the
// shelter holds still, and it scrolls again exactly when the spinner goes.
TEST_F(CameraControllerTest, OverlappingWaitsHoldTheScrollUntilTheSpinnerGoes) {
  DragDown(-4000);  // at the bottom, room to rise
  GameEvents::OnStartWaiting.Invoke();
  GameEvents::OnStartWaiting.Invoke();
  // Two starts and one end leave a count of 1, so the hold goes on. The pop-up flags behave
  // differently: there a single close clears any number of opens.
  GameEvents::OnEndWaiting.Invoke();
  ASSERT_EQ(spinner_->waitingCount(), 1);
  EXPECT_EQ(DragDown(200), 0.0f);
  GameEvents::OnEndWaiting.Invoke();
  EXPECT_EQ(spinner_->waitingCount(), 0);
  EXPECT_GT(DragDown(200), 0.4f);
  DragDown(-4000);
  // A stray end does not take the next wait's count down with it.
  GameEvents::OnEndWaiting.Invoke();
  // The count has stopped at 0, so this start brings it to 1. Had the stray end taken it to -1,
  // the start would only reach 0 and the drag would move the camera during a wait.
  GameEvents::OnStartWaiting.Invoke();
  EXPECT_EQ(DragDown(200), 0.0f);
  GameEvents::OnEndWaiting.Invoke();
  EXPECT_GT(DragDown(200), 0.4f);
  DragDown(-4000);
  // Without an indicator in the scene nothing covers the screen: nothing holds the camera.
  engine_.DestroyImmediate(spinner_->gameObject());
  // The spinner pointer is dead from here on, so this part uses only the events and the drag.
  GameEvents::OnStartWaiting.Invoke();
  EXPECT_GT(DragDown(200), 0.4f);
  GameEvents::OnEndWaiting.Invoke();
}

TEST_F(CameraControllerTest, GesturesWriteTheirLinesOnlyWithDebugging) {
  script_->Down({540, 1000}).MoveTo({540, 980}).Up();
  Run();
  EXPECT_FALSE(log_.Contains("Drag"));
  controller_->_canDebug = true;
  // From 2, the 10-pixel step of 5 units ends exactly on the top of the range, so the logged
  // target of 7 and the distance of 5 both come out without clamping.
  camera_->transform().set_position({kShelterCamera.x, 2, kShelterCamera.z});
  script_->Down({540, 1000}).MoveTo({540, 990}).Up();  // 10 px: 5 up
  Run();
  EXPECT_TRUE(log_.Contains("<color=orange>TOuch</color>"));
  EXPECT_TRUE(log_.Contains("<color=green>Start Drag</color>"));
  EXPECT_TRUE(log_.Contains("target: (0.00, 7.00, -20.00), initial distance: 5"));
  EXPECT_TRUE(log_.Contains("<color=red>Stop Drag</color>"));
}

// A dialog closing normally gives the scroll back, as its row in the suspension table shows. With
// the inventory still open it must not, so the handler has to look at the inventory as well.
TEST_F(CameraControllerTest, AnInventoryDialogClosingKeepsScrollingBlockedUntilTheInventoryCloses) {
  InventoryManager::OnOpen.Invoke();
  DialogSystem::OnOpen.Invoke();
  DialogSystem::OnClose.Invoke("story_1");
  EXPECT_FALSE(controller_->canScroll());
  EXPECT_EQ(DragDown(200), 0.0f);
  InventoryManager::OnClose.Invoke();
  // Twelve frames are still short of the quarter second, and the four below bring it to 0.267 s.
  // Until then the inventory also counts as open, so both values change together at the end of the
  // delay.
  Frames(12);  // 0.2 s
  EXPECT_FALSE(controller_->canScroll());
  EXPECT_TRUE(controller_->inventoryOpened());
  Frames(4);
  EXPECT_TRUE(controller_->canScroll());
  EXPECT_FALSE(controller_->inventoryOpened());
  EXPECT_GT(DragDown(200), 0.4f);
}

TEST_F(CameraControllerTest, AFingerDownStopsARunningScrollWhereItIs) {
  camera_->transform().set_position({kShelterCamera.x, 0, kShelterCamera.z});
  script_->Down({540, 1000}).MoveTo({540, 970}).Up();  // 30 px: 15 up, clamped to 7
  Run();
  // Three frames are enough to get the glide going but not to finish it; the assertion on
  // isScrolling guards that, since stopping a finished glide would prove nothing.
  Frames(3);
  ASSERT_TRUE(controller_->isScrolling());
  script_->Down({540, 500});
  Run();
  EXPECT_FALSE(controller_->isScrolling());
  const float held = cam().y;
  EXPECT_GT(held, 0.0f);
  // A glide that ended by itself would rest at 5.5 or higher, within 1.5 of the target. A height
  // below that shows that the finger stopped it.
  EXPECT_LT(held, 7.0f - 1.5f);
  Frames(30);
  EXPECT_EQ(cam().y, held);
  script_->Up();
  Run();
}

TEST_F(CameraControllerTest, AShelterRotationStopsTheScroll) {
  camera_->transform().set_position({kShelterCamera.x, 0, kShelterCamera.z});
  script_->Down({540, 1000}).MoveTo({540, 970}).Up();
  Run();
  Frames(3);
  ASSERT_TRUE(controller_->isScrolling());
  GameEvents::OnStartZizerizRotation.Invoke();
  // Checked before another frame runs, so the handler itself must stop the scroll. It also has to
  // pull the target to the camera, which the last check compares exactly; a target left at 7 would
  // still lie ahead.
  EXPECT_FALSE(controller_->isScrolling());
  const float held = cam().y;
  Frames(30);
  EXPECT_EQ(cam().y, held);
  EXPECT_EQ(controller_->target(), cam());
}

// Rooms and dwellers bring the camera to their row's height, pop-ups or not; rows repeat on
// every face, and what the shelter does not hold leaves the camera alone.
TEST_F(CameraControllerTest, RoomsAndDwellersMoveTheCameraToTheirRowWhateverIsOpen) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    float height;  // < 0: no move
  };
  // The expected heights follow from the pivots: row 2 gives 7 - 2 = 5, row 6 of the second face
  // gives 1 and row 0 gives 7. Only faces 0 and 1 exist, so zizeriz_module_7_0 and
  // zizeriz_module_2_0 match no room.
  ZizerizModuleData first = Room("zizeriz_module_0_2");
  ZizerizModuleData secondFace = Room("zizeriz_module_1_6");
  ZizerizModuleData missing = Room("zizeriz_module_7_0");
  CharacterBase& dweller = engine_.CreateObject("Dweller").AddComponent<CharacterBase>();
  CharacterBase& homeless = engine_.CreateObject("Homeless").AddComponent<CharacterBase>();
  // Left without unit data on purpose: selecting such a character has to end quietly before a room
  // is looked up.
  CharacterBase& blank = engine_.CreateObject("Blank").AddComponent<CharacterBase>();
  dweller._unitInfoData = std::make_shared<UnitInfoData>();
  dweller._unitInfoData->ModuleUID = "zizeriz_module_1_0";
  homeless._unitInfoData = std::make_shared<UnitInfoData>();
  homeless._unitInfoData->ModuleUID = "zizeriz_module_2_0";
  const std::vector<Case> cases = {
      {"move", [&] { GameEvents::OnMoveCameraToZizerizModule.Invoke(first); }, 5},
      {"select", [&] { GameEvents::OnSelectZizerizModule.Invoke(secondFace); }, 1},
      {"build", [&] { GameEvents::OnZizerizModuleStartBuilding.Invoke(first); }, 5},
      {"dweller", [&] { CharacterBase::OnSelected.Invoke(dweller); }, 7},
      {"missing room", [&] { GameEvents::OnMoveCameraToZizerizModule.Invoke(missing); }, -1},
      {"missing selection", [&] { GameEvents::OnSelectZizerizModule.Invoke(missing); }, -1},
      {"dweller without room", [&] { CharacterBase::OnSelected.Invoke(homeless); }, -1},
      {"character without dweller", [&] { CharacterBase::OnSelected.Invoke(blank); }, -1},
  };
  GameEvents::OnOpenSettings.Invoke();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // No row lies at 3.5, so a case that should move has a real distance to cover, and one that
    // should not is caught if it moves even slightly.
    camera_->transform().set_position({kShelterCamera.x, 3.5f, kShelterCamera.z});
    // The flag is read before the next frame, so the move must start inside the event's handler
    // and not in a later frame.
    k.raise();
    if (k.height < 0) {
      EXPECT_FALSE(controller_->automaticMovement());
      Frames(10);
      EXPECT_EQ(cam().y, 3.5f);
      continue;
    }
    EXPECT_TRUE(controller_->automaticMovement());
    FinishMove();
    EXPECT_FALSE(controller_->automaticMovement());
    EXPECT_NEAR(cam().y, k.height, 0.01f);
    EXPECT_EQ(cam().x, kShelterCamera.x);
    // A move ends close to its target and not exactly on it, hence the 0.01 above. Once over it
    // must leave the camera alone, so the height after ten more frames is compared exactly.
    const float stopped = cam().y;
    Frames(10);
    EXPECT_EQ(cam().y, stopped);
  }
  // Settings still open: the player cannot scroll after the move.
  EXPECT_EQ(DragDown(200), 0.0f);
}

// No frame is stepped, so the lines have to come from the two handlers themselves, with the UID of
// the room each was given.
TEST_F(CameraControllerTest, RowMovesWriteTheirDebugLines) {
  controller_->_canDebug = true;
  ZizerizModuleData room = Room("zizeriz_module_0_4");
  GameEvents::OnMoveCameraToZizerizModule.Invoke(room);
  GameEvents::OnSelectZizerizModule.Invoke(room);
  EXPECT_TRUE(log_.Contains("<b>CameraController</b> - MoveToZizerizModule, module: zizeriz_module_0_4"));
  EXPECT_TRUE(log_.Contains("<b>CameraController</b> - ZizerizModuleSelection, module: zizeriz_module_0_4"));
}

TEST_F(CameraControllerTest, SwitchingToTheWorldViewAndBack) {
  std::vector<std::string> seen;
  // Recording the height shows when the camera jumps. Going to the world it is still 5 and not 50,
  // so the event comes before the jump; coming back it is 5 again, so the event comes after the
  // camera has returned.
  CameraController::OnWorldViewChanged.Add(this, [&](bool world) {
    seen.push_back(std::string("changed ") + (world ? "world" : "shelter") + " at y " +
                   std::to_string(static_cast<int>(cam().y)));
  });
  GameEvents::GoToWorldViewFirstTime.Add(this, [&] { seen.push_back("first time"); });
  GameEvents::OnGlobalView.Add(this, [&] { seen.push_back("global view"); });
  GameEvents::OnZizerizView.Add(this, [&] { seen.push_back("shelter view"); });
  // Changed after waking, so the 50 expected on the way back shows that the field of view is
  // remembered at the switch and not taken once at the start.
  camera_->fieldOfView = 50;

  GameEvents::OnChangeGameView.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"changed world at y 5", "first time", "global view"}));
  EXPECT_TRUE(controller_->worldView());
  EXPECT_TRUE(camera_->orthographic);
  EXPECT_EQ(camera_->orthographicSize, 32.0f);
  EXPECT_EQ(camera_->fieldOfView, 60.0f);
  EXPECT_EQ(cam(), kWorldCamera);
  // Turned by 90 degrees about x, the camera looks straight down, so its forward vector has y =
  // -1; the tolerance allows for rounding in the rotation.
  EXPECT_NEAR(camera_->transform().forward().y, -1.0f, 1e-5f);
  EXPECT_EQ(player_->CurrentScreen(), Screen::GLOBAL_VIEW);
  EXPECT_TRUE(worldLight_->isLit());
  EXPECT_FALSE(shelterLight_->isLit());
  EXPECT_TRUE(log_.Contains("<b>WorldView</b>: True"));

  seen.clear();
  GameEvents::OnChangeGameView.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"changed shelter at y 5", "shelter view"}));
  EXPECT_FALSE(camera_->orthographic);
  EXPECT_TRUE(camera_->usePhysicalProperties);
  EXPECT_EQ(camera_->fieldOfView, 50.0f);
  EXPECT_EQ(cam(), kShelterCamera);
  EXPECT_EQ(camera_->transform().rotation(), engine::Quaternion::identity());
  EXPECT_EQ(player_->CurrentScreen(), Screen::ZIZERIZ);
  EXPECT_FALSE(worldLight_->isLit());
  EXPECT_TRUE(shelterLight_->isLit());
  EXPECT_TRUE(log_.Contains("<b>WorldView</b>: False"));

  seen.clear();
  GameEvents::OnChangeGameView.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"changed world at y 5", "global view"}));  // first time only once

  // These handlers capture this test's list by reference and sit on static events. Left in place,
  // a later test's view switch would call them after the list is gone.
  CameraController::OnWorldViewChanged.RemoveAll(this);
  GameEvents::GoToWorldViewFirstTime.RemoveAll(this);
  GameEvents::OnGlobalView.RemoveAll(this);
  GameEvents::OnZizerizView.RemoveAll(this);
}

// Row 7 lies at height 0, five units away, so after two frames the move is still under way. If it
// survived the switch, it would pull the camera off the world position during the ten frames that
// follow.
TEST_F(CameraControllerTest, AViewSwitchCancelsARunningMove) {
  ZizerizModuleData room = Room("zizeriz_module_0_7");
  GameEvents::OnMoveCameraToZizerizModule.Invoke(room);
  Frames(2);
  ASSERT_TRUE(controller_->automaticMovement());
  GameEvents::OnChangeGameView.Invoke();
  EXPECT_FALSE(controller_->automaticMovement());
  Frames(10);
  EXPECT_EQ(cam(), kWorldCamera);
}

TEST_F(CameraControllerTest, TheWorldViewDragFollowsTheFingerInsideTheRectangle) {
  int started = 0;
  int stopped = 0;
  CameraController::OnWorldViewStartDragging.Add(this, [&] { ++started; });
  CameraController::OnWorldViewStopDragging.Add(this, [&] { ++stopped; });
  GameEvents::OnChangeGameView.Invoke();
  Frames(1);

  // 1080 px are 2 × 32 × 9/16 = 36 units: 120 px to the right is 4 units, and the map follows
  // the finger, so the camera heads 4 units left; 120 px up the screen sends it 4 down in z.
  script_->Down({540, 960}).MoveTo({660, 960}).MoveTo({660, 1080});
  Run();
  // The start event is raised for each frame in which the drag moves and not once per gesture: the
  // two moves give 2, while the finger going down gives none.
  EXPECT_EQ(started, 2);
  EXPECT_TRUE(controller_->isGlobalViewScrolling());
  // The second move changes only the finger's y, and x stays at -4: the first 4 units are not
  // counted again when the next step arrives.
  EXPECT_NEAR(controller_->globalViewTarget().x, -4.0f, 1e-3f);
  EXPECT_NEAR(controller_->globalViewTarget().z, -4.0f, 1e-3f);
  EXPECT_EQ(controller_->globalViewTarget().y, kWorldCamera.y);
  // Far past the edges: the target stays on the rectangle.
  script_->MoveTo({1080, 1920});
  Run();
  EXPECT_EQ(controller_->globalViewTarget().x, -10.0f);
  EXPECT_EQ(controller_->globalViewTarget().z, -8.0f);
  // The finger rests while the camera goes on gliding towards the clamped target. Checking all 120
  // frames catches a camera that swings past the edge and comes back, which a single check at the
  // end would miss.
  for (int i = 0; i < 120; ++i) {
    script_->Stay();
    Run();
    ASSERT_GE(cam().x, -10.0f - 1e-4f);
    ASSERT_GE(cam().z, -8.0f - 1e-4f);
  }
  // The glide may stop within its own tolerance of 0.05 from the target, so 0.06 is the closest
  // bound that can be asked for.
  EXPECT_NEAR(cam().x, -10.0f, 0.06f);
  EXPECT_EQ(stopped, 0);

  // Lifting the finger ends the drag where the camera is: no glide afterwards.
  script_->MoveTo({1000, 1800});
  Run();
  script_->Up();
  Run();
  EXPECT_EQ(stopped, 1);
  EXPECT_FALSE(controller_->isGlobalViewScrolling());
  const Vector3 held = cam();
  Frames(30);
  EXPECT_EQ(cam(), held);

  CameraController::OnWorldViewStartDragging.RemoveAll(this);
  CameraController::OnWorldViewStopDragging.RemoveAll(this);
}

TEST_F(CameraControllerTest, InABandOfTheScreenTheMapDragsAsFarAsTheHudHidesPastTheRectangle) {
  GameEvents::OnChangeGameView.Invoke();
  Frames(1);
  // A tenth of the screen kept below the map and three tenths above, on a 32-unit half height.
  camera_->viewport = {0, 0.1f, 1, 0.6f};
  script_->Down({540, 960}).MoveTo({1080, 1920});
  Run();
  EXPECT_EQ(controller_->globalViewTarget().x, -10.0f);
  // The full screen is 64 units high, so a tenth hidden below adds 6.4 units and moves the lower
  // bound from -8 to -14.4. In x the band spans the whole width and the bound stays at -10.
  EXPECT_NEAR(controller_->globalViewTarget().z, -8.0f - 0.1f * 64, 1e-3f);
  script_->Up();
  Run();
  script_->Down({540, 960}).MoveTo({0, 0});
  Run();
  EXPECT_EQ(controller_->globalViewTarget().x, 10.0f);
  // The three tenths above the band add 19.2 units, so the upper bound becomes 27.2. The two ends
  // grow by different amounts, which shows when the top and bottom shares are swapped.
  EXPECT_NEAR(controller_->globalViewTarget().z, 8.0f + 0.3f * 64, 1e-3f);
  script_->Up();
  Run();
}

TEST_F(CameraControllerTest, AWorldViewDragWhoseTouchVanishesStopsOnTheNextFrame) {
  int stopped = 0;
  CameraController::OnWorldViewStopDragging.Add(this, [&] { ++stopped; });
  GameEvents::OnChangeGameView.Invoke();
  // The gesture ends in Cancel and not in Up. The drag must still stop, one frame later, and
  // report it once: the three extra frames at the end check that the event is not repeated.
  script_->Down({540, 960}).MoveTo({600, 960}).Cancel();
  Run();
  EXPECT_TRUE(controller_->isGlobalViewScrolling());
  EXPECT_EQ(stopped, 0);
  Frames(1);  // no touch at all now
  EXPECT_FALSE(controller_->isGlobalViewScrolling());
  EXPECT_EQ(stopped, 1);
  Frames(3);
  EXPECT_EQ(stopped, 1);
  CameraController::OnWorldViewStopDragging.RemoveAll(this);
}

// The rectangle limits only the player's drag. The pivot (40, 3, -30) lies far outside its bounds
// of 10 and 8 and is reached all the same, with its height of 3 replaced by the world view's 50.
// Guidance from missions and from the PVP tutorial gives the same kind of target.
TEST_F(CameraControllerTest, AMoveToALocationMayLeaveTheRectangle) {
  GameEvents::OnChangeGameView.Invoke();
  GlobalLocationData& far = Location("far", {40, 3, -30});
  MissionsManager::OnMoveCameraToLocationForGuidance.Invoke(far);
  EXPECT_EQ(controller_->targetPosition(), (Vector3{40, kWorldCamera.y, -30}));
  FinishMove();
  EXPECT_NEAR(cam().x, 40, 0.01f);
  EXPECT_NEAR(cam().z, -30, 0.01f);
  GlobalLocationData& near = Location("near", {2, 3, 1});
  PVPTutorialManager::OnMoveCameraToLocationForGuidance.Invoke(near);
  EXPECT_EQ(controller_->targetPosition(), (Vector3{2, kWorldCamera.y, 1}));
}

TEST_F(CameraControllerTest, ANewEventLocationInTheShelterSwitchesViewsFirst) {
  std::vector<std::string> seen;
  CameraController::OnWorldViewChanged.Add(this, [&](bool world) { seen.push_back(world ? "world" : "shelter"); });
  GameEvents::OnGlobalView.Add(this, [&] { seen.push_back("global view"); });
  GameEvents::OnOpenUnlockNewLocationPopup.Invoke();
  GlobalLocationData& event = Location("event_1", {5, 1, 6});
  // The views must switch before the move is set, because a switch cancels a running move; done
  // the other way round, the camera would stay at the world view's own position. The target
  // checked below shows that the move outlived the switch.
  GameEvents::OnShowNewEventLocation.Invoke(event);
  EXPECT_EQ(seen, (std::vector<std::string>{"world", "global view"}));
  EXPECT_TRUE(controller_->worldView());
  EXPECT_EQ(controller_->targetPosition(), (Vector3{5, kWorldCamera.y, 6}));
  FinishMove();
  // The unlock pop-up's flag is cleared: a world-view drag moves the map again.
  script_->Down({540, 960}).MoveTo({660, 960});
  Run();
  EXPECT_TRUE(controller_->isGlobalViewScrolling());
  script_->Up();
  Run();
  // In the world view already: no second switch.
  seen.clear();
  GameEvents::OnShowNewEventLocation.Invoke(event);
  EXPECT_TRUE(seen.empty());
  CameraController::OnWorldViewChanged.RemoveAll(this);
  GameEvents::OnGlobalView.RemoveAll(this);
}

// The inventory borrows the shelter's light even over the world view. Closing it puts the world
// light back at once, while the scroll only returns after the delay, so lights and scrolling are
// checked separately.
TEST_F(CameraControllerTest, OpeningTheInventoryInTheWorldViewLightsTheShelter) {
  GameEvents::OnChangeGameView.Invoke();
  InventoryManager::OnOpen.Invoke();
  EXPECT_TRUE(shelterLight_->isLit());
  EXPECT_FALSE(worldLight_->isLit());
  InventoryManager::OnClose.Invoke();
  EXPECT_FALSE(shelterLight_->isLit());
  EXPECT_TRUE(worldLight_->isLit());
  EXPECT_FALSE(controller_->canScroll());
  // A drag now leaves the map where it is; a quarter second later it moves it.
  script_->Down({540, 960}).MoveTo({660, 960}).Up();
  Run();
  EXPECT_EQ(cam(), kWorldCamera);
  // The three frames of the gesture above count too: 3 + 14 = 17 frames are 0.283 s, past the
  // quarter second, while 14 alone would be 0.233 s and fall short.
  Frames(14);
  EXPECT_TRUE(controller_->canScroll());
  script_->Down({540, 960}).MoveTo({660, 960});
  Run();
  Frames(1);
  EXPECT_NE(cam(), kWorldCamera);
}

TEST_F(CameraControllerTest, BattlesAndScreensSwitchTheWorldLight) {
  PointLocationData point;
  GameEvents::OnChangeGameView.Invoke();
  // The fixture's pointer to the player data is dead after this, so the screen changes below are
  // raised as events and not read back from the player.
  engine_.DestroyImmediate(player_->gameObject());  // it would start the battle on the server
  GameEvents::GoToBattle.Invoke(point);
  EXPECT_FALSE(worldLight_->isLit());
  GameEvents::BackFromBattle.Invoke(point, true);
  EXPECT_TRUE(worldLight_->isLit());
  // Switched off by hand to tell the two screens apart: INTERNAL_VIEW has to leave it dark, and
  // GLOBAL_VIEW has to light it without a view switch.
  worldLight_->set_enabled(false);
  GameEvents::OnScreenHasChanged.Invoke(Screen::INTERNAL_VIEW);
  EXPECT_FALSE(worldLight_->isLit());
  GameEvents::OnScreenHasChanged.Invoke(Screen::GLOBAL_VIEW);
  EXPECT_TRUE(worldLight_->isLit());
}

TEST_F(CameraControllerTest, NothingMovesOutsideTheShelterAndWorldScreens) {
  ZizerizModuleData room = Room("zizeriz_module_0_0");
  GameEvents::EnterGlobalLocation.Invoke("loc");
  ASSERT_EQ(player_->CurrentScreen(), Screen::INTERNAL_VIEW);
  // The move is accepted on the internal screen but waits there. It is not dropped: as soon as the
  // shelter screen is back, it runs to row 0 at height 7.
  GameEvents::OnMoveCameraToZizerizModule.Invoke(room);
  Frames(30);
  EXPECT_EQ(cam(), kShelterCamera);
  GameEvents::OnZizerizView.Invoke();
  FinishMove();
  EXPECT_NEAR(cam().y, 7, 0.01f);
}

TEST_F(CameraControllerTest, ZoomOffsetHoldsOnlyWhileSuspendedAndTheFieldOfViewStays) {
  // The open settings keep the frame from putting the camera back, so the sideways offset of 0.6
  // can be seen. After they close, a single frame restores x, while the field of view stays at 30
  // until the next Zoom.
  GameEvents::OnOpenSettings.Invoke();
  controller_->Zoom();
  EXPECT_TRUE(controller_->zoomIn());
  EXPECT_EQ(camera_->fieldOfView, 30.0f);
  EXPECT_EQ(cam(), (Vector3{0.6f, kShelterCamera.y, kShelterCamera.z}));
  EXPECT_FALSE(zoomIn_->gameObject().activeSelf());
  EXPECT_TRUE(zoomOut_->gameObject().activeSelf());
  Frames(5);
  EXPECT_EQ(cam().x, 0.6f);
  GameEvents::OnCloseSettings.Invoke();
  Frames(1);
  EXPECT_EQ(cam(), kShelterCamera);
  EXPECT_EQ(camera_->fieldOfView, 30.0f);
  controller_->Zoom();
  EXPECT_FALSE(controller_->zoomIn());
  EXPECT_EQ(camera_->fieldOfView, 44.0f);
  EXPECT_TRUE(zoomIn_->gameObject().activeSelf());
  EXPECT_FALSE(zoomOut_->gameObject().activeSelf());
}

// The tutorial's step callbacks: each suspends the scroll; some move at once, some half a
// second of game time later.
TEST_F(CameraControllerTest, TutorialOperationsMoveAndSuspend) {
  // The tutorial's forest step looks this location up by UID and takes its pivot whole, including
  // the height of 20, unlike the guidance moves, which keep the world view's height.
  Location("global_location_1", {-7, 20, 9});
  // The pivot (1, 2, 3) must not turn up as a target: the step for this location is expected at
  // kWorldCamera.
  Location(CConstants::ZizerizLocationUID, {1, 2, 3});
  // A delayed step must show no movement before its half second is up. The target is read only
  // when the step moves, so the row that merely suspends leaves it empty.
  struct Case {
    const char* name;
    std::function<void(CameraController&)> op;
    bool delayed;
    bool moves;
    Vector3 target;
  };
  const Vector3 o = kShelterCamera;
  // Steps in the shelter keep x and z and change only the height: rows 0, 1 and 2 give 7, 6 and 5.
  // The first building uses 0.35, the default of _firstBuildingHeight, which the fixture leaves
  // alone.
  const std::vector<Case> cases = {
      {"disable", [](CameraController& c) { c.FTUEDisable(); }, false, false, {}},
      {"dweller selection", [](CameraController& c) { c.FTUEFirstDwellerSelection(); }, false, true, {o.x, 7, o.z}},
      {"dweller movement", [](CameraController& c) { c.FTUEFirstDwellerMovement(); }, false, true, {o.x, 6, o.z}},
      {"gym", [](CameraController& c) { c.FTUEGymBuilding(); }, false, true, {o.x, 5, o.z}},
      {"recollection", [](CameraController& c) { c.FTUEFirstZizerizProductionRecollection(); }, false, true,
       {o.x, 7, o.z}},
      {"first building", [](CameraController& c) { c.FTUEFirstBuilding(); }, false, true, {o.x, 0.35f, o.z}},
      {"first location", [](CameraController& c) { c.FTUEFirstGlobalLocationSelection(); }, true, true, {3, 50, 4}},
      {"world view", [](CameraController& c) { c.FTUEZizerizGlobalLocationSelection(); }, true, true, kWorldCamera},
      {"forest", [](CameraController& c) { c.FTUEForestSelection(); }, true, true, {-7, 20, 9}},
      {"event location", [](CameraController& c) { c.FTUEFirstEventLocationSelection(); }, true, true, {-6, 50, 2}},
  };
  GameEvents::OnChangeGameView.Invoke();  // the world view holds x and z where the move puts them
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Clears the tutorial state the row before has set, so the check after the step proves that
    // this step set it. Putting the camera back gives the move a distance to cover.
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    camera_->transform().set_position(o);
    k.op(*controller_);
    EXPECT_TRUE(controller_->ftueState());
    if (k.delayed) {
      // At 0.45 s nothing may have started, and four frames more make 31, or 0.517 s, so the start
      // falls between the two checks and the delay is pinned to about half a second.
      Frames(27);  // 0.45 s
      EXPECT_FALSE(controller_->automaticMovement());
      Frames(4);
    }
    EXPECT_EQ(controller_->automaticMovement(), k.moves);
    if (k.moves) {
      EXPECT_EQ(controller_->targetPosition(), k.target);
      FinishMove();
      // Measured in three dimensions and a little wider than 0.01, because a move ends near its
      // target and not on it.
      EXPECT_NEAR(Vector3::Distance(cam(), k.target), 0, 0.011f);
    }
  }
  EXPECT_TRUE(log_.Contains("<b>CameraController</b> - FTUE: First Zizeriz Production Recollection"));
}

TEST_F(CameraControllerTest, MovesToTheCurrentLocationHappenAtTheEndOfTheFrame) {
  auto& selected = Location("selected", {8, 0, -3});
  // In the shelter view the request does nothing.
  GameEvents::OnMoveCameraToCurrentLocation.Invoke();
  Frames(2);
  EXPECT_FALSE(controller_->automaticMovement());
  GameEvents::OnChangeGameView.Invoke();
  // The selection holds the same record that the local reference names, so emptying the pivot
  // further down changes what the next request reads.
  world_->GlobalLocationSelected = world_->GlobalLocations().back();
  GameEvents::OnMoveCameraToCurrentLocation.Invoke();
  // The event only queues the move. It is still off right after the call and on after one frame,
  // and its target keeps the height of 50 in place of the pivot's 0.
  EXPECT_FALSE(controller_->automaticMovement());
  Frames(1);
  EXPECT_TRUE(controller_->automaticMovement());
  EXPECT_EQ(controller_->targetPosition(), (Vector3{selected.GlobalViewCameraPivot.x, kWorldCamera.y, -3}));
  FinishMove();
  // The tutorial's version moves in either view; a location without a position leaves it.
  selected.GlobalViewCameraPivot = Vector3::zero();
  controller_->FTUEEventLocationSelection();
  Frames(1);
  EXPECT_FALSE(controller_->automaticMovement());
  EXPECT_TRUE(controller_->ftueState());
}

// The location passed along does not decide the target: its pivot is (1, 1, 1), yet the camera
// heads for the two positions set in the fixture. Unlike the tutorial steps, a resume leaves the
// tutorial state off.
TEST_F(CameraControllerTest, ResumedTutorialsShowTheirLocationHalfASecondLater) {
  GlobalLocationData& any = Location("any", {1, 1, 1});
  GameEvents::OnChangeGameView.Invoke();
  GameEvents::OnResumeFTUEShowFirstLocation.Invoke(any);
  Frames(31);
  EXPECT_EQ(controller_->targetPosition(), (Vector3{3, 50, 4}));
  FinishMove();
  GameEvents::OnResumeFTUEShowFirstEventLocation.Invoke(any);
  Frames(31);
  EXPECT_EQ(controller_->targetPosition(), (Vector3{-6, 50, 2}));
  EXPECT_FALSE(controller_->ftueState());
}

// The same call as the forest step in the tutorial table, but with no location added. The failed
// lookup ends in an error line that names the UID, and the camera gets no target to move to.
TEST_F(CameraControllerTest, AMissingForestLocationLogsAndDoesNotMove) {
  controller_->FTUEForestSelection();
  Frames(31);
  EXPECT_FALSE(controller_->automaticMovement());
  EXPECT_TRUE(log_.Contains("Global Location ID [global_location_1] not found!", engine::LogLevel::Error));
}

}  // namespace
}  // namespace burrow
