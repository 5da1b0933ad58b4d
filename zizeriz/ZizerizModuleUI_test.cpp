/*
 * Drives a room canvas on an engine whose clock and touches are scripted, and checks what it
 * shows, what it writes into its slot record and which events it raises. The fixture wakes player,
 * shelter, roster and a counting assistant; Room then assembles a room with canvas and record and
 * registers both with the shelter. Tests act by calling the canvas, by raising GameEvents or by
 * stepping the engine, then read flags, texts and counters. GameEvents are static and outlive a
 * test, so handlers are added under the fixture's address and removed again under it. Rooms of
 * earlier table rows stay in the engine, which is why uids and counters need care.
 */
#include "zizeriz/ZizerizModuleUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "core/VisualBehaviours.h"
#include "dwellers/DwellersManager.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "zizeriz/CAssistantsManager.h"
#include "zizeriz/ZizerizManager.h"
#include "zizeriz/ZizerizModule.h"

namespace burrow {
namespace {

using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

// Counts the rooms offered to the assistant.
class CountingAssistants : public CAssistantsManager {
 public:
  int offers = 0;
  // Empty, so that no assistant object appears; these tests look only at the offers the canvas
  // makes.
  void SpawnAssistant() override {}
  // The room is ignored, so offers from several rooms add up in one counter. A test with more than
  // one room has to reset it or make sure that the other rooms offer nothing.
  void AddCollectTask(ZizerizModule*) override { ++offers; }
};

// The world shared by the tests: one engine, the managers on it, one production kind and the
// counters fed by global events. The plain pointers refer to components living in the engine, so
// they are good only as long as the fixture.
class ZizerizModuleUITest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = &Add<PlayerData>();
    // Seen before the shelter's handlers run: here there is no server, and the shelter's failed
    // confirmation puts the slot back afterwards (tested with the shelter).
    GameEvents::OnZizerizModuleRegularUpgradeCompleted.Add(this, [this](ZizerizModuleData& slot) {
      ++completions;
      // The level is copied here because handlers that run later in the same event may change the
      // slot.
      levelAtCompletion = slot.CurrentLevel;
    });
    GameEvents::OnZizerizModuleStartBuilding.Add(this, [this](ZizerizModuleData& slot) { startedSlot = slot; });
    shelter = &Add<ZizerizManager>();
    Add<DwellersManager>();
    assistants = &Add<CountingAssistants>();
    // With the tutorial completed, a tap collects by stock. The tutorial test switches this off to
    // get the step rule instead.
    player->SetFTUEWasCompleted(true);
    // The storage cases of the full badge count against this number: 1001 money is over it, 0
    // leaves room.
    player->MaxMoneyCapacity = 1000;
    engine.input().SetSource(touches);
    // Level 1 holds 10 units and 2 dwellers, level 2 holds 20 and 3. The second row also gives the
    // countdown test a level to rise to.
    shop = Kind("zizeriz_module_shop", Types::PRODUCTION, Resources::MONEY, {{10, 2}, {20, 3}});
    GameEvents::OnSelectZizerizModule.Add(this, [this](ZizerizModuleData&) { ++selections; });
    GameEvents::ZizerizModuleRecollection.Add(this, [this](std::string, Resources, float) { ++collections; });
    GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.Add(this, [this] { ++refusedBuilds; });
    GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.Add(this, [this](ZizerizModuleData&) { ++fullRooms; });
  }
  void TearDown() override {
    // The tutorial test stores a function here that refers to one of its local variables. The
    // field is static, so left set it would read a dead variable in the next test.
    TutorialState::currentStep = nullptr;
    GameEvents::OnSelectZizerizModule.RemoveAll(this);
    GameEvents::ZizerizModuleRecollection.RemoveAll(this);
    GameEvents::OnZizerizModuleRegularUpgradeCompleted.RemoveAll(this);
    GameEvents::OnZizerizModuleStartBuilding.RemoveAll(this);
    GameEvents::OnTryBuildingWhenOtherModuleIsUnderConstruction.RemoveAll(this);
    GameEvents::OnErrorModuleDwellerMovementAtMaxCapacity.RemoveAll(this);
  }

