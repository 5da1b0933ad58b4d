/*
 * Drives location maps through a small engine and the game's events, then checks the location's
 * data, the point objects, the marker and the cameras. The first fixture builds a map in code:
 * MakeMap turns a string of state letters into points and steps the engine once, so that the map
 * loads. Tests then raise events such as BackFromBattle or call the map's methods, and read the
 * outcome from the point data they share with the map. The second fixture extends the first with a
 * registered template and scene, to follow loading, the hand-over between cameras and unloading.
 * The events are static and outlast a test, so handlers are added under the fixture's key and
 * removed again.
 */
#include "world/map/LocationMap.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/ErrorManager.h"
#include "core/GameEvents.h"
#include "engine/BezierRoad.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "player/PlayerData.h"
#include "world/map/GlobalLocationsManager.h"

namespace burrow {
namespace {

using Icon = PointLocationData::IconLocalPointType;

// Each test starts outside the tutorial with the map as the current screen. Taps depend on that
// screen: after ExitGlobalLocation even an open point does not react.
struct LocationMapTest : ::testing::Test {
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  PlayerData* player = nullptr;
  // Its address identifies the owner of the handlers added by the tests; the value is not used.
  int key = 0;

  // The player data is created before the event is raised, since it has to exist to hear it.
  void SetUp() override {
    player = &engine.CreateObject("PlayerData").AddComponent<PlayerData>();
    player->SetFTUEWasCompleted(true);
    GameEvents::EnterGlobalLocation.Invoke("any");  // the player data's screen: the map
  }
  // The handlers capture locals of the test body by reference, so one left behind would touch dead
  // variables when a later test raises the event. A test that listens to a further event under
  // this key needs it removed here too.
  void TearDown() override {
    GameEvents::OnOpenPreBattleDetails.RemoveAll(&key);
    GameEvents::OnTryToAttackLocalPointLocked.RemoveAll(&key);
    GameEvents::AllBattlesCompleted.RemoveAll(&key);
  }

  engine::GameObject& Part(engine::GameObject& parent, const std::string& name) {
    engine::GameObject& o = engine.CreateObject(name);
    o.SetParent(&parent);
    return o;
  }

  // A point object with every part, all parts shown to begin with.
  MapPointLocation& PointObject(engine::GameObject* parent = nullptr) {
    engine::GameObject& o = engine.CreateObject("Point");
    if (parent) o.SetParent(parent);
    auto& p = o.AddComponent<MapPointLocation>();
    // Going through the addresses gives each field an object of its own. The separate pivots
    // matter most: MarkerOn tells by the pivot which point the marker stands on.
    for (auto* part : {&p._imgIndicator, &p._imgLocked, &p._imgCompleted, &p._imgDeadIndicator, &p._imgBossIndicator,
                       &p._imgBossCompletedIndicator, &p._locationNameContainer, &p._fragmentIndicator,
                       &p._iconReward, &p._imgRewardUnits, &p._imgRewardCrateSmall, &p._imgRewardCrateMedium,
                       &p._imgRewardCrateBig, &p._pivotTargetIndicator}) {
      *part = Part(o, "part").ref();
    }
    p._txtLocationName = Part(o, "name").AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
    p._btnSelection = Part(o, "button").AddComponent<engine::ui::Button>().refAs<engine::ui::Button>();
    // Here the first point has a road as well, which a template leaves out.
    p._path = Part(o, "road").AddComponent<engine::BezierRoad>().refAs<engine::BezierRoad>();
    return p;
  }

