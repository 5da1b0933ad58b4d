// The repair workshop tutorial played with the pointer in the off-screen window over the
// in-process backend: a player past the first-time tutorial without a repair workshop builds
// one, and the dialogs and overlays lead through the construction's speed-up, the free broken
// weapon, a free repair and its free speed-up; a relaunch afterwards leaves it inert.

#if BURROW_HAS_WINDOW

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/GameEvents.h"
#include "engine/Json.h"
#include "engine/render/DrawList.h"
#include "engine/ui/Controls.h"
#include "items/PlayerItemsManager.h"
#include "market/MarketManager.h"
#include "market/SlotMarketBuilding.h"
#include "player/PlayerData.h"
#include "tests/ClickedShelterRoadTest.h"
#include "workshops/repair/PopupRepairWorkshop.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairWorkshopTutorialManager.h"
#include "world/story/DialogSystem.h"
#include "zizeriz/WorldRotator.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModuleSelectionUI.h"

namespace burrow::tests {
namespace {

namespace json = engine::json;
using Steps = RepairWorkshopTutorialManager::RepairWorkshopTutorialSteps;

// The first id is the place in the shelter that is emptied, built on and read back; the second is
// the building the market is asked for. The two are not interchangeable.
constexpr const char* kWorkshopSlot = "zizeriz_module_2_6";
constexpr const char* kRepairWorkshop = "zizeriz_module_repair_workshop";

class RepairTutorialRoadTest : public ClickedShelterRoadTest {
 protected:
  // The dialogs are part of what is played here: the test closes each one by name and checks the
  // tutorial step around it.
  RepairTutorialRoadTest() { closeMomentDialogs_ = false; }

  // The late-game player with the workshop's slot empty, its market slot unbuilt and the
  // repair record new: the tutorial waits for the workshop.
  void Start() {
    LaunchLateGame([this] {
      EditState("assistantData", [](json::Value& assistant) { assistant["expiration"] = 0; });
      EmptyForBuilding(kWorkshopSlot, "repair_0");
      // Both the tutorial's state and the slots are reset. With every slot's item and end cleared
      // no earlier repair is left running, so a slot found holding an item later was filled by the
      // tutorial.
      EditState("repairWorkshopData", [](json::Value& repair) {
        repair["repairWorkshopTutorialState"] = 0;
        repair["repairItemInstanceId"] = "";
        for (json::Value& slot : repair["slotDatas"]) {
          slot["playerItemInstanceId"] = "";
          slot["expirationTimestamp"] = 0;
        }
      });
      // What the construction takes from this purse is not checked; the balances compared at the
      // end are read only after it.
      EditState("virtualCurrency", [](json::Value& wallet) { wallet["SC"] = 100000; });
      for (const char* f : {"grantRepairTutorialItem", "startItemRepairs", "speedUpRepairSlot"}) CountCalls(f);
    });
    InstallTouches();
    // A fatal assertion leaves only this helper, so callers wrap Start() in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(ClickStart());
  }
  RepairWorkshopTutorialManager* Tutorial() { return RepairWorkshopTutorialManager::Instance(); }
  // COMPLETE also stands for "no manager", so a caller that means the manager's own step has to
  // check Tutorial() for null first.
  Steps StepNow() { return Tutorial() ? Tutorial()->CurrentTutorialStep() : Steps::COMPLETE; }
  DialogSystem& Box() { return *DialogSystem::Instance(); }
  // The overlay's own button, drawn over `control` (the real one it stands for) and taking the
  // click there.
  void ClickOverlay(const engine::Ref<engine::ui::Button>& button, const engine::GameObject* control,
                    const std::string& shot = {}) {
    ASSERT_TRUE(button);
    ASSERT_TRUE(StepUntil([&] { return button->gameObject().activeInHierarchy(); }, 3))
        << button->gameObject().parent()->name() << " is not shown";
    StepSeconds(0.5);  // the screens under it have opened
    Draw();
    if (!shot.empty()) Shot(shot);
    const engine::render::DrawItem* item = frame_.Find(*button);
    ASSERT_NE(item, nullptr) << "the overlay's button is not drawn; shown: " << Shown();
    // The overlay has to cover the real control to within one pixel in position and size: with the
    // control at x 100, an overlay at 101 passes and one at 102 fails. A mismatch is reported but
    // the click still goes ahead; a null control skips the comparison.
    if (control) {
      const auto real = engine::render::LaidOutRect(*control);
      ASSERT_TRUE(real);
      const auto drawn = item->rect;
      EXPECT_NEAR(drawn.x, real->x, 1) << control->name();
      EXPECT_NEAR(drawn.y, real->y, 1) << control->name();
      EXPECT_NEAR(drawn.w, real->w, 1) << control->name();
      EXPECT_NEAR(drawn.h, real->h, 1) << control->name();
    }
    // The middle of the visible part is tapped, so a partly clipped button still works. The hit
    // test comes before the tap, so a control lying on top fails here by name and not later as a
    // step that never advanced.
    const engine::Vector2 at = Centre(item->VisibleRect());
    ASSERT_EQ(engine::render::HitTest(frame_, at), button.get()) << "the overlay's button does not take the click";
    Tap(at);
    StepSeconds(0.3);
  }
  ZizerizModuleSelectionUI& Panel() { return *engine::Engine::Current().FindObjectOfType<ZizerizModuleSelectionUI>(); }
  // Null while no shown slot holds the item, which lets the test poll it until the repair has
  // begun.
  RepairSlotController* SlotHolding(const std::string& item) {
    for (RepairSlotController* slot : PopupRepairWorkshop::Instance()->ShownSlots()) {
      if (slot->PlayerItemInstanceId() == item) return slot;
    }
    return nullptr;
  }
  // The first in the popup's shown order. Slots that are repairing, ready to claim or still on
  // sale are passed over, since their state is not IDLE.
  RepairSlotController* FirstIdle() {
    for (RepairSlotController* slot : PopupRepairWorkshop::Instance()->ShownSlots()) {
      if (slot->State() == RepairSlotController::RepairSlotState::IDLE) return slot;
    }
    return nullptr;
  }
};

TEST_F(RepairTutorialRoadTest, TheBuiltWorkshopLeadsThroughAFreeRepairAndItsFreeSpeedUp) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NE(Tutorial(), nullptr);
  ASSERT_EQ(StepNow(), Steps::INACTIVE);

