/*
 * Drives the mission guide through a small fake world and checks where its hand stands and how far
 * its path has come. Each test picks a screen, asks for help through a global event, fires the
 * event a player's tap would cause, and steps the engine's clock past the guide's delay. The
 * results are read back from the path, the step index and the hand's parent object. The events,
 * the hooks and the assistant flag are static, so what a test adds or sets there has to be taken
 * back before its captured objects go. The screen has to be chosen before the ask, because the
 * step list is picked from it.
 */
#include "player/RecollectionSource.h"
#include "world/story/MissionIndicator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "backend/records/SlotData.h"
#include "backend/records/ZizerizModuleData.h"
#include "backend/service/FakeCloud.h"
#include "core/GameEvents.h"
#include "core/signin/MyProfile.h"
#include "core/signin/TitleData.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "items/crates/FragmentsManager.h"
#include "player/InventoryEvents.h"
#include "player/MissionsEvents.h"
#include "player/PlayerData.h"
#include "player/PvpEvents.h"
#include "ui/services/HandIndicatorTemplate.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/LocationMap.h"
#include "world/missions/MissionsManager.h"

namespace burrow {
namespace {

using Steps = MissionIndicator::Steps;
using StepList = MissionIndicator::StepList;
// One frame is 0.01 s, far below the guide's 0.35 s delay, so stepping a frame or two lets the
// engine catch up without showing a waiting step.
constexpr float kFrame = 1.0f / 100;
// The path under which the fixture registers the hand's template and which it gives to the guide;
// the two have to match for a hand to be made.
constexpr const char* kHand = "test/hand";
// The location of every mission that Mission() makes. The tests use "global_location_3" as the
// other one, so the two must stay different.
constexpr const char* kMissionLocation = "global_location_7";

// Fills in a location, a point and a room whatever the type is, so the type alone decides which of
// them the guide reads. The UID follows the type: "BATTLE" gives "mission_BATTLE". An empty crate
// type means the mission accepts any crate slot.
MissionDataProgress Mission(const std::string& type, const std::string& crate = "") {
  MissionDataProgress m;
  m.UID = "mission_" + type;
  m.Type.UID = type;
  m.GlobalLocationUID = kMissionLocation;
  m.LocalPointUID = "local_point_7_4";
  m.ZizerizModuleUID = "zizeriz_module_vault";
  m.CrateType = crate;
  return m;
}

// The world that each test starts from: a player past the tutorial, a hand template, one anchor
// for each fixed button, and a guide set up in code instead of from its data file. The guide is
// made last, as it needs the template, the anchors and the hooks.
struct GuideTest : ::testing::Test {
  GuideTest() {
    // Static values that a test run earlier may have changed, so they are set here for each test.
    MyProfile::sessionTicket = "TICKET";
    TitleData::cloudscriptVersion = -1;
    engine::Engine& e = bed.engine;
    player = &e.CreateObject("PlayerData").AddComponent<PlayerData>();
    // With the tutorial still running the guide turns every mission down, so the tests here would
    // see no path without this.
    player->SetFTUEWasCompleted(true);
    locations = &e.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    // The guide gets no ready-made hand, only this template's path, so the first hand it needs is
    // built by this function.
    e.RegisterTemplate(kHand, [](engine::GameObject& hand) {
      hand.AddComponent<engine::ui::RectTransform>();
      auto& indicator = hand.AddComponent<HandIndicatorTemplate>();
      // The bubble hangs under the hand and so goes wherever the hand is moved. Its text sits on
      // the same object, so hiding the container hides the text too.
      engine::GameObject& bubble = hand.engine().CreateObject("HelpMessage");
      bubble.SetParent(&hand);
      indicator._helpMessageContainer = bubble.ref();
      indicator._txtMessage = bubble.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    });
    // Only the steps that point at a fixed button get an anchor object here. Rooms and crate slots
    // come through the hooks instead, and a step such as ENTER_LOCATION stays without one.
    for (Steps step : {Steps::GO_TO_ZIZERIZ, Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE, Steps::GO_TO_MARKET,
                       Steps::GO_TO_CRATES}) {
      engine::GameObject& anchor = e.CreateObject(MissionIndicator::StepName(step));
      anchor.AddComponent<engine::ui::RectTransform>();
      // Kept by step so that a test can compare the hand's parent with the very object it should
      // hang under.
      anchors[step] = &anchor;
    }
    crateSlot = &e.CreateObject("CrateSlot");
    crateSlot->AddComponent<engine::ui::RectTransform>();
    roomAnchor = &e.CreateObject("RoomAnchor");
    roomAnchor->AddComponent<engine::ui::RectTransform>();
    room.SettingsDataUID = "zizeriz_module_vault";
    // Notes the type that was asked for and gives the same slot for each type. The member is read
    // at the time of the call, so a test may point `crateSlot` at another object before it starts
    // a path.
    MissionIndicatorHooks::crateSlot = [this](const std::string& type) {
      crateTypes.push_back(type);
      return crateSlot;
    };
    // Knows one kind of room, the vault. For another kind, such as the gym, it gives a room
    // without data: the hand then has nothing to point at, while the path can still be in
    // progress.
    MissionIndicatorHooks::roomByKind = [this](const std::string& kind) {
      return kind == room.SettingsDataUID ? MissionIndicatorHooks::Room{&room, roomAnchor} : MissionIndicatorHooks::Room{};
    };
    // Hears each opening of the market, also one that the guide fires itself while it handles
    // another. `this` is the key by which the destructor removes the handler.
    GameEvents::OnOpenMarket.Add(this, [this](MarketFocusType f) { focuses.push_back(f); });
    MissionsManager::OnNoEventsForMissionAssistance.Add(this, [this] { ++noEvents; });

    engine::GameObject& root = e.CreateObject("MissionIndicator");
    // Kept inactive while the fields are filled in, so the guide wakes with its content, template,
    // anchors and lists in place.
    root.SetActive(false);
    root.AddComponent<engine::ui::RectTransform>();
    content = &e.CreateObject("Content");
    content->SetParent(&root);
    content->AddComponent<engine::ui::RectTransform>();
    guide = &root.AddComponent<MissionIndicator>();
    guide->_content = content->ref();
    guide->_indicatorTemplate = kHand;
    guide->_offsetChangeGameView = {0, 36, 0};
    guide->_offsetPreBattle = {0, 12, 0};
    // Each step used in a path needs an entry here, even one with no anchor to give; a step
    // without an entry would come into the path as NONE.
    for (Steps step : {Steps::GO_TO_ZIZERIZ, Steps::GO_TO_GLOBAL_VIEW, Steps::ENTER_LOCATION, Steps::GO_TO_BATTLE,
                       Steps::GO_TO_MARKET, Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT, Steps::SELECT_LOCAL_POINT,
                       Steps::BACK_FROM_INTERNAL_VIEW, Steps::SELECT_ZIZERIZ_MODULE}) {
      const auto it = anchors.find(step);
      // A step with no fixed anchor gets an empty reference: the entry keeps the step known, and
      // its target is found in another way when it is shown.
      guide->_pivots.push_back({step, it == anchors.end() ? engine::Ref<engine::GameObject>{} : it->second->ref()});
    }
    // Only the lists that the tests walk through are filled. The others stay empty, which does no
    // harm where a test compares the address of a list and not its steps.
    guide->_stepsToGeneratePathForMissionBattleFromZizeriz = {Steps::GO_TO_GLOBAL_VIEW, Steps::ENTER_LOCATION,
                                                              Steps::SELECT_LOCAL_POINT, Steps::GO_TO_BATTLE};
    guide->_stepsToGeneratePathForMissionBattleFromGlobalView = {Steps::ENTER_LOCATION, Steps::SELECT_LOCAL_POINT};
    guide->_stepsToGeneratePathForMissionBattleFromInternalView = {Steps::SELECT_LOCAL_POINT, Steps::GO_TO_BATTLE};
    guide->_stepsToGeneratePathForMissionBattleFromWrongInternalView = {Steps::BACK_FROM_INTERNAL_VIEW,
                                                                        Steps::ENTER_LOCATION};
    guide->_stepsToGeneratePathForMissionOpenCrateFromZizeriz = {Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT};
    // The guide wakes here, and the frame after it lets the engine settle before a test fires its
    // first event.
    root.SetActive(true);
    e.Step(kFrame);
  }
  // The handlers and hooks are static and hold `this`, so one left behind would call into a
  // destroyed fixture in the next test. This body runs before the members go, so the engine's own
  // teardown finds them already removed.
  ~GuideTest() override {
    GameEvents::OnOpenMarket.RemoveAll(this);
    MissionsManager::OnNoEventsForMissionAssistance.RemoveAll(this);
    MissionIndicatorHooks::crateSlot = {};
    MissionIndicatorHooks::roomByKind = {};
  }