  // `data` is the same object the map holds, so changes made by either side are seen by the other.
  // The raw pointers belong to the engine's objects and must not be used once the map is
  // destroyed.
  struct Map {
    std::shared_ptr<GlobalLocationData> data;
    MapGlobalLocation* map = nullptr;
    std::vector<MapPointLocation*> points;
  };
  // A location of `states` ("c" completed, "o" open, "l" locked; "s" a locked side point) on
  // a map with `objects` point objects, started.
  Map MakeMap(const std::string& states, int objects = -1) {
    Map m;
    m.data = std::make_shared<GlobalLocationData>();
    m.data->UID = "city";
    m.data->LocationName = "Ruined City";
    for (size_t i = 0; i < states.size(); ++i) {
      auto point = std::make_shared<PointLocationData>();
      point->UID = "p" + std::to_string(i);
      point->Name = "Point " + std::to_string(i);
      // The flags come from one letter: "c" is completed and unlocked, "o" neither completed nor
      // locked, "s" locked and outside the main story. No letter gives an open side point; a test
      // that needs one changes the flags after the call.
      point->WasCompleted = states[i] == 'c';
      point->IsLocked = states[i] == 'l' || states[i] == 's';
      point->IsMainStory = states[i] != 's';
      m.data->PointLocations.push_back(point);
    }
    engine::GameObject& root = engine.CreateObject("Map");
    // Inactive while the data, the points and the marker are filled in, so that the map becomes
    // active with all of them in place.
    root.SetActive(false);
    m.map = &root.AddComponent<MapGlobalLocation>();
    m.map->_data = m.data;
    // With the default of -1 there is one object per point; an explicit count may be smaller or
    // larger than the number of points.
    for (int i = 0; i < (objects < 0 ? static_cast<int>(states.size()) : objects); ++i) {
      m.points.push_back(&PointObject(&root));
      m.map->_locations.push_back(m.points.back()->refAs<MapPointLocation>());
    }
    engine::GameObject& marker = Part(root, "marker");
    m.map->_targetIndicator = marker.AddComponent<InternalViewTargetIndicator>().refAs<InternalViewTargetIndicator>();
    root.SetActive(true);
    engine.Step(0.016);  // starts: the information loads
    return m;
  }
  // Both halves are needed: the parent tells which point the marker belongs to, and the active
  // flag whether it is shown at all.
  bool MarkerOn(const Map& m, int i) const {
    const engine::GameObject& marker = m.map->_targetIndicator->gameObject();
    return marker.activeSelf() && marker.parent() == m.points[i]->PivotTargetIndicator();
  }
};

// Puts a new point object into one state per case and compares the flags of eleven parts as a
// string of ones and zeros, then the road. Since the parts start shown, a 1 can also mean that the
// state did not touch the part.
TEST_F(LocationMapTest, APointShowsItsStateAndItsRewardByIconType) {
  struct Case {
    const char* name;
    char state;  // c, l, o
    bool final;
    Icon icon;
    // indicator, completed, locked, boss, boss won, reward, name, medium, big, units, small
    std::string shown;
    bool completedRoad;
  };
  // Every part starts shown: a part a state leaves alone stays as it was.
  const Case cases[] = {
      {"completed", 'c', false, Icon::NONE, "01001" "0" "0" "1111", true},
      {"completed final", 'c', true, Icon::BOSS, "01001" "0" "0" "1111", true},
      {"locked", 'l', false, Icon::NONE, "00101" "1" "0" "1111", false},
      {"locked final", 'l', true, Icon::NONE, "00011" "1" "0" "1111", false},
      {"locked icon", 'l', false, Icon::LOCKED, "00101" "0" "0" "1111", false},
      {"locked medium crate", 'l', true, Icon::MEDIUM_CRATE, "00001" "1" "0" "1000", false},
      {"locked big crate", 'l', false, Icon::BIG_CRATE, "00001" "1" "0" "0100", false},
      {"locked new units", 'l', false, Icon::NEW_UNITS, "00001" "1" "0" "0010", false},
      {"locked boss", 'l', false, Icon::BOSS, "00101" "1" "0" "1111", false},
      {"open", 'o', false, Icon::BIG_CRATE, "10001" "0" "1" "1111", false},
      {"open final", 'o', true, Icon::NONE, "00001" "0" "1" "1111", false},
  };
  // The point object is made anew for each case; a reused one would carry over the parts hidden by
  // the case before.
  for (const Case& c : cases) {
    MapPointLocation& p = PointObject();
    auto point = std::make_shared<PointLocationData>();
    point->IconType = c.icon;
    p.Bind(point);
    if (c.state == 'c') p.ShowAsCompleted(c.final);
    if (c.state == 'l') p.ShowAsLocked(c.final);
    if (c.state == 'o') p.ShowAsAvailable(c.final, "Outskirts");
    // The boss-won marker: shown by a final completed point only, else left as it was.
    std::string want = c.shown;
    if (c.state == 'c') want[4] = '1';
    // The order must match the columns of `shown`, as the comparison goes by position.
    const engine::Ref<engine::GameObject>* parts[] = {
        &p._imgIndicator, &p._imgCompleted, &p._imgLocked, &p._imgBossIndicator, &p._imgBossCompletedIndicator,
        &p._iconReward, &p._locationNameContainer, &p._imgRewardCrateMedium, &p._imgRewardCrateBig,
        &p._imgRewardUnits, &p._imgRewardCrateSmall};
    // For "locked medium crate" the result is 00001 1 0 1000: the reward takes the place of both
    // the lock and the boss marker, even on a final point, and of the four pictures just the
    // medium crate stays. "locked boss" has no picture here, so its lock stays and the four
    // pictures are left alone.
    std::string shown;
    for (const auto* part : parts) shown += (*part)->activeSelf() ? '1' : '0';
    EXPECT_EQ(shown, want) << c.name;
    if (c.state == 'o') {
      EXPECT_EQ(p._txtLocationName->text, "Outskirts") << c.name;
    }
    const engine::BezierRoad& road = *p._path;
    // Thickness and color change together: 0.1 with the completed color, 0.06 with the regular one
    // for locked and open points alike.
    EXPECT_FLOAT_EQ(road.thickness(), c.completedRoad ? 0.1f : 0.06f) << c.name;
    EXPECT_EQ(road.color(), c.completedRoad ? p._colorCompleted : p._colorRegular) << c.name;
  }
}

TEST_F(LocationMapTest, TheMarkerShowsTheRewardOfARewardPointAndThePinOfAnyOther) {
  engine::GameObject& o = engine.CreateObject("marker");
  auto& marker = o.AddComponent<InternalViewTargetIndicator>();
  marker._imgPinBattle = Part(o, "pin").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  marker._imgRewardBattle = Part(o, "reward").AddComponent<engine::ui::Image>().refAs<engine::ui::Image>();
  marker._spriteNewUnits = std::make_shared<engine::Sprite>(engine::Sprite{"units"});
  marker._spriteMediumCrate = std::make_shared<engine::Sprite>(engine::Sprite{"medium"});
  marker._spriteBigCrate = std::make_shared<engine::Sprite>(engine::Sprite{"big"});
  marker._spriteBoss = std::make_shared<engine::Sprite>(engine::Sprite{"boss"});
  const std::pair<Icon, const char*> cases[] = {{Icon::MEDIUM_CRATE, "medium"}, {Icon::BIG_CRATE, "big"},
                                                {Icon::NEW_UNITS, "units"},      {Icon::BOSS, "boss"},
                                                {Icon::SUB_BOSS, nullptr},       {Icon::LOCKED, nullptr},
                                                {Icon::NONE, nullptr}};
  // One marker serves all cases, so going from BOSS to SUB_BOSS also proves that the pin returns
  // and the reward picture is hidden again.
  for (const auto& [icon, sprite] : cases) {
    PointLocationData point;
    point.IconType = icon;
    marker.Setup(point);
    EXPECT_EQ(marker._imgPinBattle->gameObject().activeSelf(), sprite == nullptr) << static_cast<int>(icon);
    EXPECT_EQ(marker._imgRewardBattle->gameObject().activeSelf(), sprite != nullptr) << static_cast<int>(icon);
    if (sprite) {
      EXPECT_EQ(marker._imgRewardBattle->sprite->name, sprite) << static_cast<int>(icon);
    }
  }
}

// Each case loads a map, wins at its open point and compares the states afterwards. With "cosl"
// the win completes p1, passes over the side point p2 and unlocks p3, giving "ccso". Side points
// do not hold up the end: "cos" raises AllBattlesCompleted with p2 still unfought.
TEST_F(LocationMapTest, LoadingMarksTheOpenPointAndAWinOpensTheNextLockedMainPoint) {
  struct Case {
    const char* name;
    std::string states;
    bool eventFinished;
    std::string after;  // states after a win at the open point
    int markerOn;       // -1: hidden
    bool allCompleted;
  };
  const Case cases[] = {
      {"the next main point opens", "ccoll", false, "cccol", 3, false},
      {"a side point is passed over", "cosl", false, "ccso", 3, false},
      {"the last main point ends the location", "cco", false, "ccc", -1, true},
      {"only side points after it", "cos", false, "ccs", -1, true},
      {"an event over meanwhile opens nothing", "col", true, "ccl", -1, false},
  };
  for (const Case& c : cases) {
    Map m = MakeMap(c.states);
    // Each case has exactly one open point, so the first "o" is the point the map must select.
    const int open = static_cast<int>(c.states.find('o'));
    EXPECT_TRUE(MarkerOn(m, open)) << c.name;
    EXPECT_EQ(m.map->pointLocationSelected(), open) << c.name;
    int completedEvents = 0;
    GameEvents::AllBattlesCompleted.Add(&key, [&] { ++completedEvents; });
    // Has to come before the win: the win is still recorded, but the next point stays locked, no
    // completion is announced and the marker goes.
    if (c.eventFinished) GameEvents::OnEventWherePlayerIsHasFinished.Invoke(*m.data);
    GameEvents::BackFromBattle.Invoke(*m.data->PointLocations[open], true);
    std::string after;
    // Completion is tested first, then the side story, then the lock. An uncompleted side point
    // therefore reads "s" whether it is locked or not.
    for (const auto& p : m.data->PointLocations) after += p->WasCompleted ? 'c' : !p->IsMainStory ? 's' : p->IsLocked ? 'l' : 'o';
    EXPECT_EQ(after, c.after) << c.name;
    if (c.markerOn >= 0) {
      EXPECT_TRUE(MarkerOn(m, c.markerOn)) << c.name;
      EXPECT_EQ(m.map->pointLocationSelected(), c.markerOn) << c.name;
      EXPECT_EQ(m.points[c.markerOn]->_txtLocationName->text, "Point " + std::to_string(c.markerOn)) << c.name;
    } else {
      EXPECT_FALSE(m.map->_targetIndicator->gameObject().activeSelf()) << c.name;
    }
    EXPECT_EQ(completedEvents, c.allCompleted ? 1 : 0) << c.name;
    // The handler refers to this round's counter, which ends with the round.
    GameEvents::AllBattlesCompleted.RemoveAll(&key);
    // Without this the map would still be alive when the next case raises its events.
    engine.DestroyImmediate(m.map->gameObject());
  }
}

// The same point is used twice, so that each reason is tested alone: first a win while it is a
// side point, then a loss while it is a main point. The marker must stay on it after both.
TEST_F(LocationMapTest, AWinAtASidePointOrALossCompletesNothing) {
  Map m = MakeMap("cco");
  // The side point: the last open one keeps the selection.
  m.data->PointLocations[2]->IsMainStory = false;
  GameEvents::BackFromBattle.Invoke(*m.data->PointLocations[2], true);
  EXPECT_FALSE(m.data->PointLocations[2]->WasCompleted);
  m.data->PointLocations[2]->IsMainStory = true;
  GameEvents::BackFromBattle.Invoke(*m.data->PointLocations[2], false);
  EXPECT_FALSE(m.data->PointLocations[2]->WasCompleted);
  EXPECT_TRUE(MarkerOn(m, 2));
}

// A tap on a completed point does nothing, one on a locked point warns, and one on an open point
// raises the pre-battle event. From then on all points are blocked until the pre-battle is
// cancelled.
TEST_F(LocationMapTest, ATapOpensOnlyAnOpenPointAndThenNoPointUntilThePreBattleCloses) {
  Map m = MakeMap("col");
  int opened = 0, warned = 0;
  std::string openedUid;
  GameEvents::OnOpenPreBattleDetails.Add(&key, [&](PointLocationData& p) {
    ++opened;
    openedUid = p.UID;
  });
  GameEvents::OnTryToAttackLocalPointLocked.Add(&key, [&] { ++warned; });
  struct Case {
    const char* name;
    int point;
    int opened, warned;
  };
  // The open point comes last because its tap blocks the others; placed earlier, it would swallow
  // the locked point's warning.
  const Case cases[] = {{"completed", 0, 0, 0}, {"locked", 2, 0, 1}, {"open", 1, 1, 0}};
  for (const Case& c : cases) {
    opened = warned = 0;
    m.points[c.point]->Attack();
    EXPECT_EQ(opened, c.opened) << c.name;
    EXPECT_EQ(warned, c.warned) << c.name;
  }
  EXPECT_EQ(openedUid, "p1");
  // The pre-battle is open: no point reacts, not even the locked one's warning.
  opened = warned = 0;
  m.points[1]->Attack();
  m.points[2]->Attack();
  EXPECT_EQ(opened + warned, 0);
  // The cancel makes the points selectable again, and the next tap blocks them once more. That is
  // why a second cancel precedes the exit: without it the last tap would fail because of the open
  // pre-battle and prove nothing about the screen.
  GameEvents::OnPreBattleCancel.Invoke();
  m.points[1]->Attack();
  EXPECT_EQ(opened, 1);
  // Off the map screen nothing reacts either.
  GameEvents::OnPreBattleCancel.Invoke();
  GameEvents::ExitGlobalLocation.Invoke();
  opened = 0;
  m.points[1]->Attack();
  EXPECT_EQ(opened, 0);
}

// Points and objects are paired by index, and a mismatch in either direction must not stop the map
// from loading.
TEST_F(LocationMapTest, AMapWithFewerPointObjectsThanPointsShowsThoseItHasAndSaysSo) {
  // Created before the map, since the message is logged while the map loads.
  engine::LogCapture log;
  Map m = MakeMap("coll", 2);
  EXPECT_TRUE(log.Contains("has 2 point objects for 4 points"));
  EXPECT_EQ(m.points[0]->pointLocationData(), m.data->PointLocations[0].get());
  EXPECT_EQ(m.points[1]->pointLocationData(), m.data->PointLocations[1].get());
  EXPECT_TRUE(MarkerOn(m, 1));
  // A win at the last shown point opens the next point in the assets, with nothing to draw it on.
  int completedEvents = 0;
  GameEvents::AllBattlesCompleted.Add(&key, [&] { ++completedEvents; });
  GameEvents::BackFromBattle.Invoke(*m.data->PointLocations[1], true);
  EXPECT_TRUE(m.data->PointLocations[1]->WasCompleted);
  EXPECT_FALSE(m.data->PointLocations[2]->IsLocked);
  EXPECT_TRUE(m.data->PointLocations[3]->IsLocked);
  // The location is not finished: p2 has just been opened and p3 is still locked, though neither
  // has an object.
  EXPECT_EQ(completedEvents, 0);
  EXPECT_FALSE(m.map->_targetIndicator->gameObject().activeSelf());
  // And a map with more objects than points hides the spare ones.
  Map wide = MakeMap("co", 3);
  EXPECT_FALSE(wide.points[2]->gameObject().activeSelf());
  EXPECT_EQ(wide.points[2]->pointLocationData(), nullptr);
}

// Fractions are cut off, not rounded: 59.9 gives 59 seconds. 3723.5 is 3600 + 120 + 3.5, hence
// 01:02:03. Hours do not wrap at a day: 90061 is 25 * 3600 + 61, hence 25:01:01.
TEST_F(LocationMapTest, TheCountdownShowsHoursMinutesAndSecondsNeverBelowZero) {
  const std::pair<float, const char*> cases[] = {
      {0, "00:00:00"}, {59.9f, "00:00:59"}, {61, "00:01:01"}, {3599, "00:59:59"},
      {3600, "01:00:00"}, {3723.5f, "01:02:03"}, {-5, "00:00:00"}, {90061, "25:01:01"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MapGlobalLocation::FormatCountdown(seconds), text) << seconds;
}

TEST_F(LocationMapTest, TheNameIsUpperCaseAndTheLookUpsFindThePointObjects) {
  Map m = MakeMap("ccol");
  m.map->_txtLocationName = {};  // loaded already; load again with a text
  engine::GameObject& text = Part(m.map->gameObject(), "name");
  m.map->_txtLocationName = text.AddComponent<engine::ui::Text>().refAs<engine::ui::Text>();
  // MakeMap gives the map no name text, so the first load had to do without one; loading again
  // with the text in place writes the name and keeps the points bound.
  m.map->LoadInformation();
  EXPECT_EQ(m.map->_txtLocationName->text, "RUINED CITY");
  // The look-up by UID also finds a locked point; an unknown UID gives null.
  EXPECT_EQ(m.map->GetLocalPointByUID("p3"), m.points[3]);
  EXPECT_EQ(m.map->GetLocalPointByUID("p9"), nullptr);
  EXPECT_EQ(m.map->GetFirstAvailableLocalPoint(), m.points[2]);
  for (const auto& p : m.data->PointLocations) p->WasCompleted = true;
  EXPECT_EQ(m.map->GetFirstAvailableLocalPoint(), nullptr);
}

// A reset clears completion as well as setting the locks. From "ccos", with the side point
// unlocked by hand, p0 becomes open, p1 and p2 locked, and p3 stays open: "ollo".
TEST_F(LocationMapTest, CleaningAllDataLocksEveryMainPointButTheFirst) {
  Map m = MakeMap("ccos");
  m.data->PointLocations[3]->IsLocked = false;  // a side point keeps its lock as it is
  GameEvents::CleanAllData.Invoke();
  std::string after;
  for (const auto& p : m.data->PointLocations) after += p->WasCompleted ? 'c' : p->IsLocked ? 'l' : 'o';
  EXPECT_EQ(after, "ollo");
}

// The map's scene as the game registers it, with a template of `objects` point objects.
struct LocationMapSceneTest : LocationMapTest {
  // One object shared by the locations manager, the template's map and the test, so what the map
  // changed can still be checked after its scene is gone.
  std::shared_ptr<GlobalLocationData> city = std::make_shared<GlobalLocationData>();
  engine::Camera* gameCamera = nullptr;
  std::vector<ErrorManager::GameException> reports;

  void SetUp() override {
    LocationMapTest::SetUp();
    city->UID = "city";
    city->InternalViewModel = "map_t";
    // One completed, one open and one locked point, in that order: index 1 is the battle to fight
    // and index 2 the point a win opens.
    for (const char* state : {"c", "o", "l"}) {
      auto point = std::make_shared<PointLocationData>();
      point->UID = std::string("p") + state;
      point->WasCompleted = *state == 'c';
      point->IsLocked = *state == 'l';
      city->PointLocations.push_back(point);
    }
    auto& manager = engine.CreateObject("GlobalLocationsManager").AddComponent<GlobalLocationsManager>();
    manager.SetLocations({city});
    // The location must be selected before the scene opens, because the scene shows the map of the
    // entered location.
    manager.GlobalLocationSelected = city;
    gameCamera = &engine.CreateObject("Main Camera").AddComponent<engine::Camera>();
    // The map's camera takes over from the main camera and has to hand back to this one.
    gameCamera->isMainCamera = true;
    // The template name matches the location's InternalViewModel; that match is how the scene
    // finds its map.
    engine.RegisterTemplate("map_t", [this](engine::GameObject& root) {
      auto& map = root.AddComponent<MapGlobalLocation>();
      map._data = city;
      for (int i = 0; i < 3; ++i) map._locations.push_back(PointObject(&root).refAs<MapPointLocation>());
      map._targetIndicator = Part(root, "marker").AddComponent<InternalViewTargetIndicator>().refAs<InternalViewTargetIndicator>();
      map._canvas = Part(root, "canvas").AddComponent<engine::ui::Canvas>().refAs<engine::ui::Canvas>();
    });
    engine.RegisterScene(7, InternalViewManager::kScene, [](engine::Engine& e) {
      engine::GameObject& root = e.CreateObject("InternalViewManager");
      auto& manager = root.AddComponent<InternalViewManager>();
      engine::GameObject& camera = e.CreateObject("Map Camera");
      camera.SetParent(&root);
      manager._camera = camera.AddComponent<engine::Camera>().refAs<engine::Camera>();
      engine::GameObject& container = e.CreateObject("Map Container");
      container.SetParent(&root);
      manager._mapContainer = container.ref();
    });
    // Collects reported errors, so that a test can tell a failed map from one that loaded.
    GameEvents::OnThrowException.Add(&key, [this](ErrorManager::GameException e) { reports.push_back(e); });
  }
  void TearDown() override {
    GameEvents::OnThrowException.RemoveAll(&key);
    LocationMapTest::TearDown();
  }
  bool MapLoaded() const { return engine.GetSceneByName(InternalViewManager::kScene).has_value(); }
  // Loaded additively, so that the player data, the manager and the game camera stay beside the
  // map's own objects.
  void Open() {
    engine.LoadScene(InternalViewManager::kScene, engine::LoadSceneMode::Additive);
    engine.Step(0.016);
    engine.Step(0.016);
  }
};

// Follows one visit: the map takes over the camera, gives it back for the battle, and on the win
// updates the points before its scene goes.
TEST_F(LocationMapSceneTest, TheReturnFromAWonBattleUpdatesTheMapAsItsSceneGoesAtTheFramesEnd) {
  Open();
  ASSERT_TRUE(MapLoaded());
  ASSERT_NE(engine.FindObjectOfType<MapGlobalLocation>(), nullptr);
  EXPECT_EQ(engine::Camera::main(), engine.FindObjectOfType<InternalViewManager>()->_camera.get()) << "the map draws";
  EXPECT_FALSE(gameCamera->enabled());
  // This reference is valid until the step that unloads the scene; it must not be read after that.
  const engine::ui::Canvas& canvas = *engine.FindObjectOfType<MapGlobalLocation>()->_canvas;
  EXPECT_TRUE(canvas.enabled());
  GameEvents::GoToBattle.Invoke(*city->PointLocations[1]);
  EXPECT_TRUE(gameCamera->enabled()) << "the map's camera gives way to the battle";
  EXPECT_FALSE(canvas.enabled()) << "nor are its buttons drawn over the battle";
  // The player data's handler comes first and leaves for the shelter, which unloads the map;
  // the map's own handlers still run on its objects in the same notification.
  GameEvents::BackFromBattle.Invoke(*city->PointLocations[1], true);
  // Checked before the next step on purpose: the data has to be right while the scene is still
  // waiting to be unloaded.
  EXPECT_TRUE(city->PointLocations[1]->WasCompleted);
  EXPECT_FALSE(city->PointLocations[2]->IsLocked);
  engine.Step(0.016);
  EXPECT_FALSE(MapLoaded());
  EXPECT_EQ(engine.FindObjectOfType<MapGlobalLocation>(), nullptr) << "the map goes with its scene";
  EXPECT_EQ(engine::Camera::main(), gameCamera);
  // Nothing of the map hears the next return.
  city->PointLocations[2]->IsLocked = true;
  GameEvents::BackFromBattle.Invoke(*city->PointLocations[2], true);
  engine.Step(0.016);
  EXPECT_TRUE(city->PointLocations[2]->IsLocked);
  // (The player data's own reports, of a battle paid without a server, are not the map's.)
  for (const auto& report : reports) EXPECT_NE(report.type, ErrorManager::GameExceptionType::SHOW_INTERNAL_VIEW);
}

// Runs three ways out in turn: a lost battle, the exit event and the map's back control. Each must
// unload the scene and give the camera back, which also lets the next round open the map afresh.
TEST_F(LocationMapSceneTest, ALostBattleOrTheWayOutUnloadsTheMap) {
  const std::function<void()> ways[] = {
      [this] { GameEvents::BackFromBattle.Invoke(*city->PointLocations[1], false); },
      [] { GameEvents::ExitGlobalLocation.Invoke(); },
      [this] {
        // The way before this one left the map screen, so the location is entered again before
        // going back from it.
        GameEvents::EnterGlobalLocation.Invoke("city");
        engine.FindObjectOfType<MapGlobalLocation>()->BackToGlobalView();
      },
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    Open();
    ASSERT_TRUE(MapLoaded()) << i;
    ways[i]();
    engine.Step(0.016);
    EXPECT_FALSE(MapLoaded()) << i;
    EXPECT_TRUE(gameCamera->enabled()) << i;
    // Leaving must not count as a win; it also means each round starts from the same open point.
    EXPECT_FALSE(city->PointLocations[1]->WasCompleted) << i;
  }
}

// The name is changed before the scene opens and matches no registered template. The failure must
// be reported exactly once, although Open runs two frames, and under the map's own error type.
TEST_F(LocationMapSceneTest, AMissingTemplateIsReportedAsTheMapsFailure) {
  city->InternalViewModel = "map_nowhere";
  Open();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].type, ErrorManager::GameExceptionType::SHOW_INTERNAL_VIEW);
  EXPECT_EQ(reports[0].origin, ErrorManager::GameExceptionOrigin::CLIENT_LOGIC);
}

}  // namespace
}  // namespace burrow
