// A building slot of the market: what it shows locked, available and full; its selection's
// refusals in their order, the soft-currency offer and the way into building mode from either
// view, in the tutorial or not; the command-center upgrades; the information panel; and the
// tutorial's restrictions.

#include "market/SlotMarketBuilding.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GameUiTypes.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "market/MarketManager.h"
#include "market/MarketSlotHooks.h"
#include "market/SlotMarketTesting.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"

namespace burrow {
namespace {

using engine::Color;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::Text;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;

// Six different colours, none of them the white that the slot's colour fields start with, so a
// test that compares colours tells a wrong pairing from a field that was never applied.
constexpr Color kEnable{0, 1, 0, 1}, kDisable{1, 0, 0, 1};
constexpr Color kAvailableEnable{0, 0, 1, 1}, kAvailableDisable{1, 1, 0, 1};
constexpr Color kCostEnable{0, 1, 1, 1}, kCostDisable{1, 0, 1, 1};

// Here level is the command center level the kind requires, not the one the shelter has. The
// fixture's commandCenter starts at 3, so level 3 is unlocked and level 4 is locked.
std::shared_ptr<SlotMarketData> Record(const std::string& uid, int built, int cap, int level) {
  auto data = testing::MarketSlotRecord(uid, "Dining Hall", built, cap, level, [](ZizerizModuleSettingData& kind) {
    kind.ShortInfo = "Feeds the dwellers";
    kind.Description = "Where the food is eaten";
  });
  // Later tests count on these two numbers: 90 seconds reads "1m 30s", and a cost of 300 is the
  // border that the money cases step around with 299, 300 and 301.
  data->BuildingTime = 90;
  data->Cost = 300;
  return data;
}

// The shelter is replaced by MarketSlotHooks, which answer from this fixture's members, and the
// game's events are written as short strings into told. A test changes a member, acts on a slot
// and compares the whole of told, so the order of the events is checked along with their content.
class SlotMarketBuildingTest : public ::testing::Test {
 protected:
  SlotMarketBuildingTest() {
    engine::Log::SetSink([this](const engine::LogEntry& e) { logs.push_back(e.text); });
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    // The rate behind the shortfall offers, with parts rounded up: 25 missing at 10 to one gives
    // 2.5 and is offered for 3, and 1 missing is offered for 1.
    player->GameData.equivalenceHCtoSC = 10;
    player->Money = 1000;
    // Tests start outside the tutorial and in the shelter view, where a selection enters building
    // mode without the view switch and its wait. A test of the other paths sets these itself.
    player->SetFTUEWasCompleted(true);
    player->ChangeToZizerizView();
    for (int face = 0; face < 4; ++face) {
      // The face number is part of the UID, so a camera line in told shows which face's room was
      // chosen.
      rooms[face].UID = "zizeriz_module_" + std::to_string(face) + "_3";
      rooms[face].Column = face;
    }
    // The hooks read the members at each call, not at setup, so a test can raise commandCenter or
    // take away the space after its slots exist.
    MarketSlotHooks::commandCenterLevel = [this] { return commandCenter; };
    MarketSlotHooks::thereIsSpaceForBuilding = [this] { return space; };
    MarketSlotHooks::emptyModuleByFace = [this](int face) -> ZizerizModuleData* {
      // The range test comes before the array is read, so a face of -1, the answer when no face is
      // free, yields null and does not index emptyFaces.
      return face >= 0 && face < 4 && emptyFaces[face] ? &rooms[face] : nullptr;
    };
    // Gives the lowest free face, or -1 when all four are full.
    MarketSlotHooks::faceWithEmptySlot = [this] {
      for (int face = 0; face < 4; ++face) {
        if (emptyFaces[face]) return face;
      }
      return -1;
    };
    MarketSlotHooks::fadeIn = [this] { told.push_back("fade"); };
    Listen();
  }
  // The events and hooks are static and outlive the fixture, while their handlers capture this.
  // Whatever is added in the constructor or in Listen must be taken back here, or the next test's
  // events would call into a destroyed fixture.
  ~SlotMarketBuildingTest() override {
    // These three share one signature and so fit one list; the other events differ in their
    // arguments and are cleared singly.
    for (auto* e : {&GameEvents::OnSlotReachedMaxCap, &GameEvents::OnStartBuildingMode,
                    &GameEvents::OnSlotMarketAvailable}) {
      e->RemoveAll(this);
    }
    GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.RemoveAll(this);
    GameEvents::OnZizerizModuleLevelRequired.RemoveAll(this);
    GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.RemoveAll(this);
    GameEvents::OnSelectZizerizViewButton.RemoveAll(this);
    GameEvents::OnChangeGameView.RemoveAll(this);
    GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
    GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
    GameEvents::OnNewAlert.RemoveAll(this);
    MarketSlotHooks::commandCenterLevel = nullptr;
    MarketSlotHooks::thereIsSpaceForBuilding = nullptr;
    MarketSlotHooks::emptyModuleByFace = nullptr;
    MarketSlotHooks::faceWithEmptySlot = nullptr;
    MarketSlotHooks::fadeIn = nullptr;
    // The sink writes into logs, which is declared after engine and therefore destroyed before it.
    // Without this reset, a line logged while the engine is torn down would land in a vector
    // already gone.
    engine::Log::SetSink(nullptr);
  }

