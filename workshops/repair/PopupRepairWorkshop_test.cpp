// The repair workshop's slots: their display order, their states from the profile's record and
// the server clock, the ready latch, the requests their buttons send and the dwellers' repair
// action; and the queries the other screens ask before the workshop was ever opened.

#include "workshops/repair/PopupRepairWorkshop.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/GameEvents.h"
#include "core/ServerClock.h"
#include "engine/Log.h"
#include "workshops/repair/PopupSelectRepairItem.h"
#include "workshops/repair/RepairPickerTestScene.h"

namespace burrow {
namespace {

using State = RepairSlotController::RepairSlotState;
// Server time in milliseconds at which the fixture's clock starts; a fixed value, so remaining
// times do not depend on the machine's clock.
constexpr int64_t kNow = 1'767'225'600'000;

// Turns the workshop's outgoing traffic into data a test can compare: requests and dweller notices
// become short strings in sent, in the order they arrive, and slot positions go into placed. The
// requests are not answered here, so a test sees what a button asked for and not what a reply
// would change.
class RepairWorkshopTest : public testing::RepairScene {
 protected:
  // The clock is set and running before a test body starts, because slot states and remaining
  // times are measured against it. The listeners are registered with this as their owner, which
  // the destructor uses to take them off again.
  RepairWorkshopTest() {
    clockOwner_ = &engine.CreateObject("Server Clock").AddComponent<engine::Component>();
    clock_.Set(kNow);
    clock_.Run(clockOwner_->ref());
    // The item id and the reply callback are ignored: the slot and the price are what the speed-up
    // test compares.
    GameEvents::OnSpeedUpRepairSlot.Add(this, [this](std::string slot, std::string, int price, std::function<void()>) {
      sent.push_back("speedUp " + slot + " " + std::to_string(price));
    });
    GameEvents::OnPurchaseRepairSlot.Add(this, [this](std::string slot, int price, std::function<void()>) {
      sent.push_back("buy " + slot + " " + std::to_string(price));
    });
    GameEvents::OnErrorHardCurrencyNotEnough.Add(this, [this] { sent.push_back("short"); });
    PopupRepairWorkshop::OnRepairWorkshopFull.Add(this, [this] { sent.push_back("full"); });
    PopupRepairWorkshop::OnCharacterStartRepairing.Add(this, [this](UnitInfoData& d) { sent.push_back("start " + d.UID); });
    PopupRepairWorkshop::OnCharacterStopRepairing.Add(this, [this](UnitInfoData& d) { sent.push_back("stop " + d.UID); });
    // Stands in for the scene's layout. A slot placed again overwrites its former position, so
    // placed holds the latest one for an id.
    workshop->placeSlot = [this](RepairSlotController& slot, int position) { placed[slot.SlotId()] = position; };
  }
  // The events are static and outlive the fixture, so a listener left behind would write into a
  // destroyed sent during the next test. The loop can take these two together because both events
  // have the same type; the others differ in their arguments and are removed one by one.
  ~RepairWorkshopTest() override {
    for (auto* e : {&GameEvents::OnErrorHardCurrencyNotEnough, &PopupRepairWorkshop::OnRepairWorkshopFull}) e->RemoveAll(this);
    GameEvents::OnSpeedUpRepairSlot.RemoveAll(this);
    GameEvents::OnPurchaseRepairSlot.RemoveAll(this);
    PopupRepairWorkshop::OnCharacterStartRepairing.RemoveAll(this);
    PopupRepairWorkshop::OnCharacterStopRepairing.RemoveAll(this);
  }

  // Finds a controller by id, hidden ones included, since it searches the controllers and not the
  // shown list. An unknown id records a failure and still returns the first controller so that the
  // test can go on, which needs at least one slot to exist.
  RepairSlotController& Slot(const std::string& id) const {
    for (const auto& slot : workshop->SlotControllers()) {
      if (slot->SlotId() == id) return *slot;
    }
    ADD_FAILURE() << "no slot " << id;
    return *workshop->SlotControllers().front();
  }
  // Ids from left to right as displayed; comparing the whole list checks order and visibility at
  // once.
  std::vector<std::string> Shown() const {
    std::vector<std::string> ids;
    for (const RepairSlotController* slot : workshop->ShownSlots()) ids.push_back(slot->SlotId());
    return ids;
  }
  // The default frame is 1/16 s, which a float holds exactly, so 160 frames add up to 10 s with no
  // rounding. The ready test relies on that to hit zero on a known frame.
  void Step(int frames, float dt = 0.0625f) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }

  ServerClock clock_;
  engine::Component* clockOwner_ = nullptr;
  std::vector<std::string> sent;
  std::map<std::string, int> placed;
};

// In a slot row the second value is the price in hard currency and the third the level. The rows
// are deliberately mixed: "locked" stands second in the data but must be shown last, while the
// owned slots and the premium one keep their data order among themselves.
TEST_F(RepairWorkshopTest, OwnedSlotsAndTheOneOnSaleComeFirstLockedLevelSlotsAfter) {
  auto& slots = TitleData::gameData.repairWorkshop.slots;
  slots = {{"owned_1", 0, 1}, {"locked", 0, 5}, {"premium_a", 250, 1}, {"premium_b", 400, 1}, {"owned_2", 0, 2}};
  IdleSlots({"owned_1", "owned_2"});
  workshop->OpenPopup();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"owned_1", "premium_a", "owned_2", "locked"}));
  // Positions count from 0, so the fourth of four shown slots is at 3.
  EXPECT_EQ(placed["locked"], 3);
  EXPECT_FALSE(Slot("premium_b").gameObject().activeSelf()) << "one premium slot on sale at a time";
  EXPECT_EQ(Slot("owned_2").State(), State::IDLE);
  // A slot on sale and one locked by level share the state UNAVAILABLE; the state alone does not
  // tell them apart.
  EXPECT_EQ(Slot("premium_a").State(), State::UNAVAILABLE);
  EXPECT_EQ(Slot("locked").State(), State::UNAVAILABLE);

  // The first one bought, the next goes on sale after it.
  IdleSlots({"owned_1", "premium_a", "owned_2"});
  // The pop-up is still open here, so this checks that a refresh rereads the ownership and orders
  // the slots anew, without a second opening.
  workshop->RefreshPopup();
  EXPECT_EQ(Shown(), (std::vector<std::string>{"owned_1", "premium_a", "premium_b", "owned_2", "locked"}));
  EXPECT_EQ(Slot("premium_a").State(), State::IDLE);
}