  // Listeners get a changeable copy, so nothing they do reaches the caller's mission. The copy is
  // gone when this returns, which means the guide has to keep its own for the later steps.
  void Start(const MissionDataProgress& mission) {
    MissionDataProgress copy = mission;
    MissionsManager::OnMissionHelpAssistance.Invoke(copy);
  }
  // A path of the given steps, guided from the shelter as an "OPEN_CRATE" mission.
  void StartWith(const StepList& steps, const MissionDataProgress& mission = Mission("OPEN_CRATE")) {
    // The switch to the shelter comes first, as the crate list replaced below is the one for that
    // screen. It also brings the player back when an earlier case left for the world view.
    player->ChangeToZizerizView();
    guide->_stepsToGeneratePathForMissionOpenCrateFromZizeriz = steps;
    Start(mission);
  }
  // Moves the engine on by the whole time in one call. Tests pass 0.36 to get just beyond the 0.35
  // s delay.
  void Step(float seconds) { bed.engine.Step(seconds); }
  // Null when no hand has been made yet, and also when the hand hangs under nothing.
  engine::GameObject* HandParent() const { return guide->Hand() ? guide->Hand()->gameObject().parent() : nullptr; }
  // Looks among the locations that were set. An empty or unknown UID matches nothing and leaves
  // the selection as it was, so a caller that wants none has to clear it first.
  void Select(const std::string& uid) {
    for (const auto& l : locations->GlobalLocations()) {
      if (l->UID == uid) locations->GlobalLocationSelected = l;
    }
  }