  template <class T>
  T& Add() {
    return engine.CreateObject(engine::TypeName<T>()).template AddComponent<T>();
  }
  // Parenting matters beyond tidiness: Slot() finds a canvas's record through the name of the
  // parent object.
  engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = engine.CreateObject(name);
    child.SetParent(&parent);
    return child;
  }
  // Locking a control acts on the Button component, so a control whose lock is tested needs one.
  // The object is returned, not the button, because most canvas fields refer to the object.
  engine::Ref<engine::GameObject> ButtonChild(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& child = Child(parent, name);
    child.AddComponent<engine::ui::Button>();
    return child.ref();
  }

  // A row's place in the list is its level, counted from 1: the first row is level 1. Level 0, an
  // empty slot or a first construction, has no row.
  struct LevelRow {
    int maxProduction = 0;
    int capacity = 0;
  };
  // Makes a kind and registers it with the shelter. No hourly rate is set here; tests that need
  // stock pass it to Room directly.
  std::shared_ptr<ZizerizModuleSettingData> Kind(const std::string& uid, Types type, Resources resource,
                                                 std::vector<LevelRow> rows) {
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = uid;
    kind->Type = type;
    kind->Resource = resource;
    kind->RefreshTime = 10;
    for (const LevelRow& r : rows) {
      ZizerizModuleSettingData::ZizerizModuleLevel level;
      level.maxProductionAmount = r.maxProduction;
      level.dwellersCapacity = r.capacity;
      kind->Levels.push_back(level);
    }
    shelter->_zizerizModuleSettingsData.push_back(kind);
    return kind;
  }

  // A room with its whole canvas, set up as the shelter does at start-up.
  ZizerizModuleUI& Room(const std::string& uid, const std::shared_ptr<ZizerizModuleSettingData>& kind, int level,
                        float stock = 0) {
    // One record shared by the room and the shelter, so a change made through either is what
    // Slot() returns.
    auto slot = std::make_shared<ZizerizModuleData>();
    slot->UID = uid;
    slot->CurrentLevel = level;
    slot->CurrentProductionAmount = stock;
    // A null kind together with level 0 makes an empty slot, as the building and dimming tests use
    // it.
    slot->LoadSettings(kind);
    engine::GameObject& object = engine.CreateObject(uid);
    // Inactive while it is put together, so that the components wake at SetActive(true) below,
    // with their references already filled in.
    object.SetActive(false);
    auto& room = object.AddComponent<ZizerizModule>();
    engine::GameObject& canvas = Child(object, "Canvas");
    auto& ui = canvas.AddComponent<ZizerizModuleUI>();
    ui._btnRecollection = ButtonChild(canvas, "Recollection");
    ui._btnBuild = ButtonChild(canvas, "Build");
    ui._btnCloseSelection = ButtonChild(canvas, "Close");
    ui._btnDwellerMovementConfirmation = ButtonChild(canvas, "Move Here");
    ui._borderSelection = Child(canvas, "Border").ref();
    ui._imgFullResourceIcon = Child(canvas, "Full").ref();
    ui._imgNonSelection = Child(canvas, "Dimming").ref();
    engine::GameObject& bar = Child(canvas, "Building Progress");
    ui._buildingProgress = bar.ref();
    ui._imgFillProgressBar = Child(bar, "Fill").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    ui._txtProgressTime = Child(bar, "Time").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    engine::GameObject& floating = Child(canvas, "Recollection Amount");
    ui._txtRecollectionAmount = floating.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    // The floating text test reads the animation state from this component on the same object as
    // the text.
    floating.AddComponent<FloatingBehavior>();
    room._ui = ui.refAs<ZizerizModuleUI>();
    room._data = slot;
    room._modelContainer = Child(object, "Model Container").ref();
    room._dwellersContainer = Child(object, "Dwellers").ref();
    room._underConstruction = Child(object, "Under Construction").ref();
    object.SetActive(true);
    shelter->_zizerizModules.push_back(&room);
    // The record has to be in the shelter's list before anything looks it up by uid, so both
    // registrations come ahead of Init.
    shelter->_zizerizModulesData.push_back(slot);
    room.Init();
    return ui;
  }
  // The canvas hangs directly under the room's object, and that object is named after the slot, so
  // the parent's name is the key. The result is dereferenced unchecked: the record must still be
  // in the shelter's list.
  ZizerizModuleData& Slot(const ZizerizModuleUI& ui) {
    return *shelter->GetZizerizModuleDataByUID(ui.gameObject().parent()->name());
  }
  // Reads the object's own flag, not that of its parents, so a child of a hidden object can still
  // count as shown. A reference that was not set counts as hidden.
  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

  // Declared ahead of the engine because members are initialised in order of declaration and the
  // engine is built from this clock.
  std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
  engine::Engine engine{clock};
  engine::LogCapture log;
  std::shared_ptr<engine::ScriptedTouches> touches = std::make_shared<engine::ScriptedTouches>();
  PlayerData* player = nullptr;
  ZizerizManager* shelter = nullptr;
  CountingAssistants* assistants = nullptr;
  std::shared_ptr<ZizerizModuleSettingData> shop;
  int selections = 0, collections = 0, completions = 0, refusedBuilds = 0, fullRooms = 0;
  int levelAtCompletion = 0;        // the level the completion was raised with
  ZizerizModuleData startedSlot{};  // the slot as the build was raised
};