  // The workshop bought from the market onto its emptied slot.
  TapText("BUILD");
  StepSeconds(0.5);
  SlotMarketBuilding* market = MarketManager::Instance()->GetSlotByZizerizUID(kRepairWorkshop);
  ASSERT_NE(market, nullptr);
  ASSERT_TRUE(market->_btnSelect);
  // The list is long: drawn up until the workshop's price shows, then clicked there.
  const auto clickable = [&] {
    // The hit test reads the drawn frame, so each try draws again after the last drag.
    Draw();
    const DrawItem* item = frame_.Find(*market->_btnSelect);
    return item && engine::render::HitTest(frame_, Centre(item->VisibleRect())) == market->_btnSelect.get();
  };
  // Each drag moves the finger up by 0.30 of the window's height, from 0.75 to 0.45, and the loop
  // ends as soon as the button would take a click. Twelve drags give at most 3.6 window heights of
  // finger travel.
  for (int i = 0; i < 12 && !clickable(); ++i) Drag({kWidth * 0.25f, kHeight * 0.75f}, {kWidth * 0.25f, kHeight * 0.45f});
  ASSERT_NO_FATAL_FAILURE(ClickButton(*market->_btnSelect));
  StepSeconds(1.0);
  ZizerizModuleData* target = ZizerizManager::Instance()->GetZizerizModuleDataByUID(kWorkshopSlot);
  ASSERT_NE(target, nullptr);
  // The shelter is turned to the slot's column, then the camera is moved to it, with time stepped
  // after each, because the room's box and its "Build here" control are looked up in the frame
  // drawn next.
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
  ASSERT_EQ(StepNow(), Steps::BUILD_WORKSHOP_START);
  // The lock taken here has to be gone once the tutorial ends, which is checked after the last
  // speed-up.
  EXPECT_TRUE(WorldRotator::Instance()->RotationLocked());
  ASSERT_NO_FATAL_FAILURE(CloseDialog("START_BUILDING_REPAIR_WORKSHOP"));
  ASSERT_EQ(StepNow(), Steps::BUILD_WORKSHOP_SPEEDUP);

  // The room focused, its panel open: the overlay over the panel's speed-up finishes it.
  ASSERT_NO_FATAL_FAILURE(ClickOverlay(Tutorial()->speedUpWorkshopConstructionBtn, &Panel()._btnSpeedUp->gameObject(),
                                       "repair_tutorial_construction_speedup"));
  ASSERT_TRUE(StepUntil([&] { return StoredRoom(kWorkshopSlot)["currentLevel"] == 1; }, 5));
  ASSERT_NO_FATAL_FAILURE(CloseDialog("FINISH_BUILDING_REPAIR_WORKSHOP"));
  // The step is polled because it need not change in the frame the dialog closes; by then the
  // weapon must have been granted exactly once.
  ASSERT_TRUE(StepUntil([&] { return StepNow() == Steps::GO_TO_REPAIR_WORKSHOP; }, 5));
  EXPECT_EQ(CallsOf("grantRepairTutorialItem"), 1);