  // Declared first, so it is built before and destroyed after the members below. The raw pointers
  // among them point at objects that its engine owns.
  testing::CloudTestBed bed;
  PlayerData* player = nullptr;
  GlobalLocationsManager* locations = nullptr;
  MissionIndicator* guide = nullptr;
  engine::GameObject* content = nullptr;
  std::map<Steps, engine::GameObject*> anchors;
  engine::GameObject* crateSlot = nullptr;
  engine::GameObject* roomAnchor = nullptr;
  // The data that the room hook hands out. A test sets its column to put the room on the face
  // shown or on another.
  ZizerizModuleData room;
  std::vector<std::string> crateTypes;
  std::vector<MarketFocusType> focuses;
  int noEvents = 0;
};

// The list for each mission type on each screen, as the table of the guide gives it.
TEST_F(GuideTest, TheStepListGoesByTypeAndScreen) {
  // Both locations have to be in the manager's list, because Select() finds them there by UID.
  auto a = std::make_shared<GlobalLocationData>();
  a->UID = kMissionLocation;
  auto b = std::make_shared<GlobalLocationData>();
  b->UID = "global_location_3";
  locations->SetLocations({a, b});
  using L = StepList MissionIndicator::*;
  using M = MissionIndicator;
  // The expected list is a pointer to a member, so the table names the list itself and not its
  // contents.
  struct Case {
    const char* type;
    ScreenType screen;
    const char* selected;  // "" none
    const char* eventLocation;
    L expected;  // null: no list
  };
  // Inside a location, a "BATTLE" row compares the selected location with the mission's, and a
  // "BATTLE_EVENT" row compares it with the event's. Outside, only the event rows look at the
  // selection: with global_location_7 selected and the event at global_location_3, the shelter's
  // list is the one with travel; with global_location_3 selected it is the plain one.
  const Case cases[] = {
      {"BATTLE", ScreenType::ZIZERIZ, "", "", &M::_stepsToGeneratePathForMissionBattleFromZizeriz},
      {"BATTLE", ScreenType::GLOBAL_VIEW, "", "", &M::_stepsToGeneratePathForMissionBattleFromGlobalView},
      {"BATTLE", ScreenType::INTERNAL_VIEW, kMissionLocation, "", &M::_stepsToGeneratePathForMissionBattleFromInternalView},
      {"BATTLE", ScreenType::INTERNAL_VIEW, "global_location_3", "",
       &M::_stepsToGeneratePathForMissionBattleFromWrongInternalView},
      {"BATTLE", ScreenType::INTERNAL_VIEW, "", "", &M::_stepsToGeneratePathForMissionBattleFromWrongInternalView},
      {"BATTLE", ScreenType::BATTLE, "", "", nullptr},
      {"BATTLE", ScreenType::NONE, "", "", nullptr},
      {"BATTLE_EVENT", ScreenType::ZIZERIZ, "global_location_3", "global_location_3",
       &M::_stepsToGeneratePathForMissionBattleFromZizeriz},
      {"BATTLE_EVENT", ScreenType::ZIZERIZ, kMissionLocation, "global_location_3",
       &M::_stepsToGeneratePathForMissionBattleFromZizerizWithTravel},
      {"BATTLE_EVENT", ScreenType::GLOBAL_VIEW, "", "global_location_3",
       &M::_stepsToGeneratePathForMissionBattleFromGlobalViewWithTravel},
      {"BATTLE_EVENT", ScreenType::INTERNAL_VIEW, "global_location_3", "global_location_3",
       &M::_stepsToGeneratePathForMissionBattleFromInternalView},
      {"BATTLE_EVENT", ScreenType::INTERNAL_VIEW, kMissionLocation, "global_location_3",
       &M::_stepsToGeneratePathForMissionBattleFromWrongInternalView},
      {"UPGRADE_ROOM", ScreenType::ZIZERIZ, "", "", &M::_stepsToGeneratePathForMissionUpgradeRoomFromZizeriz},
      {"GYM", ScreenType::GLOBAL_VIEW, "", "", &M::_stepsToGeneratePathForMissionUpgradeRoomFromGlobalView},
      {"MOVE_DWELLER_TO_ROOM", ScreenType::INTERNAL_VIEW, "", "",
       &M::_stepsToGeneratePathForMissionUpgradeRoomFromInternalView},
      {"COLLECT_RESOURCE", ScreenType::ZIZERIZ, "", "", &M::_stepsToGeneratePathForMissionUpgradeRoomFromZizeriz},
      {"BUILD_ROOM", ScreenType::GLOBAL_VIEW, "", "", &M::_stepsToGeneratePathForMissionBuildRoomFromGlobalView},
      {"BUILD_ROOM", ScreenType::INTERNAL_VIEW, "", "", &M::_stepsToGeneratePathForMissionBuildRoomFromInternalView},
      {"OPEN_CRATE", ScreenType::ZIZERIZ, "", "", &M::_stepsToGeneratePathForMissionOpenCrateFromZizeriz},
      {"OPEN_CRATE", ScreenType::GLOBAL_VIEW, "", "", &M::_stepsToGeneratePathForMissionOpenCrateFromGlobalView},
      {"TRAVEL", ScreenType::ZIZERIZ, "", "", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " on screen " + std::to_string(static_cast<int>(c.screen)) + ", selected " +
                 c.selected);
    // Cleared for each row, since Select("") changes nothing and the row before would otherwise
    // leave its location selected.
    locations->GlobalLocationSelected = nullptr;
    Select(c.selected);
    const StepList* chosen = guide->ChooseSteps(c.type, c.screen, kMissionLocation, c.eventLocation);
    // Compares addresses, so two lists that are both empty in this fixture still count as
    // different.
    EXPECT_EQ(chosen, c.expected ? &(guide->*c.expected) : nullptr);
  }
}

// The battle mission from the shelter: the path is the shelter's list and the hand stands on
// the world-view button at its offset.
TEST_F(GuideTest, ABattleMissionFromTheShelterPointsAtTheWorldViewButton) {
  player->ChangeToZizerizView();
  // Opened before the ask, as the lines checked below are written while the guide handles it.
  engine::LogCapture log;
  Start(Mission("BATTLE"));
  ASSERT_TRUE(guide->PathInProgress());
  std::vector<Steps> path;
  // Gathers just the steps. One that had no anchor entry would show up as NONE and break the
  // comparison with the list.
  for (const auto& step : guide->CurrentPath()) path.push_back(step.pivotIndicator.step);
  EXPECT_EQ(path, guide->_stepsToGeneratePathForMissionBattleFromZizeriz);
  EXPECT_TRUE(guide->HandShown());
  EXPECT_EQ(HandParent(), anchors[Steps::GO_TO_GLOBAL_VIEW]);
  const auto* rect = guide->Hand()->GetComponent<engine::ui::RectTransform>();
  // The 36 is the height of `_offsetChangeGameView` from the fixture. The hand is a child of the
  // button, so its position is the bare offset.
  EXPECT_EQ(rect->anchoredPosition3D.y, 36);
  EXPECT_TRUE(log.Contains("<color=green>Generate Path...</color> for mission 'BATTLE' from 'ZIZERIZ'"));
  EXPECT_TRUE(log.Contains("<color=blue>MissionIndicator</color> - <b>Show indicator</b> at GO_TO_GLOBAL_VIEW, index: 0"));
}

// While the first-time tutorial runs, its hands guide: a mission asks for no path, whoever
// asks (a story moment's dialog does as a room is built).
TEST_F(GuideTest, DuringTheTutorialAMissionGuidesNothing) {
  player->ChangeToZizerizView();
  player->SetFTUEWasCompleted(false);
  MissionDataProgress mission = Mission("BATTLE");
  // Both ways to ask are tried while the tutorial runs: the story's own event here and the usual
  // help event next.
  MissionsManager::OnAskForStoryMissionHelpAssistance.Invoke(mission);
  Start(mission);
  EXPECT_FALSE(guide->PathInProgress());
  EXPECT_FALSE(guide->HandShown());
  player->SetFTUEWasCompleted(true);
  // The same mission again, so the tutorial flag is the one thing that differs from the refused
  // ask.
  Start(mission);
  EXPECT_TRUE(guide->PathInProgress()) << "once it is over, the same ask is guided";
}

// Without an event battle, a "BATTLE_EVENT" mission tells the player and guides nothing.
TEST_F(GuideTest, AnEventMissionWithoutEventsGuidesNothing) {
  player->ChangeToZizerizView();
  // The fixture sets up no event battle, so the guide reports it once and makes no path: the path
  // is empty, not made and then stopped.
  Start(Mission("BATTLE_EVENT"));
  EXPECT_EQ(noEvents, 1);
  EXPECT_TRUE(guide->CurrentPath().empty());
  EXPECT_FALSE(guide->PathInProgress());
  EXPECT_FALSE(guide->HandShown());
}

// Each event against the step it waits for: moved on (to the index given), left as it was, or
// stopped.
TEST_F(GuideTest, EventsAdvanceLeaveOrStopThePath) {
  // Shared pointers, because the map holds its location's data in that form. One carries the
  // mission's location and the other does not.
  auto mine = std::make_shared<GlobalLocationData>();
  mine->UID = kMissionLocation;
  auto other = std::make_shared<GlobalLocationData>();
  other->UID = "global_location_3";
  // Asleep: only its data is read.
  engine::GameObject& mapObject = bed.engine.CreateObject("Map");
  mapObject.SetActive(false);
  auto& map = mapObject.AddComponent<MapGlobalLocation>();
  SlotCrateData bigSlot;
  bigSlot.Type = "big";
  SlotMarketData market;
  GlobalLocationData shown;
  PointLocationData point;
  point.UID = "local_point_7_4";
  PointLocationData otherPoint;
  otherPoint.UID = "local_point_7_2";
  // ADVANCED means in progress at index 1, KEPT in progress at index 0, and STOPPED no path and no
  // hand.
  enum class After { ADVANCED, KEPT, STOPPED };
  struct Case {
    const char* name;
    // A case that should advance needs a second step, as a path of one step is completed by its
    // event and then stops.
    StepList steps;
    std::string crate;
    std::function<void()> act;
    After after;
  };
  // The actions hold the test's locals by reference, so the table must not outlive them. A wrong
  // point or a crate slot of the wrong type stops the path, while another location's map leaves it
  // waiting. The market opened on its gold advances too, because the guide re-opens it on the
  // crates.
  const std::vector<Case> cases = {
      {"the world-view button", {Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE}, "",
       [] { GameEvents::OnSelectGlobalViewButton.Invoke(); }, After::ADVANCED},
      {"the shelter button at the world-view step", {Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE}, "",
       [] { GameEvents::OnSelectZizerizViewButton.Invoke(); }, After::STOPPED},
      {"the market on its rooms at the world-view step", {Steps::GO_TO_GLOBAL_VIEW}, "",
       [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES); }, After::STOPPED},
      {"the market on its crates", {Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT}, "",
       [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES); }, After::ADVANCED},
      {"the market on its gold", {Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT}, "",
       [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD); }, After::ADVANCED},
      {"another location's map", {Steps::ENTER_LOCATION, Steps::SELECT_LOCAL_POINT}, "",
       [&] {
         // One map object serves two cases, so each puts its own location in just before it fires
         // the event.
         map._data = other;
         GameEvents::OnLoadMapGlobalLocation.Invoke(map);
       },
       After::KEPT},
      {"the mission's map", {Steps::ENTER_LOCATION, Steps::SELECT_LOCAL_POINT}, "",
       [&] {
         map._data = mine;
         GameEvents::OnLoadMapGlobalLocation.Invoke(map);
       },
       After::ADVANCED},
      {"the mission's point", {Steps::SELECT_LOCAL_POINT, Steps::GO_TO_BATTLE}, "",
       [&] { GameEvents::OnOpenPreBattleDetails.Invoke(point); }, After::ADVANCED},
      {"another point", {Steps::SELECT_LOCAL_POINT, Steps::GO_TO_BATTLE}, "",
       [&] { GameEvents::OnOpenPreBattleDetails.Invoke(otherPoint); }, After::STOPPED},
      {"any crate slot for no crate type", {Steps::SELECT_CRATE_SLOT, Steps::GO_TO_BATTLE}, "",
       [&] { GameEvents::OnViewCrateInfo.Invoke(bigSlot); }, After::ADVANCED},
      {"the crate slot of its type", {Steps::SELECT_CRATE_SLOT, Steps::GO_TO_BATTLE}, "big",
       [&] { GameEvents::OnViewCrateInfo.Invoke(bigSlot); }, After::ADVANCED},
      {"a crate slot of another type", {Steps::SELECT_CRATE_SLOT, Steps::GO_TO_BATTLE}, "small",
       [&] { GameEvents::OnViewCrateInfo.Invoke(bigSlot); }, After::STOPPED},
      {"the air drop", {Steps::GO_TO_GLOBAL_VIEW}, "", [] { GameEvents::OnAirDropShowPopup.Invoke(); }, After::STOPPED},
      {"the missions pop-up", {Steps::GO_TO_GLOBAL_VIEW}, "", [] { MissionsEvents::OnOpenPopup.Invoke(); },
       After::STOPPED},
      {"the inventory", {Steps::GO_TO_GLOBAL_VIEW}, "", [] { InventoryEvents::OnOpen.Invoke(); }, After::STOPPED},
      {"the fragments", {Steps::GO_TO_GLOBAL_VIEW}, "", [] { FragmentsManager::OnOpenPopup.Invoke(); }, After::STOPPED},
      {"the PvP tutorial", {Steps::GO_TO_GLOBAL_VIEW}, "", [] { PvpEvents::PVPTutorialStarted.Invoke(); },
       After::STOPPED},
      {"a new event location", {Steps::GO_TO_GLOBAL_VIEW}, "", [&] { GameEvents::OnShowNewEventLocation.Invoke(shown); },
       After::STOPPED},
      {"the building mode", {Steps::GO_TO_GLOBAL_VIEW}, "", [&] { GameEvents::OnStartBuildingMode.Invoke(market); },
       After::STOPPED},
      {"a collection", {Steps::GO_TO_GLOBAL_VIEW}, "",
       [] { GameEvents::ZizerizModuleRecollection.Invoke("room", ZizerizModuleSettingData::ZizerizModuleResources::FOOD, 3); },
       After::STOPPED},
      {"an assistant's collection on the world view", {Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE}, "",
       [this] {
         // This is the event that stops the path in the case of a plain collection. Here the
         // screen is what differs: on the world view it leaves the path alone.
         player->ChangeToGlobalView();
         GameEvents::ZizerizModuleRecollection.Invoke("room", ZizerizModuleSettingData::ZizerizModuleResources::FOOD, 3);
       },
       After::KEPT},
      {"an assistant's collection on the shelter", {Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE}, "",
       [] {
         // The flag is up only during the call, which works because the guide hears the event
         // before Invoke returns. Left on, it would make later collections count as the
         // assistant's.
         RecollectionSource::assistant = true;
         GameEvents::ZizerizModuleRecollection.Invoke("room", ZizerizModuleSettingData::ZizerizModuleResources::FOOD, 3);
         RecollectionSource::assistant = false;
       },
       After::KEPT},
      {"a dweller's move", {Steps::GO_TO_GLOBAL_VIEW}, "",
       [] { GameEvents::MoveDwellerFromOneModuleToAnother.Invoke("d", "a", "b"); }, After::STOPPED},
      {"the backpack", {Steps::GO_TO_GLOBAL_VIEW}, "", [] { GameEvents::OnRecollectResourcesFromBackpack.Invoke(); },
       After::STOPPED},
      // A one-shot pointer moves the hand and leaves the path as it was.
      {"an upgrade pointer", {Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE}, "",
       [this] { GameEvents::OnAskForZizerizModuleUpgradeAssistance.Invoke(room); }, After::KEPT},
  };
  // One guide runs through all the cases without a reset. Each start replaces the path that the
  // case before left in progress.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    focuses.clear();
    StartWith(c.steps, Mission("OPEN_CRATE", c.crate));
    ASSERT_TRUE(guide->PathInProgress());
    c.act();
    // Goes just past the 0.35 s delay, so a next step has shown by now, and a hand that came back
    // after a stop would be seen as well.
    Step(0.36f);
    switch (c.after) {
      case After::ADVANCED:
        EXPECT_TRUE(guide->PathInProgress());
        EXPECT_EQ(guide->CurrentStepIndex(), 1);
        break;
      case After::KEPT:
        EXPECT_TRUE(guide->PathInProgress());
        EXPECT_EQ(guide->CurrentStepIndex(), 0);
        break;
      case After::STOPPED:
        EXPECT_FALSE(guide->PathInProgress());
        EXPECT_FALSE(guide->HandShown());
        break;
    }
  }
}

