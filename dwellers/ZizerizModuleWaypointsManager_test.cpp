// Characters inside their rooms: the free-marker choices, the in-room controller's walks,
// work and exits, and the room's manager turning dweller events into requests.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "backend/records/ZizerizModuleData.h"
#include "core/GameEvents.h"
#include "dwellers/CharacterBase.h"
#include "dwellers/CharacterZizerizAnimationController.h"
#include "dwellers/DwellersManager.h"
#include "dwellers/DwellersResourceTraining.h"
#include "dwellers/Health.h"
#include "dwellers/ZizerizModuleWaypointsManager.h"
#include "engine/Animator.h"
#include "engine/Engine.h"
#include "engine/Random.h"

namespace burrow {
namespace {

using Controller = CharacterZizerizAnimationController;
using State = Controller::State;
using Type = ZizerizModuleWaypoint::ZizerizModuleWaypointType;
using Act = ZizerizModuleWaypoint::ZizerizModuleUnitActionType;
using Types = ZizerizModuleSettingData::ZizerizModuleTypes;
using Resources = ZizerizModuleSettingData::ZizerizModuleResources;

constexpr float kStop = 0.5f;   // the stop state's game time
constexpr float kSpeed = 2.0f;  // walking, units a second
// Steps of a sixtieth of a second have no exact binary form, which is why Seconds rounds to whole
// frames and frame comparisons further down allow a small tolerance.
constexpr double kFrame = 1.0 / 60;

// A short form for one waypoint. The type comes first and the rest has defaults, so
// {Type::REGULAR} alone describes a free loop marker at the origin.
struct Marker {
  Type type;
  Act action = Act::NONE;
  engine::Vector3 at{};
  bool inUse = false;
};

// Runs characters on a clock stepped by hand. It keeps a roster for lookups by UID and a log,
// told, of the exit and enter events in the order they were raised.
class RoomLifeTest : public ::testing::Test {
 protected:
  RoomLifeTest() {
    // The draws come from a shared generator, so a fixed seed makes each test repeat the same
    // choices whatever ran before it.
    engine::SharedRandom().InitState(7);
    // Arrive and SpeedUpTraining look dwellers up through DwellersManager::Instance(), so a roster
    // has to exist before a room can receive anyone.
    roster = &engine.CreateObject("Dwellers").AddComponent<DwellersManager>();
    engine.RegisterTemplate("test/rig", [](engine::GameObject& rig) { rig.AddComponent<engine::Animator>(); });
    // Each line names the dweller and, for an exit, both rooms, such as "exit dweller_1
    // gym1>kitchen1", so one comparison checks who moved, from where and to where.
    GameEvents::OnCharacterAnimationExitModule.Add(this, [this](UnitInfoData& d, std::string from, std::string to) {
      told.push_back("exit " + d.UID + " " + from + ">" + to);
    });
    GameEvents::OnCharacterAnimationEnterModule.Add(this, [this](UnitInfoData& d) { told.push_back("enter " + d.UID); });
  }
  // The events outlive the fixture, and the handlers capture this; left in place they would write
  // into a destroyed log during the next test.
  ~RoomLifeTest() override {
    GameEvents::OnCharacterAnimationExitModule.RemoveAll(this);
    GameEvents::OnCharacterAnimationEnterModule.RemoveAll(this);
  }

  // Keeps the order of the list, so index i of the result is the i-th marker given. The tests on
  // the order of choice rely on that.
  static Controller::Waypoints Markers(engine::GameObject& parent, const std::vector<Marker>& markers) {
    Controller::Waypoints out;
    for (const Marker& m : markers) {
      engine::GameObject& o = parent.engine().CreateObject("Marker " + std::to_string(out.size()));
      o.SetParent(&parent);
      o.transform().localPosition = m.at;
      auto& w = o.AddComponent<ZizerizModuleWaypoint>();
      w._type = m.type;
      w._action = m.action;
      w.set_InUse(m.inUse);
      out.push_back(w.refAs<ZizerizModuleWaypoint>());
    }
    return out;
  }

  // A character with a rig whose animator the controller drives; short, fixed rests.
  Controller& Dweller(const std::string& uid, const std::string& room = "") {
    engine::GameObject& object = engine.CreateObject(uid);
    object.AddComponent<Health>();
    auto& controller = object.AddComponent<Controller>();
    auto& character = object.AddComponent<CharacterBase>();
    character._modelContainer = object.transform().ref();
    character._unitInfoData = std::make_shared<UnitInfoData>();
    character._unitInfoData->UID = uid;
    character._unitInfoData->ModuleUID = room;
    character._unitInfoData->BaseData.Model = "test/rig";
    character._unitInfoData->BaseData.ZizerizSpeedMovement = kSpeed;
    // Equal minimum and maximum take the chance out of these times: each such rest or delay lasts
    // exactly 1 s.
    for (float* range : {&controller._minDelayToResumeWalkingAfterTraining, &controller._maxDelayToResumeWalkingAfterTraining,
                         &controller._minTimeOnIdleState, &controller._maxTimeOnIdleState,
                         &controller._minDelayToResumeWalkingAfterEnteringModule,
                         &controller._maxDelayToResumeWalkingAfterEnteringModule}) {
      *range = 1;
    }
    // A loop walk lasts 3 s unless a test sets another time; checks made while walking must end
    // before that.
    controller._minTimeOnWalkingState = controller._maxTimeOnWalkingState = 3;
    // Registered both as a character and as data, because the manager asks the roster for either
    // one by UID.
    roster->Characters.push_back(&character);
    roster->Dwellers.push_back(character._unitInfoData);
    return controller;
  }
  static UnitInfoData& Data(Controller& c) { return *c.GetComponent<CharacterBase>()->_unitInfoData; }
  // Positions are compared in local terms, so a character and the marker it is held against need
  // parents that lie at the same place.
  static engine::Vector3 At(const Controller& c) { return c.transform().localPosition; }
  static engine::Vector3 At(const engine::Ref<ZizerizModuleWaypoint>& w) { return w->transform().localPosition; }

