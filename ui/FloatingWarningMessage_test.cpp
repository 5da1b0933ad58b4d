// The toast's texts for each event, its one-at-a-time rule, and the two input-block panels.

#include "ui/FloatingWarningMessage.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/VisualBehaviours.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "engine/Engine.h"
#include "items/inventory/InventoryManager.h"
#include "workshops/repair/PopupRepairWorkshop.h"

namespace burrow {
namespace {

using Resources = ZizerizModuleSettingData::ZizerizModuleResources;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// Gives each test a wired toast, a roster and a set of rooms found by id. The tests raise the real
// static events and read the text that results, so the subscriptions made in Awake are covered as
// well.
class FloatingWarningTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  FloatingWarningTest() {
    engine::GameObject& o = engine.CreateObject("Toast");
    // The object stays off while its parts are added and linked, so the toast wakes only when it
    // is complete.
    o.SetActive(false);
    toast = &o.AddComponent<FloatingWarningMessage>();
    toast->_txtMessage = o.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    auto& floating = o.AddComponent<FloatingBehavior>();
    floating._elementType = FloatingBehavior::ElementType::TEXT;
    // The waits in these tests are chosen against this one second.
    floating._duration = 1.0f;
    toast->_floatingBehavior = floating.refAs<FloatingBehavior>();
    o.SetActive(true);
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    // Room lookups go to the fixture's map instead of a running game. An id not in the map gives
    // null, which the "nowhere" case below relies on.
    DwellersManager::findRoom = [this](const std::string& uid) -> ZizerizModuleData* {
      const auto it = rooms.find(uid);
      return it == rooms.end() ? nullptr : it->second.get();
    };
  }
  // The hook is static and captures this fixture, so leaving it set would let a later test call
  // into a destroyed object.
  ~FloatingWarningTest() override { DwellersManager::findRoom = nullptr; }

  // Makes a room with a single level row, whose training cap is maxTrainingLevel. The map shares
  // ownership, so the returned reference holds until the same uid is used again.
  ZizerizModuleData& Room(const std::string& uid, Types type, Resources resource, int maxTrainingLevel = 0) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->Type = type;
    kind->Resource = resource;
    ZizerizModuleSettingData::ZizerizModuleLevel level;
    level.maxTrainingLevel = maxTrainingLevel;
    kind->Levels.push_back(level);
    auto room = std::make_shared<ZizerizModuleData>();
    room->UID = uid;
    room->LoadSettings(kind);
    // Level 1 selects the one row pushed above, so GetCurrentLevelData returns the cap given here.
    room->CurrentLevel = 1;
    rooms[uid] = room;
    return *room;
  }
  // What the toast shows after `raise`, once the previous toast has floated away.
  std::string Shown(const std::function<void()>& raise) {
    // Two seconds outlast the one-second float, and the short step after it allows a further frame
    // for the toast to finish. Without this wait the next message would be dropped.
    engine.Step(2.0);
    engine.Step(0.1);
    // Blanked so that an event that shows nothing reads as an empty string and not as the previous
    // case's text.
    toast->_txtMessage->text = "";
    raise();
    return toast->_txtMessage->text;
  }

  FloatingWarningMessage* toast = nullptr;
  DwellersManager* roster = nullptr;
  std::map<std::string, std::shared_ptr<ZizerizModuleData>> rooms;
};