// The gold section re-opens on the crates, and the crates' opening moves the guide on to the
// slot of the mission's crate type.
TEST_F(GuideTest, TheMarketOpenedOnItsGoldReopensOnTheCrates) {
  StartWith({Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT}, Mission("OPEN_CRATE", "big"));
  EXPECT_EQ(HandParent(), anchors[Steps::GO_TO_CRATES]);
  GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
  // Both openings happen inside the one Invoke above, before any time passes: the player's on the
  // gold, then the guide's own on the crates.
  EXPECT_EQ(focuses, (std::vector<MarketFocusType>{MarketFocusType::GOLD, MarketFocusType::CRATES}));
  Step(0.36f);
  EXPECT_EQ(guide->CurrentStep(), Steps::SELECT_CRATE_SLOT);
  // One entry in the list also tells that the guide asked for the slot just once.
  EXPECT_EQ(crateTypes, std::vector<std::string>{"big"});
  EXPECT_EQ(HandParent(), crateSlot);
  EXPECT_TRUE(guide->HandShown());
}

// The tapped room moves the guide on when it is the room the hand pointed at: a gym mission
// names no room of its own, so its room is the gym.
TEST_F(GuideTest, TheRoomTheHandPointedAtMovesTheGuideOn) {
  // Each mission type is tried with its own room and with the other's, so a guide that took any
  // tapped room would fail two of the four rows.
  const struct {
    const char* type;
    const char* tapped;
    bool advances;
  } cases[] = {
      {"GYM", "zizeriz_module_gym", true},
      {"GYM", "zizeriz_module_vault", false},
      {"UPGRADE_ROOM", "zizeriz_module_vault", true},
      {"UPGRADE_ROOM", "zizeriz_module_gym", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " tapping " + c.tapped);
    player->ChangeToZizerizView();
    // Gym and upgrade missions share this list on the shelter. The second step is there to give
    // the path somewhere to move on to.
    guide->_stepsToGeneratePathForMissionUpgradeRoomFromZizeriz = {Steps::SELECT_ZIZERIZ_MODULE, Steps::GO_TO_BATTLE};
    MissionDataProgress mission = Mission(c.type);
    // With its own room emptied, a gym mission can match the tap only if the guide puts the gym in
    // by itself.
    if (std::string(c.type) == "GYM") mission.ZizerizModuleUID.clear();
    Start(mission);
    ASSERT_TRUE(guide->PathInProgress());
    // A new object with the same settings UID, so the guide has to match the room by its kind and
    // not by its address.
    ZizerizModuleData tapped;
    tapped.SettingsDataUID = c.tapped;
    GameEvents::OnSelectZizerizModule.Invoke(tapped);
    // Longer than both waits in play, the 0.35 s before the next step and the second that a
    // shelter's turn takes.
    Step(1.5f);
    EXPECT_EQ(guide->PathInProgress(), c.advances);
    if (c.advances) {
      EXPECT_EQ(guide->CurrentStep(), Steps::GO_TO_BATTLE);
    }
  }
}