  // A loose controller on markers of its own (no room), as a manager would set it up.
  Controller& Loose(const std::vector<Marker>& walkable, const std::vector<Marker>& action,
                    const std::vector<Marker>& enter, engine::Vector3 door = {3, 0, 0}) {
    // Each call replaces walk, act, in and exit, so these fields describe only the latest
    // controller's markers.
    engine::GameObject& markers = engine.CreateObject("Markers");
    walk = Markers(markers, walkable);
    act = Markers(markers, action);
    in = Markers(markers, enter);
    exit = Markers(markers, {{Type::DOOR_EXIT, Act::NONE, door}}).front();
    // The UID is numbered by the roster's size, which keeps it distinct when a test calls this
    // several times.
    Controller& c = Dweller("dweller_" + std::to_string(roster->Characters.size()));
    c.SetWaypoints(walk, act, in, exit);
    // The values are the chance of resting on a chair, the speed of a run to the door in units a
    // second and the distance at which a walk counts as arrived. The expected times and distances
    // below are worked out from them.
    c.Init(Controller::ZizerizAnimator(kStop), 0.25f, 24, 0.1f);
    return c;
  }

  void Seconds(double seconds) {
    // Adding a half rounds to the nearest frame: 0.7 s gives 42 frames and 0.15 s gives 9, where
    // plain truncation could lose one to rounding error.
    const int frames = static_cast<int>(seconds / kFrame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // Frames until `done` holds, at most `limit` seconds; the seconds it took.
  template <class F>
  double Until(F done, double limit = 10) {
    // Running into the limit is not a failure in itself, so a caller has to check the condition
    // again afterwards. If it already holds, no frame is stepped and the result is 0.
    double t = 0;
    while (!done() && t < limit) {
      engine.Step(kFrame);
      t += kFrame;
    }
    return t;
  }

  // Declared before the other members, so it is destroyed after them and the marker references
  // never outlast the engine.
  engine::Engine engine{std::make_shared<engine::ManualClock>()};
  DwellersManager* roster = nullptr;
  std::vector<std::string> told;
  Controller::Waypoints walk, act, in;
  engine::Ref<ZizerizModuleWaypoint> exit;
};

// ---- the free-marker choices

TEST_F(RoomLifeTest, TheFreeMarkerChoicesTakeTheFirstFitInTheDesignersOrder) {
  // The lists contain decoys: a taken chair at index 0, a chair of type REGULAR at 1 and a taken
  // cooking place at 2. A choice that ignored the in-use flag or the type would return one of
  // these.
  Controller& c = Loose({{Type::REGULAR}, {Type::REGULAR}, {Type::REGULAR}},
                        {{Type::ACTION, Act::SITTING_0, {}, true},
                         {Type::REGULAR, Act::SITTING_0},  // a chair only as an action place
                         {Type::ACTION, Act::COOKING_0, {}, true},
                         {Type::ACTION, Act::ACCOUNTING_1},
                         {Type::ACTION, Act::COOKING_1},
                         {Type::ACTION, Act::TRAINING_2},
                         {Type::ACTION, Act::REPAIRING_0},
                         {Type::ACTION, Act::GUNPOWDER_1},
                         {Type::ACTION, Act::SITTING_0}},
                        {{Type::DOOR_ENTER, Act::NONE, {}, true}, {Type::REGULAR}, {Type::DOOR_ENTER}});
  EXPECT_EQ(c.GetFreeIdleWaypoint(), in[1].get());   // whatever its type
  EXPECT_EQ(c.GetFreeEnterWaypoint(), in[2].get());  // a DOOR_ENTER only
  // Indices 0 and 1 both offer a seat but are taken or of the wrong type, so the first real free
  // chair is index 8.
  EXPECT_EQ(c.GetFreeChair(), act[8].get());
  // The choice by state looks at the action and the flag but not at the type, so SITTING yields
  // index 1, which GetFreeChair refused. COOKING passes the taken place at 2 and lands on 4.
  const struct {
    State state;
    size_t place;  // index in the action markers; past the end for none
  } places[] = {{State::COOKING, 4},   {State::ACCOUNTING, 3}, {State::TRAINING, 5}, {State::REPAIRING, 6},
                {State::GUNPOWDER, 7}, {State::SITTING, 1},    {State::IDLE, 99},    {State::NONE, 99}};
  for (const auto& p : places) {
    SCOPED_TRACE(static_cast<int>(p.state));
    // Index 99 lies past the nine action markers and stands for null: IDLE and NONE have no action
    // place.
    EXPECT_EQ(c.GetFreeActionWaypoint(p.state), p.place < act.size() ? act[p.place].get() : nullptr);
  }
  for (const auto& w : in) w->set_InUse(true);
  EXPECT_EQ(c.GetFreeIdleWaypoint(), nullptr);
  EXPECT_EQ(c.GetFreeEnterWaypoint(), nullptr);
}

TEST_F(RoomLifeTest, ARestIsTakenOnAFreeChairOnlyWhenTheDrawIsAtMostTheProbability) {
  Controller& c = Loose({{Type::REGULAR}}, {{Type::ACTION, Act::SITTING_0}}, {{Type::DOOR_ENTER}});
  // Seeds whose first draw falls either side of 0.25.
  uint32_t below = 0, above = 0;
  // Searches for one seed on each side instead of fixing two numbers; the test then holds for
  // whatever sequence the generator yields, and the assertion below catches a search without
  // success.
  for (uint32_t seed = 1; seed < 200 && (!below || !above); ++seed) {
    // A separate generator with the same seed shows the first draw the shared one will make,
    // without using it up.
    engine::Rng probe(seed);
    (probe.Value() <= 0.25f ? below : above) = seed;
  }
  ASSERT_TRUE(below && above);
  const struct {
    uint32_t seed;
    bool chairFree;
    bool enterFree;
    // A chair needs both a free seat and a low draw. With a high draw and no free entry place the
    // result is null although the chair is free, so the chair is not a fallback.
    const ZizerizModuleWaypoint* rest;
  } cases[] = {
      {below, true, true, act[0].get()},  {above, true, true, in[0].get()},
      {below, false, true, in[0].get()},  {below, true, false, act[0].get()},
      {above, true, false, nullptr},      {below, false, false, nullptr},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.seed) + (k.chairFree ? " chair" : "") + (k.enterFree ? " enter" : ""));
    act[0]->set_InUse(!k.chairFree);
    in[0]->set_InUse(!k.enterFree);
    engine::SharedRandom().InitState(k.seed);
    EXPECT_EQ(c.GetFreeRestWaypoint(), k.rest);
  }
  // Without a free chair nothing is drawn.
  act[0]->set_InUse(true);
  // The high seed is set again so that the position in the sequence is known before the call.
  engine::SharedRandom().InitState(above);
  c.GetFreeRestWaypoint();
  // If the call had drawn a number, the shared generator would be one step ahead and its next
  // value would be the second of the sequence instead of the first.
  EXPECT_EQ(engine::SharedRandom().Value(), engine::Rng(above).Value());
}

TEST_F(RoomLifeTest, TheWalkStartsAtADrawnLoopMarkerAndGoesOnInOrderWrappingAfterTheLast) {
  Controller& c = Loose({{Type::REGULAR, Act::NONE, {-2, 0, 0}}, {Type::REGULAR, Act::NONE, {0, 0, 1}},
                         {Type::REGULAR, Act::NONE, {2, 0, 0}}},
                        {}, {{Type::DOOR_ENTER}});
  std::set<int> starts;
  // Forty seeds give each of the three markers ample chance to be the start; the set collected
  // here must hold them all.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    engine::SharedRandom().InitState(seed);
    c.ResumeMovement();
    ASSERT_EQ(c.CurrentState(), State::WALKING);
    ASSERT_TRUE(c.CanMove());
    const int index = c.ResumeMovementIndex();
    // These stop the test before the index is used as a subscript on the next lines.
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 3);
    EXPECT_EQ(c.Target(), At(walk[static_cast<size_t>(index)]));
    starts.insert(index);
  }
  EXPECT_EQ(starts, (std::set<int>{0, 1, 2}));
  while (c.ResumeMovementIndex() != 2) c.GoToNextWaypoint();
  // The loop above has walked to the last marker, index 2, so this step has to wrap to 0, and the
  // one after it goes on to 1.
  c.GoToNextWaypoint();
  EXPECT_EQ(c.ResumeMovementIndex(), 0);
  EXPECT_EQ(c.Target(), At(walk[0]));
  c.GoToNextWaypoint();
  EXPECT_EQ(c.Target(), At(walk[1]));
}

