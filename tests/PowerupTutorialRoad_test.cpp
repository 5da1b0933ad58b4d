// The power-up tutorial played with the pointer in the off-screen window over the in-process
// backend: a player without a supplies workshop builds one from the market, and the tutorial's
// dialogs and spotlights lead through a free production, a free speed-up and an equip; a
// relaunch mid-way resumes at the room.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameEvents.h"
#include "engine/Json.h"
#include "engine/Preferences.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "player/PlayerData.h"
#include "tests/ClickedShelterRoadTest.h"
#include "ui/services/UICallToAction.h"
#include "workshops/powerups/PowerupManager.h"
#include "workshops/powerups/PowerupTutorialManager.h"
#include "world/story/DialogSystem.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using Step = PowerupTutorialManager::PowerupTutorialStep;

// The room slot the workshop is built in, a different id from kSupplies, which names the building:
// the stored rooms are looked up by the first, the market's slots by the second.
constexpr const char* kWorkshopSlot = "zizeriz_module_3_4";
constexpr const char* kSupplies = "zizeriz_module_supplies_workshop";

class PowerupTutorialRoadTest : public ClickedShelterRoadTest {
 protected:
  // The dialogs these tests close themselves with CloseDialog all have ids that start with this
  // prefix, such as POWERUP_TUTORIAL_ZERO_DIALOG.
  PowerupTutorialRoadTest() { dialogsReadByTheRoad_ = "POWERUP_TUTORIAL_"; }

  // The late-game player with the workshop's slot empty, no power-ups and neither free
  // operation used: the tutorial waits for the workshop.
  void Start() {
    LaunchLateGame([this] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      EmptyForBuilding(kWorkshopSlot, "supplies_0");
      EditState("playerPowerupsData", [](json::Value& data) {
        data["powerupStorage"] = json::Value::array();
        data["powerupEquipped"] = json::Value::array();
      });
      // Both flags start false, so finding them true on the server at the end shows that this run
      // used up the free production and the free speed-up.
      EditState("tutorialsStatesData", [](json::Value& flags) {
        flags["powerupFirstProduction"] = false;
        flags["powerupFirstSpeedUp"] = false;
      });
      EditState("virtualCurrency", [](json::Value& wallet) { wallet["SC"] = 100000; });
      // The ordinary and the tutorial functions are counted separately, so the test can tell a
      // free operation from a charged one by which function was called.
      for (const char* f : {"PowerupEnqueue", "PowerupSpeedupCraft", "PowerupTutorialEnqueue",
                            "PowerupTutorialSpeedupCraft", "PowerupTutorialFinished"}) {
        CountCalls(f);
      }
    });
    InstallTouches();
    // A failed ASSERT returns only from this helper, so the caller wraps Start in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(ClickStart());
  }
  PowerupTutorialManager& Tutorial() { return *PowerupTutorialManager::Instance(); }
  DialogSystem& Box() { return *DialogSystem::Instance(); }
  // The spotlight's copy, clicked where it is drawn; the step it leads to.
  void ClickSpotlight(const std::string& shot = {}) {
    UICallToAction& spotlight = *UICallToAction::Instance();
    ASSERT_TRUE(StepUntil([&] { return spotlight.ButtonCopy() != nullptr; }, 2)) << "no spotlight";
    StepSeconds(0.2);
    // Find and HitTest below read frame_, so the frame has to be drawn again after the spotlight
    // appears; an older one would not hold the copy.
    Draw();
    if (!shot.empty()) Shot(shot);
    auto* copy = spotlight.ButtonCopy()->GetComponent<engine::ui::Button>();
    ASSERT_NE(copy, nullptr);
    const engine::render::DrawItem* item = frame_.Find(*copy);
    ASSERT_NE(item, nullptr) << "the copy is not drawn; shown: " << Shown();
    const engine::Vector2 at = Centre(item->VisibleRect());
    // The topmost control at the click point must be the copy itself. A dialog or panel drawn over
    // it fails here, not later as a step that never advances.
    ASSERT_EQ(engine::render::HitTest(frame_, at), copy) << "the copy does not take the click";
    Tap(at);
    StepSeconds(0.3);
  }
  // The default of -1 tells a step that was never saved from a saved one.
  int Saved() { return engine::PlayerPrefs::GetInt(PowerupTutorialManager::TUTORIAL_POWERUP_STEP_ID, -1); }
};