  void Listen() {
    GameEvents::OnSlotReachedMaxCap.Add(this, [this](SlotMarketData& d) { told.push_back("cap " + d.UID); });
    GameEvents::OnTryingBuildingNewModuleButNotSpaceAvailable.Add(this, [this] { told.push_back("no space"); });
    GameEvents::OnZizerizModuleLevelRequired.Add(this, [this](std::string room, int level) {
      told.push_back("needs " + room + " " + std::to_string(level));
    });
    // The callback is kept and not called, so the test decides when the shortfall counts as paid,
    // and can even call it twice. The this-> is needed because the parameter hides the member of
    // the same name.
    GameEvents::OnSoftCurrencyIsNotEnoughToBuyAtMarket.Add(this, [this](int sc, int hc, std::function<void()> paid) {
      told.push_back("offer " + std::to_string(sc) + " for " + std::to_string(hc));
      this->paid = std::move(paid);
    });
    GameEvents::OnSelectZizerizViewButton.Add(this, [this] { told.push_back("shelter button"); });
    // Besides noting the event, this handler really puts the player into the shelter view. After a
    // selection from the world view, the player is therefore already in the shelter while the slot
    // is still waiting.
    GameEvents::OnChangeGameView.Add(this, [this] {
      told.push_back("change view");
      player->ChangeToZizerizView();
    });
    GameEvents::OnStartBuildingMode.Add(this, [this](SlotMarketData& d) { told.push_back("building mode " + d.UID); });
    GameEvents::OnRotateZizerizToColumn.Add(this, [this](int face) { told.push_back("turn " + std::to_string(face)); });
    GameEvents::OnMoveCameraToZizerizModule.Add(this, [this](ZizerizModuleData& m) {
      // When no face has room, the slot still sends the event, with a room whose UID is empty; it
      // is written as "none" to be readable in the expectations.
      told.push_back("camera " + (m.UID.empty() ? std::string("none") : m.UID));
    });
    GameEvents::OnSlotMarketAvailable.Add(this, [this](SlotMarketData& d) { told.push_back("available " + d.UID); });
    GameEvents::OnNewAlert.Add(this, [this](AlertType a) { told.push_back("alert " + std::to_string(static_cast<int>(a))); });
  }

  // Makes a named child holding one component and returns a reference to that component; Panel
  // does the same for parts the slot handles as bare objects.
  template <class T>
  engine::Ref<T> Part(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child.AddComponent<T>().template refAs<T>();
  }
  engine::Ref<engine::GameObject> Panel(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child.ref();
  }