// ---- the controller

TEST_F(RoomLifeTest, ADwellerOutsideTheShelterKeepsItsPlaceStateAndTimers) {
  Controller& c = Loose({{Type::REGULAR, Act::NONE, {-2, 0, 0}}, {Type::REGULAR, Act::NONE, {2, 0, 0}}}, {},
                        {{Type::DOOR_ENTER, Act::NONE, {0, 0, 1}}});
  // The rest is fixed at 1 s, so after the half second below it has begun but is not over, and a
  // frozen timer can be told from a finished one.
  c.Idle();
  ASSERT_EQ(c.CurrentState(), State::IDLE);
  Seconds(0.5);
  const float rest = c.RestTimer();
  ASSERT_GT(rest, 0);
  Data(c).IsOutsideZizeriz = true;
  // Three seconds would end a rest of 1 s with time to spare if the timer still ran.
  Seconds(3);
  EXPECT_EQ(c.CurrentState(), State::IDLE);
  EXPECT_FLOAT_EQ(c.RestTimer(), rest);
  // The request still changes the state to WALKING; what being outside holds back is the movement.
  c.ResumeMovement();  // even a walker stands still
  const engine::Vector3 from = At(c);
  Seconds(1);
  EXPECT_EQ(At(c), from);
  EXPECT_EQ(c.CurrentState(), State::WALKING);
  Data(c).IsOutsideZizeriz = false;
  // At 2 units a second this is enough for a visible step, which shows the walk was only held up
  // and goes on without a new request.
  Seconds(0.2);
  EXPECT_NE(At(c), from);
}

TEST_F(RoomLifeTest, AWalkToAnActionPlaceIsNeverCutShortButALoopWalkEndsInARest) {
  const struct {
    bool toCooking;
    State after;  // once the walking time (0.5 s) is over, before 4 units are walked
  } cases[] = {{true, State::WALKING}, {false, State::GOING_TO_IDLE}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.toCooking);
    Controller& c = Loose({{Type::REGULAR, Act::NONE, {4, 0, 0}}, {Type::REGULAR, Act::NONE, {-4, 0, 0}}},
                          {{Type::ACTION, Act::COOKING_0, {4, 0, 0}}}, {{Type::DOOR_ENTER, Act::NONE, {0, 0, 1}}});
    // Set after Loose, which gives the controller a walking time of 3 s.
    c._minTimeOnWalkingState = c._maxTimeOnWalkingState = 0.5f;
    // The way to the far marker is 8 units, 4 s at walking speed. After the one second below, the
    // walking time of 0.5 s has run out but the character has covered only about 2 units.
    c.transform().localPosition = {-4, 0, 0};
    if (k.toCooking) {
      c.Cook();
    } else {
      // The loop may start at either marker, so the test steps on until the far one is the target
      // and both cases walk the same way.
      c.ResumeMovement();
      while (c.Target() != engine::Vector3{4, 0, 0}) c.GoToNextWaypoint();
    }
    Seconds(1);
    EXPECT_EQ(c.CurrentState(), k.after);
    if (k.toCooking) {
      // About three seconds of walking are left here, well within the default limit.
      Until([&] { return c.CurrentState() == State::COOKING; });
      EXPECT_EQ(c.CurrentState(), State::COOKING);
      EXPECT_LE(engine::Vector3::Distance(At(c), {4, 0, 0}), 0.1f);
      EXPECT_TRUE(act[0]->InUse());
      EXPECT_TRUE(c.GetComponent<CharacterBase>()->Animator()->GetBool("cooking_0"));
    } else {
      // There is no chair among the action places, so the rest goes to the entry place. It is
      // claimed as soon as the character sets out, before it gets there.
      EXPECT_EQ(c.Target(), At(in[0]));
      EXPECT_TRUE(in[0]->InUse());
    }
  }
}