  // The weapon, worn to 1 on both sides.
  const std::string weapon = Tutorial()->RepairTutorialItemInstanceId();
  ASSERT_FALSE(weapon.empty());
  EXPECT_EQ(ServerState("repairWorkshopData")["repairItemInstanceId"], weapon);
  EXPECT_EQ(ServerDurability(weapon), 1);
  EXPECT_EQ(PlayerItemsManager::Instance()->GetPlayerItemByInstanceId(weapon).durability, 1);

  // Taken after the construction and before the repair, so any charge for the repair or its
  // speed-up shows as a difference at the end. The server's wallet is kept whole, which covers
  // every currency in it.
  const int sc = Player().Money, hc = Player().HardCurrency;
  const json::Value wallet = ServerState("virtualCurrency");

  ASSERT_NO_FATAL_FAILURE(ClickOverlay(Tutorial()->repairWorkshopTutorialBtn, &Panel()._btnRepairWorkshop->gameObject(),
                                       "repair_tutorial_open_workshop"));
  ASSERT_TRUE(PopupRepairWorkshop::Instance()->IsOpen());
  ASSERT_EQ(StepNow(), Steps::SELECT_IDLE_REPAIR_SLOT);
  // Picked before the click because the overlay is compared with this slot's own button: the
  // tutorial must point at the first idle slot shown, not just at any idle one.
  RepairSlotController* idle = FirstIdle();
  ASSERT_NE(idle, nullptr);
  ASSERT_NO_FATAL_FAILURE(ClickOverlay(Tutorial()->addItemButtonTutorialBtn, &idle->addItemButton->gameObject()));
  ASSERT_EQ(StepNow(), Steps::START_REPAIRS_ON_ITEM);
  PopupSelectRepairItem* picker = PopupRepairWorkshop::Instance()->selectRepairItemPopup.get();
  ASSERT_TRUE(picker && picker->IsOpen());
  ASSERT_NO_FATAL_FAILURE(ClickOverlay(Tutorial()->repairNormallyButtonTutorialBtn,
                                       &picker->repairStartButton->gameObject(), "repair_tutorial_start_repair"));
  ASSERT_EQ(StepNow(), Steps::SPEED_UP_REPAIRS);
  ASSERT_NO_FATAL_FAILURE(CloseDialog("SPEED_UP_REPAIR_TUTORIAL"));
  // This wait has to come before the next overlay click, whose argument dereferences
  // SlotHolding(weapon).
  ASSERT_TRUE(StepUntil([&] { return SlotHolding(weapon) != nullptr; }, 5));
  EXPECT_EQ(CallsOf("startItemRepairs"), 1);
  ASSERT_NO_FATAL_FAILURE(ClickOverlay(Tutorial()->dummySpeedUpBtn, &SlotHolding(weapon)->speedUpGoldButton->gameObject(),
                                       "repair_tutorial_speedup"));
  // On finishing, the manager's instance goes away, so the end is awaited as null; StepNow() would
  // give COMPLETE from here on whatever had happened.
  ASSERT_TRUE(StepUntil([&] { return Tutorial() == nullptr; }, 5));
  StepSeconds(0.5);

  EXPECT_EQ(CallsOf("speedUpRepairSlot"), 1);
  // The end state must be both in the server's record and in the client's profile.
  EXPECT_EQ(ServerState("repairWorkshopData")["repairWorkshopTutorialState"], 80);
  EXPECT_EQ(PlayerProfile::repairWorkshopData.repairWorkshopTutorialState, 80);
  EXPECT_FALSE(WorldRotator::Instance()->RotationLocked());
  EXPECT_EQ(Player().Money, sc);
  EXPECT_EQ(Player().HardCurrency, hc);
  EXPECT_EQ(ServerState("virtualCurrency"), wallet);
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(reports_.empty()) << reports_.front();

  // A relaunch: the stored end leaves the tutorial inert.
  Quit();
  // Start() is not used again: its edits would put the tutorial's state back to 0 and empty the
  // workshop's slot.
  ASSERT_TRUE(Launch(false));
  InstallTouches();
  ASSERT_TRUE(ClickStart());
  // The manager exists again after a relaunch. Without this check the COMPLETE expected below
  // could come from StepNow()'s answer for a missing manager.
  ASSERT_NE(Tutorial(), nullptr);
  EXPECT_FALSE(Tutorial()->IsSetUp());
  EXPECT_EQ(StepNow(), Steps::COMPLETE);
  // A second of play gives a wrongly started tutorial time to show its dialog, lock the rotation
  // or raise its overlay.
  StepSeconds(1);
  EXPECT_FALSE(Box().IsDialogVisible());
  EXPECT_FALSE(WorldRotator::Instance()->RotationLocked());
  EXPECT_FALSE(Tutorial()->zizerizModuleSelectionUIOverride_openWorkshop->activeSelf());
}

}  // namespace
}  // namespace burrow::tests

#endif  // BURROW_HAS_WINDOW