  // Builds a slot the way the scene and the market do together: parts first, then activation, then
  // the record, then Initialized. The order matters, because Ready() stays false until both the
  // record and the player have arrived.
  SlotMarketBuilding& Slot(std::shared_ptr<SlotMarketData> data) {
    engine::GameObject& o = engine.CreateObject("Slot " + data->UID);
    // Kept inactive while the parts are filled in, so the slot is not activated with unset
    // references.
    o.SetActive(false);
    auto& slot = o.AddComponent<SlotMarketBuilding>();
    slot._txtTitle = Part<Text>(o, "Title");
    slot._txtDescription = Part<Text>(o, "Description");
    slot._txtCost = Part<Text>(o, "Cost");
    slot._txtTimer = Part<Text>(o, "Timer");
    slot._txtBuiltCap = Part<Text>(o, "BuiltCap");
    slot._txtRequiredLevel = Part<Text>(o, "RequiredLevel");
    slot._txtRequiredModule = Part<Text>(o, "RequiredModule");
    slot._imgPreview = Part<Image>(o, "Preview");
    slot._imgPreviewMask = Part<Image>(o, "PreviewMask");
    slot._btnInfo = Part<Button>(o, "Info");
    slot._btnSelect = Part<Button>(o, "Select");
    slot._infoPanel = Panel(o, "InfoPanel");
    slot._txtInfo = Part<Text>(*slot._infoPanel, "InfoText");
    slot._hasUpdates = Panel(o, "New");
    slot._availablePanel = Panel(o, "Available");
    slot._lockPanel = Panel(o, "Lock");
    slot._footerCanvas = Part<engine::ui::Canvas>(o, "Footer");
    slot._imgCostBackground = Part<Image>(o, "CostBack");
    slot._imgTimerIcon = Part<Image>(o, "TimerIcon");
    slot._ftueIndicator = Panel(o, "Hand");
    slot._colorEnable = kEnable;
    slot._colorDisable = kDisable;
    slot._colorAvailableEnable = kAvailableEnable;
    slot._colorAvailableDisable = kAvailableDisable;
    slot._colorCostEnable = kCostEnable;
    slot._colorCostDisable = kCostDisable;
    o.SetActive(true);
    slot.SetData(std::move(data));
    // No market is passed, so a slot made here hears nothing of tab switches; the test that needs
    // them calls Initialized again with a market.
    slot.Initialized(player, nullptr);
    return slot;
  }