TEST_F(RoomLifeTest, AMoveFromAnActionWaitsForTheStopStateExceptFromRepairing) {
  // Each row starts an action directly and says whether leaving it must first play out the stop
  // state.
  const struct {
    void (Controller::*start)();
    State working;
    bool waits;
  } cases[] = {{&Controller::DirectCook, State::COOKING, true},
               {&Controller::DirectAccount, State::ACCOUNTING, true},
               {&Controller::DirectTrain, State::TRAINING, true},
               {&Controller::DirectRepair, State::REPAIRING, false}};
  for (const auto& k : cases) {
    SCOPED_TRACE(static_cast<int>(k.working));
    // The log lasts for the whole test, so it is emptied for each case; otherwise the exit of the
    // last case would end the wait below at once.
    told.clear();
    Controller& c = Loose({{Type::REGULAR}},
                          {{Type::ACTION, Act::COOKING_1, {0, 0, 0}}, {Type::ACTION, Act::ACCOUNTING_0, {0, 0, 0}},
                           {Type::ACTION, Act::TRAINING_1, {0, 0, 0}}, {Type::ACTION, Act::REPAIRING_0, {0, 0, 0}}},
                          {{Type::DOOR_ENTER}}, {4.8f, 0, 0});
    (c.*k.start)();
    ASSERT_EQ(c.CurrentState(), k.working);
    Seconds(0.1);  // the animator takes the action's state
    c.ExitRoom("gym", "kitchen");
    // State and target change with the request itself, even where the movement has to wait.
    EXPECT_EQ(c.CurrentState(), State::RUNNING);
    EXPECT_EQ(c.Target(), At(exit));
    // After these 0.4 s the stop state, 0.5 s long, still holds the first three at the origin,
    // while the repairer has had twice the time it needs to reach the door.
    Seconds(kStop - 0.1);
    // 24 units a second: the door is 0.2 s away.
    EXPECT_EQ(At(c) == engine::Vector3{}, k.waits);
    const double left = Until([&] { return !told.empty(); });
    // A waiting character has about 0.1 s of the stop state and 0.2 s of running left, 0.3 s in
    // all, under its limit of 0.5 s. The repairer is already at the door and must be done within
    // 0.3 s.
    EXPECT_LT(left, 0.3 + (k.waits ? 0.2 : 0.0));
    EXPECT_EQ(told, (std::vector<std::string>{"exit " + Data(c).UID + " gym>kitchen"}));
    EXPECT_EQ(c.CurrentState(), State::IDLE);
    EXPECT_EQ(At(c), At(exit));
  }
}

TEST_F(RoomLifeTest, AnEndedActionRestsAfterTheStopStateAndAMoveThenRunsAtOnce) {
  // The door is 2.4 units away, a tenth of a second at 24 units a second.
  Controller& c = Loose({{Type::REGULAR}}, {{Type::ACTION, Act::COOKING_0}}, {{Type::DOOR_ENTER}}, {2.4f, 0, 0});
  c.DirectCook();
  Seconds(0.1);
  c.StopCurrentAction();
  EXPECT_EQ(c.CurrentState(), State::IDLE);
  // The state is IDLE already, yet the action counts as going on until the stop state has played
  // out.
  EXPECT_TRUE(c.IsDoingAnAction());
  c.ExitRoom("gym", "kitchen");  // waiting for the stop state, not cooking: no wait
  // Long enough for the run of 0.1 s but far shorter than the stop state of 0.5 s, so the exit
  // could not be in the log if the move had waited.
  Seconds(0.15);
  EXPECT_EQ(told, (std::vector<std::string>{"exit " + Data(c).UID + " gym>kitchen"}));
}

TEST_F(RoomLifeTest, TrainLeavesTheChairOtherRequestsWaitForTheRestToEnd) {
  Controller& c = Loose({{Type::REGULAR}},
                        {{Type::ACTION, Act::SITTING_0, {1, 0, 0}}, {Type::ACTION, Act::COOKING_0, {-1, 0, 0}},
                         {Type::ACTION, Act::TRAINING_0, {0, 0, 1}}},
                        {{Type::DOOR_ENTER}});
  c.Sit();
  Until([&] { return c.CurrentState() == State::SITTING; });
  ASSERT_EQ(c.CurrentState(), State::SITTING);
  ASSERT_TRUE(act[0]->InUse());
  // A refused request must leave no trace: the character stays seated and the cooking place is not
  // claimed.
  c.Cook();
  EXPECT_EQ(c.CurrentState(), State::SITTING);
  EXPECT_FALSE(act[1]->InUse());
  // Training is the request that may break a rest. The chair is given back and the training place
  // claimed in the same call, before a frame passes.
  c.Train();
  EXPECT_EQ(c.CurrentState(), State::WALKING);
  EXPECT_FALSE(act[0]->InUse());
  EXPECT_TRUE(act[2]->InUse());
  Until([&] { return c.CurrentState() == State::TRAINING; });
  EXPECT_LE(engine::Vector3::Distance(At(c), At(act[2])), 0.1f);
  EXPECT_TRUE(c.GetComponent<CharacterBase>()->Animator()->GetBool("pushUp"));
  // Repeating the request must neither free the place nor claim another one.
  c.DirectTrain();  // already training: nothing changes
  EXPECT_TRUE(act[2]->InUse());
  EXPECT_EQ(c.CurrentState(), State::TRAINING);
}

TEST_F(RoomLifeTest, ANewcomerWithNoFreeEntryPlaceStopsAtTheDoorAndStillEnters) {
  // The only entry place is already in use, so the run in has nowhere to go.
  Controller& c = Loose({{Type::REGULAR}}, {}, {{Type::DOOR_ENTER, Act::NONE, {0, 0, 1}, true}}, {3, 0, 0});
  c.EnterRoom();
  // No frame has been stepped: the enter event comes straight out of EnterRoom, so a room can
  // still give the newcomer work.
  EXPECT_EQ(told, (std::vector<std::string>{"enter " + Data(c).UID}));
  EXPECT_EQ(c.CurrentState(), State::IDLE);
  EXPECT_EQ(At(c), At(exit));
  // Half a second is less than the rest of 1 s, so the character must still stand at the door.
  Seconds(0.5);
  EXPECT_EQ(At(c), At(exit));
}