// One toast serves the whole table, so the cases also show that it can be used again after each
// float. The gym and the hall have resources without a word of their own and must read "Undefined"
// for both the resource and the storage room.
TEST_F(FloatingWarningTest, EachEventShowsItsText) {
  ZizerizModuleData& food = Room("kitchen_store", Types::PRODUCTION, Resources::FOOD);
  ZizerizModuleData& money = Room("bank", Types::PRODUCTION, Resources::MONEY);
  ZizerizModuleData& powder = Room("powder", Types::PRODUCTION, Resources::GUNPOWDER);
  ZizerizModuleData& gym = Room("gym", Types::TRAINING, Resources::TRAINING);
  ZizerizModuleData& none = Room("hall", Types::PRODUCTION, Resources::NONE);
  GlobalLocationData location;
  location.LocationName = "Dead Plains";
  SlotMarketData slot;
  struct Case {
    std::function<void()> raise;
    std::string text;
  };
  // The lambdas capture the rooms, location and slot by reference, which holds because they run
  // before this function returns.
  const std::vector<Case> cases = {
      {[] { GameEvents::OnZizerizModuleLevelRequired.Invoke("Vault", 3); }, "'Vault' at level 3 is required"},
      {[&] { GameEvents::OnSlotReachedMaxCap.Invoke(slot); }, "Can't build this module at this time"},
      {[] { GameEvents::OnTryToAttackLocalPointLocked.Invoke(); },
       "This location is locked, complete the previous location first"},
      {[&] { GameEvents::OnSelectedGlobalLocationLocked.Invoke(location); },
       "<b>Dead Plains</b> is still <b>locked</b>"},
      {[&] { GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.Invoke(food); },
       "Food is at max capacity. Upgrade your Refrigerator room to have more space"},
      {[&] { GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.Invoke(money); },
       "Money is at max capacity. Build a Vault room to have more capacity"},
      {[&] { GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportIsAtMaxLevel.Invoke(powder); },
       "Gunpowder is at max capacity. Your Ammunition dump room is at its Max Level."},
      {[&] { GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximum.Invoke(gym); },
       "Undefined is at max capacity. Upgrade your Undefined room to have more space"},
      {[&] { GameEvents::OnTryingZizerizResourceRecollectionButCapacityIsAtMaximumAndSupportDoesntExist.Invoke(none); },
       "Undefined is at max capacity. Build a Undefined room to have more capacity"},
      {[&] { GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Invoke(gym); }, "Room is Full"},
      {[] { InventoryManager::OnBackpackFull.Invoke(); }, "<b>Backpack</b> is full"},
      {[] { InventoryManager::OnStorageFull.Invoke(); }, "<b>Storage</b> is full"},
      {[] { PopupRepairWorkshop::OnRepairWorkshopFull.Invoke(); }, "No slots available for repairs"},
      {[] { FloatingWarningMessage::ShowGenericWarningMessage.Invoke("any <i>text</i>"); }, "any <i>text</i>"},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(Shown(cases[i].raise), cases[i].text) << "case " << i;
}

// Each track is tried at its room's cap of 5 and below it, through both the collected and the
// sped-up event across the table. Two fighter cases cover the gaps: an unknown dweller id shows
// nothing, and a room that can't be found gives the plain wording even at level 5.
TEST_F(FloatingWarningTest, TrainingMessagesTakeTheAtMaxPiecesOnlyAtTheRoomsCap) {
  Room("gym", Types::TRAINING, Resources::TRAINING, 5);
  Room("office", Types::ACCOUNT_OFFICE, Resources::NONE, 5);
  Room("kitchen", Types::KITCHEN, Resources::NONE, 5);
  Room("armoury", Types::ARMOURER_ACADEMY, Resources::NONE, 5);
  auto d = std::make_shared<UnitInfoData>();
  d->UID = "d";
  d->BaseData.Name = "Ana";
  // The fighter speed-up event finds its dweller here by id; the other events pass the dweller
  // itself.
  roster->Dwellers.push_back(d);
  struct Case {
    const char* room;
    int level;
    std::function<void()> raise;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"gym", 5, [&] { GameEvents::OnRecollectTrainingCompleted.Invoke(*d); },
       "<b>Ana</b> has improved their <color=#D4B91D>FIGHTER</color> attribute to <b>5</b> and reached the "
       "<color=#D4B91D>Gym's Max Level</color>"},
      {"gym", 4, [&] { GameEvents::OnRecollectTrainingCompleted.Invoke(*d); },
       "<b>Ana</b> has improved their <b>FIGHTER</b> attribute to <b>4</b>"},
      {"gym", 5, [] { GameEvents::OnSpeedUpDwellerTraining.Invoke("d"); },
       "<b>Ana</b> has improved their <color=#D4B91D>FIGHTER</color> attribute to <b>5</b> and reached the "
       "<color=#D4B91D>Gym's Max Level</color>"},
      {"gym", 5, [] { GameEvents::OnSpeedUpDwellerTraining.Invoke("nobody"); }, ""},
      {"nowhere", 5, [&] { GameEvents::OnRecollectTrainingCompleted.Invoke(*d); },
       "<b>Ana</b> has improved their <b>FIGHTER</b> attribute to <b>5</b>"},
      {"office", 5, [&] { DwellersTrainingAccountManager::OnCompleteTrainingWasCollected.Invoke(*d); },
       "<b>Ana</b> has improved their <color=#D4B91D>ACCOUNT</color> attribute to <b>5</b> and reached the "
       "<color=#D4B91D>Account Office's Max Level</color>"},
      {"office", 2, [&] { DwellersTrainingAccountManager::OnSpeedUpTraining.Invoke(*d); },
       "<b>Ana</b> has improved their <b>ACCOUNT</b> attribute to <b>2</b>"},
      {"kitchen", 5, [&] { DwellersTrainingFoodManager::OnSpeedUpTraining.Invoke(*d); },
       "<b>Ana</b> has improved their <color=#D4B91D>COOK</color> attribute to <b>5</b> and reached the "
       "<color=#D4B91D>Kitchen's Max Level</color>"},
      {"kitchen", 3, [&] { DwellersTrainingFoodManager::OnCompleteTrainingWasCollected.Invoke(*d); },
       "<b>Ana</b> has improved their <b>COOK</b> attribute to <b>3</b>"},
      {"armoury", 5, [&] { DwellersTrainingGunpowderManager::OnCompleteTrainingWasCollected.Invoke(*d); },
       "<b>Ana</b> has improved their <color=#D4B91D>ARMORER</color> attribute to <b>5</b> and reached the "
       "<color=#D4B91D>Armorer Academy's Max Level</color>"},
      {"armoury", 1, [&] { DwellersTrainingGunpowderManager::OnSpeedUpTraining.Invoke(*d); },
       "<b>Ana</b> has improved their <b>ARMORER</b> attribute to <b>1</b>"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Decides which room, and so which cap, the message is measured against.
    d->ModuleUID = cases[i].room;
    // Only the track's own level counts: the others stay one off.
    d->TrainingLevel = d->AccountLevel = d->FoodLevel = d->GunpowderLevel = cases[i].level + 1;
    // The "nowhere" case raises a fighter event too, so it sets the same field as the gym. In the
    // gym case at level 4 the other fields hold 5, which is the cap: reading the wrong one would
    // print 5 with the at-max pieces.
    if (std::string(cases[i].room) == "gym" || std::string(cases[i].room) == "nowhere") d->TrainingLevel = cases[i].level;
    if (std::string(cases[i].room) == "office") d->AccountLevel = cases[i].level;
    if (std::string(cases[i].room) == "kitchen") d->FoodLevel = cases[i].level;
    if (std::string(cases[i].room) == "armoury") d->GunpowderLevel = cases[i].level;
    EXPECT_EQ(Shown(cases[i].raise), cases[i].text) << "case " << i;
  }
}

// Checks the drop at two moments, straight after the first warning and halfway through its float,
// and then that a new warning gets through once the float is over.
TEST_F(FloatingWarningTest, ASecondWarningWhileOneFloatsIsDropped) {
  engine.Step(0.1);
  InventoryManager::OnBackpackFull.Invoke();
  // Raised with no step in between, so the toast must count as busy from the moment it starts.
  InventoryManager::OnStorageFull.Invoke();
  EXPECT_EQ(toast->_txtMessage->text, "<b>Backpack</b> is full");
  engine.Step(0.5);
  GameEvents::OnTryToAttackLocalPointLocked.Invoke();
  EXPECT_EQ(toast->_txtMessage->text, "<b>Backpack</b> is full") << "still floating";
  // Brings the total to 1.1 s, just past the one-second float.
  engine.Step(0.6);
  engine.Step(0.1);
  InventoryManager::OnStorageFull.Invoke();
  EXPECT_EQ(toast->_txtMessage->text, "<b>Storage</b> is full") << "once it has floated away";
}

// Builds either kind of block panel around a coloured image, so the same set-up serves both
// component types.
class BlockPanelTest : public ::testing::Test, protected testing::CloudTestBed {
 protected:
  template <class T>
  T& Panel() {
    engine::GameObject& o = engine.CreateObject("Block");
    // Awake reads the panel's colour, so the component must not wake before _blockPanel is linked
    // below.
    o.SetActive(false);
    T& block = o.AddComponent<T>();
    engine::GameObject& panel = engine.CreateObject("Block Panel");
    // Three different channels, so a lost or replaced colour would show; the alpha of 1 differs
    // from both values the code sets.
    panel.AddComponent<engine::ui::Image>().color = {0.2f, 0.3f, 0.4f, 1};
    // Starts hidden, so a test that finds it active knows the component switched it on.
    panel.SetActive(false);
    block._blockPanel = panel.ref();
    o.SetActive(true);
    return block;
  }
  float Alpha(const engine::Ref<engine::GameObject>& panel) { return panel->GetComponent<engine::ui::Image>()->color.a; }
};

// Covers the single-instance rule first, then walks one panel through visible, invisible and off.
// The order matters, because the last check looks at the alpha left by the call before it.
TEST_F(BlockPanelTest, TheFirstPanelOfAKindIsTheInstanceAndTheStateSetsItsAlpha) {
  auto& first = Panel<UIBlockPanelNoTimer>();
  EXPECT_EQ(UIBlockPanelNoTimer::Instance(), &first);
  // Held as a Ref because the object is about to be destroyed: a Ref can be tested afterwards, a
  // plain reference could not.
  engine::Ref<engine::GameObject> second = Panel<UIBlockPanelNoTimer>().gameObject().ref();
  // Lets the engine carry out the Destroy requested in Awake.
  engine.Step(0.01);
  EXPECT_EQ(UIBlockPanelNoTimer::Instance(), &first);
  EXPECT_FALSE(second) << "a second panel of the kind destroys itself";

  first.ChangeBlockPanelState(true, true);
  EXPECT_TRUE(first._blockPanel->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(first._blockPanel), 120.0f / 255.0f);
  // Blue still has its starting value, so only the alpha was changed.
  EXPECT_FLOAT_EQ(first._blockPanel->GetComponent<engine::ui::Image>()->color.b, 0.4f);
  first.ChangeBlockPanelState(true, false);
  EXPECT_TRUE(first._blockPanel->activeSelf()) << "invisible but catching touches";
  EXPECT_FLOAT_EQ(Alpha(first._blockPanel), 0.0f);
  // Asks for visible while switching off. The alpha must stay at 0 from the previous call, not
  // return to 120/255.
  first.ChangeBlockPanelState(false, true);
  EXPECT_FALSE(first._blockPanel->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(first._blockPanel), 0.0f) << "switching off leaves the colour";
}

// Uses an invisible block, so it also shows that the alpha plays no part in the timing.
TEST_F(BlockPanelTest, ATimedBlockEndsOnGameTimeAndCallsBackOnceAfterHiding) {
  auto& block = Panel<UIBlockPanelWithTimer>();
  engine.Step(0.1);
  std::vector<std::string> calls;
  // Records the panel's state at the moment of the call, which is how the test sees that hiding
  // comes before the callback.
  block.StartBlockWithTimer(0.5f, false, [&] { calls.push_back(block._blockPanel->activeSelf() ? "shown" : "hidden"); });
  EXPECT_TRUE(block._blockPanel->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(block._blockPanel), 0.0f);
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_TRUE(calls.empty()) << "0.3 s in";
  EXPECT_TRUE(block._blockPanel->activeSelf());
  // Six steps make 0.6 s against a block of 0.5 s, leaving room for rounding in the float sums.
  // The list must hold exactly one entry, so a second call would fail as well.
  for (int i = 0; i < 3; ++i) engine.Step(0.1);
  EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
  EXPECT_FALSE(block._blockPanel->activeSelf());
}

// The first block would end at 0.3 s but is replaced at 0.1 s by one of 1 s, so the two ends fall
// far enough apart to tell which one fired.
TEST_F(BlockPanelTest, ALaterTimedBlockReplacesTheRunningOne) {
  auto& block = Panel<UIBlockPanelWithTimer>();
  engine.Step(0.1);
  std::vector<std::string> calls;
  block.StartBlockWithTimer(0.3f, true, [&] { calls.push_back("first"); });
  engine.Step(0.1);
  block.StartBlockWithTimer(1.0f, true, [&] { calls.push_back("second"); });
  // Now 0.6 s from the start: past the first block's end, but only halfway through the second.
  for (int i = 0; i < 5; ++i) engine.Step(0.1);
  EXPECT_TRUE(calls.empty()) << "the first block's end must not fire";
  EXPECT_TRUE(block._blockPanel->activeSelf()) << "nor hide the second one's panel";
  // Takes the second block to 1.2 s, past its end. Only its own callback may be in the list.
  for (int i = 0; i < 7; ++i) engine.Step(0.1);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
  EXPECT_FALSE(block._blockPanel->activeSelf());
}

}  // namespace
}  // namespace burrow