// A tap needs two things: release within _timeAllowedToDetectSelectionPress, 0.5 s by default, and
// a first touch that has ended. So 0.3 s selects, 0.6 s is too long, and 0.3 s with the finger
// still down does nothing.
TEST_F(ZizerizModuleUITest, AShortTapEndingTheFirstTouchSelectsAndCollectsAnythingElseDoesNothing) {
  const struct {
    const char* what;
    double held;
    bool ended;
    bool selects;
  } cases[] = {
      {"released after 0.3 s", 0.3, true, true},
      {"released after 0.6 s", 0.6, true, false},
      {"first touch still down", 0.3, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZizerizModuleUI& ui = Room(std::string("shop_") + c.what, shop, 1, 5);
    engine.Step(0.1);
    // Cleared after the room's first frame, so that only what the tap causes is counted.
    selections = collections = 0;
    touches->Down({10, 10});
    engine.Step(0.01);
    ui.Press();
    if (c.ended) {
      touches->Up();
    } else {
      touches->Stay();
    }
    // This step is the whole time the press is held, since Press comes after the previous one.
    engine.Step(c.held);
    ui.Release();
    EXPECT_EQ(selections, c.selects ? 1 : 0);
    EXPECT_EQ(collections, c.selects ? 1 : 0);
    EXPECT_EQ(Shown(ui._borderSelection), c.selects);
    // The press is forgotten either way.
    touches->Up();
    engine.Step(0.01);
    // A release without a new press. In the third case the touch has now ended and only 0.31 s
    // have passed since Press, so a remembered press would select here.
    ui.Release();
    EXPECT_EQ(selections, c.selects ? 1 : 0);
  }
}

// While the tutorial runs, the step decides about the collection, yet the room is selected in
// every case.
TEST_F(ZizerizModuleUITest, DuringTheTutorialATapCollectsOnlyAtTheCollectionStep) {
  player->SetFTUEWasCompleted(false);
  FTUEStep current = FTUEStep::NONE;
  // Shows the collection step, another step, and the collection step without a step function. The
  // last one must collect nothing although the step value matches.
  const struct {
    bool tutorialManager;
    FTUEStep step;
    int collected;
  } cases[] = {{true, FTUEStep::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, 1},
               {true, FTUEStep::EQUIP_CLOTH, 0},
               {false, FTUEStep::FIRST_TIME_MODULE_PRODUCTION_RECOLLECTION, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.step) + 100 * c.tutorialManager);
    current = c.step;
    TutorialState::currentStep = nullptr;
    // Captured by reference, so the function reads the loop's current step at the moment the
    // canvas asks.
    if (c.tutorialManager) TutorialState::currentStep = [&current] { return current; };
    // The first and third cases share a step, so the flag is part of the uid to keep the two rooms
    // apart.
    ZizerizModuleUI& ui = Room("shop_" + std::to_string(static_cast<int>(c.step)) + std::to_string(c.tutorialManager),
                               shop, 1, 5);
    selections = collections = 0;
    ui.Select();
    EXPECT_EQ(collections, c.collected);
    EXPECT_EQ(selections, 1);
  }
}