// ---- the room's manager

class RoomManagerTest : public RoomLifeTest {
 protected:
  // Holds the data itself, because the manager keeps only a pointer to it.
  struct Room {
    ZizerizModuleData data;
    ZizerizModuleWaypointsManager* manager = nullptr;
    engine::GameObject* object = nullptr;
    engine::GameObject* dwellers = nullptr;
  };

  // A room 10 units to the right of the last one: its loop, two entry places, its action
  // places, its door at its right end.
  Room& MakeRoom(const std::string& uid, Types type, Resources resource, std::vector<Marker> actions,
                 int maxTrainingLevel = 5, int maxProduction = 100) {
    // The settings are shared and stay in kinds as long as the fixture lives. A single level is
    // enough, as the room's CurrentLevel is 1.
    auto kind = std::make_shared<ZizerizModuleSettingData>();
    kind->UID = "kind_" + uid;
    kind->Type = type;
    kind->Resource = resource;
    ZizerizModuleSettingData::ZizerizModuleLevel level;
    level.maxTrainingLevel = maxTrainingLevel;
    level.maxProductionAmount = maxProduction;
    kind->Levels = {level};
    kinds.push_back(kind);
    // The entry is made before the room is placed, so the size already counts it: the first room
    // stands at x = 10, the second at x = 20.
    auto& room = rooms[uid];
    room.data.UID = uid;
    room.data.SettingsDataUID = kind->UID;
    room.data.CurrentLevel = 1;
    room.data.LoadSettings(kind);
    room.object = &engine.CreateObject(uid);
    room.object->transform().localPosition = {10.0f * static_cast<float>(rooms.size()), 0, 0};
    room.dwellers = &engine.CreateObject("Dwellers");
    room.dwellers->SetParent(room.object);
    engine::GameObject& model = engine.CreateObject("Model");
    model.SetParent(room.object);
    auto& manager = model.AddComponent<ZizerizModuleWaypointsManager>();
    engine::GameObject& container = engine.CreateObject("Waypoints");
    container.SetParent(&model);
    manager._waypointsContainer = container.ref();
    // The manager's markers are filled in before Load, whose Init hands them on to the
    // controllers.
    manager._walkableWaypoints = Markers(container, {{Type::REGULAR, Act::NONE, {-2, 0, 0}}, {Type::REGULAR, Act::NONE, {2, 0, 0}}});
    manager._waypointsEnter =
        Markers(container, {{Type::DOOR_ENTER, Act::NONE, {-1, 0, 1}}, {Type::DOOR_ENTER, Act::NONE, {1, 0, 1}}});
    manager._waypointsAction = Markers(container, actions);
    manager._waypointExit = Markers(container, {{Type::DOOR_EXIT, Act::NONE, {3, 0, 0}}}).front();
    // Arrivals appear at the door itself, so a character that runs while standing at the exit
    // marker has just been sent in. The squad tests recognise an entry by this.
    manager._spawnPoint = manager._waypointExit->gameObject().ref();
    manager._zizerizCharacterAnimator = Controller::ZizerizAnimator(kStop);
    room.manager = &manager;
    return room;
  }
  // The room's own load: its dwellers stand inside, then the manager starts.
  void Load(Room& room, const std::vector<Controller*>& inside) {
    // The dweller is placed and listed without preparation; the Init that follows prepares it and
    // lets it rest. The ModuleUID must match, or the manager would ignore later events about the
    // dweller.
    for (Controller* c : inside) {
      c->gameObject().SetParent(room.dwellers);
      Data(*c).ModuleUID = room.data.UID;
      room.manager->AddCharacter(*c->GetComponent<CharacterBase>(), false);
    }
    room.manager->Init(room.data, nullptr, room.dwellers, *room.object);
  }
  // As the shelter's move does it.
  static void Move(Controller& c, Room& from, Room& to) {
    // The data names the new room before the event goes out. From then on only the new room
    // accepts the dweller's events, even while it is still running out of the old one.
    Data(c).ModuleUID = to.data.UID;
    GameEvents::MoveDwellerFromOneModuleToAnother.Invoke(Data(c).UID, from.data.UID, to.data.UID);
  }

  // A map keeps its elements in place as it grows, so the references returned by MakeRoom and the
  // managers' pointers to the data stay valid when more rooms are added.
  std::map<std::string, Room> rooms;
  std::vector<std::shared_ptr<ZizerizModuleSettingData>> kinds;
};

TEST_F(RoomManagerTest, AMoveFromTheGymToTheKitchenRunsOutEntersAndCooksBelowTheCap) {
  const std::vector<Marker> gymPlaces = {{Type::ACTION, Act::TRAINING_0, {0, 0, -1}}};
  const std::vector<Marker> kitchenPlaces = {{Type::ACTION, Act::COOKING_0, {0, 0, -1}}};
  // The kitchen trains up to level 3, so level 1 is below the maximum and level 3 has reached it.
  for (int foodLevel : {1, 3}) {
    SCOPED_TRACE(foodLevel);
    told.clear();
    // Rooms of the first pass still exist and listen during the second, so the names have to
    // differ for each pass.
    const std::string n = std::to_string(foodLevel);
    Room& gym = MakeRoom("gym" + n, Types::TRAINING, Resources::TRAINING, gymPlaces);
    Room& kitchen = MakeRoom("kitchen" + n, Types::KITCHEN, Resources::FOOD, kitchenPlaces, 3);
    Controller& c = Dweller("dweller_" + std::to_string(foodLevel));
    Data(c).FoodLevel = foodLevel;
    Load(gym, {&c});
    Load(kitchen, {});
    ASSERT_EQ(c.CurrentState(), State::IDLE);

    Move(c, gym, kitchen);
    // The gym lets go of the dweller with the request, before it has reached the door.
    EXPECT_EQ(gym.manager->CharacterCount(), 0u);
    EXPECT_EQ(c.CurrentState(), State::RUNNING);
    EXPECT_TRUE(told.empty());
    Until([&] { return !told.empty(); });
    ASSERT_EQ(told, (std::vector<std::string>{"exit " + Data(c).UID + " gym" + n + ">kitchen" + n}));
    // Handed over at the gym's door: now in the kitchen, running in from its door.
    EXPECT_EQ(c.gameObject().parent(), kitchen.dwellers);
    // The kitchen took it over inside the exit event, within the same frame that logged the exit.
    EXPECT_EQ(kitchen.manager->GetControllerBasedOnCharacterUID(Data(c).UID), &c);
    EXPECT_EQ(c.CurrentState(), State::RUNNING);
    EXPECT_EQ(c.Target(), At(kitchen.manager->_waypointsEnter[0]));
    // Work is chosen only on arrival, so the cooking place must still be free during the run in.
    EXPECT_FALSE(kitchen.manager->_waypointsAction[0]->InUse());
    Until([&] { return told.size() > 1; });
    EXPECT_EQ(told.back(), "enter " + Data(c).UID);
    const bool cooks = foodLevel < 3;
    // The place is claimed when the walk to it begins, so the flag shows the decision before any
    // cooking starts.
    EXPECT_EQ(kitchen.manager->_waypointsAction[0]->InUse(), cooks);
    EXPECT_EQ(c.CurrentState(), cooks ? State::WALKING : State::IDLE);
    // For the dweller at the maximum this wait runs its full 3 s, which is what shows that no
    // cooking begins later either.
    Until([&] { return c.CurrentState() == State::COOKING; }, 3);
    EXPECT_EQ(c.CurrentState() == State::COOKING, cooks);
  }
}