  // Declared first so that it exists before the members that follow and outlives them. The manual
  // clock moves only through Step, which lets tests stop just before and just after a wait ends.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  int commandCenter = 3;
  bool space = true;
  bool emptyFaces[4] = {true, true, true, true};
  ZizerizModuleData rooms[4];
  std::vector<std::string> told;
  std::vector<std::string> logs;
  std::function<void()> paid;
};

using Told = std::vector<std::string>;

TEST_F(SlotMarketBuildingTest, TheStateSetsTextsColoursAndPanels) {
  // Available means both unlocked and below the cap. The last row fails both tests and must look
  // locked, so the lock panel does not depend on the count.
  const struct {
    const char* name;
    int built, cap, level;
    bool locked, available;
  } cases[] = {
      {"available", 1, 2, 3, false, true},
      {"full", 2, 2, 3, false, false},
      {"locked", 0, 2, 4, true, false},
      {"locked and full", 2, 2, 4, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = Record("production_0", c.built, c.cap, c.level);
    record->HasUpdates = c.available;
    SlotMarketBuilding& slot = Slot(record);
    EXPECT_EQ(slot._txtTitle->text, "DINING HALL");
    EXPECT_EQ(slot._txtDescription->text, "Feeds the dwellers");
    EXPECT_EQ(slot._txtInfo->text, "Where the food is eaten");
    EXPECT_EQ(slot._txtCost->text, "300");
    EXPECT_EQ(slot._txtTimer->text, "1m 30s");
    EXPECT_EQ(slot._txtBuiltCap->text, std::to_string(c.built) + "/" + std::to_string(c.cap));
    EXPECT_EQ(slot._txtRequiredLevel->text, "Level " + std::to_string(c.level));
    EXPECT_EQ(slot._txtRequiredModule->text, "Command Center required");
    // Full and locked slots share the disabled colours; only the panels and the footer tell them
    // apart.
    const Color title = c.available ? kEnable : kDisable;
    const Color counting = c.available ? kAvailableEnable : kAvailableDisable;
    EXPECT_EQ(slot._txtTitle->color, title);
    EXPECT_EQ(slot._txtDescription->color, title);
    EXPECT_EQ(slot._txtTimer->color, counting);
    EXPECT_EQ(slot._txtBuiltCap->color, counting);
    EXPECT_EQ(slot._imgTimerIcon->color, counting);
    EXPECT_EQ(slot._lockPanel->activeSelf(), c.locked);
    // The lock alone hides the footer. A slot that is full but unlocked keeps it.
    EXPECT_EQ(slot._footerCanvas->enabled(), !c.locked);
    EXPECT_EQ(slot._availablePanel->activeSelf(), c.available);
    EXPECT_EQ(slot._imgPreviewMask->enabled(), c.available);
    EXPECT_EQ(slot._hasUpdates->activeSelf(), c.available);
    EXPECT_FALSE(slot._infoPanel->activeSelf());
  }
}

TEST_F(SlotMarketBuildingTest, TheBuildTimeHasMinutesAndSecondsOnly) {
  const struct {
    int seconds;
    const char* text;
  } cases[] = {{90, "1m 30s"}, {45, "0m 45s"}, {3600, "60m 0s"}, {0, "0m 0s"}, {59, "0m 59s"}, {3725, "62m 5s"}};
  // Hours are folded into the minutes: 3725 seconds is 62 times 60 plus 5, hence "62m 5s". Seconds
  // are not padded, and zero still gives both parts.
  for (const auto& c : cases) {
    auto record = Record("production_0", 0, 1, 0);
    record->BuildingTime = c.seconds;
    EXPECT_EQ(Slot(record)._txtTimer->text, c.text) << c.seconds;
  }
}

TEST_F(SlotMarketBuildingTest, TheCostBackgroundFollowsTheMoneyAtEveryGain) {
  SlotMarketBuilding& slot = Slot(Record("production_0", 0, 1, 0));
  // The comparison includes equality: 300 for a cost of 300 is enough, 299 is not.
  const struct {
    int money;
    Color color;
  } cases[] = {{300, kCostEnable}, {299, kCostDisable}, {0, kCostDisable}, {301, kCostEnable}};
  for (const auto& c : cases) {
    player->Money = c.money;
    // The amount gained is zero because the money was set directly above; the event serves only to
    // make the slot compare money and cost again.
    GameEvents::GenerateGold.Invoke(0);
    EXPECT_EQ(slot._imgCostBackground->color, c.color) << c.money;
  }
}

TEST_F(SlotMarketBuildingTest, AnOpeningShowsTheRecordAsTheServerLeftIt) {
  auto record = Record("production_0", 0, 2, 0);
  SlotMarketBuilding& slot = Slot(record);
  // A copy, not the shared record, so the new numbers can reach the slot only if it takes them
  // over from the update.
  SlotMarketData reply = *record;
  reply.AmountBuilt = 1;
  reply.AmountCap = 3;
  reply.HasUpdates = true;
  SlotMarketData other = reply;
  other.UID = "training_0";
  other.AmountBuilt = 9;
  // An update for another UID goes first; had the slot accepted it, 9 would have been written as
  // the built count. The matching one then brings 1 built of 3.
  GameEvents::OnSlotMarketUpdated.Invoke(other);
  GameEvents::OnSlotMarketUpdated.Invoke(reply);
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES);
  EXPECT_EQ(slot._txtBuiltCap->text, "1/3");
  EXPECT_TRUE(slot._hasUpdates->activeSelf());
  // Closing the market clears the badge for the next opening.
  GameEvents::OnCloseMarket.Invoke();
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES);
  EXPECT_FALSE(slot._hasUpdates->activeSelf());
}

TEST_F(SlotMarketBuildingTest, SelectionRefusesInOrderOffersTheShortfallOrStartsBuilding) {
  // The tests run in the order cap, space, level, money. Several rows fail more than one of them,
  // and only the first failure may be told: the first row breaks all four and reports just the
  // cap.
  const struct {
    const char* name;
    int built, cap, level;
    bool space;
    int money;
    Told told;
  } cases[] = {
      {"cap before everything", 2, 2, 9, false, 0, {"cap production_0"}},
      {"cap with space and level", 2, 2, 0, true, 1000, {"cap production_0"}},
      {"space before level", 0, 2, 9, false, 0, {"no space"}},
      {"level before money", 0, 2, 4, true, 0, {"needs Command Center 4"}},
      {"exactly enough", 0, 2, 3, true, 300, {"building mode production_0", "camera zizeriz_module_0_3"}},
      {"one short", 0, 2, 3, true, 299, {"offer 1 for 1"}},
      {"25 short", 0, 2, 3, true, 275, {"offer 25 for 3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = Record("production_0", c.built, c.cap, c.level);
    record->HasUpdates = true;
    SlotMarketBuilding& slot = Slot(record);
    // Space and money are set after the slot was made, so Select has to read them when it is
    // called and cannot rely on what the slot saw earlier.
    space = c.space;
    player->Money = c.money;
    told.clear();
    slot.Select();
    EXPECT_EQ(told, c.told);
    // Only a selection past the cap and space tests clears the badge.
    const bool passed = c.built < c.cap && c.space;
    EXPECT_EQ(record->HasUpdates, !passed);
    EXPECT_EQ(slot._hasUpdates->activeSelf(), !passed);
    slot.gameObject().SetActive(false);
  }
}

TEST_F(SlotMarketBuildingTest, ThePaidShortfallOpensBuildingMode100MsLater) {
  SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
  player->Money = 299;
  slot.Select();
  ASSERT_TRUE(paid);
  told.clear();
  // The money is still 299 here, and building mode opens all the same: once the shortfall is paid,
  // the cost is not compared again.
  paid();
  // The steps of 0.09 and 0.02 seconds bracket the wait: nothing at 90 ms, everything by 110 ms.
  engine.Step(0.09);
  EXPECT_EQ(told, Told{});
  engine.Step(0.02);
  EXPECT_EQ(told, (Told{"building mode production_0", "camera zizeriz_module_0_3"}));
}

TEST_F(SlotMarketBuildingTest, FromTheWorldViewTheViewSwitchesBehindAFadeFirst) {
  const struct {
    const char* name;
    bool worldView;
    Told atOnce, after100Ms;
  } cases[] = {
      {"shelter", false, {"building mode production_0", "camera zizeriz_module_0_3"}, {}},
      {"world view",
       true,
       {"shelter button", "change view", "fade"},
       {"building mode production_0", "camera zizeriz_module_0_3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The view is set for each row, because a selection from the world view leaves the player in
    // the shelter.
    if (c.worldView) {
      player->ChangeToGlobalView();
    } else {
      player->ChangeToZizerizView();
    }
    SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
    told.clear();
    slot.Select();
    EXPECT_EQ(told, c.atOnce);
    told.clear();
    engine.Step(0.09);
    EXPECT_EQ(told, Told{});
    engine.Step(0.02);
    EXPECT_EQ(told, c.after100Ms);
    slot.gameObject().SetActive(false);
  }
}

TEST_F(SlotMarketBuildingTest, AFullFaceTurnsToOneWithAnEmptySlotOutsideTheTutorial) {
  // Building mode starts first, then a room is sought. A free current face gets the camera at
  // once; a full one makes the shelter turn to a free face, and the camera follows after 500 ms.
  // With no free face there is no turn and no wait. In the tutorial the search is skipped
  // altogether.
  const struct {
    const char* name;
    bool tutorial;
    bool empty[4];
    int currentFace;
    Told atOnce, after500Ms;
    const char* log;
  } cases[] = {
      {"current face", false, {false, true, false, false}, 1, {"camera zizeriz_module_1_3"}, {}, "current face: 1, emptyModule: <b>zizeriz_module_1_3"},
      {"another face", false, {false, false, true, false}, 0, {"turn 2"}, {"camera zizeriz_module_2_3"}, "current face: 2, emptyModule: <b>zizeriz_module_2_3"},
      {"no face", false, {false, false, false, false}, 0, {"camera none"}, {}, "current face: -1, emptyModule: <b>NO EMPTY SPACE"},
      {"tutorial", true, {false, false, true, false}, 0, {}, {}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player->SetFTUEWasCompleted(!c.tutorial);
    player->CurrentZizerizColumn = c.currentFace;
    for (int face = 0; face < 4; ++face) emptyFaces[face] = c.empty[face];
    SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
    told.clear();
    logs.clear();
    slot.Select();
    Told atOnce = c.atOnce;
    // Each row begins with this event, so the table lists only what follows it.
    atOnce.insert(atOnce.begin(), "building mode production_0");
    EXPECT_EQ(told, atOnce);
    told.clear();
    engine.Step(0.49);
    EXPECT_EQ(told, Told{});
    engine.Step(0.02);
    EXPECT_EQ(told, c.after500Ms);
    bool logged = false;
    for (const std::string& line : logs) logged = logged || (c.log && line.find(c.log) != std::string::npos);
    EXPECT_EQ(logged, c.log != nullptr);
    slot.gameObject().SetActive(false);
  }
}

// Two taps while the view switches, or a tap after the paid shortfall: one building mode.
TEST_F(SlotMarketBuildingTest, ASecondSelectionDuringTheWaitsStartsNothing) {
  player->ChangeToGlobalView();
  SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
  slot.Select();
  // Half of the 100 ms wait has passed and the view is already the shelter's, so the second
  // selection takes the path without a wait. Only the flag behind OpeningBuildingMode() keeps it
  // from starting building mode immediately.
  engine.Step(0.05);
  slot.Select();
  EXPECT_TRUE(slot.OpeningBuildingMode());
  told.clear();
  engine.Step(0.2);
  EXPECT_EQ(told, (Told{"building mode production_0", "camera zizeriz_module_0_3"}));
  EXPECT_FALSE(slot.OpeningBuildingMode());
  // Once started, a new selection is a new one.
  told.clear();
  slot.Select();
  EXPECT_EQ(told, (Told{"building mode production_0", "camera zizeriz_module_0_3"}));

  player->Money = 299;
  told.clear();
  slot.Select();
  ASSERT_TRUE(paid);
  paid();
  engine.Step(0.05);
  // The same guard has to hold for a repeated payment and for a selection after it. The money is
  // still one short, yet told holds a single offer, so the guard must come before the comparison
  // of money and cost.
  paid();
  slot.Select();
  engine.Step(0.2);
  EXPECT_EQ(told, (Told{"offer 1 for 1", "building mode production_0", "camera zizeriz_module_0_3"}));
}

TEST_F(SlotMarketBuildingTest, ASlotGoneDuringTheWaitsStartsNothing) {
  player->ChangeToGlobalView();
  SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
  slot.Select();
  told.clear();
  // The slot is destroyed with its wait still running. When the clock passes 100 ms, the waiting
  // task must neither touch the slot nor raise the building events.
  engine.DestroyImmediate(slot.gameObject());
  engine.Step(0.2);
  EXPECT_EQ(told, Told{});
}

TEST_F(SlotMarketBuildingTest, ACommandCenterUpgradeMakesEverySlotAvailableAndAlert) {
  auto locked = Record("training_0", 0, 2, 4);
  auto full = Record("production_0", 2, 2, 1);
  SlotMarketBuilding& lockedSlot = Slot(locked);
  SlotMarketBuilding& fullSlot = Slot(full);
  ZizerizModuleData gym;
  auto gymKind = std::make_shared<ZizerizModuleSettingData>();
  // The kind's type decides whether an upgrade concerns the market: this room is ignored, while
  // the command center below counts in each of its three ways of finishing an upgrade.
  gymKind->Type = Types::TRAINING;
  gym.LoadSettings(gymKind);
  ZizerizModuleData center;
  auto centerKind = std::make_shared<ZizerizModuleSettingData>();
  centerKind->Type = Types::COMMAND_CENTER;
  center.LoadSettings(centerKind);
  const std::string alert = "alert " + std::to_string(static_cast<int>(AlertType::SLOT_MARKET_AVAILABLE));
  const struct {
    const char* name;
    std::function<void()> upgrade;
    Told told;
  } cases[] = {
      {"another room", [&] { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(gym); }, {}},
      {"regular", [&] { GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(center); },
       {"available training_0", alert, "available production_0", alert}},
      {"instant", [&] { GameEvents::OnZizerizModuleInstantUpgrade.Invoke(center, 5); },
       {"available training_0", alert, "available production_0", alert}},
      {"sped up", [&] { GameEvents::OnZizerizModuleSpeedUpUpgrade.Invoke(center, 5); },
       {"available training_0", alert, "available production_0", alert}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    told.clear();
    c.upgrade();
    EXPECT_EQ(told, c.told);
  }
  // Still below level 4, then reached: the lock goes; the full slot shows available, the cap
  // left to the next opening.
  EXPECT_TRUE(lockedSlot._lockPanel->activeSelf());
  commandCenter = 4;
  GameEvents::OnZizerizModuleRegularUpgradeCompleted.Invoke(center);
  EXPECT_FALSE(lockedSlot._lockPanel->activeSelf());
  EXPECT_TRUE(lockedSlot._availablePanel->activeSelf());
  EXPECT_TRUE(fullSlot._availablePanel->activeSelf());
}

TEST_F(SlotMarketBuildingTest, AStartedConstructionRewritesItsKindsCount) {
  auto record = Record("production_0", 0, 2, 0);
  SlotMarketBuilding& slot = Slot(record);
  // The test and the slot share this record, so the slot already holds the new count, but its text
  // is not rewritten until the event comes.
  record->AmountBuilt = 1;
  ZizerizModuleData other;
  other.SettingsDataUID = "zizeriz_module_gym";
  GameEvents::OnZizerizModuleStartBuildingDone.Invoke(other);
  EXPECT_EQ(slot._txtBuiltCap->text, "0/2");
  ZizerizModuleData same;
  // The match is between the room's SettingsDataUID and the record's ModuleUID; the record's own
  // UID plays no part.
  same.SettingsDataUID = record->ModuleUID;
  GameEvents::OnZizerizModuleStartBuildingDone.Invoke(same);
  EXPECT_EQ(slot._txtBuiltCap->text, "1/2");
}

// The information panel shows with the mask on; closed, the mask marks a slot that cannot be
// built, the opposite of the refresh's rule.
TEST_F(SlotMarketBuildingTest, TheInformationPanelAndThePreviewMask) {
  // The two mask columns are opposites in each row. A change that unifies the rule for refreshing
  // and for closing would break one of them.
  const struct {
    const char* name;
    int built, cap, level;
    bool maskOnRefresh, maskOnClose;
  } cases[] = {
      {"available", 0, 2, 0, true, false},
      {"full", 2, 2, 0, false, true},
      {"locked", 0, 2, 9, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SlotMarketBuilding& slot = Slot(Record("production_0", c.built, c.cap, c.level));
    EXPECT_EQ(slot._imgPreviewMask->enabled(), c.maskOnRefresh);
    slot.ShowInfo();
    EXPECT_TRUE(slot._infoPanel->activeSelf());
    EXPECT_TRUE(slot._imgPreviewMask->enabled());
    slot.CloseInfo();
    EXPECT_FALSE(slot._infoPanel->activeSelf());
    EXPECT_EQ(slot._imgPreviewMask->enabled(), c.maskOnClose);
    // Opened again to show that closing the market puts the panel away without CloseInfo being
    // called.
    slot.ShowInfo();
    GameEvents::OnCloseMarket.Invoke();
    EXPECT_FALSE(slot._infoPanel->activeSelf());
  }
  // A switch of the market's tabs puts the panel away too; a slot gone leaves the market's notice.
  MarketManager& market = engine.CreateObject("Market").AddComponent<MarketManager>();
  SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
  // A second call on a slot already set up, this time with a market, so that it hears of tab
  // switches.
  slot.Initialized(player, &market);
  slot.ShowInfo();
  market.TabTresauresSelection();
  EXPECT_FALSE(slot._infoPanel->activeSelf());
  slot.ShowInfo();
  market.TabTresauresSelection();
  EXPECT_TRUE(slot._infoPanel->activeSelf()) << "no switch: the store tab was shown already";
  market.TabProductionSelection();
  EXPECT_FALSE(slot._infoPanel->activeSelf());
  engine.DestroyImmediate(slot.gameObject());
  market.TabTresauresSelection();  // under ASan: nothing calls the slot gone
}

TEST_F(SlotMarketBuildingTest, TheTutorialLeavesOnlyItsSlotSelectable) {
  SlotMarketBuilding& production = Slot(Record("production_0", 0, 2, 0));
  SlotMarketBuilding& training = Slot(Record("training_0", 0, 2, 0));
  SlotMarketBuilding& weapon = Slot(Record("weapon_0", 0, 2, 0));
  // Packs each slot's state into one string, naming only what is on, so a single comparison covers
  // all three slots and shows any button that should have stayed off.
  const auto usable = [&] {
    std::string out;
    for (SlotMarketBuilding* s : {&production, &training, &weapon}) {
      out += s->Data()->UID + (s->_btnSelect->interactable ? " select" : "") +
             (s->_btnInfo->interactable ? " info" : "") + (s->_ftueIndicator->activeSelf() ? " hand" : "") + ";";
    }
    return out;
  };
  // Each step runs on every slot, and each slot compares its own UID with the one left open. The
  // first training step leaves production_0 selectable and the gym step training_0; the
  // information button goes off everywhere. Disabling all leaves the indicator alone, while the
  // other two steps hide it on the slots they shut.
  const struct {
    const char* name;
    void (SlotMarketBuilding::*operation)();
    std::string usable;
  } cases[] = {
      {"disable all", &SlotMarketBuilding::FTUEDisableAll, "production_0 hand;training_0 hand;weapon_0 hand;"},
      {"first training", &SlotMarketBuilding::FTUEEnableFirstTrainingSlot,
       "production_0 select hand;training_0;weapon_0;"},
      {"gym", &SlotMarketBuilding::FTUEEnableBuildGymSlot, "production_0;training_0 select hand;weapon_0;"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (SlotMarketBuilding* s : {&production, &training, &weapon}) {
      // Switched on beforehand, so a step that hides the indicator can be told from one that does
      // not touch it.
      s->_ftueIndicator->SetActive(true);
      (s->*c.operation)();
    }
    EXPECT_EQ(usable(), c.usable);
    GameEvents::OnFTUEStepWasCompleted.Invoke();
    // The indicators are put out by the test itself, so the comparison after it concerns the
    // buttons alone.
    for (SlotMarketBuilding* s : {&production, &training, &weapon}) s->_ftueIndicator->SetActive(false);
    EXPECT_EQ(usable(), "production_0 select info;training_0 select info;weapon_0 select info;");
  }
  // The tutorial's end lifts them too.
  training.FTUEEnableBuildGymSlot();
  TutorialState::OnCompleted.Invoke();
  EXPECT_TRUE(production._btnSelect->interactable);
}

TEST_F(SlotMarketBuildingTest, ARefrigeratorIsNeededBeforeOtherRoomsOnly) {
  SlotMarketBuilding& slot = Slot(Record("production_0", 0, 2, 0));
  // The gym and the refrigerator itself are exempt whether or not a refrigerator exists; for the
  // dining hall the answer is the opposite of the refrigerator's existence.
  for (bool fridge : {false, true}) {
    MarketSlotHooks::moduleExists = [fridge](const std::string& uid) {
      return fridge && uid == "zizeriz_module_refrigerator";
    };
    EXPECT_FALSE(slot.CheckRefrigeratorNeed("zizeriz_module_gym"));
    EXPECT_FALSE(slot.CheckRefrigeratorNeed("zizeriz_module_refrigerator"));
    EXPECT_EQ(slot.CheckRefrigeratorNeed("zizeriz_module_dining_hall"), !fridge);
  }
  // The fixture's destructor does not reset this hook, so the test that sets it clears it.
  MarketSlotHooks::moduleExists = nullptr;
}

TEST_F(SlotMarketBuildingTest, ARecordWithoutRoomSettingsShowsNothing) {
  auto record = Record("production_0", 0, 2, 0);
  // Without settings there is no name or text to show. The slot logs the record's UID and leaves
  // its texts as they were, and a later selection ends without raising any event, not even a
  // refusal.
  record->SettingsData = nullptr;
  SlotMarketBuilding& slot = Slot(record);
  EXPECT_EQ(slot._txtTitle->text, "");
  bool logged = false;
  for (const std::string& line : logs) logged = logged || line.find("'production_0' doesn't have settings data") != std::string::npos;
  EXPECT_TRUE(logged);
  told.clear();
  slot.Select();
  EXPECT_EQ(told, Told{});
}

}  // namespace
}  // namespace burrow