// A room on another face: the shelter turns first, and the camera and the bubble come a
// second later; on the face shown they come at once.
TEST_F(GuideTest, ARoomOnAnotherFaceWaitsForTheTurn) {
  std::vector<int> turns;
  std::vector<std::string> focused;
  // These handlers write to locals of the test, so they are removed at its end and not left to the
  // fixture.
  GameEvents::OnRotateZizerizToColumn.Add(this, [&](int column) { turns.push_back(column); });
  GameEvents::OnMoveCameraToZizerizModule.Add(this, [&](ZizerizModuleData& r) { focused.push_back(r.SettingsDataUID); });
  guide->_upgradeRoomMessage = "Upgrade this room";
  guide->_stepsToGeneratePathForMissionUpgradeRoomFromZizeriz = {Steps::SELECT_ZIZERIZ_MODULE};
  // True when the bubble is active and also carries the room's message. It copes with a hand not
  // made yet, which counts as not shown.
  const auto bubbleShown = [this] {
    const engine::GameObject* bubble = guide->Hand() ? guide->Hand()->MessageContainer() : nullptr;
    return bubble && bubble->activeSelf() && guide->Hand()->Message()->text == "Upgrade this room";
  };

  player->ChangeToZizerizView();
  // Face 0 is showing and the room stands on face 2, so the guide has to ask for a turn to 2.
  player->CurrentZizerizColumn = 0;
  room.Column = 2;
  Start(Mission("UPGRADE_ROOM"));
  // The hand goes to the room's anchor at once; just the camera and the bubble wait for the turn.
  EXPECT_EQ(HandParent(), roomAnchor);
  EXPECT_EQ(turns, std::vector<int>{2});
  EXPECT_TRUE(focused.empty());
  // 0.9 s falls short of the second, and the 0.2 s added below makes 1.1 s and passes it.
  Step(0.9f);
  EXPECT_TRUE(focused.empty()) << "the camera moved before the turn's second";
  EXPECT_FALSE(bubbleShown());
  Step(0.2f);
  EXPECT_EQ(focused, std::vector<std::string>{"zizeriz_module_vault"});
  EXPECT_TRUE(bubbleShown());

  // The records are emptied and the room is put on face 0, the one showing. No time is stepped
  // after this start, so the camera and the bubble have to come within the call.
  turns.clear();
  focused.clear();
  room.Column = 0;
  Start(Mission("UPGRADE_ROOM"));
  EXPECT_TRUE(turns.empty());
  EXPECT_EQ(focused, std::vector<std::string>{"zizeriz_module_vault"});
  EXPECT_TRUE(bubbleShown());
  GameEvents::OnRotateZizerizToColumn.RemoveAll(this);
  GameEvents::OnMoveCameraToZizerizModule.RemoveAll(this);
}