TEST_F(RoomManagerTest, ATrainingStartWhileRunningInIsDroppedAndTheEntryStartsIt) {
  Room& barracks = MakeRoom("barracks", Types::BARRACKS, Resources::NONE, {});
  Room& gym = MakeRoom("gym", Types::TRAINING, Resources::TRAINING, {{Type::ACTION, Act::TRAINING_1, {0, 0, -1}}});
  Controller& c = Dweller("dweller_0");
  Load(barracks, {&c});
  Load(gym, {});
  Move(c, barracks, gym);
  Until([&] { return !told.empty(); });
  ASSERT_EQ(c.CurrentState(), State::RUNNING);
  // Raised at the moment StillEntering holds: running, with an entry place as the target.
  GameEvents::OnStartDwellerTraining.Invoke(Data(c));
  EXPECT_EQ(c.CurrentState(), State::RUNNING);
  EXPECT_EQ(c.Target(), At(gym.manager->_waypointsEnter[0]));
  // A start that was taken would have changed the target and claimed this place.
  EXPECT_FALSE(gym.manager->_waypointsAction[0]->InUse());
  // The test raises no further start, so the training that begins now comes from
  // CharacterEnterAtModule.
  Until([&] { return c.CurrentState() == State::TRAINING; });
  EXPECT_EQ(c.CurrentState(), State::TRAINING);
  // Once inside, a start is taken; its end stops the action.
  GameEvents::OnCompleteDwellerTraining.Invoke(Data(c));
  EXPECT_EQ(c.CurrentState(), State::IDLE);
}

TEST_F(RoomManagerTest, RequestsReachOnlyTheDwellersOfTheRoomByTheirTrack) {
  // All three places exist in each room, so the state reached depends on the event and not on what
  // the room has to offer.
  const std::vector<Marker> places = {{Type::ACTION, Act::ACCOUNTING_0}, {Type::ACTION, Act::COOKING_1},
                                      {Type::ACTION, Act::GUNPOWDER_0}};
  const struct {
    const char* name;
    std::function<void(UnitInfoData&)> raise;
    State state;
  } cases[] = {
      {"account", [](UnitInfoData& d) { DwellersTrainingAccountManager::OnResumeTraining.Invoke(d, 9); }, State::ACCOUNTING},
      {"food", [](UnitInfoData& d) { DwellersTrainingFoodManager::OnResumeTraining.Invoke(d, 9); }, State::COOKING},
      {"gunpowder", [](UnitInfoData& d) { DwellersTrainingGunpowderManager::OnResumeTraining.Invoke(d, 9); },
       State::GUNPOWDER},
      {"work", [](UnitInfoData& d) {
         // The handler reads the resource from the dweller, so it has to be set before the event
         // is raised.
         d.WorkingResource = Resources::GUNPOWDER;
         GameEvents::OnResumeDwellerWorking.Invoke(d);
       }, State::GUNPOWDER},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Room& room = MakeRoom(std::string("room_") + k.name, Types::PRODUCTION, Resources::GUNPOWDER, places);
    Controller& inside = Dweller(std::string("in_") + k.name);
    // This dweller names another room and is on no manager's list. It was never given a request,
    // so its state must stay NONE.
    Controller& other = Dweller(std::string("out_") + k.name, "elsewhere");
    Load(room, {&inside});
    k.raise(Data(other));
    k.raise(Data(inside));
    EXPECT_EQ(inside.CurrentState(), k.state);
    EXPECT_EQ(other.CurrentState(), State::NONE);
    engine.Step(kFrame);
    // This already ends any of the three actions. The completions that follow find the character
    // idle and must leave it so.
    GameEvents::OnCharacterStopWorking.Invoke(Data(inside));
    DwellersTrainingAccountManager::OnCompleteTraining.Invoke(Data(inside));
    DwellersTrainingFoodManager::OnCompleteTraining.Invoke(Data(inside));
    DwellersTrainingGunpowderManager::OnCompleteTraining.Invoke(Data(inside));
    EXPECT_EQ(inside.CurrentState(), State::IDLE);
  }
}