// Plays the whole tutorial in order: buy and build the workshop, open it, produce, speed up,
// equip. The step is checked after each click, so a failure points to the click that did not
// advance it.
TEST_F(PowerupTutorialRoadTest, TheBuiltWorkshopLeadsThroughAFreeProductionSpeedUpAndEquip) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_EQ(Tutorial().CurrentStep(), Step::WAITING_SUPPLIES_BUILT);

  // The workshop bought from the market onto the empty slot.
  TapText("BUILD");
  StepSeconds(0.5);
  SlotMarketBuilding* slot = MarketManager::Instance()->GetSlotByZizerizUID(kSupplies);
  ASSERT_NE(slot, nullptr);
  // The buildings grid draws the first kinds only; the workshop's slot is pressed as the grid would.
  ASSERT_TRUE(slot->_btnSelect);
  ASSERT_TRUE(slot->_btnSelect->Click());
  StepSeconds(1.0);
  ZizerizModuleData* target = ZizerizManager::Instance()->GetZizerizModuleDataByUID(kWorkshopSlot);
  ASSERT_NE(target, nullptr);
  // The slot has to be in view before it can be clicked: the world is turned to its column first,
  // then the camera moves to the room, with time stepped after each for the movement to finish.
  GameEvents::OnRotateZizerizToColumn.Invoke(target->Column);
  StepSeconds(3);
  GameEvents::OnMoveCameraToZizerizModule.Invoke(*target);
  StepSeconds(2);
  Draw();
  const DrawItem* empty = RoomBox(kWorkshopSlot);
  ASSERT_TRUE(empty) << Shown();
  const std::optional<Vector2> build = ControlOver(*empty, "Build here");
  ASSERT_TRUE(build) << Shown();
  Tap(*build);
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kWorkshopSlot)["isBuilding"] == true; }, 5));
  ASSERT_NO_FATAL_FAILURE(CloseDialog("POWERUP_TUTORIAL_ZERO_DIALOG"));
  // Starting the building is not enough to advance the tutorial; it goes on waiting until the room
  // reaches level 1.
  EXPECT_EQ(Tutorial().CurrentStep(), Step::WAITING_SUPPLIES_BUILT);
  // Its ten minutes of building in one-second frames.
  for (int second = 0; second < 700 && StoredRoom(kWorkshopSlot)["currentLevel"] != 1; ++second) Step(1.0);
  // Ten minutes are 600 one-second steps and the loop allows 700, so it ends either at level 1 or
  // out of steps. This check tells the two apart.
  ASSERT_EQ(StoredRoom(kWorkshopSlot)["currentLevel"], 1);
  ASSERT_TRUE(StepUntil([&] { return Tutorial().CurrentStep() == Step::TAP_SUPPLIES; }, 5));
  EXPECT_EQ(Saved(), 10);

  // Taken after the workshop is paid for and before the first tutorial click, so the purchase does
  // not disturb the comparison at the end, which must find gunpowder and both wallets unchanged.
  const float gunpowder = Player().Gunpowder;
  const int hc = Player().HardCurrency;
  const json::Value serverWallet = ServerState("virtualCurrency");
  const json::Value serverGunpowder = ServerState("playerProgressData")["gunpowderAmount"];

  ASSERT_NO_FATAL_FAILURE(ClickRoom(kWorkshopSlot));
  ASSERT_EQ(Tutorial().CurrentStep(), Step::TAP_SUPPLIES_OPEN);
  // The world must not turn away from the room while the spotlights point into it; the lock is
  // expected to be gone once the tutorial completes.
  EXPECT_TRUE(WorldRotator::Instance()->RotationLocked());
  ASSERT_NO_FATAL_FAILURE(CloseDialog("POWERUP_TUTORIAL_SECOND_DIALOG"));
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight("powerup_tutorial_opener"));
  ASSERT_EQ(Tutorial().CurrentStep(), Step::TAP_PRODUCE_BUTTON);
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight());
  ASSERT_EQ(Tutorial().CurrentStep(), Step::TAP_POWERUP);
  ASSERT_NO_FATAL_FAILURE(CloseDialog("POWERUP_TUTORIAL_THIRD_DIALOG"));
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight());
  ASSERT_EQ(Tutorial().CurrentStep(), Step::PRODUCE_POWERUP);
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight("powerup_tutorial_produce"));
  // The production, like the speed-up below, goes through a server function, so its next step is
  // waited for. The steps that only open or select something are checked right after the click.
  ASSERT_TRUE(StepUntil([&] { return Tutorial().CurrentStep() == Step::SPEED_UP_POWERUP; }, 5));
  ASSERT_NO_FATAL_FAILURE(CloseDialog("POWERUP_TUTORIAL_FOURTH_DIALOG"));
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight("powerup_tutorial_speed_up"));
  ASSERT_TRUE(StepUntil([&] { return Tutorial().CurrentStep() == Step::TAP_STORAGE_POWERUP; }, 5));
  ASSERT_NO_FATAL_FAILURE(CloseDialog("POWERUP_TUTORIAL_FIFTH_DIALOG"));
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight());
  ASSERT_EQ(Tutorial().CurrentStep(), Step::EQUIP_STORAGE_POWERUP);
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight("powerup_tutorial_equip"));
  ASSERT_EQ(Tutorial().CurrentStep(), Step::COMPLETED);
  StepSeconds(1);

  // Completion has its own saved number, far above the 10 of the first tap and the 20 of the
  // opened room.
  EXPECT_EQ(Saved(), 9999);
  EXPECT_FALSE(WorldRotator::Instance()->RotationLocked());
  EXPECT_EQ(CallsOf("PowerupTutorialEnqueue"), 1);
  EXPECT_EQ(CallsOf("PowerupTutorialSpeedupCraft"), 1);
  // One call to each tutorial function and none to the ordinary ones: nothing went through the
  // charged path.
  EXPECT_EQ(CallsOf("PowerupEnqueue"), 0);
  EXPECT_EQ(CallsOf("PowerupSpeedupCraft"), 0);
  EXPECT_EQ(Player().Gunpowder, gunpowder);
  EXPECT_EQ(Player().HardCurrency, hc);
  EXPECT_EQ(ServerState("virtualCurrency"), serverWallet);
  EXPECT_EQ(ServerState("playerProgressData")["gunpowderAmount"], serverGunpowder);
  const json::Value flags = ServerState("tutorialsStatesData");
  EXPECT_EQ(flags["powerupFirstProduction"], true);
  EXPECT_EQ(flags["powerupFirstSpeedUp"], true);
  // The loadout was emptied in Start, so the 1 here is the power-up equipped through the last
  // spotlight.
  EXPECT_EQ(PowerupManager::Instance()->GetEquipedPowerupsCurrentCapacity(), 1);
}