// The next step shows exactly `_delayToShowIndicator` of game time after the event.
TEST_F(GuideTest, TheNextStepShowsAtItsDelay) {
  StartWith({Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE});
  GameEvents::OnSelectGlobalViewButton.Invoke();
  // The event hides the hand right away; the delay is spent with no hand on screen.
  EXPECT_FALSE(guide->HandShown());
  // 0.34 s is one hundredth short of the default delay, and the 0.01 s that follows brings the sum
  // to 0.35 s, where the hand has to show.
  Step(0.34f);
  EXPECT_FALSE(guide->HandShown()) << "shown before the delay";
  Step(0.01f);
  EXPECT_TRUE(guide->HandShown());
  EXPECT_EQ(HandParent(), anchors[Steps::GO_TO_BATTLE]);
  // The 12 comes from `_offsetPreBattle`. The same hand had 36 at the step before, so its offset
  // has to be set anew and not added up.
  EXPECT_EQ(guide->Hand()->GetComponent<engine::ui::RectTransform>()->anchoredPosition3D.y, 12);
}

// A step waiting to show belongs to its path: a stop or a new request meanwhile drops it.
TEST_F(GuideTest, AStopOrANewRequestDropsTheStepWaitingToShow) {
  StartWith({Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE});
  GameEvents::OnSelectGlobalViewButton.Invoke();
  Step(0.1f);
  // Comes 0.1 s into the wait. The 0.5 s after it runs well past the 0.35 s at which the dropped
  // step would have shown.
  InventoryEvents::OnOpen.Invoke();
  Step(0.5f);
  EXPECT_FALSE(guide->HandShown()) << "the stopped path's step showed";
  EXPECT_FALSE(guide->PathInProgress());

  // The second half replaces the waiting path instead of stopping it. The new path must stay at
  // index 0 with the hand on its own first button, not take over the old path's move to index 1.
  StartWith({Steps::GO_TO_GLOBAL_VIEW, Steps::GO_TO_BATTLE});
  GameEvents::OnSelectGlobalViewButton.Invoke();
  Step(0.1f);
  StartWith({Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT});
  Step(0.5f);
  EXPECT_EQ(guide->CurrentStepIndex(), 0);
  EXPECT_EQ(HandParent(), anchors[Steps::GO_TO_CRATES]) << "the replaced path's step showed";
}