// The repair workshop's pop-up starts and stops a repair; only its own room's dweller acts,
// and a stop reaches only a dweller that repairs.
TEST_F(RoomManagerTest, TheRepairPopupStartsAndStopsTheRoomsRepairer) {
  Room& workshop = MakeRoom("workshop", Types::REPAIR_WORKSHOP, Resources::NONE,
                            {{Type::ACTION, Act::REPAIRING_0, {0, 0, -1}}});
  Controller& inside = Dweller("repairer");
  Controller& other = Dweller("bystander", "elsewhere");
  Load(workshop, {&inside});
  ASSERT_EQ(inside.CurrentState(), State::IDLE);

  // A stop for a dweller that is not repairing must do nothing.
  ZizerizModuleWaypointsManager::OnCharacterStopRepairing.Invoke(Data(inside));
  EXPECT_EQ(inside.CurrentState(), State::IDLE);
  ZizerizModuleWaypointsManager::OnCharacterStartRepairing.Invoke(Data(other));
  ZizerizModuleWaypointsManager::OnCharacterStartRepairing.Invoke(Data(inside));
  EXPECT_EQ(other.CurrentState(), State::NONE);
  // A repair started by the pop-up walks to its place first, unlike the direct requests, so the
  // state needs some frames.
  Until([&] { return inside.CurrentState() == State::REPAIRING; }, 3);
  ASSERT_EQ(inside.CurrentState(), State::REPAIRING);
  EXPECT_TRUE(workshop.manager->_waypointsAction[0]->InUse());

  // The other dweller's stop is heard by this manager too, but it must not end the repair of the
  // one inside.
  ZizerizModuleWaypointsManager::OnCharacterStopRepairing.Invoke(Data(other));
  EXPECT_EQ(inside.CurrentState(), State::REPAIRING);
  ZizerizModuleWaypointsManager::OnCharacterStopRepairing.Invoke(Data(inside));
  Until([&] { return inside.CurrentState() == State::IDLE; }, 3);
  EXPECT_EQ(inside.CurrentState(), State::IDLE);
}

TEST_F(RoomManagerTest, ASecondSquadEntryWhileOneRunsStartsItOver) {
  // The room carries the UID of the barracks, because the squad entry goes by UID and not by room
  // type.
  Room& barracks = MakeRoom("zizeriz_module_0_1", Types::BARRACKS, Resources::NONE, {});
  // MakeRoom provides two entry places; a squad of three needs a third for each to get its own.
  barracks.manager->_waypointsEnter = Markers(*barracks.manager->_waypointsContainer,
                                              {{Type::DOOR_ENTER, Act::NONE, {-1, 0, 1}},
                                               {Type::DOOR_ENTER, Act::NONE, {0, 0, 1}},
                                               {Type::DOOR_ENTER, Act::NONE, {1, 0, 1}}});
  std::vector<Controller*> squad = {&Dweller("a"), &Dweller("b"), &Dweller("c")};
  Load(barracks, squad);
  std::map<std::string, std::vector<int>> entries;  // frame of each run in from the door
  int frame = 0;
  const auto watch = [&] {
    for (Controller* c : squad) {
      // Running while exactly at the door holds only at the start of a run in, before the first
      // step away.
      if (c->CurrentState() == State::RUNNING && At(*c) == At(barracks.manager->_waypointExit)) {
        auto& list = entries[Data(*c).UID];
        // A second sighting in the very next frame belongs to the same run in and is not counted
        // again.
        if (list.empty() || list.back() < frame - 1) list.push_back(frame);
      }
    }
  };
  const auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      ++frame;
      engine.Step(kFrame);
      watch();
    }
  };
  // The first character enters within the event itself, so the watch right after it records frame
  // 0 without a step.
  GameEvents::OnReviveUnitsAfterLosingBattle.Invoke();
  watch();
  // Shorter than the 1.5 s between two characters, so only the first has entered when the entry is
  // asked for again.
  run(0.7);
  GameEvents::OnReviveUnitsAfterLosingBattle.Invoke();
  watch();
  // Counted from the restart, the last one enters after 3 s, so 4 s cover the whole second round.
  run(4);
  // a at 0 and again at 0.7 s; b and c 1.5 s apart from there, once each.
  const int restart = static_cast<int>(0.7 / kFrame + 0.5);
  // The restart falls on frame 42. Only the first character enters twice, as it had already gone
  // in when the first round was broken off.
  EXPECT_EQ(entries["a"], (std::vector<int>{0, restart}));
  // If the first round had gone on, this character would have entered at about frame 90 as well as
  // at about 132.
  ASSERT_EQ(entries["b"].size(), 1u);
  ASSERT_EQ(entries["c"].size(), 1u);
  EXPECT_NEAR(entries["b"][0] - restart, 1.5 / kFrame, 2);
  EXPECT_NEAR(entries["c"][0] - restart, 3.0 / kFrame, 2);
  // Each to its own place.
  std::set<const ZizerizModuleWaypoint*> places;
  // The last run has given each character its current marker; three different ones show that no
  // place was given out twice.
  for (Controller* c : squad) places.insert(c->CurrentWaypoint());
  EXPECT_EQ(places.size(), 3u);
}

// A lost battle brings the squad home while its result still hides the shelter: the run in
// waits for the shelter to show, then goes one by one, with no routine refused.
TEST_F(RoomManagerTest, ASquadEntryAskedWhileTheShelterIsHiddenRunsOnceItShows) {
  engine::GameObject& shelter = engine.CreateObject("Zizeriz");
  Room& barracks = MakeRoom("zizeriz_module_0_1", Types::BARRACKS, Resources::NONE, {});
  // The room hangs below the shelter, so hiding the shelter makes the manager's object inactive in
  // the hierarchy without touching the object itself.
  barracks.object->SetParent(&shelter);
  barracks.manager->_waypointsEnter = Markers(*barracks.manager->_waypointsContainer,
                                              {{Type::DOOR_ENTER, Act::NONE, {-1, 0, 1}},
                                               {Type::DOOR_ENTER, Act::NONE, {0, 0, 1}}});
  std::vector<Controller*> squad = {&Dweller("a"), &Dweller("b")};
  Load(barracks, squad);
  std::map<std::string, std::vector<int>> entries;  // frame of each run in from the door
  int frame = 0;
  const auto watch = [&] {
    for (Controller* c : squad) {
      // Hidden characters are not counted, so an entry in the map stands for one that could be
      // seen.
      if (c->gameObject().activeInHierarchy() && c->CurrentState() == State::RUNNING &&
          At(*c) == At(barracks.manager->_waypointExit)) {
        auto& list = entries[Data(*c).UID];
        if (list.empty() || list.back() < frame - 1) list.push_back(frame);
      }
    }
  };
  const auto run = [&](double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
      ++frame;
      engine.Step(kFrame);
      watch();
    }
  };
  shelter.SetActive(false);
  // Captures the log from before the request on, so a refusal to start a routine on the hidden
  // object would be found in it.
  engine::LogCapture log;
  GameEvents::OnReviveUnitsAfterLosingBattle.Invoke();
  watch();
  // Three seconds would be enough for both to enter, so an empty map shows that the request is
  // really held back.
  run(3);
  EXPECT_TRUE(entries.empty()) << "no one runs in behind the battle's result";
  const int shown = frame;
  // Showing the shelter enables the manager again, and its OnEnable starts the stored entry.
  shelter.SetActive(true);
  watch();
  run(3);
  ASSERT_EQ(entries["a"].size(), 1u);
  ASSERT_EQ(entries["b"].size(), 1u);
  EXPECT_NEAR(entries["a"][0] - shown, 0, 2);
  // The pause between the two is the usual 1.5 s, 90 frames: the time spent hidden does not
  // shorten it.
  EXPECT_NEAR(entries["b"][0] - entries["a"][0], 1.5 / kFrame, 2);
  EXPECT_FALSE(log.Contains("couldn't be started")) << "no routine refused";
  // Hidden and shown again with nothing asked: no second run in.
  shelter.SetActive(false);
  shelter.SetActive(true);
  // The stored request was emptied when it ran, so enabling the manager a second time finds
  // nothing to start.
  run(2);
  EXPECT_EQ(entries["a"].size(), 1u);
}