// This launch does not empty the workshop's slot, so the tutorial can be picked up in the middle
// without building anything.
TEST_F(PowerupTutorialRoadTest, ARelaunchMidWayResumesAtTheRoom) {
  LaunchLateGame([this] {
    EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
    EditState("playerPowerupsData", [](json::Value& data) {
      data["powerupStorage"] = json::Value::array();
      data["powerupEquipped"] = json::Value::array();
    });
    EditState("tutorialsStatesData", [](json::Value& flags) {
      flags["powerupFirstProduction"] = false;
      flags["powerupFirstSpeedUp"] = false;
    });
  });
  // Stands for a player who left at saved step 40. The relaunch must not continue there, since the
  // screens that step needs are closed: it falls back to 20, the step of the opened room.
  engine::PlayerPrefs::SetInt(PowerupTutorialManager::TUTORIAL_POWERUP_STEP_ID, 40);
  // Written out before Quit, because the next launch has to read the step back.
  engine::PlayerPrefs::Save();
  Quit();
  ASSERT_TRUE(Launch(false));
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  EXPECT_EQ(Tutorial().CurrentStep(), Step::TAP_SUPPLIES_OPEN);
  EXPECT_EQ(Saved(), 20);
  EXPECT_TRUE(Tutorial().CheckModuleSelected());
  // The dialog waits for the player: it is not up right after the start, and clicking the room
  // below brings it.
  EXPECT_FALSE(Box().IsDialogVisible());
  ASSERT_NO_FATAL_FAILURE(ClickRoom(kWorkshopSlot));
  ASSERT_NO_FATAL_FAILURE(CloseDialog("POWERUP_TUTORIAL_SECOND_DIALOG"));
  ASSERT_NO_FATAL_FAILURE(ClickSpotlight());
  EXPECT_EQ(Tutorial().CurrentStep(), Step::TAP_PRODUCE_BUTTON);
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
