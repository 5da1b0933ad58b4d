// The world view's locations: what each shows for its state, what a tap does, the PvP lock,
// unlocks, the main path, the event countdown, and the labels and markers beside them.

#include "world/map/GlobalLocation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/records/GlobalLocationData.h"
#include "backend/records/PointLocationData.h"
#include "core/CameraControllerEvents.h"
#include "core/GameEvents.h"
#include "core/signin/TitleData.h"
#include "dwellers/SquadTeamUnitsManager.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "player/InventoryEvents.h"
#include "player/PlayerData.h"
#include "player/TutorialState.h"
#include "ui/ftue/FTUEElementListener.h"
#include "world/map/GlobalLocationHUD.h"
#include "world/map/GlobalLocationsManager.h"
#include "world/map/WorldViewHooks.h"

namespace burrow {
namespace {

// Points: 'c' a completed main point, 'o' an open main point, 's' a side point, 'S' a
// completed side point.
std::shared_ptr<GlobalLocationData> Location(const std::string& uid, const std::string& points, bool locked = false) {
  // Each letter sets two independent flags: 'S' is completed without being main story, and 's'
  // leaves both false. Point UIDs follow the position, so the second point of "global_location_4"
  // is "local_point_global_location_4_1".
  auto data = std::make_shared<GlobalLocationData>();
  data->UID = uid;
  data->LocationName = "Name " + uid;
  data->IsLocked = locked;
  for (size_t i = 0; i < points.size(); ++i) {
    auto p = std::make_shared<PointLocationData>();
    p->UID = "local_point_" + uid + "_" + std::to_string(i);
    p->IsMainStory = points[i] == 'c' || points[i] == 'o';
    p->WasCompleted = points[i] == 'c' || points[i] == 'S';
    data->PointLocations.push_back(p);
  }
  return data;
}

const engine::Color kDone{0, 1, 0, 1};
const engine::Color kNotDone{1, 0, 0, 1};

// Builds a small world around one engine: player data, map manager, a squad of one, the templates
// for labels and models, and the unlock pop-up. Hooks and events append a line to the log, so a
// test compares both what happened and in which order.
struct GlobalLocationTest : ::testing::Test {
  // Declared first because the members below are created through it, and destroyed last for the
  // same reason. The manual clock moves when a test steps it, which keeps the countdown and delay
  // tests independent of real time.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData& player = engine.CreateObject("PlayerData").AddComponent<PlayerData>();
  GlobalLocationsManager& map = engine.CreateObject("Map").AddComponent<GlobalLocationsManager>();
  SquadTeamUnitsManager& squad = engine.CreateObject("Squad").AddComponent<SquadTeamUnitsManager>();
  GlobalLocationUnlockedPopup* popup = nullptr;
  std::vector<std::string> log;