TEST_F(RoomManagerTest, ASelectionOrASpeedUpStopsAWalkerAndASpeedUpEndsTheTraining) {
  Room& gym = MakeRoom("gym", Types::TRAINING, Resources::TRAINING, {{Type::ACTION, Act::TRAINING_2, {0, 0, -1}}});
  const struct {
    const char* name;
    bool training;  // at the training place, else walking the loop
    // A pointer to a member lets one loop set a different training flag for each row; null means
    // that no track is running.
    bool UnitInfoData::* trainingFlag;  // the running track, if any
    bool bySpeedUp;  // else by a selection
    State after;
  } cases[] = {
      {"selected walker", false, nullptr, false, State::IDLE},
      {"selected while its training runs", false, &UnitInfoData::IsTraining, false, State::WALKING},
      {"selected while its account training runs", false, &UnitInfoData::IsAccountTraining, false, State::WALKING},
      {"selected while its food training runs", false, &UnitInfoData::IsFoodTraining, false, State::WALKING},
      {"selected while its gunpowder training runs", false, &UnitInfoData::IsGunpowderTraining, false, State::WALKING},
      {"sped-up walker", false, &UnitInfoData::IsTraining, true, State::IDLE},
      {"sped-up trainee", true, &UnitInfoData::IsTraining, true, State::IDLE},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Controller& c = Dweller(std::string("dweller_") + k.name);
    c._timeToRecoverAfterSelection = 0;
    // All cases share one gym, so characters of earlier cases stay on its list and are prepared
    // and idled again here.
    Load(gym, {&c});
    if (k.trainingFlag) Data(c).*k.trainingFlag = true;
    if (k.training) {
      c.DirectTrain();
      ASSERT_EQ(c.CurrentState(), State::TRAINING);
    } else {
      c.ResumeMovement();
    }
    if (k.bySpeedUp) {
      GameEvents::OnSpeedUpDwellerTraining.Invoke(Data(c).UID);
    } else {
      // A selection is ignored while any of the four trainings runs, so those walkers keep
      // walking. A speed-up halts the walker even with its training flag set.
      CharacterBase::OnSelected.Invoke(*c.GetComponent<CharacterBase>());
    }
    EXPECT_EQ(c.CurrentState(), k.after);
    // The stop has to act within the event: no frame has been stepped since.
    EXPECT_EQ(c.CanMove(), k.after == State::WALKING);
    // A little over the 0.5 s of the stop state, so the ended training has had time to play out.
    Seconds(kStop + 0.1);
    if (k.training) {
      EXPECT_FALSE(c.IsDoingAnAction()) << "the stop state has ended the training";
    } else {
      // A stop with no recovery time stands until the next request.
      Seconds(2);
      // Compares in both directions: a halted walker must still be idle, and one that ignored its
      // selection must not be. About 2.6 s have passed by now, less than the 3 s of a loop walk,
      // so no rest falls due in between.
      EXPECT_EQ(c.CurrentState() == State::IDLE, k.after == State::IDLE);
    }
    // Frees the places the character of this case may hold, so the next one finds the same room.
    gym.manager->ClearEnterDoorWaypointsUse();
    gym.manager->_waypointsAction[0]->set_InUse(false);
  }
}

TEST_F(RoomManagerTest, RescuedSurvivorsRunIntoTheCommandCentreTogetherInTheirOrder) {
  Room& center = MakeRoom("zizeriz_module_0_0", Types::COMMAND_CENTER, Resources::NONE, {});
  // Of the same type as the first room but with another UID, so the zero count below shows that
  // the UID alone decides who receives the survivors.
  Room& other = MakeRoom("zizeriz_module_0_4", Types::COMMAND_CENTER, Resources::NONE, {});
  Load(center, {});
  Load(other, {});
  Controller& first = Dweller("first", "zizeriz_module_0_0");
  Controller& second = Dweller("second", "zizeriz_module_0_0");
  // The event takes the list by non-const reference, so it needs a named vector and not a
  // temporary.
  std::vector<UnitInfoData*> rescued = {&Data(first), &Data(second)};
  GameEvents::OnNewRescuedUnitsAreAtZizeriz.Invoke(rescued);
  EXPECT_EQ(other.manager->CharacterCount(), 0u);
  ASSERT_EQ(center.manager->CharacterCount(), 2u);
  for (Controller* c : {&first, &second}) {
    EXPECT_EQ(c->gameObject().parent(), center.dwellers);
    EXPECT_EQ(c->CurrentState(), State::RUNNING);
  }
  // No frame has been stepped: the first survivor claims its entry place as it is sent in, and so
  // the second is already given the next one.
  EXPECT_EQ(first.Target(), At(center.manager->_waypointsEnter[0]));
  EXPECT_EQ(second.Target(), At(center.manager->_waypointsEnter[1]));
}

}  // namespace
}  // namespace burrow