// The last step done, the guide logs the completion and stops with the hand hidden.
TEST_F(GuideTest, ThePathEndsAfterItsLastStep) {
  StartWith({Steps::GO_TO_GLOBAL_VIEW});
  engine::LogCapture log;
  GameEvents::OnSelectGlobalViewButton.Invoke();
  // The completion comes after the same delay as a next step: the index has then gone past the end
  // of the one-step path.
  Step(0.36f);
  EXPECT_TRUE(log.Contains("<color>MissionIndicator - <b>Path Completed</b></color>"));
  EXPECT_TRUE(log.Contains("<b>MissionIndicator</b> Stop path progress"));
  EXPECT_FALSE(guide->PathInProgress());
  EXPECT_FALSE(guide->HandShown());
}

// A hand hanging under an anchor that goes is taken back under the guide's content, whole.
TEST_F(GuideTest, TheHandOutlivesItsAnchor) {
  // The hand ends up two levels below this object, under the crate button that is its child, so
  // the guide has to notice a parent further up going away.
  engine::GameObject& point = bed.engine.CreateObject("Point");
  point.AddComponent<engine::ui::RectTransform>();
  anchors[Steps::GO_TO_CRATES]->SetParent(&point);
  StartWith({Steps::GO_TO_CRATES, Steps::SELECT_CRATE_SLOT});
  ASSERT_EQ(HandParent(), anchors[Steps::GO_TO_CRATES]);
  // The object goes at the end of the frame, which leaves the guide the rest of that frame to take
  // its hand out.
  bed.engine.Destroy(point);
  Step(kFrame);
  // Stops the test here if the hand is gone, as the checks below read it.
  ASSERT_NE(guide->Hand(), nullptr) << "destroyed with its anchor";
  EXPECT_EQ(HandParent(), content);
  EXPECT_FALSE(guide->HandShown());
}