  GlobalLocationTest() {
    // The tutorial's gate would hold taps back, so it is off by default; the tutorial tests turn
    // it on.
    player.SetFTUEWasCompleted(true);
    // An empty squad would end a tap before the location's lock is even looked at, so the default
    // squad has one unit.
    squad.allUnits.push_back(std::make_shared<UnitInfoData>());
    engine.RegisterTemplate("label", [](engine::GameObject& root) {
      root.AddComponent<engine::ui::RectTransform>();
      auto& canvas = root.AddComponent<engine::ui::Canvas>();
      engine::GameObject& name = root.engine().CreateObject("Name");
      name.SetParent(&root);
      name.AddComponent<engine::ui::RectTransform>();
      auto& text = name.AddComponent<engine::ui::Text>();
      engine::GameObject& pvp = root.engine().CreateObject("Pvp");
      pvp.SetParent(&root);
      // The root is inactive while the label is added and wired, so that its Awake runs at the
      // activation below with the references in place.
      root.SetActive(false);
      auto& hud = root.AddComponent<GlobalLocationHUD>();
      hud._canvas = canvas.refAs<engine::ui::Canvas>();
      hud._canvasGroup = root.AddComponent<engine::ui::CanvasGroup>().refAs<engine::ui::CanvasGroup>();
      hud._txtName = text.refAs<engine::ui::Text>();
      hud._pvpIcon = pvp.ref();
      hud._content = root.ref();
      root.SetActive(true);
    });
    engine.RegisterTemplate("model", [](engine::GameObject& root) {
      engine::GameObject& flag = root.engine().CreateObject("Flag");
      flag.SetParent(&root);
      root.AddComponent<CBuildingAnimationController>()._objectsToEnable.push_back(flag.ref());
    });
    engine::GameObject& p = engine.CreateObject("Unlocked");
    auto& canvas = p.AddComponent<engine::ui::Canvas>();
    // Awake closes the pop-up through _canvas, so the object has to stay inactive until that
    // reference is set.
    p.SetActive(false);
    popup = &p.AddComponent<GlobalLocationUnlockedPopup>();
    popup->_canvas = canvas.refAs<engine::ui::Canvas>();
    popup->_txtName = p.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    p.SetActive(true);

    WorldViewHooks::playSound = [this](Sfx sfx) { log.push_back("sound " + std::to_string(static_cast<int>(sfx))); };
    WorldViewHooks::fadeScreen = [this] { log.push_back("fade"); };
    WorldViewHooks::openPvpScreen = [this] { log.push_back("pvp screen"); };
    GameEvents::EnterGlobalLocation.Add(this, [this](const std::string& uid) { log.push_back("enter " + uid); });
    GameEvents::OnExplorerTeamEmpty.Add(this, [this] { log.push_back("squad empty"); });
    GameEvents::OnSelectedGlobalLocationLocked.Add(this, [this](GlobalLocationData& l) { log.push_back("locked " + l.UID); });
    GameEvents::OnEnterZizerizFromGlobalLocation.Add(this, [this] { log.push_back("shelter"); });
    GameEvents::OnChangeGameView.Add(this, [this] { log.push_back("change view"); });
    // Registered after the pop-up woke and registered its own handler. The unlock test expects
    // that order in the log: the pop-up's sound first, then this line.
    GameEvents::OnGlobalLocationUnlocked.Add(this, [this](GlobalLocationData& l) { log.push_back("unlocked " + l.UID); });
    GameEvents::OnGlobalLocationMainPathCompleted.Add(this, [this](const std::string& uid) { log.push_back("path " + uid); });
  }
  // The events and hooks are static and outlive the fixture, while their handlers hold its address
  // or a test's locals. Whatever stayed registered here would run in the next test on objects that
  // are gone.
  ~GlobalLocationTest() override {
    for (auto* e : {&GameEvents::OnExplorerTeamEmpty, &GameEvents::OnEnterZizerizFromGlobalLocation, &GameEvents::OnChangeGameView}) {
      e->RemoveAll(this);
    }
    GameEvents::EnterGlobalLocation.RemoveAll(this);
    GameEvents::OnSelectedGlobalLocationLocked.RemoveAll(this);
    GameEvents::OnGlobalLocationUnlocked.RemoveAll(this);
    GameEvents::OnGlobalLocationMainPathCompleted.RemoveAll(this);
    WorldViewHooks::playSound = {};
    WorldViewHooks::fadeScreen = {};
    WorldViewHooks::openPvpScreen = {};
    WorldViewHooks::marketOpen = {};
    WorldViewHooks::pvpScreenOpen = {};
    WorldViewHooks::eventSecondsLeft = {};
    TitleData::globalLocations = {};
  }