// The static queries have to build the slots themselves when nobody has opened the workshop. Item
// w0 sits in a slot with 100 s left, while w1 is worn but in no slot, which gives both answers for
// the lookups.
TEST_F(RepairWorkshopTest, QueriesBeforeAnyOpeningBuildTheSlotsAndAnswerFromTheProfile) {
  OwnGuns({1, 4});
  Repairing("repair_slot_1", "w0", 100'000);
  ASSERT_FALSE(workshop->IsInit());
  // Both flags start at the opposite of the expected answer, so the call must write each of them
  // to pass.
  bool ready = true, running = false;
  PopupRepairWorkshop::GetWorkshopState(ready, running);
  EXPECT_TRUE(workshop->IsInit());
  EXPECT_FALSE(ready);
  EXPECT_TRUE(running);
  EXPECT_EQ(PopupRepairWorkshop::GetRepairSlotIdFromItemInstance("w0"), "repair_slot_1");
  EXPECT_EQ(PopupRepairWorkshop::GetRepairSlotIdFromItemInstance("w1"), "");
  EXPECT_NEAR(PopupRepairWorkshop::GetRemainingRepairTime("w0"), 100, 0.01);
  // An item in no slot yields neutral answers instead of a failure: an empty slot id, no time left
  // and the state IDLE.
  EXPECT_EQ(PopupRepairWorkshop::GetRemainingRepairTime("w1"), 0);
  EXPECT_TRUE(PopupRepairWorkshop::HasSlotForRepair());
  EXPECT_TRUE(PopupRepairWorkshop::HasItemInRepairSlot());
  EXPECT_EQ(PopupRepairWorkshop::GetRepairSlotStateFromItemInstanceId("w1"), State::IDLE);
}

// The profile still holds a repair record for w0, but with no slot rows it must not count: nothing
// runs, nothing is ready and the item's slot id is empty. Asking for a repair then ends as if all
// slots were taken.
TEST_F(RepairWorkshopTest, WithoutSlotsInTheGameDataNothingIsToRepair) {
  TitleData::gameData.repairWorkshop.slots.clear();
  OwnGuns({1});
  Repairing("repair_slot_1", "w0", 100'000);
  engine::LogCapture log;
  bool ready = true, running = true;
  PopupRepairWorkshop::GetWorkshopState(ready, running);
  EXPECT_TRUE(log.Contains("Cannot find Repair Workshop Settings in Game Data", engine::LogLevel::Warning));
  EXPECT_FALSE(ready || running);
  EXPECT_FALSE(PopupRepairWorkshop::HasSlotForRepair());
  EXPECT_EQ(PopupRepairWorkshop::GetRepairSlotIdFromItemInstance("w0"), "");
  workshop->TryRepairSelectedItem("w0");
  EXPECT_EQ(sent, std::vector<std::string>{"full"});
}

// Without dwellers the 60 s repair would have run 20 s by now. Halved to 30 s it still has run 20
// s, which leaves 10 s. The ready state must then survive the loss of that reduction.
TEST_F(RepairWorkshopTest, ARepairIsReadyAtExactlyZeroAndStaysReadyWhenTheDwellersLeave) {
  // One point of a 60 s row; one dweller takes half of it off: 40 s to the server's end, 10 left.
  TitleData::gameData.repairWorkshop.reductionPerDweller = {0.0f, 0.5f};
  room_.DwellersInside = {"dweller_0"};
  OwnGuns({4});
  Repairing("repair_slot_1", "w0", 40'000);
  workshop->OpenPopup();
  RepairSlotController& slot = Slot("repair_slot_1");
  ASSERT_EQ(slot.State(), State::ACTIVE);
  EXPECT_FLOAT_EQ(slot.RemainingTime(), 10);
  Step(159);  // 9.9375 s
  EXPECT_EQ(slot.State(), State::ACTIVE);
  Step(1);
  EXPECT_EQ(slot.State(), State::READY) << "nothing left is not running";
  // Reaching zero moves the record's end to the present. The former end still lay 30 s ahead, so
  // without this the repair would run again as soon as the dwellers left.
  EXPECT_EQ(PlayerProfile::repairWorkshopData.slotDatas[0].expirationTimestamp, ServerClock::Now()) << "held ready";
  room_.DwellersInside.clear();
  workshop->RefreshPopup();
  // Several frames after the refresh, so that a state falling back on a later frame would show as
  // well.
  Step(10);
  EXPECT_EQ(slot.State(), State::READY);
}

// Checks the price limit from both sides: a purse with exactly the price sends the request, one
// unit less raises the shortage event and sends nothing.
TEST_F(RepairWorkshopTest, TheSpeedUpAndThePremiumSlotSendTheShownPriceWhenThePurseHoldsIt) {
  // 2 HC a started minute, nothing free; one 60 s point left of the repair.
  TitleData::gameData.repairWorkshop.slots = {{"repair_slot_1", 0, 1}, {"premium", 250, 1}};
  IdleSlots({"repair_slot_1"});
  OwnGuns({4});
  struct Case {
    int64_t leftMs;
    int freeTime;
    int hc;
    std::string sent;
  };
  const Case cases[] = {
      {60'000, 0, 2, "speedUp repair_slot_1 2"},    // the purse holds the price exactly
      {60'000, 0, 1, "short"},                       // one short: nothing sent
      {60'500, 0, 4, "speedUp repair_slot_1 4"},    // half a second past a whole unit: another one
      {30'000, 60, 0, "speedUp repair_slot_1 0"},   // within the free time: sent at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sent);
    sent.clear();
    TitleData::gameData.speedUpFreeTime = c.freeTime;
    Repairing("repair_slot_1", "w0", c.leftMs);
    player->HardCurrency = c.hc;
    // The press works on the slot's controller, so the record written above has to be read into it
    // first.
    workshop->RefreshPopup();
    Slot("repair_slot_1").SpeedUpGoldPressed();
    EXPECT_EQ(sent, std::vector<std::string>{c.sent});
  }
  // The premium slot is not among the owned ones and is therefore on sale at 250; 249 is one
  // short.
  for (const auto& [hc, expected] : std::vector<std::pair<int, std::string>>{{250, "buy premium 250"}, {249, "short"}}) {
    sent.clear();
    player->HardCurrency = hc;
    Slot("premium").BuyPressed();
    EXPECT_EQ(sent, std::vector<std::string>{expected});
  }
}

// The request comes in through the game event, as from another screen. The picker has neither a
// canvas nor tiles here: IsOpen falls back to its own flag, and w1 is chosen through the branch
// for items without a tile.
TEST_F(RepairWorkshopTest, AskingForARepairOpensThePickerOnlyWithAnIdleSlot) {
  auto& picker = engine.CreateObject("Picker").AddComponent<PopupSelectRepairItem>();
  workshop->selectRepairItemPopup = picker.refAs<PopupSelectRepairItem>();
  OwnGuns({1, 2, 3});
  Repairing("repair_slot_1", "w0", 100'000);
  GameEvents::OnTryRepairSelectedItem.Invoke("w1");
  EXPECT_TRUE(picker.IsOpen());
  EXPECT_EQ(picker.SelectedItemId(), "w1");
  // Closed by hand so that the last check proves the refusal opened nothing, rather than finding
  // the picker still open from before.
  picker.ClosePopup();
  Repairing("repair_slot_2", "w1", 100'000);
  GameEvents::OnTryRepairSelectedItem.Invoke("w2");
  EXPECT_EQ(sent, std::vector<std::string>{"full"});
  EXPECT_FALSE(picker.IsOpen());
}

// The record outlives the item it names. The slot must not try to show it: it counts as idle, and
// the mismatch goes to the log as an error.
TEST_F(RepairWorkshopTest, ASlotHoldingAnItemNoLongerOwnedShowsEmptyWithAnError) {
  OwnGuns({1});
  Repairing("repair_slot_1", "sold", 100'000);
  engine::LogCapture log;
  workshop->OpenPopup();
  EXPECT_EQ(Slot("repair_slot_1").State(), State::IDLE);
  EXPECT_TRUE(log.Contains("which the player does not own", engine::LogLevel::Error));
}

// Moving in starts a repair action when some slot is repairing, while moving out sends the stop
// whatever the slots hold. An unknown dweller and a move that does not touch the workshop send
// nothing.
TEST_F(RepairWorkshopTest, DwellersMovingInOrOutStartOrStopTheirRepairs) {
  OwnGuns({1});
  workshop->OpenPopup();
  struct Case {
    const char* dweller;
    const char* from;
    const char* to;
    bool repairing;
    std::vector<std::string> sent;
  };
  // A named copy, because the cases below keep pointers into its characters.
  const std::string shop = room_.UID;
  const Case cases[] = {
      {"dweller_2", kKitchen, shop.c_str(), true, {"start dweller_2"}},
      {"dweller_2", kKitchen, shop.c_str(), false, {}},  // every slot idle
      {"dweller_2", shop.c_str(), kKitchen, true, {"stop dweller_2"}},
      {"dweller_2", shop.c_str(), kKitchen, false, {"stop dweller_2"}},
      {"nobody", kKitchen, shop.c_str(), true, {}},
      {"dweller_2", kKitchen, "zizeriz_module_0_0", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dweller) + " " + c.from + " > " + c.to);
    IdleSlots({"repair_slot_1", "repair_slot_2"});
    if (c.repairing) Repairing("repair_slot_1", "w0", 100'000);
    workshop->RefreshPopup();
    // Cleared after the refresh and not before it, since a refresh may itself send start or stop
    // notices.
    sent.clear();
    GameEvents::MoveDwellerFromOneModuleToAnother.Invoke(c.dweller, c.from, c.to);
    EXPECT_EQ(sent, c.sent);
  }
  // A refresh sets every dweller inside to what the slots say.
  room_.DwellersInside = {"dweller_0", "unknown", "dweller_1"};
  Repairing("repair_slot_1", "w0", 100'000);
  sent.clear();
  workshop->RefreshPopup();
  // The unknown id between the two is skipped without ending the walk, and the notices follow the
  // order of the dwellers inside.
  EXPECT_EQ(sent, (std::vector<std::string>{"start dweller_0", "start dweller_1"}));
}

}  // namespace
}  // namespace burrow