// A lost battle unloads the location map: a hand on one of its points stays with the guide.
TEST_F(GuideTest, TheHandOutlivesTheMapALostBattleUnloads) {
  auto mine = std::make_shared<GlobalLocationData>();
  mine->UID = kMissionLocation;
  // The name of the template registered below, from which the selected location's map is made.
  mine->InternalViewModel = "test/map";
  locations->SetLocations({mine});
  locations->GlobalLocationSelected = mine;
  bed.engine.RegisterTemplate("test/map", [](engine::GameObject& map) {
    engine::GameObject& pivot = map.engine().CreateObject("PointPivot");
    pivot.SetParent(&map);
    pivot.AddComponent<engine::ui::RectTransform>();
  });
  // A stand-alone scene with little more than the manager. It uses its own root as the container,
  // so the map and its pivot unload together with the scene.
  bed.engine.RegisterScene(7, InternalViewManager::kScene, [](engine::Engine& e) {
    engine::GameObject& root = e.CreateObject("InternalViewManager");
    auto& manager = root.AddComponent<InternalViewManager>();
    manager._mapContainer = root.ref();
  });
  bed.engine.LoadScene(InternalViewManager::kScene, engine::LoadSceneMode::Additive);
  // Gives the scene time to load and the manager time to make the map; finding the pivot below
  // proves that both have happened.
  Step(kFrame);
  Step(kFrame);
  engine::GameObject* pivot = bed.engine.Find("PointPivot");
  ASSERT_NE(pivot, nullptr);
  // The crate step's slot stands on the map here, as a point's pivot would.
  crateSlot = pivot;
  // The hook reads `crateSlot` when the step is shown, so the hand now hangs inside the map's
  // scene.
  StartWith({Steps::SELECT_CRATE_SLOT, Steps::GO_TO_BATTLE});
  ASSERT_EQ(HandParent(), pivot);
  PointLocationData fought;
  // The `false` tells that the battle was lost. The unloading is not done within the call, hence
  // the two frames after it.
  GameEvents::BackFromBattle.Invoke(fought, false);
  Step(kFrame);
  Step(kFrame);
  // Without this check the hand might have lived on simply because the map was never unloaded.
  ASSERT_FALSE(bed.engine.GetSceneByName(InternalViewManager::kScene).has_value()) << "the map stays";
  ASSERT_NE(guide->Hand(), nullptr) << "unloaded with the map";
  EXPECT_EQ(HandParent(), content);
  EXPECT_FALSE(guide->HandShown());
}

// The data file's lists and anchors' steps, and a clear error for a bad one.
TEST_F(GuideTest, TheDataFileGivesTheListsAndTheAnchorsSteps) {
  // Reads the data file that the game itself ships in its data folder, so an edit there can fail
  // this test.
  const MissionIndicator::Data data = MissionIndicator::LoadData(std::string(BURROW_DATA_DIR) + "/world/mission_guide.json");
  // A new guide, since the fixture's already holds the same battle list set by hand and could not
  // show that the data supplied it.
  MissionIndicator& fresh = bed.engine.CreateObject("Fresh").AddComponent<MissionIndicator>();
  fresh.ApplyData(data);
  EXPECT_EQ(fresh._stepsToGeneratePathForMissionBattleFromZizeriz,
            (StepList{Steps::GO_TO_GLOBAL_VIEW, Steps::ENTER_LOCATION, Steps::SELECT_LOCAL_POINT, Steps::GO_TO_BATTLE}));
  // Every listed step has an anchor entry: none enters a path as NONE.
  for (const auto& [name, steps] : data.lists) {
    for (Steps step : steps) {
      SCOPED_TRACE(name + " " + MissionIndicator::StepName(step));
      EXPECT_NE(std::find(data.pivots.begin(), data.pivots.end(), step), data.pivots.end());
    }
  }
  MissionIndicator::Data bad;
  // The name alone is wrong here; even an empty list under an unknown name has to be refused and
  // not passed over.
  bad.lists["BattleFromNowhere"] = {};
  EXPECT_THROW(fresh.ApplyData(bad), std::runtime_error);
  // A missing file is reported with the same kind of exception as a wrong list name.
  EXPECT_THROW(MissionIndicator::LoadData(std::string(BURROW_DATA_DIR) + "/world/no_such_file.json"), std::runtime_error);
}

}  // namespace
}  // namespace burrow