// The canvas offers its stock again after _delayToShowResourceRecollection, 2 s by default. Three
// offers in 4.5 s mean that the first one doesn't wait out a full delay; otherwise there would be
// two, at 2 s and 4 s.
TEST_F(ZizerizModuleUITest, AWholeUnitIsOfferedEveryTwoSecondsAFractionNever) {
  const struct {
    float stock;
    bool offered;
    // The row order matters: the room of the first case goes on running during the second, and its
    // 0.9 units must add no offers.
    int assistantOffers;  // over 4.5 s
  } cases[] = {{0.9f, false, 0}, {1.0f, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stock);
    assistants->offers = 0;
    collections = 0;
    ZizerizModuleUI& ui = Room("shop_" + std::to_string(c.stock), shop, 1, c.stock);
    for (int frame = 0; frame < 9; ++frame) engine.Step(0.5);
    EXPECT_EQ(ui.RecollectionShown(), c.offered);
    EXPECT_EQ(assistants->offers, c.assistantOffers);
    if (!c.offered) {
      // The tap goes through the normal selection path, but less than one whole unit raises no
      // collection.
      ui.Select();
      EXPECT_EQ(collections, 0);
    }
  }
}

// Two separate causes light the badge: stock at the level's cap (10 of 10), or money above the
// player's capacity (1001 over 1000). The second needs more than a single unit waiting. Level 0
// has no cap to compare with, and the badge must stay off.
TEST_F(ZizerizModuleUITest, TheFullBadgeFollowsTheRoomsCapOrAFullStorage) {
  const struct {
    const char* what;
    int level;
    float stock;
    int money;
    bool full;
  } cases[] = {
      {"at the room's cap, storage has room", 1, 10, 0, true},
      {"below the room's cap", 1, 9, 0, false},
      {"storage over its capacity", 1, 2, 1001, true},
      {"storage over, a single unit", 1, 1, 1001, false},
      {"first construction, no level row yet", 0, 0, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before the room exists, so that no frame of the new canvas sees the money of the
    // previous case.
    player->Money = c.money;
    ZizerizModuleUI& ui = Room(std::string("shop_") + c.what, shop, c.level, c.stock);
    engine.Step(0.1);
    EXPECT_EQ(Shown(ui._imgFullResourceIcon), c.full);
  }
}

// A builder is free when constructorsUnlocked exceeds the number of rooms under construction. Two
// rooms are busy, so 2 builders refuse the third build and 3 allow it.
TEST_F(ZizerizModuleUITest, BuildingModeBuildsWithAFreeBuilderAndIsRefusedWithoutOne) {
  const struct {
    int builders;
    bool refused;
  } cases[] = {{2, true}, {3, false}};
  // A fixed server time lets the start stamp be compared exactly.
  shelter->_serverClock = [] { return int64_t{123'000}; };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.builders);
    // The busy rooms of the previous case would otherwise count too: four busy rooms against three
    // builders would refuse the second case.
    shelter->_zizerizModules.clear();
    shelter->_zizerizModulesData.clear();
    refusedBuilds = 0;
    profile::PlayerProgressData progress;
    progress.constructorsUnlocked = c.builders;
    player->SetPlayerProgressData(progress);
    for (int i = 0; i < 2; ++i) Slot(Room("busy_" + std::to_string(i) + std::to_string(c.builders), shop, 1)).IsBuilding = true;
    ZizerizModuleUI& ui = Room("empty_" + std::to_string(c.builders), nullptr, 0);
    int started = 0;
    ui.OnStartBuilding.Add(this, [&started] { ++started; });

    SlotMarketData market;
    market.UID = "production_0";
    market.SettingsData = shop;
    market.BuildingTime = 90;
    market.Cost = 400;
    // Entering building mode is what makes an empty slot show its build button and remember the
    // kind to build.
    GameEvents::OnStartBuildingMode.Invoke(market);
    ASSERT_TRUE(Shown(ui._btnBuild));
    // The offer's time and price are written onto the shared kind when building mode starts, hence
    // the check before Build.
    EXPECT_EQ(shop->buildTime, 90);
    EXPECT_EQ(shop->buildCostSC, 400);
    ui.Build();

    // An accepted build is read from the copy taken as the event was raised, since the record is
    // put back afterwards without a server. A refusal raises no such event, so there the record
    // itself is read and must be untouched.
    const ZizerizModuleData& slot = c.refused ? Slot(ui) : startedSlot;
    EXPECT_EQ(refusedBuilds, c.refused ? 1 : 0);
    EXPECT_EQ(started, c.refused ? 0 : 1);
    EXPECT_EQ(slot.IsBuilding, !c.refused);
    EXPECT_EQ(slot.SettingsDataUID, c.refused ? "" : shop->UID);
    EXPECT_EQ(slot.TimeBuildingDuration, c.refused ? 0 : 90);
    EXPECT_EQ(slot.TimestampStartBuilding, c.refused ? 0 : 123'000);
    if (c.refused) {
      EXPECT_FALSE(ui.ProgressBarShown());
    }
    // The handler refers to this round's counter, so it must go before the counter does. TearDown
    // covers only the global events.
    ui.OnStartBuilding.RemoveAll(this);
  }
}

// The remaining time falls by scaled frame time and the text shows whole seconds rounded down.
// From 1.0 s, a 0.6 s frame leaves 0.4 s: "0s" and complete. From 2.0 s, 0.5 s leaves 1.5 s: "1s"
// and still building. At time scale 0 even a 5 s frame changes nothing.
TEST_F(ZizerizModuleUITest, TheCountdownRunsOnGameTimeAndCompletesBelowOneSecondOnce) {
  // The second room is left in the middle of its countdown and remains in the engine. A row with
  // running time placed after it could let that room complete and be counted as well.
  const struct {
    const char* what;
    float remaining;
    double frame;
    float timeScale;
    bool completes;
    const char* text;
  } cases[] = {
      {"0.4 s left", 1.0f, 0.6, 1, true, "0s"},
      {"1.5 s left", 2.0f, 0.5, 1, false, "1s"},
      {"game stopped", 1.0f, 5.0, 0, false, "1s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZizerizModuleUI& ui = Room(std::string("shop_") + c.what, shop, 1);
    ZizerizModuleData& slot = Slot(ui);
    // The record is put straight into a running upgrade, without going through the market or the
    // server.
    slot.IsBuilding = true;
    slot.TimeBuildingDuration = 10;
    slot.TimestampStartBuilding = 5000;
    slot.RemainingBuildingTime = c.remaining;
    ui.ShowProgressBar();
    engine.Step(0.0);
    // Cleared after a frame of zero length, so the text compared below must have been written by
    // the timed frame.
    ui._txtProgressTime->text.clear();
    completions = 0;
    engine.set_timeScale(c.timeScale);
    engine.Step(c.frame);
    EXPECT_EQ(ui._txtProgressTime->text, c.text);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    if (c.completes) {
      // Taken from the event, where the level has already risen from 1 to 2.
      EXPECT_EQ(levelAtCompletion, 2);
    } else {
      EXPECT_EQ(slot.CurrentLevel, 1);
      EXPECT_TRUE(slot.IsBuilding);
    }
    EXPECT_EQ(ui.ProgressBarShown(), !c.completes);
    if (c.completes) {
      EXPECT_EQ(slot.TimeBuildingDuration, 0);
    }
    // Three more frames prove that a completion is raised once. They run only for the completed
    // case, since 1.5 s more would finish the one with 1.5 s left.
    for (int frame = 0; frame < 3 && c.completes; ++frame) engine.Step(0.5);
    EXPECT_EQ(completions, c.completes ? 1 : 0);
    if (c.timeScale == 0) {
      EXPECT_FLOAT_EQ(slot.RemainingBuildingTime, c.remaining);
    }
    // All cases share the engine, so a stopped time scale must not carry over.
    engine.set_timeScale(1);
  }
}

TEST_F(ZizerizModuleUITest, AMoveIntoAFullRoomIsRefusedAndChangesNoRoom) {
  // Capacity 1 at level 1, so a single resident fills the room.
  auto dorm = Kind("zizeriz_module_dorm", Types::SUPPORT, Resources::NONE, {{0, 1}});
  ZizerizModuleUI& origin = Room("origin", dorm, 1);
  ZizerizModuleUI& full = Room("full", dorm, 1);
  Slot(origin).DwellersInside = {"walker"};
  Slot(full).DwellersInside = {"resident"};
  int moves = 0;
  full.OnMoveDweller.Add(this, [&moves](std::string, std::string) { ++moves; });

  // The event names the dweller and its present room. Other rooms offer themselves as target; the
  // room it already lives in does not.
  GameEvents::OnSelectedCharacterForMovement.Invoke("walker", "origin");
  EXPECT_FALSE(Shown(origin._btnDwellerMovementConfirmation));
  ASSERT_TRUE(Shown(full._btnDwellerMovementConfirmation));
  full.ConfirmDwellerMovement();

  // The refusal comes before OnMoveDweller, the event that makes the room carry out a move, so
  // neither list of dwellers changes.
  EXPECT_EQ(fullRooms, 1);
  EXPECT_EQ(moves, 0);
  EXPECT_FALSE(Shown(full._btnDwellerMovementConfirmation));
  EXPECT_EQ(Slot(origin).DwellersInside, std::vector<std::string>{"walker"});
  EXPECT_EQ(Slot(full).DwellersInside, std::vector<std::string>{"resident"});
  full.OnMoveDweller.RemoveAll(this);
}

// With a dwellers' share the text has two parts, 5 highlighted and +7 for the room. Without one it
// is the whole amount cut to an integer, 12.8 to 12.
TEST_F(ZizerizModuleUITest, TheFloatingTextShowsTheDwellersPartApartOrTheWholeAmount) {
  const struct {
    int units, room;
    float amount;
    const char* text;
  } cases[] = {
      {5, 7, 12, "<size=40><color=#E3C82E>5</color></size>+7"},
      {0, 12, 12.8f, "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ZizerizModuleUI& ui = Room(std::string("shop_") + c.text, shop, 1);
    engine.Step(0.1);
    ui.SetUnitsProduction(c.units);
    ui.SetModuleProduction(c.room);
    // A collection of another room must neither write the text nor use up the shares, which the
    // next event still needs.
    GameEvents::ZizerizModuleRecollection.Invoke("another room", Resources::MONEY, c.amount);
    EXPECT_EQ(ui._txtRecollectionAmount->text, "");
    GameEvents::ZizerizModuleRecollection.Invoke(Slot(ui).UID, Resources::MONEY, c.amount);
    EXPECT_EQ(ui._txtRecollectionAmount->text, c.text);
    // Both shares are cleared once shown, so they can't leak into the text of the next collection.
    EXPECT_EQ(ui.UnitsProduction(), 0);
    EXPECT_EQ(ui.ModuleProduction(), 0);
    EXPECT_TRUE(ui._txtRecollectionAmount->GetComponent<FloatingBehavior>()->AnimationStarted());
  }
}

TEST_F(ZizerizModuleUITest, AfterAFatalErrorTheCanvasDoesNoPerFrameWork) {
  // Stock at level 1's cap of 10 and a countdown already below one second: a frame that still did
  // its work would have something to change.
  ZizerizModuleUI& ui = Room("shop", shop, 1, 10);
  ZizerizModuleData& slot = Slot(ui);
  slot.IsBuilding = true;
  slot.TimeBuildingDuration = 10;
  slot.RemainingBuildingTime = 0.5f;
  // The canvas learns of the error through this event and from then on leaves its frame work
  // undone, the countdown included.
  GameEvents::OnErrorManagerShowError.Invoke(ErrorManager::GameException{});
  for (int frame = 0; frame < 5; ++frame) engine.Step(0.5);
  EXPECT_FALSE(ui.RecollectionShown());
  EXPECT_FALSE(Shown(ui._imgFullResourceIcon));
  EXPECT_EQ(assistants->offers, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(slot.CurrentLevel, 1);
  EXPECT_FLOAT_EQ(slot.RemainingBuildingTime, 0.5f);
}

TEST_F(ZizerizModuleUITest, SelectingOneRoomDimsTheOtherBuiltRoomsAndARotationLocksSelection) {
  ZizerizModuleUI& selected = Room("selected", shop, 1);
  ZizerizModuleUI& other = Room("other", shop, 1);
  ZizerizModuleUI& empty = Room("empty", nullptr, 0);
  selected.Select();
  EXPECT_TRUE(Shown(selected._borderSelection));
  EXPECT_FALSE(Shown(selected._imgNonSelection));
  EXPECT_TRUE(Shown(other._imgNonSelection));
  // A slot without a room has nothing to dim, so it stays as it is.
  EXPECT_FALSE(Shown(empty._imgNonSelection));

  selected.Deselect();
  EXPECT_FALSE(Shown(selected._borderSelection));
  EXPECT_FALSE(Shown(other._imgNonSelection));

  // The first Select of this test has been counted already.
  selections = 0;
  GameEvents::OnStartZizerizRotation.Invoke();
  // During a rotation Select returns without raising the selection event; the end of the rotation
  // makes the same call work again.
  other.Select();
  EXPECT_EQ(selections, 0);
  GameEvents::OnEndZizerizRotation.Invoke();
  other.Select();
  EXPECT_EQ(selections, 1);
}

// Both canvases get the same call and each compares its own slot with the one the step names. The
// named room keeps just the control the step needs, and the controls common to all rooms are
// locked on both.
TEST_F(ZizerizModuleUITest, TutorialPreparationsUnlockOnlyTheNamedRoomUntilTheStepCompletes) {
  ZizerizModuleUI& named = Room("zizeriz_module_1_0", shop, 1);
  ZizerizModuleUI& other = Room("zizeriz_module_0_1", shop, 1);
  const auto locked = [](const engine::Ref<engine::GameObject>& control) {
    return !control->GetComponent<engine::ui::Button>()->interactable;
  };
  named.FTUEFirsTimeProductionRecollection();
  other.FTUEFirsTimeProductionRecollection();
  EXPECT_FALSE(locked(named._btnRecollection));
  EXPECT_TRUE(locked(other._btnRecollection));
  EXPECT_TRUE(locked(named._btnCloseSelection));
  EXPECT_TRUE(locked(named._btnBuild));
  EXPECT_TRUE(named.FTUEState());

  // The release isn't tied to a slot: the canvases unlock their controls and leave the tutorial
  // state together.
  GameEvents::OnFTUEStepWasCompleted.Invoke();
  for (ZizerizModuleUI* ui : {&named, &other}) {
    EXPECT_FALSE(locked(ui->_btnRecollection));
    EXPECT_FALSE(locked(ui->_btnCloseSelection));
    EXPECT_FALSE(locked(ui->_btnBuild));
    EXPECT_FALSE(ui->FTUEState());
  }

  // The end of the whole tutorial unlocks them as well.
  named.FTUEFirsTimeProductionRecollection();
  other.FTUEFirsTimeProductionRecollection();
  // Makes sure that the locks are in place again, otherwise the release by the second event would
  // prove nothing.
  ASSERT_TRUE(named.FTUEState());
  TutorialState::OnCompleted.Invoke();
  for (ZizerizModuleUI* ui : {&named, &other}) {
    EXPECT_FALSE(locked(ui->_btnRecollection));
    EXPECT_FALSE(locked(ui->_btnCloseSelection));
    EXPECT_FALSE(ui->FTUEState());
  }
}

TEST_F(ZizerizModuleUITest, TheMoveControlShowsOnlyOnTheMoveStepsRoomAndGoesWhenTheStepCompletes) {
  // Each move's room, and a room beside it on its face or row that must stay
  // shut.
  struct Case {
    const char* name;
    // A pointer to the preparation method lets one loop run all three moves.
    void (ZizerizModuleUI::*prepare)();
    const char* named;
    const char* other;
  };
  const Case cases[] = {
      {"first move, into the barracks", &ZizerizModuleUI::FTUEFirstDwellerMovement, "zizeriz_module_0_1",
       "zizeriz_module_0_0"},
      {"second move, into the print shop", &ZizerizModuleUI::FTUESecondDwellerMovement, "zizeriz_module_1_0",
       "zizeriz_module_0_0"},
      {"third move, into the dining hall", &ZizerizModuleUI::FTUEThirdDwellerMovement, "zizeriz_module_1_2",
       "zizeriz_module_1_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Slot names repeat between the cases, so the shelter may hold two rooms of one uid. The test
    // therefore works on the canvases it was given and never looks a slot up.
    ZizerizModuleUI& named = Room(c.named, shop, 1);
    ZizerizModuleUI& other = Room(c.other, shop, 1);
    for (ZizerizModuleUI* ui : {&named, &other}) {
      // This field refers to the Button component, unlike the other controls, so the component is
      // taken from the new object.
      ui->_btnMovement =
          ButtonChild(ui->gameObject(), "Movement")->GetComponent<engine::ui::Button>()->refAs<engine::ui::Button>();
      ui->_btnMovement->gameObject().SetActive(false);  // as the scene builds it
    }
    const auto shown = [](const ZizerizModuleUI& ui) { return ui._btnMovement->gameObject().activeSelf(); };
    const auto confirms = [](const ZizerizModuleUI& ui) {
      return ui._btnDwellerMovementConfirmation->GetComponent<engine::ui::Button>()->interactable;
    };
    // The panel's Move offers every room before the step is announced.
    GameEvents::OnSelectedCharacterForMovement.Invoke("dweller_0", "zizeriz_module_1_1");
    ASSERT_TRUE(Shown(named._btnDwellerMovementConfirmation));
    ASSERT_TRUE(Shown(other._btnDwellerMovementConfirmation));
    (named.*c.prepare)();
    (other.*c.prepare)();
    EXPECT_TRUE(shown(named));
    EXPECT_TRUE(named._btnMovement->interactable);
    EXPECT_FALSE(shown(other));
    // The move control stands in for the confirmation: no room's confirmation
    // shows or takes the dweller.
    EXPECT_FALSE(confirms(named));
    EXPECT_FALSE(confirms(other));
    EXPECT_FALSE(Shown(named._btnDwellerMovementConfirmation));
    EXPECT_FALSE(Shown(other._btnDwellerMovementConfirmation));

    GameEvents::OnFTUEStepWasCompleted.Invoke();
    // The end of the step hides the move control on the named room but leaves it unlocked, and
    // confirmations can be used again on both rooms.
    EXPECT_FALSE(shown(named));
    EXPECT_FALSE(shown(other));
    EXPECT_TRUE(named._btnMovement->interactable);
    EXPECT_TRUE(confirms(named));
    EXPECT_TRUE(confirms(other));
  }
}

}  // namespace
}  // namespace burrow