  // Plain pointers to objects the engine owns, valid while the fixture lives. progress is null
  // when the location was made without a progress icon.
  struct Parts {
    GlobalLocation* location;
    engine::GameObject* lock;
    engine::GameObject* selection;
    engine::GameObject* button;
    engine::GameObject* pointer;
    engine::ui::Text* name;
    engine::ui::Image* progress;
    CBuildingAnimationController* animations;
  };
  // Builds a location the way a scene would: an inactive object, its children, the references,
  // then the activation that wakes it. Start has not run on return, so a test that needs Hud()
  // must run a frame first. data may be null, for a location without a record.
  Parts Make(std::shared_ptr<GlobalLocationData> data, bool withProgressIcon = true) {
    engine::GameObject& o = engine.CreateObject("Location");
    o.SetActive(false);
    auto child = [&](const char* name) -> engine::GameObject& {
      engine::GameObject& c = engine.CreateObject(name);
      c.SetParent(&o);
      return c;
    };
    Parts parts{};
    parts.lock = &child("Lock");
    parts.selection = &child("Selection");
    parts.button = &child("Button");
    parts.pointer = &child("Pointer");
    parts.pointer->SetActive(false);
    parts.name = &child("Name").AddComponent<engine::ui::Text>();
    engine::GameObject& animated = child("Model");
    parts.animations = &animated.AddComponent<CBuildingAnimationController>();
    auto& g = o.AddComponent<GlobalLocation>();
    g._data = std::move(data);
    g._imgLocked = parts.lock->ref();
    g._enableSelection = parts.selection->ref();
    g._btnSelection = parts.button->ref();
    g._FTUEIndicator = parts.pointer->ref();
    g._txtName = parts.name->refAs<engine::ui::Text>();
    if (withProgressIcon) {
      parts.progress = &child("Progress").AddComponent<engine::ui::Image>();
      g._iconProgress = parts.progress->refAs<engine::ui::Image>();
    }
    g._colorProgressCompleted = kDone;
    g._colorProgressIncompleted = kNotDone;
    g._hudTemplate = "label";
    o.AddComponent<FTUEUseAllowed>();
    parts.location = &g;
    o.SetActive(true);
    // The model of the scene stands in for an instantiated one.
    return parts;
  }
  void WorldView() { player.ChangeToGlobalView(); }
  void Shelter() { player.ChangeToZizerizView(); }
  // Joins the entries with "; " and empties the log, so each call covers what happened since the
  // one before. Tests also call it without using the result, to discard what the setup logged. Two
  // entries "fade" and "enter x" come back as "fade; enter x".
  std::string Log() {
    std::string all;
    for (const auto& l : log) all += (all.empty() ? "" : "; ") + l;
    log.clear();
    return all;
  }
  static std::string Sound(Sfx sfx) { return "sound " + std::to_string(static_cast<int>(sfx)); }
};

// Runs UpdateInformation on one location per row. The name's numbers are completed main points
// over all points, so "cSo" reads (1/3): the completed side point adds to the total and not to the
// first number.
TEST_F(GlobalLocationTest, TheInformationFollowsTheLocationsState) {
  struct Case {
    const char* what;
    std::string points;
    bool locked;
    bool progressIcon;
    std::string name;
    bool selectionShown;
    engine::Color colour;
  } cases[] = {
      {"locked: the plain name", "co", true, true, "Name global_location_4", false, kNotDone},
      {"two main of three done, one side open", "ccs", false, true,
       "Name global_location_4 <color=#EFCD30><size=100>(2/3)</size></color>", true, kNotDone},
      {"a completed side point does not count", "cSo", false, true,
       "Name global_location_4 <color=#EFCD30><size=100>(1/3)</size></color>", true, kNotDone},
      {"every point done", "cc", false, true, "Name global_location_4 <color=#EFCD30><size=100>(2/2)</size></color>",
       true, kDone},
      {"without a progress icon the name is plain", "co", false, false, "Name global_location_4", true, kDone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Parts parts = Make(Location("global_location_4", c.points, c.locked), c.progressIcon);
    parts.location->UpdateInformation();
    EXPECT_EQ(parts.name->text, c.name);
    // Without the icon progress is null, so the selection and colour in that row are not compared.
    if (c.progressIcon) {
      EXPECT_EQ(parts.selection->activeSelf(), c.selectionShown);
      EXPECT_EQ(parts.progress->color, c.colour);
    }
  }

  // A location without a record empties an old name and hides its progress icon and selection
  // instead of keeping what it showed.
  Parts none = Make(nullptr);
  none.name->text = "old";
  none.location->UpdateInformation();
  EXPECT_EQ(none.name->text, "");
  EXPECT_FALSE(none.progress->gameObject().activeSelf());
  EXPECT_FALSE(none.selection->activeSelf());
}

// The PvP location's lock comes from a point of another location that the title data names, and is
// worked out again when the world view opens. The steps run on one location in sequence, so each
// starts from the lock the step before left.
TEST_F(GlobalLocationTest, ThePvpLocationsLockAndAnimationsFollowItsUnlockingPointAtEachReturnToTheWorldView) {
  auto raid = Location("global_location_3", "ccco");
  // The helper named this point "local_point_global_location_3_2"; it is renamed to the UID the
  // title data gives below, and opened again so the PvP location starts locked.
  raid->PointLocations[2]->UID = "local_point_3_2";
  raid->PointLocations[2]->WasCompleted = false;
  map.SetLocations({raid});
  titledata::PvpLocation pvp;
  pvp.uid = "pvp_location_1";
  pvp.globalLocationWhenUnlock = "global_location_3";
  pvp.localPointWhenUnlock = "local_point_3_2";
  TitleData::globalLocations.pvpLocations = {pvp};
  // The record starts unlocked, while the first step expects it locked: the title data decides,
  // not the stored value.
  auto data = Location("pvp_location_1", "", false);
  data->Model = "model";
  Parts parts = Make(data);
  ASSERT_NE(parts.location->Model(), nullptr);
  parts.animations = parts.location->Model()->GetComponent<CBuildingAnimationController>();
  ASSERT_NE(parts.animations, nullptr);

  struct Step {
    const char* what;
    bool won;
    bool toWorldView;
    bool locked;
  } steps[] = {
      {"at first", false, true, true},
      {"won, still on the shelter", true, false, true},
      {"won, back on the world view", true, true, false},
      {"the point undone: locked again at the next return", false, true, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    // The point changes before the screen does, because the lock is read at the change. The second
    // step wins the point on the shelter and still expects the location to be locked.
    raid->PointLocations[2]->WasCompleted = s.won;
    if (s.toWorldView) {
      WorldView();
    } else {
      Shelter();
    }
    EXPECT_EQ(data->IsLocked, s.locked);
    EXPECT_EQ(parts.lock->activeSelf(), s.locked);
    EXPECT_EQ(parts.animations->State(), !s.locked);
    EXPECT_EQ(parts.animations->_objectsToEnable.front()->activeSelf(), !s.locked);
  }
  // Tapped while locked it reports the lock; open, it opens the PvP screen and no location is selected.
  data->IsLocked = true;
  // A location is selected beforehand so that the null check at the end means the selection was
  // cleared, not that it was never set.
  map.GlobalLocationSelected = raid;
  parts.location->ClickSelection();
  EXPECT_EQ(Log(), Sound(Sfx::ENTER_LOCATION) + "; locked pvp_location_1");
  data->IsLocked = false;
  parts.location->ClickSelection();
  EXPECT_EQ(Log(), Sound(Sfx::ENTER_LOCATION) + "; pvp screen");
  EXPECT_EQ(map.GlobalLocationSelected, nullptr);
}

// The rows pin the order in which a tap is checked: an open market or PvP screen stops it before
// the sound; the screen, the squad and the lock are tested after it, the squad before the lock.
// The shelter row passes with an empty squad and from another screen, as neither holds back going
// home.
TEST_F(GlobalLocationTest, ATapDoesWhatTheScreenTheSquadAndTheLockAllow) {
  struct Case {
    const char* what;
    bool worldView;
    bool market;
    bool pvpScreen;
    bool squadEmpty;
    bool locked;
    std::string uid;
    std::string log;
    bool selected;
  } cases[] = {
      {"off the world view: only the sound", false, false, false, false, false, "global_location_0",
       Sound(Sfx::ENTER_LOCATION), false},
      {"market open: nothing", true, true, false, false, false, "global_location_0", "", false},
      {"PvP screen open: nothing", true, false, true, false, false, "global_location_0", "", false},
      {"empty squad at a locked location: only the empty squad", true, false, false, true, true, "global_location_0",
       Sound(Sfx::ENTER_LOCATION) + "; squad empty", false},
      {"locked", true, false, false, false, true, "global_location_0",
       Sound(Sfx::ENTER_LOCATION) + "; locked global_location_0", false},
      {"open: selected, faded, entered", true, false, false, false, false, "global_location_0",
       Sound(Sfx::ENTER_LOCATION) + "; fade; enter global_location_0", true},
      {"the shelter, from any screen", false, false, false, true, false, "zizeriz",
       Sound(Sfx::ENTER_LOCATION) + "; shelter; change view", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.worldView) {
      WorldView();
    } else {
      Shelter();
    }
    // The lambdas refer to the current row; the next pass replaces them and the fixture's
    // destructor clears the last pair.
    WorldViewHooks::marketOpen = [&] { return c.market; };
    WorldViewHooks::pvpScreenOpen = [&] { return c.pvpScreen; };
    // After the empty-squad row, growing back to one adds a null unit. The later rows still expect
    // a squad that is not empty, so the count matters here and not the unit.
    squad.allUnits.resize(c.squadEmpty ? 0 : 1);
    auto data = Location(c.uid, "co", c.locked);
    map.GlobalLocationSelected = nullptr;
    Parts parts = Make(data);
    Log();
    parts.location->ClickSelection();
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(map.GlobalLocationSelected == data, c.selected);
  }
}

TEST_F(GlobalLocationTest, APressAndReleaseTapsALocationADragBetweenThemDoesNot) {
  WorldView();
  Parts parts = Make(Location("global_location_0", "o"));
  Log();
  parts.location->Press();
  // The drag has already stopped when the release comes, so it is a drag since the press that
  // counts and not whether one is still going on.
  CameraControllerEvents::OnWorldViewStartDragging.Invoke();
  CameraControllerEvents::OnWorldViewStopDragging.Invoke();
  parts.location->ReleaseSelection();
  EXPECT_EQ(Log(), "") << "a drag";
  CameraControllerEvents::OnWorldViewStartDragging.Invoke();  // a drag before the press counts not
  CameraControllerEvents::OnWorldViewStopDragging.Invoke();
  parts.location->Press();
  parts.location->ReleaseSelection();
  EXPECT_EQ(Log(), Sound(Sfx::ENTER_LOCATION) + "; fade; enter global_location_0");
  parts.location->ReleaseSelection();
  EXPECT_EQ(Log(), "") << "a release without its press";
}

TEST_F(GlobalLocationTest, TheTutorialsGateHoldsTapsBackAndItsOperationsPickOneLocation) {
  WorldView();
  // Puts the tutorial in force. With no step allowed, a tap ends before the sound, unlike the
  // later tap on the shelter.
  player.SetFTUEWasCompleted(false);
  Parts first = Make(Location("global_location_0", "o"));
  Parts forest = Make(Location("global_location_1", "o"));
  Parts shelter = Make(Location("zizeriz", ""));
  Log();
  first.location->ClickSelection();
  EXPECT_EQ(Log(), "") << "no step allows it";

  struct Case {
    const char* what;
    void (GlobalLocation::*operation)();
    std::vector<bool> buttons, pointers, states;  // first, forest, shelter
  } cases[] = {
      {"select the first", &GlobalLocation::FTUEEnableSelectionFirstGlobalLocation, {true, false, false},
       {true, false, false}, {true, false, false}},
      {"select the forest", &GlobalLocation::FTUEEnableSelectionForest, {false, true, false}, {false, true, false},
       {false, true, false}},
      {"enter the first", &GlobalLocation::FTUEEnableEnterFirstGlobalLocation, {true, false, false},
       {true, false, false}, {true, false, false}},
      {"select the shelter", &GlobalLocation::FTUEEnableSelectionZizerizGlobalLocation, {false, false, true},
       {false, false, true}, {false, false, true}},
      {"reset", &GlobalLocation::FTUEResetState, {true, true, true}, {false, false, false}, {false, false, false}},
  };
  const Parts* all[] = {&first, &forest, &shelter};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts from the reset state; otherwise the buttons and pointers of the row before
    // could still show.
    for (const Parts* p : all) p->location->FTUEResetState();
    // Each operation is called on the three locations alike, and each location answers by its own
    // UID. Selecting the forest therefore also switches off the other two buttons.
    for (const Parts* p : all) (p->location->*c.operation)();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(all[i]->button->activeSelf(), c.buttons[i]) << i;
      EXPECT_EQ(all[i]->pointer->activeSelf(), c.pointers[i]) << i;
      EXPECT_EQ(all[i]->location->FtueState(), c.states[i]) << i;
    }
  }
  // Outside the tutorial's state the shelter is not entered while the tutorial runs.
  shelter.location->FTUEResetState();
  // Allowing NONE lets the tap through the gate, and the sound shows that it passed. The shelter's
  // own test of the tutorial state, cleared by the reset above, then stops it.
  shelter.location->GetComponent<FTUEUseAllowed>()->_stepsAllowed = {FTUEStep::NONE};
  shelter.location->ClickSelection();
  EXPECT_EQ(Log(), Sound(Sfx::ENTER_LOCATION));
  GameEvents::OnFTUEStepWasCompleted.Invoke();
}

// A tap enters at once: the travel and entering steps after a selection are answered by the
// guided location's map loading, or at once when that map already shows.
TEST_F(GlobalLocationTest, TheEnterStepsAreAnsweredByTheGuidedLocationsMapShowing) {
  WorldView();
  player.SetFTUEWasCompleted(false);
  // Kept apart from Make because the test later selects this record, which is how a finished
  // loading is matched to its location.
  auto cityData = Location("global_location_0", "o");
  Parts city = Make(cityData);
  Parts forest = Make(Location("global_location_1", "o"));
  using S = FTUEStep;
  // Both locations listen for both steps with the same operation, yet the operation accepts the
  // city's UID alone. The forest must therefore neither enable its button nor report, which the
  // count of one below would reveal.
  for (const Parts* p : {&city, &forest}) {
    std::vector<FTUEElementListener::FTUEEvent> rows;
    for (S step : {S::SELECT_RUN_FIRST_TIME, S::SELECT_ENTER_FIRST_TIME}) {
      rows.push_back(FTUEElementListener::Row(step, *p->location, &GlobalLocation::FTUEEnableEnterFirstGlobalLocation));
    }
    FTUEElementListener::Add(*p->location, std::move(rows), &GlobalLocation::FTUEDisableSelection, nullptr);
  }
  // The handler below refers to this local, so it is removed at the end of the test; the fixture's
  // destructor does not cover that event.
  int completed = 0;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&] { ++completed; });
  auto step = [&](S s) {
    // A step is answered in later frames, so three are run before anything is checked.
    TutorialState::OnStepApplied.Invoke(s);
    for (int i = 0; i < 3; ++i) engine.Frame();
  };

  step(S::SELECT_RUN_FIRST_TIME);
  EXPECT_EQ(completed, 0) << "the map is not open yet";
  EXPECT_TRUE(city.button->activeSelf()) << "its pad takes the tap that enters";
  EXPECT_FALSE(forest.button->activeSelf());
  GameEvents::OnLoadingInternalViewHasFinished.Invoke();
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(completed, 0) << "another location's map";
  map.GlobalLocationSelected = cityData;
  GameEvents::OnLoadingInternalViewHasFinished.Invoke();
  EXPECT_EQ(completed, 0) << "the report waits a frame, for the map's own elements to wake";
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(completed, 1) << "the city's map loaded: one report, the city's";

  TutorialState::OnStepApplied.Invoke(S::SELECT_ENTER_FIRST_TIME);
  EXPECT_EQ(completed, 1) << "not inside the step's own call";
  engine.Frame();
  engine.Frame();
  EXPECT_EQ(completed, 2) << "its map already shows";

  // Returning to the world view ends the map's open state, so the same step now waits for a
  // loading again and the count stays.
  WorldView();  // the map has closed
  step(S::SELECT_ENTER_FIRST_TIME);
  EXPECT_EQ(completed, 2);
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

// The tap on the shelter orders the squad home; the run home is the next step, a moment later.
TEST_F(GlobalLocationTest, TheShelterTapAnswersItsStepAndTheRunHomeASecondLater) {
  WorldView();
  player.SetFTUEWasCompleted(false);
  Parts shelter = Make(Location("zizeriz", ""));
  using S = FTUEStep;
  std::vector<FTUEElementListener::FTUEEvent> rows;
  // The same operation serves both steps: the first is answered by the tap, the second by time
  // alone.
  for (S step : {S::SELECT_ZIZERIZ_TO_TRAVEL_BACK, S::SELECT_RUN_SECOND_TIME}) {
    rows.push_back(FTUEElementListener::Row(step, *shelter.location, &GlobalLocation::FTUEEnableSelectionZizerizGlobalLocation));
  }
  FTUEElementListener::Add(*shelter.location, std::move(rows), &GlobalLocation::FTUEDisableSelection, nullptr);
  shelter.location->GetComponent<FTUEUseAllowed>()->_stepsAllowed = {S::NONE};  // no tutorial manager here
  std::vector<int> completed;
  GameEvents::OnFTUEStepWasCompleted.Add(this, [&] { completed.push_back(1); });
  TutorialState::OnStepApplied.Invoke(S::SELECT_ZIZERIZ_TO_TRAVEL_BACK);
  shelter.location->ClickSelection();
  EXPECT_EQ(completed.size(), 1u) << "the tap";
  TutorialState::OnStepApplied.Invoke(S::SELECT_RUN_SECOND_TIME);
  // 30 frames of 0.03 s make 0.9 s, just short of the second; the 10 frames after them bring it to
  // 1.2 s.
  engine.StepFrames(30, 0.03);
  EXPECT_EQ(completed.size(), 1u) << "not before the moment has passed";
  engine.StepFrames(10, 0.03);
  EXPECT_EQ(completed.size(), 2u) << "the run home";
  GameEvents::OnFTUEStepWasCompleted.RemoveAll(this);
}

TEST_F(GlobalLocationTest, AnUnlockOpensThePopUpAndShowsTheLabelARepairedOneDoesNeither) {
  WorldView();
  auto found = Location("global_location_5", "oo", true);
  auto repaired = Location("global_location_6", "oo", true);
  Parts a = Make(found), b = Make(repaired);
  engine.Frame();  // labels are made when the locations start
  ASSERT_NE(a.location->Hud(), nullptr);
  EXPECT_FALSE(a.location->Hud()->Shown()) << "a locked location's label is hidden";
  Log();

  // One event drives the chain: the location clears its lock, rewrites its name with (0/2), shows
  // the label and announces the unlock, which opens the pop-up.
  GameEvents::OnNewGlobalLocationUnlocked.Invoke(*found);
  EXPECT_FALSE(found->IsLocked);
  EXPECT_FALSE(a.lock->activeSelf());
  EXPECT_EQ(a.name->text, "Name global_location_5 <color=#EFCD30><size=100>(0/2)</size></color>");
  EXPECT_TRUE(a.location->Hud()->Shown());
  EXPECT_EQ(Log(), Sound(Sfx::NEW_LOCATION_UNLOCK) + "; unlocked global_location_5");
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_EQ(popup->_txtName->text, "Name global_location_5");
  EXPECT_TRUE(repaired->IsLocked) << "only the named location unlocks";

  GlobalLocationData* shown = nullptr;
  GameEvents::OnShowNewEventLocation.Add(this, [&](GlobalLocationData& l) { shown = &l; });
  popup->ShowMe();
  GameEvents::OnShowNewEventLocation.RemoveAll(this);
  EXPECT_EQ(shown, found.get());
  EXPECT_FALSE(popup->IsOpen());

  GameEvents::OnMissingGlobalLocationUnlocked.Invoke(*repaired);
  EXPECT_FALSE(repaired->IsLocked);
  EXPECT_FALSE(b.lock->activeSelf());
  EXPECT_EQ(Log(), "") << "no pop-up";
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(b.location->Hud()->Shown());
}

TEST_F(GlobalLocationTest, TheMainPathIsCompletedOnceForTheSelectedLocationWhateverTheBattlesOutcome) {
  // The open side point does not hold the main path back: two of two main points are done.
  auto done = Location("global_location_0", "ccs");
  auto other = Location("global_location_1", "cc");
  Make(done);
  // Complete as well, so the selection is the sole reason it is left alone.
  Make(other);
  PointLocationData& point = *done->PointLocations[0];
  map.GlobalLocationSelected = done;
  // The player data's own handler goes back to the shelter first.
  GameEvents::BackFromBattle.Invoke(point, false);
  EXPECT_EQ(Log(), "change view; path global_location_0");
  EXPECT_TRUE(done->BattlesWereCompleted);
  EXPECT_FALSE(other->BattlesWereCompleted) << "not the selected location";
  // BattlesWereCompleted is set by now, so the path is not announced a second time; the change of
  // view still happens.
  GameEvents::BackFromBattle.Invoke(point, true);
  EXPECT_EQ(Log(), "change view") << "once";

  // The point passed to the event is completed, but the second main point is still open, so no
  // path is announced.
  auto open = Location("global_location_2", "co");
  Make(open);
  map.GlobalLocationSelected = open;
  GameEvents::BackFromBattle.Invoke(*open->PointLocations[0], true);
  EXPECT_EQ(Log(), "change view") << "a main point still open";
}

TEST_F(GlobalLocationTest, TheEventCountdownNeverShowsANegativeTime) {
  WorldView();
  auto event = Location("global_location_2", "o");
  event->IsEvent = true;
  event->WasStarted = true;
  // 3600 + 60 + 1 seconds, so each field of the clock reads 01.
  event->EventTimeDuration = 3661;
  Parts parts = Make(event);
  engine::GameObject& timer = engine.CreateObject("Timer");
  timer.SetParent(&parts.location->gameObject());
  parts.location->_txtEventTimer = timer.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  engine.Frame();
  GameEvents::OnScoutingEventHasStarted.Invoke(*event);
  EXPECT_EQ(parts.location->_txtEventTimer->text, "01:01:01");
  EXPECT_TRUE(parts.location->Hud()->Shown());
  // The label's template has no timer text, so the countdown also has to run with that reference
  // empty.
  EXPECT_EQ(parts.location->Hud()->_txtEventTimer, nullptr);

  GameEvents::OnGlobalLocationEventResumed.Invoke("global_location_2", 2);
  struct Step {
    double seconds;
    std::string text;
  } steps[] = {{1.5, "00:00:00"}, {1.0, "00:00:00"}, {5.0, "00:00:00"}};
  EXPECT_EQ(parts.location->_txtEventTimer->text, "00:00:02");
  // 2 - 1.5 leaves 0.5, which the clock rounds down to zero before the time is used up.
  engine.Step(1.5);
  EXPECT_EQ(parts.location->_txtEventTimer->text, "00:00:00");
  EXPECT_NEAR(parts.location->CurrentEventTime(), 0.5f, 0.05f);
  // The first of these steps takes 1.5 s from the 0.5 left. The time is held at zero instead of
  // going to -1, and stays there for the next two.
  for (const Step& s : steps) {
    engine.Step(s.seconds);
    EXPECT_GE(parts.location->CurrentEventTime(), 0);
    EXPECT_EQ(parts.location->_txtEventTimer->text, s.text);
  }
  // The invasions' own time below zero ends the countdown.
  WorldViewHooks::eventSecondsLeft = [](const std::string&) { return std::optional<float>(-4); };
  engine.Step(0.1);
  // The -4 from the hook closes the countdown: the flag is off, the timer object hidden and the
  // time back at zero rather than -4.
  EXPECT_FALSE(parts.location->EventStarted());
  EXPECT_FALSE(timer.activeSelf());
  EXPECT_EQ(parts.location->CurrentEventTime(), 0);

  GameEvents::OnScoutingEventHasFinished.Invoke(*event);
  EXPECT_FALSE(parts.location->Hud()->Shown()) << "a finished event hides the label";
}

// ---------------------------------------------------------------- labels and markers

struct OverlayFlagsTest : GlobalLocationTest {
  GlobalLocationHUD* label = nullptr;
  GlobalViewIndicators* marker = nullptr;
  OverlayFlagsTest() {
    auto data = Location("global_location_0", "co");
    Parts parts = Make(data);
    engine::GameObject& m = engine.CreateObject("Marker");
    m.AddComponent<engine::ui::RectTransform>();
    m.SetActive(false);
    marker = &m.AddComponent<GlobalViewIndicators>();
    marker->_img = m.AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
    marker->_target = parts.location->gameObject().ref();
    m.SetActive(true);
    // One frame runs the Start of both objects: the location makes its label there and the marker
    // takes its limits and first visibility.
    engine.Frame();
    label = parts.location->Hud();
  }
};

TEST_F(OverlayFlagsTest, MarketAndInventoryHideLabelsAndMarkersUntilBothAreClosed) {
  ASSERT_NE(label, nullptr);
  struct Step {
    const char* what;
    void (*act)();
    bool shown;
  } steps[] = {
      {"the world view", [] { PlayerData::Instance()->ChangeToGlobalView(); }, true},
      {"market opens", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::MODULES); }, false},
      {"inventory opens", [] { InventoryEvents::OnOpen.Invoke(); }, false},
      {"market closes, inventory still open", [] { GameEvents::OnCloseMarket.Invoke(); }, false},
      {"inventory closes", [] { InventoryEvents::OnClose.Invoke(); }, true},
      {"market opens again", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::CRATES); }, false},
      {"the crate pop-up closes it", [] { GameEvents::OnCloseOpenCratePopup.Invoke(); }, true},
      {"the shelter", [] { PlayerData::Instance()->ChangeToZizerizView(); }, false},
      {"off the world view the market sets no flag", [] { GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD); }, false},
      {"so the world view shows them", [] { PlayerData::Instance()->ChangeToGlobalView(); }, true},
      {"closing from outside", [] {
         GameEvents::OnOpenMarket.Invoke(MarketFocusType::GOLD);
         GameEvents::OnCloseMarketFromOutside.Invoke();
       }, true},
  };
  // The steps build on each other, since the flags carry over. After the market and inventory
  // open, closing the market clears one flag, and the overlays return when the second is cleared
  // as well.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    EXPECT_EQ(label->Shown(), s.shown);
    EXPECT_EQ(marker->Shown(), s.shown);
  }
}

// Needs no engine, as NameText is static and works from the record. It also pins the label's size
// 24, where the location's own name uses 100. Locked and PvP names stay plain even with progress
// asked for.
TEST(GlobalLocationHUDText, TheLabelsNameByLocation) {
  auto open = Location("global_location_1", "cco");
  auto locked = Location("global_location_1", "o", true);
  auto pvp = Location("pvp_location_1", "");
  struct Case {
    const GlobalLocationData* data;
    bool progress;
    std::string text;
  } cases[] = {
      {nullptr, true, ""},
      {open.get(), true, "Name global_location_1 <color=#EFCD30><size=24>(2/3)</size></color>"},
      {open.get(), false, "Name global_location_1"},
      {locked.get(), true, "Name global_location_1"},
      {pvp.get(), true, "Name pvp_location_1"},
  };
  for (const Case& c : cases) EXPECT_EQ(GlobalLocationHUD::NameText(c.data, c.progress), c.text);
}

}  // namespace
}  // namespace burrow
